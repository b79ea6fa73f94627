#pragma once
// The "toolbarpara.bin" of the tool settings tests' choices: all thirteen boxes (FF 1F), resolution 1,
// layout 2, a page count of "300" (stored as 44), titles "Cells" and "Pack", pack 1, page order 0 to 4.
#include <cstdint>
#include <cstring>
#include <vector>

namespace toolsettest {

inline std::vector<uint8_t> GoldenToolbar()
{
    std::vector<uint8_t> b(112, 0);
    b[0] = 0xFF;
    b[1] = 0x1F;
    b[2] = 1;
    b[3] = 2;
    b[4] = 44;
    memcpy(&b[5], "Cells", 5);
    memcpy(&b[25], "Pack", 4);
    b[105] = 1;
    for (int i = 0; i < 5; ++i)
        b[106 + i] = (uint8_t)i;
    return b;
}

}  // namespace toolsettest
