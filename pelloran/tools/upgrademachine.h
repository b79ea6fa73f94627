#pragma once
// The upgrade of one device: the request phase (command 0x5A every 4 ms or more until the device grants
// access), the data phase (numbered packets of the firmware file) and the end (command 0x05 once the device
// reports an outcome or stops answering). Single-device mode streams the packets and rewinds when the device
// asks twice in a row for the same one; multiple-device mode waits 5 s for the devices to gather after the
// first access answer, sends a packet only when asked (again after 200 ms of silence) and takes the end 8 s
// after the first end answer (timer 2).
//
// Window-free; CUpgradeSession calls every operation under the window's lock: NextUpgradeFrame on the send
// thread, OnAnswer on the GUI thread (single-device, the launcher's timer 4) or the feed thread
// (multiple-device), Start, Stop, the mode and the timer steps on the GUI thread. What an operation produces
// goes into an UpgradeStepOutput.
#include <cstdint>
#include <cstdio>

#include "pelloran/tools/socepararestore.h"
#include "pelloran/tools/upgradeframes.h"
#include "pelloran/tools/upgradeparameters.h"
#include "pelloran/tools/upgradestep.h"

class CUpgradeMachine {
public:
    enum { kRequesting = 0xAA, kTimedOut = 0xBB, kFinished = 0xDD };
    enum Outcome { OUTCOME_NONE, OUTCOME_COMPLETE, OUTCOME_ERROR, OUTCOME_CHECK_ERROR, OUTCOME_TIMEOUT };
    enum {
        kRequestPacingMs = 4,
        kNoAnswerMs = 10000,
        kRequestTimeoutMs = 20000,
        kResendMs = 200,
        kGatherMs = 5000,
        kEndConfirmMs = 8000,
        kOutcomeDelayMs = 50,
        kSegmentMs = 60000,
        kRearmTicks = 10
    };

    CUpgradeMachine(const UpgradeParameters& parameters, CSocEparaRestore& restore, UpgradeProcessState& process);
    ~CUpgradeMachine();
    CUpgradeMachine(const CUpgradeMachine&) = delete;
    CUpgradeMachine& operator=(const CUpgradeMachine&) = delete;

    // The variables back to their values after creation (the file is closed).
    void ResetUpgradeState();
    // Start after the caption test: "开始升级" logged, requesting from StartAddr.
    void Start(uint32_t now, UpgradeStepOutput& out);
    // Stop: an upgrade requesting or sending ends as an error.
    void Stop();
    // The mode check box: false (the click is undone) unless idle (State 0 or 0xDD).
    bool SetMultiDevice(bool checked);
    // One pass: the next frame into `frame` (true), or none; `outcome` tells an outcome handled now.
    bool NextUpgradeFrame(uint32_t now, double seconds, CanFrame& frame, UpgradeStepOutput& out, Outcome& outcome);
    // One received frame, by the handler of its mode (`counted`: multiple-device).
    void OnAnswer(const CanFrame& frame, bool counted, uint32_t now, UpgradeStepOutput& out);
    // Timer 1 (100 ms): the request phase's time-out.
    void RequestTimeoutStep(uint32_t now, UpgradeStepOutput& out);
    // Timer 2 (1000 ms): the end confirmation and the re-arming of the repeated-request acceptance.
    void EndConfirmationStep(uint32_t now);
    // Closes the firmware file when open.
    void CloseFile();
    bool FileOpen() const { return UpgradeFile != nullptr; }

    // UpgradeDevice.
    uint8_t State = 0;
    uint8_t Address = 0;
    uint8_t Progress = 0;

    uint8_t UpgradeRunning = 0;
    uint8_t MultiDevice = 0;
    uint32_t WaitingForAccess = 1;
    uint32_t AccessAnswered = 0;
    uint32_t FirstAccessTick = 0;
    uint32_t RequestStartTick = 0;
    uint32_t LastAnswerTick = 0;
    uint32_t FirstEndAnswerTick = 0;
    uint8_t EndAnswerSeen = 0;
    uint16_t RequestedPacket = 0;
    uint16_t PreviousRequest = 0;
    uint16_t CurrentPacket = 0;
    uint32_t Segment = 0;
    uint32_t SegmentTick = 0;
    uint32_t DataRequestPending = 0;
    uint8_t SamePacketArmed = 1;
    FILE* UpgradeFile = nullptr;
    uint32_t FileLength = 0;
    uint8_t FlushRequest = 0;

private:
    bool DataFrame(uint32_t now, CanFrame& frame, UpgradeStepOutput& out);
    bool BuildUpgradeData(uint32_t now, CanFrame& frame);
    bool BuildStreamedUpgradeData(CanFrame& frame);
    UpgradeDataKind BuildPacket(CanFrame& frame);
    void HandleOutcome(Outcome outcome, uint32_t now, CanFrame& frame, UpgradeStepOutput& out);
    void OnDataRequest(uint16_t packet, bool counted, uint32_t now, UpgradeStepOutput& out);
    void OnAccessWhileRequesting(bool counted, uint32_t now, UpgradeStepOutput& out);
    bool SaveRestore() const { return m_parameters.SaveRestoreFlag == 1; }

    const UpgradeParameters& m_parameters;
    CSocEparaRestore& m_restore;
    UpgradeProcessState& m_process;
    double m_lastRequestSeconds = -1;  // the request pacing's reference (none yet: the first goes at once)
};
