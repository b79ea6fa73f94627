#pragma once
// What the steps of the upgrade share. A step (an answer, a pass of the send thread, a window timer, a
// button) runs under the upgrade window's lock and only records what it produced in an UpgradeStepOutput:
// frames for GlobalSendRing, log entries, debug traces and notes for the GUI thread. The session hands them
// on after releasing the lock, so neither the ring's lock nor the log's is ever taken under the window's.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/canframe.h"

struct UpgradeStepOutput {
    enum { kMaxFrames = 4 };
    CanFrame Frames[kMaxFrames];
    int FrameCount = 0;
    std::vector<std::string> Logs;
    std::vector<std::string> Traces;
    bool TextsChanged = false;    // the outcome texts of the window wait for the GUI thread
    bool FileOpenFailed = false;  // the firmware file did not open: the GUI thread shows the message

    void Push(const CanFrame& frame)
    {
        if (FrameCount < kMaxFrames)
            Frames[FrameCount++] = frame;
    }
    void Log(const std::string& text) { Logs.push_back(text); }
};

// Values every upgrade window of the process shares (one window exists at a time); the tests give their own.
struct UpgradeProcessState {
    uint32_t RepeatCount = 0;           // equal consecutive requests, multiple-device mode (feed thread)
    uint8_t SamePacketRearmCount = 0;   // timer 2's count towards re-arming the repeated-request acceptance
    uint8_t StatusRequestCode = 0x29;   // the last SOC/Epara request: the process starts with Epara
    bool SocEparaTickSet = false;
    uint32_t SocEparaTick = 0;          // time base of the status requests and the write-back
    uint8_t SocWriteIndex = 0;          // next SOC write-back frame (0 or 1)
};

// The clocks of the upgrade: the millisecond tick and the high-resolution seconds of the request pacing.
struct UpgradeClock {
    uint32_t (*TickMs)() = nullptr;
    double (*Seconds)() = nullptr;
};
