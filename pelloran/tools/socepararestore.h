#pragma once
// The SOC and Epara save and restore around an upgrade (with SaveRestoreFlag 1): before the upgrade the 13
// Epara values and the SOC information (Soc, Qmax) of the device at SocEparaAddress are read with status
// requests every 500 ms; after it they are read again and compared; every difference and both sets go to
// the log, and on any difference the SOC information from before is written back for 5 seconds, a frame
// every 20 ms. Epara values are compared and logged, never written back.
//
// The steps, each called by CUpgradeSession under the window's lock:
//   PreStart          head of the Start action (GUI thread)
//   Pass              head of every UpdateTick (send thread): status requests, write-back frames
//   OnAnswer          every received frame from 0x18F2FB00 | address while requests run (GUI or feed thread)
//   TimeToStart / CompareStep   window timer 4, every 500 ms (GUI thread)
//   OnUpgradeCompleted, Abandon raised by the upgrade's outcome handling (send thread)
#include <cstdint>

#include "pelloran/tools/soceparaframes.h"
#include "pelloran/tools/upgradestep.h"

class CSocEparaRestore {
public:
    explicit CSocEparaRestore(UpgradeProcessState& process);

    // Start's head: with the flag 1 and no read done or running, begins the pre-upgrade read and says so
    // (the Start action then returns; timer 4 starts the upgrade).
    bool PreStart(bool flag, uint32_t now);
    // Status requests and write-back frames of one pass.
    void Pass(bool flag, uint32_t now, UpgradeStepOutput& out);
    // An answer frame (any frame: others are ignored).
    void OnAnswer(const CanFrame& frame, UpgradeStepOutput& out);
    // Timer 4, first part: the pre-upgrade read is complete or has run 5000 ms: the upgrade is to start now
    // (the caller starts it, then calls UpgradeStartedAfterRead).
    bool TimeToStart(uint32_t now) const;
    void UpgradeStartedAfterRead() { PreReadState = 2; }
    // Timer 4, second part: compare, or give up on the after set, and end a write-back after 5 s. True when
    // a write-back ended now (the caller clears the upgrade's DataRequestPending).
    bool CompareStep(uint32_t now, UpgradeStepOutput& out);
    // The upgrade completed: read the after set.
    void OnUpgradeCompleted(uint32_t now);
    // The upgrade ended otherwise: reset, counts cleared (the caller clears DataRequestPending).
    void Abandon(UpgradeStepOutput& out);
    // Ends a read (ResetSocEpara): the sets and the counts stay.
    void Reset(UpgradeStepOutput& out);
    bool WritingBack() const { return EparaMismatchCount > 0 || SocRestoreCount > 0; }

    uint8_t SocEparaAddress = 0;
    uint8_t RequestsActive = 0;
    uint8_t PreDataComplete = 0;
    uint8_t PostDataComplete = 0;
    uint8_t AfterUpgrade = 0;
    uint16_t EparaMask = 0;
    uint32_t EparaStaging[SOCEPARA_EPARA_COUNT] = {};
    uint32_t EparaAfter[SOCEPARA_EPARA_COUNT] = {};
    uint32_t EparaBefore[SOCEPARA_EPARA_COUNT] = {};
    uint16_t SocMask = 0;
    SocInfo SocStaging, SocAfter, SocBefore;
    uint8_t PreReadState = 0;  // 0 none, 1 pre-upgrade read running, 2 upgrade started after it
    uint32_t PreReadStartTick = 0;
    uint8_t PostReadWaiting = 0;
    uint32_t PostReadStartTick = 0;
    uint8_t EparaMismatchCount = 0;
    uint8_t SocRestoreCount = 0;
    uint32_t RestoreStartTick = 0;

private:
    void ClearStaging();
    void Compare(UpgradeStepOutput& out);

    UpgradeProcessState& m_process;
};
