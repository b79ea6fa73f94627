#pragma once
// Everything of the upgrade window that draws nothing: the upgrade parameters, the upgrade of one device
// (CUpgradeMachine), the SOC and Epara save and restore (CSocEparaRestore), the task table and its runner,
// under the window's one lock. CUpdateDlg wires it to its controls, timers and the launcher:
//
//   GUI thread     LoadConfig, Start, Stop, SetMultiDevice, the timer steps (1, 2, 4, 5), Execute, Snapshot,
//                  TakeTexts; OnUpgradeAnswer (single-device answers, the launcher's timer 4)
//   send thread    UpdateTick, Streaming
//   feed thread    OnUpgradeAnswerCounted (multiple-device answers), MultiDevice
//   timer 6        TakeFlushRequest
//
// Each operation reads the clock once, holds the lock from its first test to its last write, then hands what
// it produced to the outlet: frames to GlobalSendRing, entries to "UpdateLog.txt", debug traces, and, from the
// send and feed threads, notes that texts or a message wait for the GUI thread. Lock order: the launcher's
// tool lock, this lock, then the ring's or the log's (never taken under this one).
#include <cstdint>
#include <string>

#include "os/lock.h"
#include "pelloran/tools/socepararestore.h"
#include "pelloran/tools/upgradeconfigreader.h"
#include "pelloran/tools/upgrademachine.h"
#include "pelloran/tools/upgradeparameters.h"
#include "pelloran/tools/upgradestep.h"
#include "pelloran/tools/upgradetasks.h"

class IUpgradeOutlet {
public:
    virtual ~IUpgradeOutlet() {}
    virtual void Push(const CanFrame& frame) = 0;    // into GlobalSendRing
    virtual void Log(const std::string& text) = 0;    // one entry of "UpdateLog.txt"
    virtual void Trace(const std::string& text) = 0;  // the debugger's output
    // Any thread: TakeTexts has news for the GUI thread / the firmware file did not open (show the message).
    virtual void TextsChanged() = 0;
    virtual void FileOpenFailed() = 0;
};

class CUpgradeSession {
public:
    // What the status display shows.
    struct Snapshot {
        uint8_t State, Address, Progress;
        uint8_t AccessVal, EndVal, ErrVal, CheckErrVal;
    };
    // Button 3371's caption ("开始升级" or "升级中...") and the last outcome for box 3379.
    struct Texts {
        bool Updating = false;
        CUpgradeMachine::Outcome LastOutcome = CUpgradeMachine::OUTCOME_NONE;
        bool OutcomeNew = false;  // not yet shown
    };
    // What a step of the task runner asks of the window.
    struct TaskStep {
        bool Acted = false;
        std::string Caption;  // button 265's caption
        bool StopTimer = false;
        bool StartTimer = false;
        UpgradeConfigResult Load;  // the task's configuration load (messages for the window)
        std::string LoadPath;
    };

    CUpgradeSession(IUpgradeOutlet& outlet, UpgradeProcessState& process, const UpgradeClock& clock);
    CUpgradeSession(const CUpgradeSession&) = delete;
    CUpgradeSession& operator=(const CUpgradeSession&) = delete;

    // Parameters.
    UpgradeConfigResult LoadConfig(const char* path);
    UpgradeParameters Parameters();
    // UpgradeFilePath, or both it and UpgradeFileName (Browse); false when the path does not fit.
    bool SetFilePath(const char* path);
    bool SetFileNameAndPath(const char* path);
    void SetDeviceAddress(uint8_t address);
    uint8_t DeviceAddress();

    // Buttons.
    void Start();
    void Stop();
    bool SetMultiDevice(bool checked);

    // Window timers 1, 2 and 4.
    void RequestTimeoutStep();
    void EndConfirmationStep();
    void SocEparaStep();

    // The launcher's threads.
    void UpdateTick();
    void OnUpgradeAnswer(const CanFrame& frame);
    void OnUpgradeAnswerCounted(const CanFrame& frame);
    bool MultiDevice();
    bool Streaming();
    bool TakeFlushRequest();

    Snapshot Status();
    Texts TakeTexts();

    // Tasks (GUI thread).
    CUpgradeTasks& Tasks() { return m_tasks; }
    bool TasksRunning() const { return m_tasksRunning; }
    int CurrentTask() const { return m_currentTask; }
    // Execute: nothing without a task; else task 1 loaded and started.
    TaskStep ExecuteTasks(bool english);
    // Timer 5: the next task once the upgrade has finished (State 0xDD).
    TaskStep TaskTimerStep(bool english);

    // Tests: the machine and the restore (take the lock around what they touch).
    os::Lock& Lock() { return m_lock; }
    CUpgradeMachine& Machine() { return m_machine; }
    CSocEparaRestore& Restore() { return m_restore; }

private:
    void Flush(UpgradeStepOutput& out);
    bool StartLocked(uint32_t now, UpgradeStepOutput& out);
    void Answer(const CanFrame& frame, bool counted);
    void RunTask(TaskStep& step);

    IUpgradeOutlet& m_outlet;
    UpgradeClock m_clock;
    os::Lock m_lock;
    UpgradeParameters m_parameters;
    CSocEparaRestore m_restore;
    CUpgradeMachine m_machine;
    Texts m_texts;
    CUpgradeTasks m_tasks;
    bool m_tasksRunning = false;
    int m_currentTask = 0;
};
