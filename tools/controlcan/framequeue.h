#pragma once
// The receive queue of one adapter channel: filled by the link's thread, emptied by the caller of
// VCI_Receive. A full queue drops the newest frames and counts them.
#include <windows.h>

#include "tools/controlcan/controlcan.h"

class CFrameQueue {
public:
    explicit CFrameQueue(DWORD capacity);
    ~CFrameQueue();
    CFrameQueue(const CFrameQueue&) = delete;
    CFrameQueue& operator=(const CFrameQueue&) = delete;

    // Appends what fits; returns how many were dropped for want of room.
    DWORD Push(const VciCanObject* frames, DWORD count);
    // Moves up to `capacity` of the oldest frames out; waits up to waitMs for the first one.
    DWORD Pop(VciCanObject* out, DWORD capacity, DWORD waitMs);
    DWORD Count();
    void Clear();

private:
    VciCanObject* m_slots;
    DWORD m_capacity;
    DWORD m_head;   // oldest
    DWORD m_count;
    CRITICAL_SECTION m_lock;
    HANDLE m_dataEvent;  // manual reset, set while frames wait
};
