#pragma once
// What the bus does to the frames the devices send: silence, and dropping, duplicating, reordering or
// corrupting a share of them. Commands:
//   silent [for DURATION]   talk
//   drop|duplicate|reorder|corrupt  P% | every N | off  [for DURATION]
//   normal                  ends all of them
#include <cstdint>
#include <string>
#include <vector>

#include "tools/devsim/busframe.h"
#include "tools/devsim/random.h"

class CLinkFaults {
public:
    // What became of one frame.
    struct Outcome {
        std::vector<BusFrame> frames;  // what goes out now, in order (0, 1 or 2 frames)
        bool silenced = false;
        bool dropped = false;
        bool corrupted = false;
    };

    explicit CLinkFaults(CRandom& random) : m_random(random) {}

    // Takes a command whose first word is one of the words above; false when it is not one of them.
    // `reply` gets "ok" or "error: ...". With `check` only validates.
    bool Command(const std::vector<std::string>& w, double now, bool check, std::string* reply);

    Outcome Apply(const BusFrame& frame, double now);
    // A frame held back for reordering goes out at the end of the pass.
    bool TakeHeld(BusFrame* frame);

    struct Counters {
        uint64_t silenced = 0, dropped = 0, duplicated = 0, reordered = 0, corrupted = 0;
    };
    const Counters& GetCounters() const { return m_counters; }

private:
    struct Rule {
        double fraction = 0;  // share of frames hit
        uint32_t every = 0;   // or every N-th frame
        double until = -1;    // end time, < 0 none
        uint64_t seen = 0;
        bool Active(double now) const { return (fraction > 0 || every > 0) && (until < 0 || now < until); }
    };
    bool Hit(Rule& rule, double now);

    CRandom& m_random;
    bool m_silent = false;
    double m_silentUntil = -1;
    Rule m_drop, m_duplicate, m_reorder, m_corrupt;
    bool m_holding = false;
    BusFrame m_held;
    Counters m_counters;
};
