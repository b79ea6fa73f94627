#pragma once
// Helpers of the customer page tests: a channel engine over a configuration made of given signals, and
// raw values stored into its table by signal name (as the engine's decoding would).
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/testutil.h"

namespace customertest {

struct SignalSpec {
    std::string name;
    std::string type;   // "UINT16", "INT8", ...
    int bits;
    std::string factor = "1";
    std::string offset = "0";
};

// One RECV channel per `perChannel` signals (names "CH1", "CH2", ...), E frames.
std::string ConfigOf(const std::vector<SignalSpec>& signals, size_t perChannel = 200);

// Stores a raw value into every signal record of that name (the low bytes of its value field).
void SetRaw(CChannelManager& m, const std::string& name, uint32_t raw);
// Stores into the n-th record (0 first) of that name only.
void SetRawNth(CChannelManager& m, const std::string& name, int n, uint32_t raw);

}  // namespace customertest
