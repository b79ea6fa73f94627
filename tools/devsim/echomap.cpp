/*
 * Reads an echo rule's value pairs into a list and looks written values up in it.
 */
#include "tools/devsim/echomap.h"

#include <cmath>

#include "tools/devsim/words.h"

bool CEchoMap::Parse(const std::vector<std::string>& words, size_t at, size_t* next, std::string* error)
{
    // Parsing again replaces the old pairs; after a failure the list holds the pairs read before
    // the bad word.
    m_pairs.clear();
    size_t i = at;
    for (; i < words.size(); i++) {
        const std::string& w = words[i];
        if (w == "after" || w == "never" || w == "if")
            break;
        const size_t colon = w.find(':');
        double from = 0, to = 0;
        if (colon == std::string::npos || !words::Number(w.substr(0, colon), &from) ||
            !words::Number(w.substr(colon + 1), &to)) {
            *error = "expected a pair VALUE:VALUE in the echo's map, not \"" + w + "\"";
            return false;
        }
        m_pairs.emplace_back(from, to);
    }
    if (m_pairs.empty()) {
        *error = "an echo's map needs at least one pair VALUE:VALUE";
        return false;
    }
    *next = i;
    return true;
}

bool CEchoMap::Lookup(double value, double* result) const
{
    // The first matching pair wins. The tolerance grows with the value, about 0.00024 at 240 and
    // 0.000001 at 0, to absorb rounding in scaled values.
    for (const auto& p : m_pairs)
        if (std::fabs(value - p.first) <= 1e-6 * (1 + std::fabs(p.first))) {
            *result = p.second;
            return true;
        }
    return false;
}
