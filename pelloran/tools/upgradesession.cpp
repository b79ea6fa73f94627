/*
 * Puts one lock around the machine, the restore and the window texts, and passes on what they
 * produce once the lock is free. A typical operation reads the clock, lets the machine or the
 * restore fill a fresh UpgradeStepOutput, and calls Flush. Start raises the Updating text and
 * UpdateTick lowers it when an outcome is handled. The task runner sits on top: it uses the public
 * operations, each locking for itself, and polls State to learn when to go on.
 */
#include "pelloran/tools/upgradesession.h"

#include <cstdio>

// The machine keeps references to m_parameters and m_restore, so both must stay declared before
// m_machine: they are then built first and destroyed last.
CUpgradeSession::CUpgradeSession(IUpgradeOutlet& outlet, UpgradeProcessState& process, const UpgradeClock& clock)
    : m_outlet(outlet), m_clock(clock), m_restore(process), m_machine(m_parameters, m_restore, process)
{
}

// Must be called without m_lock. It does not empty the output, so a second call with the same one
// would send everything again.
void CUpgradeSession::Flush(UpgradeStepOutput& out)
{
    for (int i = 0; i < out.FrameCount; ++i)
        m_outlet.Push(out.Frames[i]);
    for (const std::string& text : out.Logs)
        m_outlet.Log(text);
    for (const std::string& text : out.Traces)
        m_outlet.Trace(text);
    if (out.FileOpenFailed)
        m_outlet.FileOpenFailed();
    if (out.TextsChanged)
        m_outlet.TextsChanged();
}

UpgradeConfigResult CUpgradeSession::LoadConfig(const char* path)
{
    UpgradeParameters loaded;
    // The file is read into a local copy before locking, so a slow disk does not hold up the send
    // thread.
    UpgradeConfigResult result = LoadUpgradeConfig(path, loaded);
    os::LockHolder hold(m_lock);
    // Replaces the whole record whatever the result says, the firmware path included, so a path
    // has to be set after loading.
    m_parameters = loaded;
    return result;
}

UpgradeParameters CUpgradeSession::Parameters()
{
    os::LockHolder hold(m_lock);
    return m_parameters;
}

bool CUpgradeSession::SetFilePath(const char* path)
{
    os::LockHolder hold(m_lock);
    return m_parameters.SetFilePath(path);
}

bool CUpgradeSession::SetFileNameAndPath(const char* path)
{
    os::LockHolder hold(m_lock);
    // Both fields have the same size, so once the path fits the name fits too, and the two cannot
    // end up different.
    return m_parameters.SetFilePath(path) && m_parameters.SetFileName(path);
}

void CUpgradeSession::SetDeviceAddress(uint8_t address)
{
    os::LockHolder hold(m_lock);
    m_restore.SocEparaAddress = address;
}

uint8_t CUpgradeSession::DeviceAddress()
{
    os::LockHolder hold(m_lock);
    return m_restore.SocEparaAddress;
}

bool CUpgradeSession::StartLocked(uint32_t now, UpgradeStepOutput& out)
{
    // True means the start is put off; SocEparaStep calls again when the restore says it is time.
    if (m_restore.PreStart(m_parameters.SaveRestoreFlag == 1, now))
        return false;
    // The caption of button 3371 says whether an upgrade runs: a second Start meanwhile does nothing.
    if (m_texts.Updating)
        return false;
    m_machine.Start(now, out);
    m_texts.Updating = true;
    return true;
}

void CUpgradeSession::Start()
{
    UpgradeStepOutput out;
    {
        os::LockHolder hold(m_lock);
        StartLocked(m_clock.TickMs(), out);
    }
    Flush(out);
}

void CUpgradeSession::Stop()
{
    os::LockHolder hold(m_lock);
    m_machine.Stop();
}

bool CUpgradeSession::SetMultiDevice(bool checked)
{
    os::LockHolder hold(m_lock);
    return m_machine.SetMultiDevice(checked);
}

void CUpgradeSession::RequestTimeoutStep()
{
    UpgradeStepOutput out;
    {
        os::LockHolder hold(m_lock);
        m_machine.RequestTimeoutStep(m_clock.TickMs(), out);
    }
    Flush(out);
}

void CUpgradeSession::EndConfirmationStep()
{
    os::LockHolder hold(m_lock);
    m_machine.EndConfirmationStep(m_clock.TickMs());
}

void CUpgradeSession::SocEparaStep()
{
    // The start and the comparison in this step share one tick value.
    const uint32_t now = m_clock.TickMs();
    UpgradeStepOutput out;
    {
        os::LockHolder hold(m_lock);
        if (m_restore.TimeToStart(now)) {
            StartLocked(now, out);
            m_restore.UpgradeStartedAfterRead();
        }
        if (m_restore.CompareStep(now, out))
            m_machine.DataRequestPending = 0;
    }
    Flush(out);
}

