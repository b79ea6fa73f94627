/*
 * Holds one armed failure for each call and channel slot under a lock, so the link's thread can
 * arm entries while callers use them up.
 */
#include "tools/controlcan/faulttable.h"

CFaultTable::CFaultTable()
{
    InitializeCriticalSection(&m_lock);
    ZeroMemory(m_entries, sizeof m_entries);
}

CFaultTable::~CFaultTable()
{
    DeleteCriticalSection(&m_lock);
}

int CFaultTable::SlotOf(DWORD channel)
{
    // Any other number, such as 5, lands in slot 2, the one for any channel.
    return channel < 2 ? (int)channel : 2;
}

void CFaultTable::Arm(const vbus::VbusFault& fault)
{
    if (fault.call >= vbus::CALL_COUNT)
        return;
    EnterCriticalSection(&m_lock);
    m_entries[fault.call][SlotOf(fault.channel)] = fault;
    LeaveCriticalSection(&m_lock);
}

void CFaultTable::DisarmAll()
{
    EnterCriticalSection(&m_lock);
    ZeroMemory(m_entries, sizeof m_entries);
    LeaveCriticalSection(&m_lock);
}

bool CFaultTable::Take(vbus::FaultCall call, DWORD channel, VciErrorInfo* error)
{
    if (call >= vbus::CALL_COUNT)
        return false;
    bool hit = false;
    EnterCriticalSection(&m_lock);
    // An entry for the channel itself goes before one for any channel.
    int slots[2] = {SlotOf(channel), 2};
    for (int s = 0; s < 2 && !hit; s++) {
        vbus::VbusFault& f = m_entries[call][slots[s]];
        if (f.times == 0)
            continue;
        // A times value of kFaultAlways is not counted down, so such an entry stays until it is
        // armed anew or disarmed.
        if (f.times != vbus::kFaultAlways)
            f.times--;
        // A failure armed without a code still leaves ERR_BUS in the record.
        error->errCode = f.errorCode ? f.errorCode : vbus::ERR_BUS;
        CopyMemory(error->passiveErrData, f.passive, 3);
        error->arLostErrData = f.arLost;
        hit = true;
    }
    LeaveCriticalSection(&m_lock);
    return hit;
}
