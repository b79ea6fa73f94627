#pragma once
// A ring of CanFrame records with a read and a write index. Push and Pop are safe between threads.
// A ring of capacity n holds at most n - 1 records; a push into a full ring drops the new record.
#include <cstdint>

#include "pelloran/engine/canframe.h"
#include "os/lock.h"

class CCanBuffer {
public:
    explicit CCanBuffer(uint32_t capacity);
    ~CCanBuffer();
    CCanBuffer(const CCanBuffer&) = delete;
    CCanBuffer& operator=(const CCanBuffer&) = delete;

    // Appends a copy of the record. Always returns 1; a null record adds nothing, and a full ring
    // drops the record (counted in DroppedCount).
    int Push(const CanFrame* frame);

    // Copies the oldest record into `frame` and returns `frame`; null when `frame` is null or the ring is empty.
    CanFrame* Pop(CanFrame* frame);

    uint32_t Capacity() const { return capacity; }
    uint32_t Count();         // records queued now
    uint32_t DroppedCount();  // records dropped by a full ring since construction, for a status display

private:
    CanFrame* records;
    uint32_t capacity;
    uint32_t readIndex;
    uint32_t writeIndex;
    uint32_t droppedCount;
    os::Lock lock;
};
