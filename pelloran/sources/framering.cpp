/*
 * Carries CAN frames from one producer to its consumers through a fixed circular array. PushFrame
 * fills a slot, then advances the write index; PopRingFrame copies a slot out, then advances the
 * read index. Equal indexes mean empty.
 */
#include "pelloran/sources/framering.h"

#include "pelloran/common/debugtrace.h"

CFrameRing::CFrameRing() : m_slots(new CanFrame[kCapacity]), m_writeIndex(0), m_readIndex(0), m_dropped(0) {}

void CFrameRing::PushFrame(const CanFrame* frame)
{
    if (!frame)
        return;
    uint32_t write = m_writeIndex.load(std::memory_order_relaxed);
    uint32_t read = m_readIndex.load(std::memory_order_acquire);
    uint32_t next = (write + 1) % kCapacity;
    // With write at 29999, next wraps to 0; if read is 0 the ring is full, and advancing would
    // make it look empty.
    if (next == read) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        DebugTrace("recv:队列满.WritePoint = %d,ReadPoint = %d.", (int)write, (int)read);
        return;
    }
    m_slots[write] = *frame;
    m_writeIndex.store(next, std::memory_order_release);
}

CanFrame* CFrameRing::PopRingFrame(CanFrame* frame)
{
    if (!frame)
        return nullptr;
    os::LockHolder hold(m_popLock);
    uint32_t read = m_readIndex.load(std::memory_order_relaxed);
    if (read == m_writeIndex.load(std::memory_order_acquire))
        return nullptr;
    *frame = m_slots[read];
    // Moved only after the copy, since the producer may reuse the slot once it sees the new index.
    m_readIndex.store((read + 1) % kCapacity, std::memory_order_release);
    return frame;
}

void CFrameRing::Empty()
{
    os::LockHolder hold(m_popLock);
    m_readIndex.store(m_writeIndex.load(std::memory_order_acquire), std::memory_order_release);
}

uint32_t CFrameRing::Count() const
{
    uint32_t write = m_writeIndex.load(std::memory_order_acquire);
    uint32_t read = m_readIndex.load(std::memory_order_acquire);
    // Adding kCapacity first keeps the unsigned subtraction from wrapping: write 5 and read 29990
    // give 15.
    return (write + kCapacity - read) % kCapacity;
}
