#pragma once
// CRtcSetter: the main page's RTC set. Start writes the computer's time (seconds since 1970) into the RTC
// set signal of the display configuration's ";RTC时间设置:" line (every UINT32 signal of that name) and
// lets the set and read-back channels send; Check, on every refresh pass of the page, compares the read-back
// signal with the computer's time: within 10 s the set has succeeded, at the eleventh mismatch it has
// failed; either way the set channels stop sending (the read-back channel keeps its request). The check
// counter is the page's own and starts at 0 with every set. GUI thread; the table is written under the
// engine's lock.
#include <cstdint>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/viewrecords.h"

class CRtcSetter {
public:
    enum Result { IDLE, PENDING, SUCCEEDED, FAILED };

    void Init(const RtcSetLine* line, CChannelManager* engine) { m_line = line; m_engine = engine; }

    // `quiet`: a failure of this set is not to be reported (the set at start-up).
    void Start(uint32_t now, bool quiet);
    // One check; SUCCEEDED or FAILED once when the set ends, PENDING while it waits, IDLE without a set.
    Result Check(uint32_t now);

    bool Pending() const { return m_pending; }
    bool Quiet() const { return m_quiet; }
    uint32_t Checks() const { return m_checks; }

private:
    void StopSetChannel();

    const RtcSetLine* m_line = nullptr;
    CChannelManager* m_engine = nullptr;
    bool m_pending = false;
    bool m_quiet = false;
    uint32_t m_checks = 0;
};
