#pragma once
// The workbook's fonts, number formats and cell formats as callers use them: number formats by index
// and text (built-in ones and the workbook's FORMAT records), and XF and FONT records found or added
// for descriptors. Made on a workbook whose contents are in place; must not outlive it.
#include <map>
#include <string>

#include "pelloran/xls/workbook.h"
#include "pelloran/xls/xlsfont.h"
#include "pelloran/xls/xlsformat.h"

namespace Xls {

class XlsBook;

class XlsFormatTable {
public:
    // Format texts longer than this are refused (RegisterFormat gives 0, "General").
    enum { kMaxFormatLength = 255 };

    explicit XlsFormatTable(XlsBook& book);
    ~XlsFormatTable();

    int RegisterFont(const XlsFont& font);
    // The FONT record of the descriptor's font index (FONT index 4 does not exist in BIFF8, so indexes
    // above 4 are positions + 1); the first record when the index lies outside; null without fonts.
    const Workbook::Font* GetFont(const XlsFormat& format) const;
    std::wstring GetFormatText(const XlsFormat& format) const;
    int RegisterFormat(const std::wstring& text);
    int RegisterXF(XlsFormat& format);

private:
    XlsBook* workbook;
    int nextCustomIndex;
    std::map<int, std::wstring> formatsByIndex;
    std::map<std::wstring, int> indexesByText;
};

}  // namespace Xls
