/*
 * A ring of frames under one lock, with an event that is set while the count is above zero, so Pop
 * can sleep without holding the lock.
 */
#include "tools/controlcan/framequeue.h"

CFrameQueue::CFrameQueue(DWORD capacity)
    : m_slots(new VciCanObject[capacity]), m_capacity(capacity), m_head(0), m_count(0)
{
    InitializeCriticalSection(&m_lock);
    m_dataEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CFrameQueue::~CFrameQueue()
{
    CloseHandle(m_dataEvent);
    DeleteCriticalSection(&m_lock);
    delete[] m_slots;
}

DWORD CFrameQueue::Push(const VciCanObject* frames, DWORD count)
{
    EnterCriticalSection(&m_lock);
    DWORD room = m_capacity - m_count;
    DWORD take = count < room ? count : room;
    // Slots wrap round: with capacity 8, head 6 and count 3, the next frame goes to slot 9 % 8 =
    // 1.
    for (DWORD i = 0; i < take; i++)
        m_slots[(m_head + m_count + i) % m_capacity] = frames[i];
    m_count += take;
    if (m_count > 0)
        SetEvent(m_dataEvent);
    LeaveCriticalSection(&m_lock);
    return count - take;
}

DWORD CFrameQueue::Pop(VciCanObject* out, DWORD capacity, DWORD waitMs)
{
    // The count is read again under the lock, because the wait can time out or another reader can
    // empty the queue first; Pop then returns 0.
    if (waitMs > 0 && Count() == 0)
        WaitForSingleObject(m_dataEvent, waitMs);
    EnterCriticalSection(&m_lock);
    DWORD take = capacity < m_count ? capacity : m_count;
    // Two straight copies at most: up to the end of the slots, then from the start.
    DWORD first = m_capacity - m_head;
    if (first > take)
        first = take;
    // With capacity 8, head 6 and 5 frames to take, 2 come from slots 6 and 7 and 3 from slot 0
    // on.
    CopyMemory(out, m_slots + m_head, first * sizeof(VciCanObject));
    CopyMemory(out + first, m_slots, (take - first) * sizeof(VciCanObject));
    m_head = (m_head + take) % m_capacity;
    m_count -= take;
    if (m_count == 0)
        ResetEvent(m_dataEvent);
    LeaveCriticalSection(&m_lock);
    return take;
}

DWORD CFrameQueue::Count()
{
    EnterCriticalSection(&m_lock);
    DWORD n = m_count;
    LeaveCriticalSection(&m_lock);
    return n;
}

void CFrameQueue::Clear()
{
    EnterCriticalSection(&m_lock);
    m_head = 0;
    m_count = 0;
    ResetEvent(m_dataEvent);
    LeaveCriticalSection(&m_lock);
}
