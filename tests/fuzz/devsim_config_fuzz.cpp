// devsim's reader of the main channel configuration, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/devsim/channelconfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CChannelConfig config;
    std::string error;
    config.Parse(std::string((const char*)data, size), "fuzz.txt", &error);
    return 0;
}
