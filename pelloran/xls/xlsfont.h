#pragma once
// A font as callers describe it to XlsFormatTable::RegisterFont.
#include <cstdint>
#include <string>

namespace Xls {

class XlsFont {
public:
    XlsFont()
        : name(L"Arial"), height(200), weight(400), options(0), colourIndex(0x7FFF), escapement(0), underline(0),
          family(0), characterSet(0)
    {
    }

    std::wstring name;      // at most 255 characters are kept
    uint16_t height;        // twentieths of a point
    uint16_t weight;        // 400 normal, 700 bold
    uint16_t options;
    uint16_t colourIndex;
    uint16_t escapement;
    uint8_t underline;
    uint8_t family;
    uint8_t characterSet;
};

}  // namespace Xls
