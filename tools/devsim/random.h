#pragma once
// A small repeatable random source (xorshift), so that a scenario with a seed runs the same way twice.
#include <cstdint>

class CRandom {
public:
    explicit CRandom(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed) { m_state = seed ? seed : 0x9E3779B97F4A7C15ull; }
    uint64_t Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double Unit() { return (double)(Next() >> 11) / 9007199254740992.0; }

private:
    uint64_t m_state;
};
