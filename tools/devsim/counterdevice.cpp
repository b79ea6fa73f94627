/*
 * Sends numbered frames at a set rate and checks the numbers of those that come back. Finish fills
 * the identifiers the section left out and starts a flood without end at the scenario's rate. A
 * flood command later replaces it through the same StartFlood, so Tick reads one set of flood
 * fields. Tick works out how many frames are due from the elapsed time, while OnFrame compares
 * each arriving number with the one it expects. The sending and the expected number are
 * independent, since the two directions use separate identifiers.
 */
#include "tools/devsim/counterdevice.h"

#include <cstdio>
#include <cstring>

#include "tools/devsim/words.h"

namespace {
const double kMaxRate = 1000000;
}

CCounterDevice::CCounterDevice(const std::string& name) : CDevice("counter", name) {}

void CCounterDevice::Number(uint32_t n, uint8_t d[8])
{
    // For n = 0x01020304 the bytes are 01 02 03 04 FE FD FC FB.
    for (int k = 0; k < 4; k++) {
        d[k] = (uint8_t)(n >> (24 - 8 * k));
        d[4 + k] = (uint8_t)~d[k];
    }
}

bool CCounterDevice::ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error)
{
    unsigned long long u;
    if (w[0] == "id" || w[0] == "check-id") {
        if (w.size() != 2 || !words::Unsigned(w[1], &u) || u > 0x1FFFFFFF) {
            *error = w[0] + " needs an identifier up to 0x1FFFFFFF";
            return false;
        }
        (w[0] == "id" ? m_id : m_checkId) = (uint32_t)u;
        (w[0] == "id" ? m_idSet : m_checkIdSet) = true;
        return true;
    }
    if (w[0] == "rate") {
        double rate;
        if (w.size() != 2 || !words::Number(w[1], &rate) || rate < 0 || rate > kMaxRate) {
            *error = "rate needs frames per second (0 to 1000000)";
            return false;
        }
        m_rate = rate;
        return true;
    }
    return CDevice::ParseLine(w, folder, error);
}

bool CCounterDevice::Finish(std::string*)
{
    // The defaults wait until the section has ended because they depend on m_bus, which a bus line
    // may set after any other line. With m_bus 1 they are 0x1F000001 and 0x1F000011.
    if (!m_idSet)
        m_id = 0x1F000000u + (uint32_t)m_bus;
    if (!m_checkIdSet)
        m_checkId = 0x1F000010u + (uint32_t)m_bus;
    // This flood counts from scenario time 0; a rate of 0 leaves Tick idle until a flood command.
    StartFlood(m_rate, 0, -1);
    return true;
}

void CCounterDevice::StartFlood(double rate, double now, double duration)
{
    m_rate = rate;
    m_floodStart = now;
    // The count restarts together with the start time because Tick compares it with the frames due
    // since that time. m_next is kept, so a new flood continues the numbering and the receiver
    // sees no gap.
    m_floodSent = 0;
    m_floodEnd = duration < 0 ? -1 : now + duration;
}

void CCounterDevice::OnFrame(const BusFrame& frame, double now, CDeviceBus&)
{
    if (frame.id != m_checkId || frame.remote)
        return;
    uint8_t expect[8];
    uint32_t n = (uint32_t)frame.data[0] << 24 | (uint32_t)frame.data[1] << 16 | (uint32_t)frame.data[2] << 8 | frame.data[3];
    Number(n, expect);
    // A damaged frame leaves m_expect alone, so the next good frame also counts its number as
    // lost.
    if (frame.length != 8 || memcmp(expect, frame.data, 8) != 0) {
        m_damaged++;
        return;
    }
    if (m_received == 0)
        m_firstAt = now;
    m_lastAt = now;
    m_received++;
    // With 10 expected, an arriving 13 adds 3 to m_lost and makes 14 the next expected number. A
    // late 11 then counts as backwards and leaves both m_lost and the 14 unchanged. The signed
    // difference keeps this working when the number wraps past 0xFFFFFFFF.
    if (m_expectKnown && n != m_expect) {
        if ((int32_t)(n - m_expect) > 0)
            m_lost += n - m_expect;
        else
            m_backwards++;
    }
    if (!m_expectKnown || (int32_t)(n - m_expect) >= 0)
        m_expect = n + 1;
    m_expectKnown = true;
}

void CCounterDevice::Tick(double now, CDeviceBus& bus)
{
    if (m_rate <= 0)
        return;
    // Time past the end is cut to the end, so 1000 frames/s for 2 s stops at 2000 frames however
    // late the tick comes.
    double until = m_floodEnd >= 0 && now > m_floodEnd ? m_floodEnd : now;
    uint64_t due = (uint64_t)((until - m_floodStart) * m_rate);
    // At most a tenth of a second's worth per pass, so that a stall does not become one huge burst.
    uint64_t cap = (uint64_t)(m_rate / 10) + 1;
    // Frames beyond the cap stay due, because the total is computed from the flood's start, and go
    // out in later passes. At 1000 frames/s a pass sends at most 101.
    for (uint64_t k = 0; m_floodSent < due && k < cap; k++) {
        uint8_t d[8];
        Number(m_next++, d);
        bus.Send(BusFrame::Extended(m_id, (uint8_t)m_bus, d));
        m_floodSent++;
        m_sent++;
    }
    // A timed flood ends only when its backlog has gone out, which can be some passes after its
    // end time.
    if (m_floodEnd >= 0 && now > m_floodEnd && m_floodSent >= due)
        m_rate = 0;
}

bool CCounterDevice::Command(const std::vector<std::string>& w, double now, bool check, std::string* reply)
{
    if (w[0] == "counter" && w.size() == 2 && w[1] == "reset") {
        if (!check) {
            m_sent = m_received = m_lost = m_backwards = m_damaged = 0;
            // The next good frame is then accepted with any number and sets the expectation anew.
            // A running flood goes on, numbering from 0.
            m_expectKnown = false;
            m_next = 0;
        }
        *reply = "ok";
        return true;
    }
    if (w[0] != "flood")
        return false;
    size_t i = 1;
    if (i < w.size() && ParseBusChannel(w[i]) >= 0) {
        if (ParseBusChannel(w[i]) != m_bus) {
            *reply = "ok";  // for the counter on the other bus
            return true;
        }
        i++;
    }
    // A duration of -1 stays in place when no "for" follows, and StartFlood takes it as no end.
    double rate = 0, duration = -1;
    if (i >= w.size() || !words::Number(w[i], &rate) || rate < 0 || rate > kMaxRate) {
        *reply = "error: flood needs frames per second (0 to 1000000)";
        return true;
    }
    i++;
    if (i < w.size()) {
        if (w[i] != "for" || i + 2 != w.size() || !words::Duration(w[i + 1], &duration)) {
            *reply = "error: expected 'for DURATION' after the rate";
            return true;
        }
    }
    if (!check)
        StartFlood(rate, now, duration);
    *reply = "ok";
    return true;
}

std::string CCounterDevice::Stats() const
{
    char b[320];
    double span = m_lastAt - m_firstAt;
    snprintf(b, sizeof b,
             "counter %s %s: sent %llu, received %llu, lost %llu, backwards %llu, damaged %llu, receive rate %.0f/s",
             m_name.c_str(), BusChannelName(m_bus).c_str(), (unsigned long long)m_sent, (unsigned long long)m_received,
             (unsigned long long)m_lost, (unsigned long long)m_backwards, (unsigned long long)m_damaged,
             span > 0 ? (m_received - 1) / span : 0.0);
    return b;
}
