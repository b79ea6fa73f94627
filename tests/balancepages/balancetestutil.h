#pragma once
// Helpers of the layout-2 and layout-4 tests: a channel engine over channels made of given signals, and
// raw values and texts stored into its table by name (as the engine's decoding would).
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/testutil.h"

namespace balancetest {

struct Sig {
    std::string name;
    std::string type = "UINT16";
    int bits = 16;
    std::string format = "";
    std::string offset = "0";
};
struct Chan {
    std::string name;
    std::vector<Sig> signals;
    std::string direction = "RECV";
};

std::string Config(const std::vector<Chan>& channels);

// Stores a raw value into the n-th record (0 first) of that name, cut to its type's width.
void Set(CChannelManager& m, const std::string& name, uint32_t raw, int n = 0);
uint32_t Get(CChannelManager& m, const std::string& name, int n = 0);
// The bytes of a text signal (the n-th record of the name), padded with zero bytes.
void SetText(CChannelManager& m, const std::string& name, const std::string& bytes, int n = 0);
uint8_t SendEnable(CChannelManager& m, const std::string& channel);
void SetSendEnable(CChannelManager& m, const std::string& channel, uint8_t flag);
// Every channel's send-enable byte 0 (a configuration's channels start enabled).
void ClearSendEnables(CChannelManager& m);

}  // namespace balancetest
