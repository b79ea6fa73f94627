/*
 * Runs a clock set as a poll that blocks nowhere: Start opens it, and the caller goes on calling
 * Check until that returns SUCCEEDED or FAILED. Signals and channels are looked up by name on each
 * call, so no index is kept between calls.
 */
#include "pelloran/pages/rtcsetter.h"

#include <cstring>

namespace {

const uint32_t kTolerance = 10;  // seconds
const uint32_t kChecks = 10;     // mismatches before the eleventh fails the set

}  // namespace

// Pending is raised before the null test, so a set without line or engine still ends: Check then
// compares 0 with the time and fails at the eleventh call.
void CRtcSetter::Start(uint32_t now, bool quiet)
{
    m_pending = true;
    m_quiet = quiet;
    m_checks = 0;
    if (!m_line || !m_engine)
        return;
    CChannelManager& m = *m_engine;
    os::LockHolder hold(m.lock);
    for (uint32_t i = 0; i < m.signalCount; ++i) {
        SignalRecord& s = m.signals[i];
        if (s.dataType == DATATYPE_UINT32 && NameFieldEquals(s.name, sizeof s.name, m_line->setSignal))
            s.value = now;
    }
    for (uint32_t c = 0; c < m.channelCount; ++c) {
        ChannelRecord& ch = m.channels[c];
        if (NameFieldEquals(ch.name, sizeof ch.name, m_line->setChannel) ||
            NameFieldEquals(ch.name, sizeof ch.name, m_line->readChannel))
            ch.sendEnable = 1;
    }
}

void CRtcSetter::StopSetChannel()
{
    if (!m_line || !m_engine)
        return;
    CChannelManager& m = *m_engine;
    os::LockHolder hold(m.lock);
    for (uint32_t c = 0; c < m.channelCount; ++c)
        if (NameFieldEquals(m.channels[c].name, sizeof m.channels[c].name, m_line->setChannel))
            m.channels[c].sendEnable = 0;
}

CRtcSetter::Result CRtcSetter::Check(uint32_t now)
{
    if (!m_pending)
        return IDLE;
    uint32_t readBack = 0;
    if (m_line && m_engine) {
        CChannelManager& m = *m_engine;
        os::LockHolder hold(m.lock);
        // Searched from the end: of several signals with this name the last one counts.
        for (uint32_t k = m.signalCount; k-- > 0;)
            if (NameFieldEquals(m.signals[k].name, sizeof m.signals[k].name, m_line->readSignal)) {
                readBack = m.signals[k].value;
                break;
            }
    }
    // The cast to signed makes a read-back behind the clock negative: 995 against 1000 gives -5,
    // which is near, while 990 gives -10, which is not.
    int32_t difference = (int32_t)(readBack - now);
    bool near = difference > -(int32_t)kTolerance && difference < (int32_t)kTolerance;
    if (!near && m_checks < kChecks) {
        ++m_checks;
        return PENDING;
    }
    m_pending = false;
    m_checks = 0;
    StopSetChannel();
    return near ? SUCCEEDED : FAILED;
}
