// "chartpara.bin" on any bytes: a record shorter than 40 bytes is not taken; a taken one is written back
// as exactly its first 40 bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pelloran/pages/chartparamsrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ChartParamsRecord record;
    const bool taken = record.Parse(data, size);
    if (taken != (size >= ChartParamsRecord::kSize))
        __builtin_trap();
    if (!taken)
        return 0;
    uint8_t back[ChartParamsRecord::kSize];
    record.Serialize(back);
    if (memcmp(back, data, sizeof back) != 0)
        __builtin_trap();
    return 0;
}
