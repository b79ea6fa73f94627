#pragma once
// The value map of an echo rule ("echo A -> B map V1:W1 V2:W2 ..."): a device that answers a command code
// with a state of its own, e.g. a mode request 240 that shows as mode 1. A write of A whose physical value
// is one of the Vs makes B report the paired W; any other value is not echoed at all.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CEchoMap {
public:
    // Reads the pairs from words[at] on, up to the first word that is not a pair ("after", "never", "if" or
    // the end); `*next` is that word's index. False with a message for "map" without a pair or a pair that
    // is not "NUMBER:NUMBER".
    bool Parse(const std::vector<std::string>& words, size_t at, size_t* next, std::string* error);
    bool Empty() const { return m_pairs.empty(); }
    // The value B takes for a written `value`; false when the map has no pair for it.
    bool Lookup(double value, double* result) const;

private:
    std::vector<std::pair<double, double>> m_pairs;
};
