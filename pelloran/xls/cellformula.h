#pragma once
// What a formula cell keeps of the FORMULA record it was read from, so that a save writes it back:
// expression, cached result, option flags, the record attached to it (ARRAY, SHRFMLA, TABLE) and
// the text result of the STRING record that follows a formula whose result is a text.
#include <cstdint>
#include <string>
#include <vector>

namespace Xls {

struct CellFormula {
    uint16_t attachedCode = 0xFFFF;         // 0x0221, 0x00BC, 0x04BC, 0x0036 or 0xFFFF for none
    std::vector<uint8_t> expression;
    uint8_t result[8] = {};
    uint16_t options = 0;
    std::vector<uint8_t> attachedData;      // the attached record's data, written back unchanged
    bool hasText = false;                   // a STRING record followed the formula
    uint8_t textFlags = 0;
    std::wstring text;                      // text result
    std::string narrowText;                 // the same, 8-bit ('?' for characters without an 8-bit form)
    // Fields of a 0x04BC shared formula (zero and empty for other codes).
    uint16_t sharedFirstRow = 0, sharedLastRow = 0;
    uint8_t sharedFirstColumn = 0, sharedLastColumn = 0;
    uint16_t sharedReserved = 0;
    std::vector<uint8_t> sharedExpression;

    // The cached result is a number unless bytes 6 and 7 are both 0xFF.
    bool HasNumericResult() const { return !(result[6] == 0xFF && result[7] == 0xFF); }
    double NumericResult() const;
};

}  // namespace Xls
