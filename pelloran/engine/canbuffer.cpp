/*
 * Passes frames between threads by value: Push stores at writeIndex, Pop takes from readIndex,
 * both under one lock, and equal indices mean empty.
 */
#include "pelloran/engine/canbuffer.h"

#include <new>

// A failed allocation leaves capacity 0: pushes then count as dropped and Pop finds the ring
// empty.
CCanBuffer::CCanBuffer(uint32_t capacity)
    : records(capacity ? new (std::nothrow) CanFrame[capacity] : nullptr),
      capacity(records ? capacity : 0),
      readIndex(0),
      writeIndex(0),
      droppedCount(0)
{
}

CCanBuffer::~CCanBuffer()
{
    delete[] records;
    records = nullptr;
}

int CCanBuffer::Push(const CanFrame* frame)
{
    if (!frame)
        return 1;
    os::LockHolder hold(lock);
    // With capacity 4, writeIndex 3 and readIndex 0, (3 + 1) % 4 = 0 means full.
    if (capacity == 0 || (writeIndex + 1) % capacity == readIndex) {
        ++droppedCount;
        return 1;
    }
    records[writeIndex] = *frame;
    writeIndex = (writeIndex + 1) % capacity;
    return 1;
}

CanFrame* CCanBuffer::Pop(CanFrame* frame)
{
    if (!frame)
        return nullptr;
    os::LockHolder hold(lock);
    if (readIndex == writeIndex)
        return nullptr;
    *frame = records[readIndex];
    readIndex = (readIndex + 1) % capacity;
    return frame;
}

uint32_t CCanBuffer::Count()
{
    os::LockHolder hold(lock);
    // Adding capacity keeps the unsigned difference from wrapping: (1 + 8 - 6) % 8 = 3.
    return capacity ? (writeIndex + capacity - readIndex) % capacity : 0;
}

uint32_t CCanBuffer::DroppedCount()
{
    os::LockHolder hold(lock);
    return droppedCount;
}
