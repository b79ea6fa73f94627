#pragma once
// The launcher's frame ring: 30000 CanFrame records (identifier big-endian, byte 4 the device address)
// between the source that receives (the CAN receive thread or the serial scan) and the frame pump.
//
// One producer at a time pushes; consumers pop under a lock (the pump's timers and a tool's feed thread).
// The indexes are published with release and acquire ordering, so a record is complete before it is seen.
// Only the producer writes the write index and only consumers write the read index: emptying the ring for
// a tool moves the read index up to the write index.
#include <atomic>
#include <cstdint>
#include <memory>

#include "pelloran/engine/canframe.h"
#include "os/lock.h"

class CFrameRing {
public:
    enum { kCapacity = 30000 };  // holds at most 29999 records

    CFrameRing();
    CFrameRing(const CFrameRing&) = delete;
    CFrameRing& operator=(const CFrameRing&) = delete;

    // Producer: copies the record in; a null record does nothing; a full ring drops the new record and
    // leaves the trace "recv:队列满.WritePoint = %d,ReadPoint = %d.".
    void PushFrame(const CanFrame* frame);
    // Consumers: the oldest record copied into `frame`, or null when `frame` is null or the ring is empty.
    CanFrame* PopRingFrame(CanFrame* frame);
    // Consumers: drops every queued record (read index := write index).
    void Empty();
    // The launcher's start-up: an empty ring. Like Empty it leaves the producer's index alone, so a
    // receive thread that already runs never sees its index move under it.
    void Reset() { Empty(); }

    uint32_t Count() const;
    uint32_t DroppedCount() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    std::unique_ptr<CanFrame[]> m_slots;
    std::atomic<uint32_t> m_writeIndex;
    std::atomic<uint32_t> m_readIndex;
    std::atomic<uint32_t> m_dropped;
    os::Lock m_popLock;
};
