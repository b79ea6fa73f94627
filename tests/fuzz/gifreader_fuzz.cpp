// The GIF block walk on arbitrary bytes. Every frame it cuts out must be a GIF of its own that the walk
// reads back as exactly one frame with the same place, size, delay and disposal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "skinui/gifreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGIFReader reader;
    reader.Read(data, size, [](tagGIFFrameBlock& frame) {
        if (frame.gif.size() < 14 || frame.gif.back() != 0x3B)
            abort();
        CGIFReader again;
        int count = 0;
        tagGIFFrameBlock copy;
        if (!again.Read(frame.gif.data(), frame.gif.size(), [&](tagGIFFrameBlock& inner) {
                ++count;
                copy = inner;
                return true;
            }))
            abort();
        if (count != 1 || copy.left != frame.left || copy.top != frame.top || copy.width != frame.width ||
            copy.height != frame.height || copy.delay != frame.delay || copy.disposal != frame.disposal ||
            copy.gif != frame.gif)
            abort();
        return true;
    });
    return 0;
}
