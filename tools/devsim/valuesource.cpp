/*
 * Turns the words of a scenario line into a value source and computes that source's number for a
 * given time. Parse reads one kind with its arguments, then the trailing options, and stores them
 * in m_args, m_points or m_bytes. Value later reads the same slots by position, so the two must
 * agree on their order. Value keeps no state of its own between calls: the result depends on t, k,
 * the random generator passed in and, for clock, the wall clock shared by all sources.
 */
#include "tools/devsim/valuesource.h"

#include <cmath>
#include <ctime>

#include "tools/devsim/textcodec.h"
#include "tools/devsim/words.h"

namespace {

const double kPi = 3.14159265358979323846;

double (*g_wallClock)() = nullptr;

double WallClock()
{
    // The replacement is looked up at each reading, so a change also reaches sources parsed
    // earlier.
    return g_wallClock ? g_wallClock() : (double)time(nullptr);
}

// An index past the end is a normal case here: Parse passes i + 1, i + 2 and so on unchecked, and
// the message then ends in "at the end of the line". For `const abc` it reads: expected a value,
// not "abc".
bool NeedNumber(const std::vector<std::string>& w, size_t i, double* v, const char* what, std::string* error)
{
    if (i >= w.size() || !words::Number(w[i], v)) {
        *error = std::string("expected ") + what + (i < w.size() ? ", not \"" + textcodec::GbkToUtf8(w[i]) + "\"" : " at the end of the line");
        return false;
    }
    return true;
}

// Works as NeedNumber does, but a bare number fails: `ramp 0 100 10` is refused at the 10.
bool NeedDuration(const std::vector<std::string>& w, size_t i, double* v, const char* what, std::string* error)
{
    if (i >= w.size() || !words::Duration(w[i], v)) {
        *error = std::string("expected ") + what + " with a unit (ms, s, min)" +
                 (i < w.size() ? ", not \"" + textcodec::GbkToUtf8(w[i]) + "\"" : " at the end of the line");
        return false;
    }
    return true;
}

}  // namespace

void CValueSource::SetWallClock(double (*now)())
{
    g_wallClock = now;
}

CValueSource CValueSource::Constant(double value, bool raw)
{
    CValueSource s;
    s.m_kind = CONST;
    s.m_args = {value};
    s.m_raw = raw;
    return s;
}

CValueSource CValueSource::Bytes(const std::vector<uint8_t>& bytes)
{
    CValueSource s;
    s.m_kind = BYTES;
    s.m_bytes = bytes;
    return s;
}

