/*
 * Turns commands into fault rules and passes device frames through them. Apply tests silence
 * first, then drop, corrupt, duplicate and reorder, and returns what goes out now. A frame held
 * for reordering waits in m_held until the next frame that gets through, or until TakeHeld
 * collects it. Commands and frames must share one clock, since end times are compared with the
 * time given to Apply.
 */
#include "tools/devsim/linkfaults.h"

#include "tools/devsim/words.h"

bool CLinkFaults::Command(const std::vector<std::string>& w, double now, bool check, std::string* reply)
{
    const std::string& word = w[0];
    // "... for DURATION" at the end of any of them
    size_t n = w.size();
    double until = -1;
    if (n >= 3 && w[n - 2] == "for") {
        double d;
        if (!words::Duration(w[n - 1], &d)) {
            *reply = "error: expected a duration with a unit (ms, s, min) after 'for'";
            return true;
        }
        until = now + d;
        n -= 2;
    }
    if (word == "silent" || word == "talk" || word == "normal") {
        if (n != 1) {
            *reply = "error: " + word + " takes no value (silent may end with 'for DURATION')";
            return true;
        }
        if (word != "silent" && until >= 0) {
            *reply = "error: " + word + " takes no duration";
            return true;
        }
        if (!check) {
            if (word == "silent") {
                m_silent = true;
                m_silentUntil = until;
            } else {
                // The word normal clears the four rules as well; talk leaves them running.
                m_silent = false;
                if (word == "normal")
                    m_drop = m_duplicate = m_reorder = m_corrupt = Rule();
            }
        }
        *reply = "ok";
        return true;
    }
    Rule* rule = word == "drop" ? &m_drop : word == "duplicate" ? &m_duplicate : word == "reorder" ? &m_reorder
               : word == "corrupt" ? &m_corrupt : nullptr;
    if (!rule)
        return false;
    // A fresh rule also restarts the count for "every N", and the old one stays in place until the
    // line proves good.
    Rule r;
    r.until = until;
    unsigned long long every;
    if (n == 2 && w[1] == "off") {
        r = Rule();
    } else if (n == 2 && words::Percent(w[1], &r.fraction)) {
    } else if (n == 3 && w[1] == "every" && words::Unsigned(w[2], &every) && every > 0 && every < 0xFFFFFFFFull) {
        r.every = (uint32_t)every;
    } else {
        *reply = "error: expected " + word + " P% | every N | off [for DURATION]";
        return true;
    }
    if (!check)
        *rule = r;
    *reply = "ok";
    return true;
}

bool CLinkFaults::Hit(Rule& rule, double now)
{
    if (!rule.Active(now))
        return false;
    // Frames are counted only while the rule is active: with every 3, the third, sixth and ninth
    // are hit.
    rule.seen++;
    if (rule.every > 0)
        return rule.seen % rule.every == 0;
    return m_random.Unit() < rule.fraction;
}

CLinkFaults::Outcome CLinkFaults::Apply(const BusFrame& frame, double now)
{
    Outcome out;
    if (m_silent && m_silentUntil >= 0 && now >= m_silentUntil)
        m_silent = false;
    if (m_silent) {
        m_counters.silenced++;
        out.silenced = true;
        return out;
    }
    if (Hit(m_drop, now)) {
        m_counters.dropped++;
        out.dropped = true;
        return out;
    }
    BusFrame f = frame;
    if (Hit(m_corrupt, now)) {
        // An empty frame is treated as one byte long, which avoids a division by zero. Bit 19
        // lands in byte 2 as bit 3.
        int bits = (f.length ? f.length : 1) * 8;
        int bit = (int)(m_random.Next() % (uint64_t)bits);
        f.data[bit / 8] ^= (uint8_t)(1u << (bit % 8));
        m_counters.corrupted++;
        out.corrupted = true;
    }
    bool twice = Hit(m_duplicate, now);
    if (twice)
        m_counters.duplicated++;
    // One frame is held at a time, so while one waits the reorder rule neither tests nor counts.
    if (!m_holding && Hit(m_reorder, now)) {
        // Held back; it follows the next frame.
        m_held = f;
        m_holding = true;
        m_counters.reordered++;
        return out;
    }
    out.frames.push_back(f);
    if (twice)
        out.frames.push_back(f);
    // The held frame follows the one that came after it: A, B go out as B, A.
    if (m_holding) {
        out.frames.push_back(m_held);
        m_holding = false;
    }
    return out;
}

bool CLinkFaults::TakeHeld(BusFrame* frame)
{
    if (!m_holding)
        return false;
    *frame = m_held;
    m_holding = false;
    return true;
}