void CUpgradeSession::UpdateTick()
{
    const uint32_t now = m_clock.TickMs();
    const double seconds = m_clock.Seconds();
    UpgradeStepOutput out;
    {
        os::LockHolder hold(m_lock);
        // The restore goes first, so its frames precede the machine's in the output of the same
        // pass.
        m_restore.Pass(m_parameters.SaveRestoreFlag == 1, now, out);
        CanFrame frame;
        CUpgradeMachine::Outcome outcome;
        // The outcome has no value until NextUpgradeFrame sets it, so it may be read only inside
        // this branch.
        if (m_machine.UpgradeRunning == 1 && m_machine.NextUpgradeFrame(now, seconds, frame, out, outcome)) {
            out.Push(frame);
            if (outcome != CUpgradeMachine::OUTCOME_NONE) {
                // Texts of the window: set on the GUI thread, never from here (it would wait for that thread).
                m_texts.Updating = false;
                m_texts.LastOutcome = outcome;
                m_texts.OutcomeNew = true;
                out.TextsChanged = true;
            }
        }
    }
    Flush(out);
}

void CUpgradeSession::Answer(const CanFrame& frame, bool counted)
{
    const uint32_t now = m_clock.TickMs();
    UpgradeStepOutput out;
    {
        os::LockHolder hold(m_lock);
        m_machine.OnAnswer(frame, counted, now, out);
    }
    Flush(out);
}

void CUpgradeSession::OnUpgradeAnswer(const CanFrame& frame)
{
    Answer(frame, false);
}

void CUpgradeSession::OnUpgradeAnswerCounted(const CanFrame& frame)
{
    Answer(frame, true);
}

bool CUpgradeSession::MultiDevice()
{
    os::LockHolder hold(m_lock);
    return m_machine.MultiDevice == 1;
}

bool CUpgradeSession::Streaming()
{
    os::LockHolder hold(m_lock);
    // UpgradeRunning is already 0 when values are written back after an upgrade, hence the two
    // restore tests.
    return m_machine.UpgradeRunning == 1 || m_restore.RequestsActive == 1 || m_restore.WritingBack();
}

bool CUpgradeSession::TakeFlushRequest()
{
    os::LockHolder hold(m_lock);
    const bool flush = m_machine.FlushRequest == 1;
    // Read and cleared under one lock, so one Start gives at most one true.
    m_machine.FlushRequest = 0;
    return flush;
}

CUpgradeSession::Snapshot CUpgradeSession::Status()
{
    os::LockHolder hold(m_lock);
    const UpgradeParameters& p = m_parameters;
    return Snapshot{m_machine.State, m_machine.Address, m_machine.Progress, p.AccessVal, p.EndVal, p.ErrVal,
                    p.CheckErrVal};
}

CUpgradeSession::Texts CUpgradeSession::TakeTexts()
{
    os::LockHolder hold(m_lock);
    Texts texts = m_texts;
    // Cleared after the copy: the caller sees the outcome as new once, while LastOutcome stays for
    // later calls.
    m_texts.OutcomeNew = false;
    return texts;
}

// The order matters: LoadConfig overwrites the firmware path, and Start works with whatever
// parameters are then in place. A load problem does not stop the start; it is only reported
// through step.Load.
void CUpgradeSession::RunTask(TaskStep& step)
{
    const CUpgradeTasks::Task& task = m_tasks.At(m_currentTask);
    step.LoadPath = task.ConfigPath;
    step.Load = LoadConfig(task.ConfigPath.c_str());
    SetFilePath(task.FilePath.c_str());
    Start();
}

CUpgradeSession::TaskStep CUpgradeSession::ExecuteTasks(bool english)
{
    TaskStep step;
    // An empty table starts nothing (an upgrade from an empty configuration path would only fail).
    if (m_tasks.Count() == 0)
        return step;
    step.Acted = true;
    m_tasksRunning = true;
    m_currentTask = 0;
    RunTask(step);
    char text[64];
    snprintf(text, sizeof text, "任务%d\n", m_currentTask);
    m_outlet.Trace(text);
    // The index counts from 0 and the caption from 1: the first task is traced as 0 and shown as
    // 1.
    snprintf(text, sizeof text, english ? "Task %d executing..." : "任务%d执行中...", m_currentTask + 1);
    step.Caption = text;
    step.StartTimer = true;
    return step;
}

CUpgradeSession::TaskStep CUpgradeSession::TaskTimerStep(bool english)
{
    TaskStep step;
    // HandleOutcome sets kFinished for failures as well, so a failed task does not end the run;
    // the next one follows.
    if (!m_tasksRunning || Status().State != CUpgradeMachine::kFinished)
        return step;
    step.Acted = true;
    ++m_currentTask;
    char text[64];
    // With three tasks, finishing index 2 gives 3, which ends the run and sets the index back to
    // 0.
    if (m_currentTask >= m_tasks.Count()) {
        m_tasksRunning = false;
        m_currentTask = 0;
        step.StopTimer = true;
        step.Caption = english ? "Execute Update Task." : "执行升级任务";
        m_outlet.Trace("关闭定时器\n");
        return step;
    }
    snprintf(text, sizeof text, "任务%d\n", m_currentTask);
    m_outlet.Trace(text);
    snprintf(text, sizeof text, english ? "Task:%d executing..." : "任务%d执行中...", m_currentTask + 1);
    step.Caption = text;
    RunTask(step);
    return step;
}
