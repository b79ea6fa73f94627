#pragma once
// The decoding of a storage-access read: every valid item (byte 0 = 0xFC) of the read range is cut into
// the values of its app's fields as the parse configuration lays them out (header of 7 bytes with the
// time in bytes 3 to 6, then the values tick by tick), and the values are written as a tab-separated text
// file, one line per tick. The same value arrays feed the history chart.
//
// Window-free; the reader window calls Decode and WriteText on the GUI thread when the last item of a read
// has arrived.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "pelloran/tools/rtdsparseconfig.h"

class CRtdsDecoder {
public:
    enum { kValidMarker = 0xFC, kTimeOffset = 3, kValuesOffset = 7 };

    // Replaces the value arrays of the fields of `app` and `times` (one per entry, 0 for an invalid item)
    // from `count` items of `itemLength` bytes. Within an item the values of one field go into its slots in
    // reverse order (the last slot gets tick 0), as the files of this tool have always been written.
    // False when the app is not in the configuration or an array cannot be had.
    static bool Decode(CRtdsParseConfig& config, uint32_t app, const uint8_t* items, uint32_t count,
                       uint32_t itemLength, std::vector<uint32_t>& times);

    // The text file of a decoded read, into an open binary file: "时间" and the field names, then per
    // valid item and tick one line of the item's local time and the values; lines end in CR LF.
    static void WriteText(FILE* out, CRtdsParseConfig& config, uint32_t app, const uint8_t* items, uint32_t count,
                          uint32_t itemLength, const std::vector<uint32_t>& times);

    // One cell of a field's value at `slot`, with its tab ("%u", "%d" or "%g" by type and factor; TYPE_CHAR
    // its bytes as they are).
    static std::string FormatValue(const RTDSDATAINFO& field, uint32_t slot, bool littleEndian);

    // "RTDS-%4d%02d%02d-%02d%02d%02d.txt" of a local time.
    static std::string TextFileName(const struct tm& now);
};
