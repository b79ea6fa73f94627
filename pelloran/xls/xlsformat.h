#pragma once
// A cell format as callers describe it. Its XF index is found (or an XF record added) in the format
// table when a cell takes it; a fresh descriptor stands for XF 0. Every setter forgets the cached index.
#include <cstdint>

namespace Xls {

class XlsFormatTable;

class XlsFormat {
public:
    explicit XlsFormat(XlsFormatTable& table);

    void SetDefaults();
    XlsFormat& SetAlignment(uint8_t alignment);
    XlsFormat& SetFontIndex(uint32_t index);
    XlsFormat& SetFormatIndex(uint32_t index);
    XlsFormat& SetRotation(uint8_t rotation);
    XlsFormat& SetTextProperties(uint8_t properties);
    XlsFormat& SetBorderLines(uint32_t lines);
    XlsFormat& SetBorderColours(uint32_t colours);
    XlsFormat& SetFillColours(uint16_t colours);
    void ForgetXFIndex() { cachedXFIndex = 0xFFFFFFFFu; }
    uint32_t GetXFIndex();

    XlsFormatTable* table;
    uint32_t cachedXFIndex;
    uint32_t fontIndex;
    uint32_t formatIndex;
    uint8_t alignment;
    uint8_t rotation;
    uint8_t textProperties;
    uint32_t borderLines;
    uint32_t borderColours;
    uint16_t fillColours;
};

}  // namespace Xls
