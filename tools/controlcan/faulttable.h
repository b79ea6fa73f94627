#pragma once
// Failures that devsim has armed in this process: which call, on which channel, how many more times,
// and the error record each failure leaves behind.
#include <windows.h>

#include "tools/controlcan/controlcan.h"
#include "tools/vbus/vbuswire.h"

class CFaultTable {
public:
    CFaultTable();
    ~CFaultTable();
    CFaultTable(const CFaultTable&) = delete;
    CFaultTable& operator=(const CFaultTable&) = delete;

    // Sets (or, with times 0, disarms) the entry of the fault's call and channel.
    void Arm(const vbus::VbusFault& fault);
    void DisarmAll();
    // True when a failure is armed for this call on this channel (kAnyChannel for the device's own
    // calls); uses one of its times and fills `error`.
    bool Take(vbus::FaultCall call, DWORD channel, VciErrorInfo* error);

private:
    enum { kSlots = 3 };  // channel 0, channel 1, any channel
    static int SlotOf(DWORD channel);
    vbus::VbusFault m_entries[vbus::CALL_COUNT][kSlots];
    CRITICAL_SECTION m_lock;
};
