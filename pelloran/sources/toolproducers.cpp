/*
 * Calls each tool's producer from the send thread at its own pace and decides how long that thread
 * may rest between passes. OnSendPass stamps a slot's last call, and StreamingDue works from the
 * same stamps to tell Idle when to wake. The slots and stamps are shared with the GUI thread, so
 * they are used under the tool windows' lock.
 */
#include "pelloran/sources/toolproducers.h"

#include "os/tick.h"

CToolProducers::CToolProducers(os::Lock& lock, const uint32_t* states)
    : m_lock(lock), m_states(states), m_now(&os::CounterNow), m_frequency(os::CounterFrequency())
{
    for (int64_t& last : m_lastCall)
        last = 0;
}

void CToolProducers::Set(int slot, const ToolProducer& producer)
{
    if (slot < 0 || slot >= kSlots)
        return;
    os::LockHolder hold(m_lock);
    m_slots[slot] = producer;
    // The period starts here, so a slot with a period is first called one full period after Set.
    m_lastCall[slot] = m_now();
}

void CToolProducers::Clear(int slot)
{
    Set(slot, ToolProducer());
}

void CToolProducers::SetCounter(int64_t (*now)(), int64_t frequency)
{
    m_now = now;
    m_frequency = frequency;
}

void CToolProducers::OnSendThreadStart()
{
    os::LockHolder hold(m_lock);
    const int64_t now = m_now();
    for (int64_t& last : m_lastCall)
        last = now;
}

// A 500 us period at 10000000 counts per second gives 5000 counts, so Due is true from 5001
// elapsed counts on.
int64_t CToolProducers::PeriodCounts(int slot) const
{
    // Whole counts: elapsed × 10^6 > period × frequency exactly when elapsed > this (integers throughout).
    return (int64_t)m_slots[slot].PeriodUs * m_frequency / 1000000;
}

bool CToolProducers::Due(int slot, int64_t now) const
{
    return m_slots[slot].PeriodUs == 0 || now - m_lastCall[slot] > PeriodCounts(slot);
}

void CToolProducers::OnSendPass()
{
    os::LockHolder hold(m_lock);
    for (int slot = 0; slot < kSlots; ++slot) {
        const ToolProducer& producer = m_slots[slot];
        if (!producer.Pass || m_states[slot] != kAlive)
            continue;
        const int64_t now = m_now();
        if (!Due(slot, now))
            continue;
        // Stamped before the call, so the producer's run time does not lengthen the period.
        m_lastCall[slot] = now;
        producer.Pass(producer.Context);
    }
}

int64_t CToolProducers::StreamingDue()
{
    int64_t due = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        const ToolProducer& producer = m_slots[slot];
        if (!producer.Pass || !producer.Streaming || m_states[slot] != kAlive ||
            !producer.Streaming(producer.Context))
            continue;
        // The 1 matches the strict comparison in Due.
        const int64_t next = m_lastCall[slot] + PeriodCounts(slot) + 1;
        if (due < 0 || next < due)
            due = next;
    }
    return due;
}

void CToolProducers::Idle()
{
    int64_t due;
    {
        // Held only for the look at the slots: sleeping under it would block Set and a closing
        // window.
        os::LockHolder hold(m_lock);
        due = StreamingDue();
    }
    if (due < 0) {
        os::SleepMs(1);
        return;
    }
    const int64_t start = m_now();
    const int64_t longest = (int64_t)kMaxIdleUs * m_frequency / 1000000;
    const int64_t until = due - start < longest ? due : start + longest;
    for (;;) {
        const int64_t now = m_now();
        if (now >= due || now - start >= longest)
            return;
        // With 400 us left it sleeps 250; from 150 us down it passes 0.
        const double remainingUs = (double)(until - now) * 1e6 / (double)m_frequency;
        // Sleeping wakes late by tens of microseconds: the last stretch is spent yielding.
        os::SleepMicro(remainingUs > kWakeAheadUs ? (uint32_t)(remainingUs - kWakeAheadUs) : 0);
    }
}
