/*
 * Runs a body on its own thread and ends it through two atomics, the stop byte and the running
 * flag. Start sets both before the thread exists, Run clears both after the body returns, and Stop
 * waits on them and then joins.
 */
#include "pelloran/sources/workerthread.h"

#include "os/tick.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif

CWorkerThread::CWorkerThread() : m_stopByte(0), m_running(false), m_threadId(0) {}

CWorkerThread::~CWorkerThread()
{
    Stop();
}

unsigned long CWorkerThread::CurrentThreadId()
{
#ifdef _WIN32
    return GetCurrentThreadId();
#else
    return (unsigned long)syscall(SYS_gettid);
#endif
}

bool CWorkerThread::Start(BodyFn body, void* context)
{
    if (m_running.load())
        return false;
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (m_thread.joinable())
        m_thread.join();
    m_stopByte.store(0);
    m_running.store(true);
    // Zeroed before the thread is made, so the wait below cannot take the previous thread's id for
    // the new one.
    m_threadId.store(0);
    m_thread = std::thread(Run, this, body, context);
    // The id is known once the thread runs; callers that look at it find it set.
    while (m_threadId.load() == 0 && m_running.load())
        std::this_thread::yield();
    return true;
}

void CWorkerThread::Run(CWorkerThread* self, BodyFn body, void* context)
{
    self->m_threadId.store(CurrentThreadId());
    body(*self, context);
    // The acknowledgement: the last act of the thread.
    self->m_stopByte.store(0, std::memory_order_release);
    self->m_running.store(false, std::memory_order_release);
}

void CWorkerThread::Stop(WaitStepFn waitStep, void* context)
{
    if (m_running.load()) {
        m_stopByte.store(1, std::memory_order_release);
        // If the body ends by itself just before the byte is set, the 1 stays; the cleared running
        // flag then ends the wait.
        while (m_stopByte.load(std::memory_order_acquire) == 1 && m_running.load(std::memory_order_acquire)) {
            if (waitStep)
                waitStep(context);
            else
                os::SleepMs(1);
        }
    }
    if (m_thread.joinable())
        m_thread.join();
    m_stopByte.store(0);
}
