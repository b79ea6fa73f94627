/*
 * Moves one upgrade along by changing State from two sides. NextUpgradeFrame, called again and
 * again, turns the present state into the next frame to send, while OnAnswer, Stop and the timer
 * steps only set states, ticks and packet numbers for it to read. Time-outs and failures therefore
 * end nothing themselves: the next passes of NextUpgradeFrame see the state, and HandleOutcome
 * builds the end command, closes the file and resets. The callers must keep these operations from
 * overlapping, since nothing here locks.
 */
#include "pelloran/tools/upgrademachine.h"

#include "pelloran/common/tickcount.h"

namespace {

// "Later than T + n": the plain unsigned comparison of the tick values.
bool Later(uint32_t now, uint32_t start, uint32_t period)
{
    // The limit itself does not count yet: with start 1000 and period 200, 1200 is false and 1201
    // true.
    return now > start + period;
}

// Indexed by Outcome, so the order must follow that enum; the empty entry stands for OUTCOME_NONE.
const char* const kOutcomeLines[] = {"", "升级完成", "升级错误", "升级校验错误", "升级超时"};

}  // namespace

CUpgradeMachine::CUpgradeMachine(const UpgradeParameters& parameters, CSocEparaRestore& restore,
                                 UpgradeProcessState& process)
    : m_parameters(parameters), m_restore(restore), m_process(process)
{
    ResetUpgradeState();
}

CUpgradeMachine::~CUpgradeMachine()
{
    CloseFile();
}

void CUpgradeMachine::CloseFile()
{
    if (UpgradeFile)
        fclose(UpgradeFile);
    // Cleared so that a second call, as when HandleOutcome closes and then resets, does not close
    // the same file twice.
    UpgradeFile = nullptr;
}

// State and Progress are left alone on purpose of use: the kFinished that HandleOutcome sets just
// before must stay readable, and SetMultiDevice depends on it.
void CUpgradeMachine::ResetUpgradeState()
{
    UpgradeRunning = 0;
    WaitingForAccess = 1;
    AccessAnswered = 0;
    FirstAccessTick = 0;
    RequestStartTick = 0;
    LastAnswerTick = 0;
    FirstEndAnswerTick = 0;
    EndAnswerSeen = 0;
    RequestedPacket = 0;
    PreviousRequest = 0;
    CurrentPacket = 0;
    Segment = 0;
    SamePacketArmed = 1;
    CloseFile();
    FileLength = 0;
}

void CUpgradeMachine::Start(uint32_t now, UpgradeStepOutput& out)
{
    out.Log("开始升级");
    State = kRequesting;
    Progress = 0;
    Address = m_parameters.StartAddr;
    RequestStartTick = SegmentTick = now;
    UpgradeRunning = 1;
    FlushRequest = 1;
    m_restore.PreReadState = 0;
}

void CUpgradeMachine::Stop()
{
    // Only the state changes here. The error outcome, with its end command and log entry, follows
    // from NextUpgradeFrame; an upgrade that has already reported an outcome keeps it.
    if (State == m_parameters.AccessVal || State == kRequesting)
        State = m_parameters.ErrVal;
}

bool CUpgradeMachine::SetMultiDevice(bool checked)
{
    if (State != kFinished && State != 0)
        return false;
    MultiDevice = checked ? 1 : 0;
    return true;
}

bool CUpgradeMachine::NextUpgradeFrame(uint32_t now, double seconds, CanFrame& frame, UpgradeStepOutput& out,
                                       Outcome& outcome)
{
    outcome = OUTCOME_NONE;
    const UpgradeParameters& p = m_parameters;
    if (State == kRequesting) {
        // A negative reference means no request was sent yet. With the last one at 2.000 s, a pass
        // at 2.003 sends nothing and one at 2.005 sends. In multiple-device mode requests go on
        // during the gathering, because State stays kRequesting until the grant.
        if (m_lastRequestSeconds >= 0 && seconds - m_lastRequestSeconds < kRequestPacingMs * 0.001)
            return false;
        BuildUpgradeCommand(p, Address, UPGRADE_REQUEST, frame);
        m_lastRequestSeconds = seconds;
        return true;
    }
    if (State == p.AccessVal && WaitingForAccess == 0) {
        // The answer time-out runs also while the device asked for packet 0 of segment 0 (nothing is sent
        // then): otherwise such a device would hold the upgrade for ever.
        if (Later(now, LastAnswerTick, kNoAnswerMs)) {
            State = kTimedOut;
            out.Log("10s没有应答超时.\n");
            return false;
        }
        if (RequestedPacket != 0 || Segment > 0)
            return DataFrame(now, frame, out);
    }
    // Completion is taken at once, while the failures also wait 50 ms from FirstEndAnswerTick. A
    // Stop or a time-out does not set that tick, so without an end or error answer it is still 0.
    if (State == p.EndVal)
        outcome = OUTCOME_COMPLETE;
    else if (IsPeriodElapsed(FirstEndAnswerTick, now, kOutcomeDelayMs) && State == p.ErrVal)
        outcome = OUTCOME_ERROR;
    else if (IsPeriodElapsed(FirstEndAnswerTick, now, kOutcomeDelayMs) && State == p.CheckErrVal)
        outcome = OUTCOME_CHECK_ERROR;
    else if (IsPeriodElapsed(FirstEndAnswerTick, now, kOutcomeDelayMs) && State == kTimedOut)
        outcome = OUTCOME_TIMEOUT;
    if (outcome == OUTCOME_NONE)
        return false;
    // The end command takes the place of a data frame in this pass, so a true result with an
    // outcome carries the last frame of the upgrade.
    HandleOutcome(outcome, now, frame, out);
    return true;
}

