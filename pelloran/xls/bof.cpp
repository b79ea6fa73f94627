/*
 * Converts a BOF record between its 16 data bytes and its fields, with the same offsets in Read
 * and Write. The base Record handles the record as a whole, so Read calls it first and Write calls
 * it last.
 */
#include "pelloran/xls/bof.h"

#include "pelloran/common/lebytes.h"

namespace Xls {

BOF::BOF()
    : version(0x0600),
      type(kSubstreamWorksheet),
      buildIdentifier(0x19A0),
      buildYear(0x07CD),
      fileHistoryFlags(0x0000C0C9),
      lowestVersion(0x00000306)
{
    code = 0x0809;
    dataSize = 16;
    recordSize = 20;
}

uint32_t BOF::Read(const uint8_t* p, size_t avail)
{
    // On 0 the fields keep their former values.
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, version, 0);
    LeBytes::Read(data, type, 2);
    LeBytes::Read(data, buildIdentifier, 4);
    LeBytes::Read(data, buildYear, 6);
    LeBytes::Read(data, fileHistoryFlags, 8);
    LeBytes::Read(data, lowestVersion, 12);
    dataSize = 16;  // written back in its BIFF8 form
    continuations.clear();
    return n;
}

uint32_t BOF::Write(uint8_t* out)
{
    // The data is rebuilt from the fields on each write, so a changed field reaches the output.
    data.assign(16, 0);
    LeBytes::Write(data, version, 0);
    LeBytes::Write(data, type, 2);
    LeBytes::Write(data, buildIdentifier, 4);
    LeBytes::Write(data, buildYear, 6);
    LeBytes::Write(data, fileHistoryFlags, 8);
    LeBytes::Write(data, lowestVersion, 12);
    return Record::Write(out);
}

}  // namespace Xls
