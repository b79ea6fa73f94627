#include "pelloran/xls/workbook.h"

#include "pelloran/common/lebytes.h"

namespace Xls {

// Fixed-size records are written back in their own size, whatever size the file gave them.
static void FixSize(Record& r, uint32_t size)
{
    r.dataSize = size;
    r.continuations.clear();
}

Workbook::Window1::Window1()
    : horizontalPos(120), verticalPos(120), width(15135), height(9300), options(0x0038), activeSheet(0),
      firstVisibleTab(0), selectedSheets(1), tabBarWidth(600)
{
    code = 0x003D;
    dataSize = 18;
    recordSize = 22;
}

uint32_t Workbook::Window1::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    uint16_t* f[] = {&horizontalPos, &verticalPos, &width, &height, &options, &activeSheet,
                     &firstVisibleTab, &selectedSheets, &tabBarWidth};
    for (int i = 0; i < 9; ++i) LeBytes::Read(data, *f[i], 2 * i);
    FixSize(*this, 18);
    return n;
}

uint32_t Workbook::Window1::Write(uint8_t* out)
{
    data.assign(18, 0);
    const uint16_t f[] = {horizontalPos, verticalPos, width, height, options, activeSheet,
                          firstVisibleTab, selectedSheets, tabBarWidth};
    for (int i = 0; i < 9; ++i) LeBytes::Write(data, f[i], 2 * i);
    return Record::Write(out);
}

Workbook::Font::Font()
    : height(200), options(0), colourIndex(0x7FFF), weight(400), escapement(0), underline(0), family(0),
      characterSet(0), reserved(0)
{
    code = 0x0031;
    name = L"Arial";
    dataSize = DataSize();
    recordSize = dataSize + 4;
}

uint32_t Workbook::Font::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, height, 0);
    LeBytes::Read(data, options, 2);
    LeBytes::Read(data, colourIndex, 4);
    LeBytes::Read(data, weight, 6);
    LeBytes::Read(data, escapement, 8);
    LeBytes::Read(data, underline, 10);
    LeBytes::Read(data, family, 11);
    LeBytes::Read(data, characterSet, 12);
    LeBytes::Read(data, reserved, 13);
    if (data.size() > 14)
        name.Read(data.data() + 14, data.size() - 14);
    else
        name = "";
    return n;
}

uint32_t Workbook::Font::DataSize()
{
    dataSize = 14 + name.DataSize();
    return dataSize;
}

uint32_t Workbook::Font::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, height, 0);
    LeBytes::Write(data, options, 2);
    LeBytes::Write(data, colourIndex, 4);
    LeBytes::Write(data, weight, 6);
    LeBytes::Write(data, escapement, 8);
    LeBytes::Write(data, underline, 10);
    LeBytes::Write(data, family, 11);
    LeBytes::Write(data, characterSet, 12);
    LeBytes::Write(data, reserved, 13);
    name.Write(data.data() + 14);
    return Record::Write(out);
}

Workbook::Format::Format() : index(0)
{
    code = 0x041E;
    text = L"General";
    dataSize = DataSize();
    recordSize = dataSize + 4;
}

uint32_t Workbook::Format::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, index, 0);
    if (data.size() < 2 || !text.Read(data.data() + 2, data.size() - 2)) text = "";
    return n;
}

uint32_t Workbook::Format::DataSize()
{
    dataSize = 2 + text.DataSize();
    return dataSize;
}

uint32_t Workbook::Format::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, index, 0);
    text.Write(data.data() + 2);
    return Record::Write(out);
}

Workbook::XF::XF()
    : fontIndex(0), formatIndex(0), protectionType(0xFFF5), alignment(0x20), rotation(0), textProperties(0),
      usedAttributes(0), borderLines(0), borderColours(0), fillColours(0x20C0)
{
    code = 0x00E0;
    dataSize = 20;
    recordSize = 24;
}

uint32_t Workbook::XF::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, fontIndex, 0);
    LeBytes::Read(data, formatIndex, 2);
    LeBytes::Read(data, protectionType, 4);
    LeBytes::Read(data, alignment, 6);
    LeBytes::Read(data, rotation, 7);
    LeBytes::Read(data, textProperties, 8);
    LeBytes::Read(data, usedAttributes, 9);
    LeBytes::Read(data, borderLines, 10);
    LeBytes::Read(data, borderColours, 14);
    LeBytes::Read(data, fillColours, 18);
    FixSize(*this, 20);
    return n;
}

uint32_t Workbook::XF::Write(uint8_t* out)
{
    data.assign(20, 0);
    LeBytes::Write(data, fontIndex, 0);
    LeBytes::Write(data, formatIndex, 2);
    LeBytes::Write(data, protectionType, 4);
    LeBytes::Write(data, alignment, 6);
    LeBytes::Write(data, rotation, 7);
    LeBytes::Write(data, textProperties, 8);
    LeBytes::Write(data, usedAttributes, 9);
    LeBytes::Write(data, borderLines, 10);
    LeBytes::Write(data, borderColours, 14);
    LeBytes::Write(data, fillColours, 18);
    return Record::Write(out);
}