bool CUpgradeMachine::DataFrame(uint32_t now, CanFrame& frame, UpgradeStepOutput& out)
{
    if (!MultiDevice)
        return BuildStreamedUpgradeData(frame);
    // Sending does not move LastAnswerTick; only an answer does. This test comes before the
    // pending one, so a late packet goes out even when no request is waiting.
    if (Later(now, LastAnswerTick, kResendMs)) {
        out.Log("200ms未收到请求再次发送一次当前数据");
        return BuildUpgradeData(now, frame);
    }
    return DataRequestPending ? BuildUpgradeData(now, frame) : false;
}

UpgradeDataKind CUpgradeMachine::BuildPacket(CanFrame& frame)
{
    // Segment 0 starts at packet 1, while in later segments packet 0 is a real packet and must
    // stay.
    if (CurrentPacket == 0 && Segment == 0)
        CurrentPacket = 1;
    // The leading :: is needed: the member BuildUpgradeData hides the free function of that name.
    return ::BuildUpgradeData(m_parameters, Address, Segment, CurrentPacket, UpgradeFile, FileLength, frame,
                              Progress);
}

// Moves on as soon as a packet is built, without waiting for the device; only OnDataRequest takes
// the stream back.
bool CUpgradeMachine::BuildStreamedUpgradeData(CanFrame& frame)
{
    switch (BuildPacket(frame)) {
    case UPGRADE_DATA_SEEK_FAILED:
        return false;  // built again at the next pass
    case UPGRADE_DATA_HEADER:
        CurrentPacket = 2;
        break;
    case UPGRADE_DATA_FILE:
        // Packet numbers have 16 bits: packet 65535 of segment 0 is followed by packet 0 of
        // segment 1.
        if (CurrentPacket == 0xFFFF) {
            Segment++;
            CurrentPacket = 0;
        } else {
            CurrentPacket++;
        }
        break;
    case UPGRADE_DATA_PAST_END:
        break;  // the same zero packet until the device reports its outcome
    }
    return true;
}

// Leaves CurrentPacket where it is after an ordinary packet, because the devices' next request
// chooses the number. A resend thus repeats the same packet.
bool CUpgradeMachine::BuildUpgradeData(uint32_t now, CanFrame& frame)
{
    const UpgradeDataKind kind = BuildPacket(frame);
    if (kind == UPGRADE_DATA_SEEK_FAILED)
        return false;  // still pending: built again at the next pass
    DataRequestPending = 0;
    // A segment step needs more than 60 s since Start or the previous step, so sending packet
    // 65535 several times in a short while moves Segment only once.
    if (kind == UPGRADE_DATA_FILE && CurrentPacket == 0xFFFF && Later(now, SegmentTick, kSegmentMs)) {
        SegmentTick = now;
        Segment++;
        CurrentPacket = 0;
    }
    return true;
}

void CUpgradeMachine::HandleOutcome(Outcome outcome, uint32_t now, CanFrame& frame, UpgradeStepOutput& out)
{
    BuildUpgradeCommand(m_parameters, Address, UPGRADE_END, frame);
    if (outcome == OUTCOME_COMPLETE) {
        out.Log(kOutcomeLines[outcome]);
        if (SaveRestore()) {
            out.Log(kOutcomeLines[outcome]);
            m_restore.OnUpgradeCompleted(now);
        }
    } else {
        if (SaveRestore()) {
            m_restore.Abandon(out);
            DataRequestPending = 0;
        }
        out.Log(kOutcomeLines[outcome]);
    }
    CloseFile();
    State = kFinished;
    // Clears UpgradeRunning, so later answers are ignored and the outcome is handled once per
    // upgrade.
    ResetUpgradeState();
}

void CUpgradeMachine::OnAnswer(const CanFrame& frame, bool counted, uint32_t now, UpgradeStepOutput& out)
{
    // Comes before the tests below because the restore needs its answers also while no upgrade
    // runs.
    m_restore.OnAnswer(frame, out);
    uint8_t status;
    uint16_t packet;
    if (!ParseUpgradeAnswer(m_parameters, Address, frame, status, packet) || UpgradeRunning != 1)
        return;
    const UpgradeParameters& p = m_parameters;
    if (status == p.AccessVal) {
        if (WaitingForAccess == 0)
            OnDataRequest(packet, counted, now, out);
        else
            OnAccessWhileRequesting(counted, now, out);
    } else if (status == p.EndVal) {
        // Only the first answer sets the tick, so repeated end answers do not push the 8 s
        // confirmation or the 50 ms delay further away.
        if (FirstEndAnswerTick == 0)
            FirstEndAnswerTick = now;
        // One device's end must not cut off the others: State stays as it is and data goes on
        // until EndConfirmationStep confirms. An error from a single device, below, does end the
        // upgrade for all of them.
        if (counted)
            EndAnswerSeen = 1;
        else
            State = p.EndVal;
    } else if (status == p.ErrVal || status == p.CheckErrVal) {
        if (FirstEndAnswerTick == 0)
            FirstEndAnswerTick = now;
        State = status;
    }
}

