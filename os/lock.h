#pragma once
// A lock between the threads of one process, and a scoped holder.
#include <mutex>

namespace os {

class Lock {
public:
    void Acquire() { m_mutex.lock(); }
    void Release() { m_mutex.unlock(); }
    bool TryAcquire() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;  // a critical section is re-entrant on Windows too
};

class LockHolder {
public:
    explicit LockHolder(Lock& lock) : m_lock(lock) { m_lock.Acquire(); }
    ~LockHolder() { m_lock.Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    Lock& m_lock;
};

}  // namespace os
