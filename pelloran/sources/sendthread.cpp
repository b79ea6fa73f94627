/*
 * Runs a transmit loop on a worker thread that idles only when a pass found nothing to send.
 */
#include "pelloran/sources/sendthread.h"

#include "os/tick.h"

bool CSendThread::Start(IFrameTransmitter* transmitter, ISendThreadTools* tools)
{
    if (!transmitter || m_thread.IsRunning())
        return false;
    // Both pointers are set before the thread starts, because its loop reads them without a lock;
    // the check above keeps them unchanged while it runs.
    m_transmitter = transmitter;
    m_tools = tools;
    return m_thread.Start(SendThread, this);
}

void CSendThread::SendThread(CWorkerThread& thread, void* context)
{
    CSendThread* self = static_cast<CSendThread*>(context);
    if (self->m_tools)
        self->m_tools->OnSendThreadStart();
    while (!thread.StopRequested()) {
        if (self->m_tools)
            self->m_tools->OnSendPass();
        if (self->m_transmitter->SendPendingFrames())
            continue;
        if (self->m_tools)
            self->m_tools->Idle();
        else
            os::SleepMs(1);
    }
}
