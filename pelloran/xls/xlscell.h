#pragma once
// One cell of a sheet: its kind and value, its cell format (XF index) and the size of the merged range
// it starts. Cells are values inside the sheet's table; take a fresh pointer from the sheet for each use.
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pelloran/xls/worksheet.h"

namespace Xls {

struct CellFormula;
class XlsFormat;

class XlsCell {
public:
    enum Kind { EMPTY = 0, INTEGER = 1, REAL = 2, STRING = 3, WSTRING = 4, FORMULA = 5 };
    // Texts longer than this are cut: a BIFF8 string holds at most 32767 characters.
    enum { kMaxTextLength = 32767 };

    XlsCell();
    XlsCell(const XlsCell& other);
    XlsCell(XlsCell&& other) noexcept;
    XlsCell& operator=(const XlsCell& other);
    XlsCell& operator=(XlsCell&& other) noexcept;
    ~XlsCell();

    int GetKind() const { return type_; }

    // Numbers: INTEGER, REAL and a formula's numeric cached result. GetInt truncates toward zero and
    // fails (false, 0) for values outside the 32-bit range.
    bool GetInt(int& value) const;
    bool GetReal(double& value) const;
    int GetInt() const;
    double GetReal() const;

    // Texts. The buffer forms require a STRING (or WSTRING) cell; the buffer holds the text and its end.
    bool GetText(char* buffer) const;
    bool GetWideText(wchar_t* buffer) const;
    size_t GetTextLength() const;
    const char* GetText() const;        // STRING text, or a formula's 8-bit text result; else null
    const wchar_t* GetWideText() const; // WSTRING text, or a formula's text result; else null

    void Set(int value) { SetInt(value); }
    void Set(double value) { SetReal(value); }
    void Set(const char* text) { SetText(text); }
    void Set(const wchar_t* text) { SetWideText(text); }
    void SetInt(int value);
    void SetReal(double value);
    void SetText(const char* text);          // empty text: the cell becomes EMPTY
    void SetWideText(const wchar_t* text);   // empty text: the cell becomes EMPTY
    void SetRK(uint32_t rk);
    void SetFormula(const CellFormula& formula);
    const CellFormula* GetFormula() const;
    // Fills a FORMULA record from the kept formula; false unless the cell is a formula.
    bool CopyFormulaTo(Worksheet::CellTable::RowBlock::CellBlock::Formula& record) const;
    void EraseContents();                    // EMPTY; format and merge counts stay

    uint32_t SetFormat(XlsFormat& format);   // the format's XF index; returns it
    void SetXFIndex(uint32_t index);
    uint32_t GetXFIndex() const { return boxed_ ? Box()->xfIndex : xfIndex_; }
    void SetMergedRows(uint16_t rows);
    uint16_t GetMergedRows() const { return boxed_ ? Box()->mergedRows : 1; }
    void SetMergedColumns(uint16_t columns);
    uint16_t GetMergedColumns() const { return boxed_ ? Box()->mergedColumns : 1; }

    // Internal: the texts as stored (with their terminator), for the save.
    const std::vector<char>* TextBytes() const;
    const std::vector<wchar_t>* WideTextChars() const;

private:
    // What a cell holds beyond a number and a small format index: texts, a formula, merge counts, a large
    // XF index. A cell that once needed it keeps it, and then holds its number there too.
    struct Extra {
        union {
            int32_t integer;
            double real;
        } value;
        uint32_t xfIndex;
        uint16_t mergedRows, mergedColumns;
        std::vector<char> text;      // STRING text with its terminator
        std::vector<wchar_t> wide;   // WSTRING text with its terminator
        std::shared_ptr<CellFormula> formula;
    };
    Extra* Box() const;
    Extra& Ensure();
    int32_t Integer() const;
    double Real() const;

    // 12 bytes, so a sheet of numbers costs 12 bytes a cell: the number (a double's bits, an integer in
    // the first word, or the Extra pointer), the XF index while it fits 16 bits, the kind, the box flag.
    uint32_t value_[2];
    uint16_t xfIndex_;
    uint8_t type_;
    uint8_t boxed_;
};

inline XlsCell::Extra* XlsCell::Box() const
{
    Extra* e;
    std::memcpy(&e, value_, sizeof e);
    return e;
}

static_assert(sizeof(XlsCell) == 12, "a number cell takes 12 bytes");

// Writes the value: EMPTY as one character of code 0, INTEGER and REAL as numbers, STRING as its
// text, WSTRING as its characters up to U+00FF ('?' for others), FORMULA nothing.
std::ostream& operator<<(std::ostream& out, const XlsCell& cell);

}  // namespace Xls