void CUpgradeMachine::OnDataRequest(uint16_t packet, bool counted, uint32_t now, UpgradeStepOutput& out)
{
    LastAnswerTick = now;
    RequestedPacket = packet;
    if (!counted) {
        // The first request for a packet is only remembered; the second in a row rewinds. With the
        // stream at 120, asking for 100 twice continues from 100. A repeated request for packet 1
        // of segment 0 does not restart the stream.
        if (RequestedPacket != PreviousRequest)
            PreviousRequest = RequestedPacket;
        else if (!(RequestedPacket == 1 && Segment == 0))
            CurrentPacket = RequestedPacket;
        return;
    }
    if (RequestedPacket == PreviousRequest && SamePacketArmed == 1) {
        // The first request for a packet stores it with count 0, so the fourth equal one in a row
        // reaches 3 and is accepted whatever CurrentPacket is. Disarming then keeps the shortcut
        // off until timer 2 arms it again.
        if (++m_process.RepeatCount >= 3) {
            SamePacketArmed = 0;
            m_process.RepeatCount = 0;
            CurrentPacket = RequestedPacket;
            DataRequestPending = 1;
            out.Traces.push_back("enter same pos.\n");
            return;
        }
    } else {
        PreviousRequest = RequestedPacket;
        m_process.RepeatCount = 0;
    }
    // Accepts a step back, for the device furthest behind, the next packet, or packet 0, which a
    // new segment needs because CurrentPacket is already 0 there. With CurrentPacket 10, requests
    // for 7 and 11 are taken, while 10 (already sent) and 15 (a gap) are ignored.
    if (CurrentPacket > RequestedPacket || CurrentPacket == (uint16_t)(RequestedPacket - 1) || RequestedPacket == 0) {
        CurrentPacket = RequestedPacket;
        DataRequestPending = 1;
    }
}

void CUpgradeMachine::OnAccessWhileRequesting(bool counted, uint32_t now, UpgradeStepOutput& out)
{
    if (FirstAccessTick == 0) {
        AccessAnswered = 1;
        FirstAccessTick = now;
    }
    // The latest access answer: a gathering that stops answering times out 20 s after it (timer 1).
    LastAnswerTick = now;
    // Tested only when an answer arrives, so the grant needs one after the gathering: with the
    // first at 1000, one at 4000 is too early and one at 6500 grants.
    if (counted && !IsPeriodElapsed(FirstAccessTick, now, kGatherMs))
        return;
    // Only a device still requesting is granted: a Stop (or an outcome) before the answer came stands.
    if (State != kRequesting)
        return;
    LastAnswerTick = now;
    State = m_parameters.AccessVal;
    if (counted)
        WaitingForAccess = 0;
    UpgradeFile = fopen(m_parameters.UpgradeFilePath, "rb");
    if (!UpgradeFile) {
        State = m_parameters.ErrVal;
        out.FileOpenFailed = true;
        return;
    }
    FileLength = UpgradeFileLength(UpgradeFile);
    // Counts as a request for the first packet, since NextUpgradeFrame sends no data in segment 0
    // while RequestedPacket is 0.
    RequestedPacket = 1;
    WaitingForAccess = 0;
    if (counted) {
        CurrentPacket = 1;
        DataRequestPending = 1;
    }
}

void CUpgradeMachine::RequestTimeoutStep(uint32_t now, UpgradeStepOutput& out)
{
    // After the grant this time-out no longer applies; the 10 s test in NextUpgradeFrame takes
    // over.
    if (State != kRequesting)
        return;
    // Multiple-device mode: a gathering that has seen answers ends 20 s after the latest one.
    const bool silent = AccessAnswered == 0 ? IsPeriodElapsed(RequestStartTick, now, kRequestTimeoutMs) != 0
                        : MultiDevice       ? IsPeriodElapsed(LastAnswerTick, now, kRequestTimeoutMs) != 0
                                            : false;
    if (silent) {
        State = kTimedOut;
        out.Log("请求12超时.\n");
    }
}

void CUpgradeMachine::EndConfirmationStep(uint32_t now)
{
    if (EndAnswerSeen == 1 && Later(now, FirstEndAnswerTick, kEndConfirmMs))
        State = m_parameters.EndVal;
    // The count runs only while disarmed, and the 11th step arms again, about 11 s at one step a
    // second.
    if (SamePacketArmed == 0 && ++m_process.SamePacketRearmCount > kRearmTicks) {
        SamePacketArmed = 1;
        m_process.SamePacketRearmCount = 0;
    }
}