bool CValueSource::Parse(const std::vector<std::string>& w, size_t from, CValueSource* out, std::string* error)
{
    // Filled locally and copied to *out only at the end, so a failed Parse leaves the caller's
    // source as it was.
    CValueSource s;
    size_t i = from;
    if (i >= w.size()) {
        *error = "expected a value source after '='";
        return false;
    }
    const std::string& kind = w[i];
    double v;
    if (words::Number(kind, &v)) {
        s.m_kind = CONST;
        s.m_args = {v};
        i++;
    } else if (kind == "const") {
        if (!NeedNumber(w, i + 1, &v, "a value", error))
            return false;
        s.m_kind = CONST;
        s.m_args = {v};
        i += 2;
    } else if (kind == "ramp" || kind == "triangle") {
        double a, b, period;
        if (!NeedNumber(w, i + 1, &a, "the start value", error) || !NeedNumber(w, i + 2, &b, "the end value", error) ||
            !NeedDuration(w, i + 3, &period, "the period", error))
            return false;
        // Value divides by the period, so zero must not get through.
        if (period < 0.001) {
            *error = "the period must be at least 1 ms";
            return false;
        }
        s.m_kind = kind == "ramp" ? RAMP : TRIANGLE;
        s.m_args = {a, b, period};
        i += 4;
    } else if (kind == "sine") {
        double mean, amplitude, period, phase = 0;
        if (!NeedNumber(w, i + 1, &mean, "the mean", error) || !NeedNumber(w, i + 2, &amplitude, "the amplitude", error) ||
            !NeedDuration(w, i + 3, &period, "the period", error))
            return false;
        if (period < 0.001) {
            *error = "the period must be at least 1 ms";
            return false;
        }
        i += 4;
        // The phase is optional: a following word such as "noise" is not a number and stays for
        // the option loop below.
        if (i < w.size() && words::Number(w[i], &phase))
            i++;
        s.m_kind = SINE;
        s.m_args = {mean, amplitude, period, phase};
    } else if (kind == "bits") {
        i++;
        while (i < w.size() && w[i] != "every") {
            unsigned long long u;
            if (!words::Unsigned(w[i], &u)) {
                *error = "a bit pattern must be an unsigned number (0x.., 0b.. or decimal), not \"" + textcodec::GbkToUtf8(w[i]) + "\"";
                return false;
            }
            s.m_points.push_back((double)u);
            i++;
        }
        if (s.m_points.empty()) {
            *error = "bits needs at least one pattern";
            return false;
        }
        if (i >= w.size()) {
            *error = "bits needs 'every DURATION' after its patterns";
            return false;
        }
        if (!NeedDuration(w, i + 1, &s.m_every, "the time each pattern lasts", error))
            return false;
        if (s.m_every < 0.001) {
            *error = "each pattern must last at least 1 ms";
            return false;
        }
        s.m_kind = BITS;
        i += 2;
    } else if (kind == "steps") {
        i++;
        double t;
        // The pairs end at the first word that is no duration, which leaves "repeat" and the
        // options unread. A time without a unit ends them too.
        while (i < w.size() && words::Duration(w[i], &t)) {
            if (!NeedNumber(w, i + 1, &v, "a value after the step's time", error))
                return false;
            // Times sit at even indexes with their values behind them, so size - 2 is the last
            // time stored. Equal times pass, and the later pair then wins in Value.
            if (!s.m_points.empty() && t < s.m_points[s.m_points.size() - 2]) {
                *error = "step times must not go backwards";
                return false;
            }
            s.m_points.push_back(t);
            s.m_points.push_back(v);
            i += 2;
        }
        if (s.m_points.empty()) {
            *error = "steps needs pairs of TIME VALUE (times with a unit)";
            return false;
        }
        if (i < w.size() && w[i] == "repeat") {
            if (!NeedDuration(w, i + 1, &s.m_repeat, "the repeat period", error))
                return false;
            if (s.m_repeat < 0.001) {
                *error = "the repeat period must be at least 1 ms";
                return false;
            }
            i += 2;
        }
        s.m_kind = STEPS;
    } else if (kind == "clock") {
        s.m_kind = CLOCK;
        i++;
    } else if (kind == "text") {
        if (i + 1 >= w.size()) {
            *error = "text needs the text (in double quotes when it has blanks)";
            return false;
        }
        s.m_kind = TEXT;
        s.m_bytes.assign(w[i + 1].begin(), w[i + 1].end());
        i += 2;
    } else if (kind == "bytes") {
        i++;
        unsigned long long u;
        while (i < w.size() && w[i] != "noise" && w[i] != "each" && w[i] != "raw") {
            // The prefix is optional and the digits are hexadecimal either way: "10" becomes
            // "0x10", which is 16, and "1FF" is refused because 511 is over 255.
            std::string hex = w[i].size() > 2 && w[i][0] == '0' && (w[i][1] == 'x' || w[i][1] == 'X') ? w[i] : "0x" + w[i];
            if (!words::Unsigned(hex, &u) || u > 255) {
                *error = "bytes are hexadecimal values 00 to FF, not \"" + textcodec::GbkToUtf8(w[i]) + "\"";
                return false;
            }
            s.m_bytes.push_back((uint8_t)u);
            i++;
        }
        s.m_kind = BYTES;
    } else {
        *error = "unknown value source \"" + textcodec::GbkToUtf8(kind) + "\" (const, ramp, triangle, sine, bits, steps, clock, text, bytes)";
        return false;
    }

    // The options may come in any order, and a repeated noise or each replaces the earlier amount.
    while (i < w.size()) {
        if (w[i] == "raw") {
            s.m_raw = true;
            i++;
        } else if (w[i] == "noise" || w[i] == "each") {
            double amount;
            if (!NeedNumber(w, i + 1, &amount, w[i] == "noise" ? "the noise amplitude" : "the step per signal", error))
                return false;
            (w[i] == "noise" ? s.m_noise : s.m_each) = amount;
            i += 2;
        } else {
            *error = "unexpected \"" + textcodec::GbkToUtf8(w[i]) + "\" after the value source";
            return false;
        }
    }
    if (s.IsBytes() && (s.m_noise != 0 || s.m_each != 0)) {
        *error = "noise and each apply to numbers, not to text or bytes";
        return false;
    }
    *out = s;
    return true;
}

double CValueSource::Value(double t, uint32_t k, CRandom& random) const
{
    double v = 0;
    switch (m_kind) {
    case CONST:
        v = m_args[0];
        break;
    case RAMP: {
        // With `ramp 0 100 10s` at t = 13, the phase is 3 / 10 = 0.3 and the value 30. The phase
        // stays below 1, so the value jumps back to FROM instead of resting at TO.
        double phase = std::fmod(t, m_args[2]) / m_args[2];
        v = m_args[0] + (m_args[1] - m_args[0]) * phase;
        break;
    }
    case TRIANGLE: {
        double phase = std::fmod(t, m_args[2]) / m_args[2];
        // The first half of the period climbs and the second falls: for `triangle 0 100 10s`, t =
        // 3 gives 60 and t = 8 gives 40.
        double up = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
        v = m_args[0] + (m_args[1] - m_args[0]) * up;
        break;
    }
    case SINE:
        // The phase is in degrees and the rest in radians. `sine 50 10 4s` gives 60 at t = 1, a
        // quarter of the way through.
        v = m_args[0] + m_args[1] * std::sin(2 * kPi * t / m_args[2] + m_args[3] * kPi / 180.0);
        break;
    case BITS:
        // Counts the whole intervals passed and wraps at the number of patterns: `bits 1 2 4 every
        // 500ms` at t = 1.7 has passed 3, and 3 mod 3 selects pattern 1 again.
        v = m_points[(size_t)std::fmod(std::floor(t / m_every), (double)m_points.size())];
        break;
    case STEPS: {
        double at = m_repeat > 0 ? std::fmod(t, m_repeat) : t;
        // The first value also holds before the first step's time. The loop then keeps the last
        // step already reached, which relies on the times being in order.
        v = m_points[1];
        for (size_t i = 0; i + 1 < m_points.size(); i += 2)
            if (at >= m_points[i])
                v = m_points[i + 1];
        break;
    }
    case CLOCK:
        v = std::floor(WallClock());
        break;
    // Text and bytes have no number; their content comes from BytesValue.
    default:
        return 0;
    }
    // Added to the finished value, so `const 5 each 0.1` gives 5.3 for k = 3. The generator is
    // used only when there is noise, so sources without it do not shift the random sequence of the
    // others.
    v += m_each * k;
    if (m_noise != 0)
        v += (random.Unit() * 2 - 1) * m_noise;
    return v;
}