Workbook::Style::Style() : xfIndex(0x8000), builtInId(0), outlineLevel(0xFF)
{
    code = 0x0293;
    dataSize = 4;
    recordSize = 8;
}

uint32_t Workbook::Style::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, xfIndex, 0);
    if (IsBuiltIn()) {
        LeBytes::Read(data, builtInId, 2);
        LeBytes::Read(data, outlineLevel, 3);
    } else if (data.size() < 2 || !name.Read(data.data() + 2, data.size() - 2)) {
        name = "";
    }
    return n;
}

uint32_t Workbook::Style::DataSize()
{
    dataSize = IsBuiltIn() ? 4 : 2 + name.DataSize();
    return dataSize;
}

uint32_t Workbook::Style::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, xfIndex, 0);
    if (IsBuiltIn()) {
        LeBytes::Write(data, builtInId, 2);
        LeBytes::Write(data, outlineLevel, 3);
    } else {
        name.Write(data.data() + 2);
    }
    return Record::Write(out);
}

Workbook::BoundSheet::BoundSheet() : bofPosition(0), visibility(0), sheetType(0)
{
    code = 0x0085;
    name = "Sheet1";
    dataSize = DataSize();
    recordSize = dataSize + 4;
}

uint32_t Workbook::BoundSheet::Read(const uint8_t* p, size_t avail)
{
    uint32_t n = Record::Read(p, avail);
    if (!n) return 0;
    LeBytes::Read(data, bofPosition, 0);
    LeBytes::Read(data, visibility, 4);
    LeBytes::Read(data, sheetType, 5);
    if (data.size() > 6)
        name.Read(data.data() + 6, data.size() - 6);
    else
        name = "";
    return n;
}

uint32_t Workbook::BoundSheet::DataSize()
{
    dataSize = 6 + name.DataSize();
    return dataSize;
}

uint32_t Workbook::BoundSheet::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, bofPosition, 0);
    LeBytes::Write(data, visibility, 4);
    LeBytes::Write(data, sheetType, 5);
    name.Write(data.data() + 6);
    return Record::Write(out);
}

Workbook::Workbook()
{
    bof.type = kSubstreamGlobals;
}

uint32_t Workbook::Read(const uint8_t* p, size_t avail)
{
    size_t pos = 0;
    while (pos < avail) {
        if (avail - pos < 4) return 0;
        uint16_t c = LeBytes::U16(p + pos);
        uint32_t n = 0;
        const uint8_t* at = p + pos;
        size_t left = avail - pos;
        switch (c) {
        case 0x000A:
            n = eof.Read(at, left);
            return n ? uint32_t(pos + n) : 0;
        case 0x0809:
            if (pos > 0) return 0;  // a substream inside the globals: not a workbook this reader takes
            n = bof.Read(at, left);
            break;
        case 0x003D: n = window.Read(at, left); break;
        case 0x0031: fonts.emplace_back(); n = fonts.back().Read(at, left); break;
        case 0x00E0: xfs.emplace_back(); n = xfs.back().Read(at, left); break;
        case 0x0293: styles.emplace_back(); n = styles.back().Read(at, left); break;
        case 0x041E: formats.emplace_back(); n = formats.back().Read(at, left); break;
        case 0x0085: sheets.emplace_back(); n = sheets.back().Read(at, left); break;
        case 0x00FC: n = sst.Read(at, left); break;
        default: {
            Record skipped;
            n = skipped.Read(at, left);
        }
        }
        if (!n) return 0;
        pos += n;
    }
    return uint32_t(pos);
}

uint32_t Workbook::DataSize()
{
    uint32_t size = bof.RecordSize() + window.RecordSize();
    for (Font& f : fonts) size += f.RecordSize();
    for (Format& f : formats)
        if (f.index >= kFirstCustomFormat) size += f.RecordSize();
    for (XF& x : xfs) size += x.RecordSize();
    for (Style& s : styles) size += s.RecordSize();
    for (BoundSheet& b : sheets) size += b.RecordSize();
    size += sst.RecordSize();
    size += eof.RecordSize();
    return size;
}

uint32_t Workbook::Write(uint8_t* out)
{
    uint32_t p = 0;
    p += bof.Write(out + p);
    p += window.Write(out + p);
    for (Font& f : fonts) p += f.Write(out + p);
    for (Format& f : formats)
        if (f.index >= kFirstCustomFormat) p += f.Write(out + p);
    for (XF& x : xfs) p += x.Write(out + p);
    for (Style& s : styles) p += s.Write(out + p);
    for (BoundSheet& b : sheets) p += b.Write(out + p);
    p += sst.Write(out + p);
    p += eof.Write(out + p);
    return p;
}

}  // namespace Xls
