/*
 * Turns a timing register pair or a reference value into a row number of one shared table, by
 * exact match, with -1 for no match.
 */
#include "tools/controlcan/baudtable.h"

namespace {

// The row number is the index that callers store and send on, so the order of the rows matters:
// 0x01, 0x1C is row 3, 250 kbit/s.
struct BitRate {
    UCHAR timing0;
    UCHAR timing1;
    DWORD reference;
};

// 1000, 800, 500, 250, 125, 100, 50, 20, 10 and 5 kbit/s.
const BitRate kBitRates[] = {
    {0x00, 0x14, 0x00060003}, {0x00, 0x16, 0x00060004}, {0x00, 0x1C, 0x00060007}, {0x01, 0x1C, 0x001C0008},
    {0x03, 0x1C, 0x001C0011}, {0x04, 0x1C, 0x00160023}, {0x09, 0x1C, 0x001C002C}, {0x18, 0x1C, 0x001600B3},
    {0x31, 0x1C, 0x001C00E0}, {0xBF, 0xFF, 0x001C01C1},
};

}  // namespace

int BitRateIndexOfTiming(UCHAR timing0, UCHAR timing1)
{
    for (int i = 0; i < (int)(sizeof kBitRates / sizeof kBitRates[0]); i++)
        if (kBitRates[i].timing0 == timing0 && kBitRates[i].timing1 == timing1)
            return i;
    return -1;
}

int BitRateIndexOfReference(DWORD reference)
{
    for (int i = 0; i < (int)(sizeof kBitRates / sizeof kBitRates[0]); i++)
        if (kBitRates[i].reference == reference)
            return i;
    return -1;
}
