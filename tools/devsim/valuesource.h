#pragma once
// Where a device signal's value comes from over time. Written in a scenario as
//   const V | V                       a fixed value
//   ramp FROM TO PERIOD               FROM rising to TO over PERIOD, then again from FROM
//   triangle FROM TO PERIOD           FROM to TO and back over PERIOD
//   sine MEAN AMPLITUDE PERIOD [PHASE_DEGREES]
//   bits P1 P2 ... every DURATION     the patterns in turn (raw values: 0x.., 0b.., decimal)
//   steps T1 V1 T2 V2 ... [repeat PERIOD]   V1 from T1 on, V2 from T2 on ...
//   text "TEXT"                       STR signals
//   bytes B1 B2 ...                   PCHAR signals, hexadecimal bytes
//   clock                             the computer's time now in seconds since 1970 (a raw UINT32, as an RTC)
// followed by any of
//   noise A     plus a random value in [-A, A] at each reading
//   each D      the k-th signal a pattern matched (from 0) gets k * D added
//   raw         values are raw, not physical (physical = raw * factor + offset)
#include <cstdint>
#include <string>
#include <vector>

#include "tools/devsim/random.h"

class CValueSource {
public:
    enum Kind { CONST, RAMP, TRIANGLE, SINE, BITS, STEPS, TEXT, BYTES, CLOCK };

    CValueSource() = default;
    static CValueSource Constant(double value, bool raw);
    static CValueSource Bytes(const std::vector<uint8_t>& bytes);

    // Reads words[from..]; false with a message when they are not a value source.
    static bool Parse(const std::vector<std::string>& words, size_t from, CValueSource* out, std::string* error);

    // The value at scenario time t (seconds) for the k-th matched signal.
    double Value(double t, uint32_t k, CRandom& random) const;
    Kind GetKind() const { return m_kind; }
    bool IsRaw() const { return m_raw || m_kind == BITS || m_kind == CLOCK; }
    bool IsBytes() const { return m_kind == TEXT || m_kind == BYTES; }
    const std::vector<uint8_t>& BytesValue() const { return m_bytes; }

    // The wall clock of `clock` sources, in seconds since 1970; tests replace it (null: the system's).
    static void SetWallClock(double (*now)());

private:
    Kind m_kind = CONST;
    std::vector<double> m_args;    // CONST v; RAMP/TRIANGLE from to period; SINE mean amp period phase
    std::vector<double> m_points;  // BITS patterns; STEPS t1 v1 t2 v2 ...
    double m_every = 1.0;          // BITS
    double m_repeat = 0.0;         // STEPS; 0 holds the last value
    std::vector<uint8_t> m_bytes;  // TEXT and BYTES
    double m_noise = 0.0;
    double m_each = 0.0;
    bool m_raw = false;
};
