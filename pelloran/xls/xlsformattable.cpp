/*
 * Finds or adds the FONT, FORMAT and XF records that descriptors need, so that equal descriptions
 * share one record. The constructor merges the built-in number formats with the workbook's own
 * into two maps, index to text and text to index, and RegisterFormat extends both along with the
 * record list. Fonts and XFs are searched in the workbook's lists directly, and their index comes
 * from the record's position. An XF refers to its font and number format by index, so those are
 * registered first.
 */
#include "pelloran/xls/xlsformattable.h"

#include "pelloran/xls/xlsbook.h"

namespace Xls {

namespace {

struct BuiltIn {
    int index;
    const wchar_t* text;
};

const BuiltIn kBuiltInFormats[] = {
    {0, L"General"},
    {1, L"0"},
    {2, L"0.00"},
    {3, L"#,##0"},
    {4, L"#,##0.00"},
    {5, L"\"$\"#,##0_);(\"$\"#,##0)"},
    {6, L"\"$\"#,##0_);[Red](\"$\"#,##0)"},
    {7, L"\"$\"#,##0.00_);(\"$\"#,##0.00)"},
    {8, L"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
    {9, L"0%"},
    {10, L"0.00%"},
    {11, L"0.00E+00"},
    {12, L"# ?/?"},
    {13, L"# ?\?/?\?"},
    {14, L"M/D/YY"},
    {15, L"D-MMM-YY"},
    {16, L"D-MMM"},
    {17, L"MMM-YY"},
    {18, L"h:mm AM/PM"},
    {19, L"h:mm:ss AM/PM"},
    {20, L"h:mm"},
    {21, L"h:mm:ss"},
    {22, L"M/D/YY h:mm"},
    {37, L"_(#,##0_);(#,##0)"},
    {38, L"_(#,##0_);[Red](#,##0)"},
    {39, L"_(#,##0.00_);(#,##0.00)"},
    {40, L"_(#,##0.00_);[Red](#,##0.00)"},
    {41, L"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, L"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {43, L"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"},
    {44, L"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"},
    {45, L"mm:ss"},
    {46, L"[h]:mm:ss"},
    {47, L"mm:ss.0"},
    {48, L"##0.0E+0"},
    {49, L"@"},
};

}  // namespace

XlsFormatTable::XlsFormatTable(XlsBook& book) : workbook(&book), nextCustomIndex(Workbook::kFirstCustomFormat)
{
    for (const BuiltIn& b : kBuiltInFormats) formatsByIndex[b.index] = b.text;
    // Built-in texts go in first so that a FORMAT record with the same index replaces the text. A
    // record numbered 200 raises a lower nextCustomIndex to 201, which keeps new indexes clear of
    // loaded ones.
    for (const Workbook::Format& f : book.Globals().formats) {
        formatsByIndex[f.index] = f.text.AsWide();
        if (f.index >= nextCustomIndex) nextCustomIndex = f.index + 1;
    }
    // The map is walked in ascending index order, so a later index overwrites an earlier one with
    // the same text.
    for (const auto& entry : formatsByIndex) indexesByText[entry.second] = entry.first;  // higher index wins
}

XlsFormatTable::~XlsFormatTable() {}

static int FontIndexOfPosition(size_t p)
{
    // Position 3 stays index 3, while position 4 becomes index 5.
    return p < 4 ? int(p) : int(p + 1);
}

int XlsFormatTable::RegisterFont(const XlsFont& font)
{
    std::vector<Workbook::Font>& fonts = workbook->Globals().fonts;
    // Cut before the comparison: stored names are cut too, so comparing the full name would miss
    // the earlier record and add another on each call.
    std::wstring name = font.name.substr(0, ShortString::kMaxLength);
    for (size_t p = 0; p < fonts.size(); ++p) {
        const Workbook::Font& f = fonts[p];
        if (f.name.AsWide() == name && f.height == font.height && f.weight == font.weight &&
            f.options == font.options && f.colourIndex == font.colourIndex && f.escapement == font.escapement &&
            f.underline == font.underline && f.family == font.family && f.characterSet == font.characterSet)
            return FontIndexOfPosition(p);
    }
    fonts.emplace_back();
    Workbook::Font& f = fonts.back();
    f.height = font.height;
    f.options = font.options;
    f.colourIndex = font.colourIndex;
    f.weight = font.weight;
    f.escapement = font.escapement;
    f.underline = font.underline;
    f.family = font.family;
    f.characterSet = font.characterSet;
    f.name = name.c_str();
    return FontIndexOfPosition(fonts.size() - 1);
}

const Workbook::Font* XlsFormatTable::GetFont(const XlsFormat& format) const
{
    const std::vector<Workbook::Font>& fonts = workbook->Globals().fonts;
    if (fonts.empty()) return nullptr;
    // Index 5 gives position 4, and index 4 lands there as well. Values above 0x7FFFFFFF turn
    // negative in the cast and fall back to the first record.
    int64_t p = int32_t(format.fontIndex);
    if (p > 4) p -= 1;
    if (p < 0 || size_t(p) >= fonts.size()) p = 0;
    return &fonts[size_t(p)];
}

std::wstring XlsFormatTable::GetFormatText(const XlsFormat& format) const
{
    auto it = formatsByIndex.find(int(format.formatIndex));
    return it == formatsByIndex.end() ? std::wstring(L"General") : it->second;
}

int XlsFormatTable::RegisterFormat(const std::wstring& text)
{
    auto it = indexesByText.find(text);
    // A known text, built-in or loaded, keeps its index and adds no record. The limits below apply
    // to new texts only, and 0xFFFF is the last index the 16-bit record field can hold.
    if (it != indexesByText.end()) return it->second;
    if (text.size() > kMaxFormatLength || nextCustomIndex > 0xFFFF) return 0;
    int index = nextCustomIndex++;
    formatsByIndex[index] = text;
    indexesByText[text] = index;
    workbook->Globals().formats.emplace_back();
    Workbook::Format& f = workbook->Globals().formats.back();
    f.index = uint16_t(index);
    f.text = text.c_str();
    return index;
}

int XlsFormatTable::RegisterXF(XlsFormat& d)
{
    std::vector<Workbook::XF>& xfs = workbook->Globals().xfs;
    for (size_t p = 0; p < xfs.size(); ++p) {
        const Workbook::XF& x = xfs[p];
        // The descriptor's indexes are cut to 16 bits here just as they are when stored, so a
        // repeated call finds the record added before. The first equal record wins.
        if (x.fontIndex == uint16_t(d.fontIndex) && x.formatIndex == uint16_t(d.formatIndex) &&
            x.alignment == d.alignment && x.rotation == d.rotation && x.textProperties == d.textProperties &&
            x.borderLines == d.borderLines && x.borderColours == d.borderColours && x.fillColours == d.fillColours)
            return int(p);
    }
    xfs.emplace_back();
    Workbook::XF& x = xfs.back();
    x.fontIndex = uint16_t(d.fontIndex);
    x.formatIndex = uint16_t(d.formatIndex);
    x.alignment = d.alignment;
    x.rotation = d.rotation;
    x.textProperties = d.textProperties;
    x.borderLines = d.borderLines;
    x.borderColours = d.borderColours;
    x.fillColours = d.fillColours;
    x.protectionType = 0x0078;
    return int(xfs.size() - 1);
}

}  // namespace Xls
