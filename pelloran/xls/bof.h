#pragma once
// BOF (0x0809): opens a substream of the stream "Workbook"; EOF (0x000A) closes it.
#include "pelloran/xls/xlsrecord.h"

namespace Xls {

enum : uint16_t {
    kSubstreamGlobals = 0x0005,
    kSubstreamWorksheet = 0x0010,
};

class BOF : public Record {
public:
    BOF();
    uint32_t Read(const uint8_t* data, size_t avail) override;
    uint32_t Write(uint8_t* data) override;

    uint16_t version;
    uint16_t type;
    uint16_t buildIdentifier;
    uint16_t buildYear;
    uint32_t fileHistoryFlags;
    uint32_t lowestVersion;
};

class EofRecord : public Record {
public:
    EofRecord()
    {
        code = 0x000A;
    }
};

}  // namespace Xls
