// The history chart pop-up's decoding of fuzzed flash-history records: the first bytes make the app and
// field records (type, size, step, ticks per item, byte order, read range), the rest is the field's value
// array. The points never come from beyond the values, are numbered from 1, and leave the cursor at their
// count.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pelloran/pages/historychartpoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    RTDSAPPINFO app;
    memset(&app, 0, sizeof app);
    app.ticksPerItem = data[0];
    RTDSDATAINFO field{};
    field.type = data[1] % 9;
    field.size = data[2];
    field.step = data[3];
    field.factor = 0.5;
    field.offset = -1;
    const bool little = data[4] & 1;
    const uint32_t first = (uint32_t)data[5] << 8 | data[6];
    const uint32_t last = first + data[7] - (data[8] & 1 ? 300 : 0);  // sometimes backwards
    field.values.assign(data + 9, data + size);
    field.valueIndex = 12345;
    std::vector<double> x, y;
    size_t n = CHistoryChartPoints::Build(&app, &field, first, last, little, x, y);
    if (n != x.size() || n != y.size() || n > field.SlotCount() || field.valueIndex != n)
        __builtin_trap();
    for (size_t k = 0; k < n; ++k)
        if (x[k] != (double)(k + 1))
            __builtin_trap();
    return 0;
}
