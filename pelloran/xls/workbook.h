#pragma once
// The workbook globals substream: BOF, WINDOW1, fonts, number formats, cell formats (XF), styles, one
// BOUNDSHEET per sheet, the shared string table and EOF. Records the reader does not know are skipped.
#include <cstdint>
#include <vector>

#include "pelloran/xls/bof.h"
#include "pelloran/xls/largestring.h"
#include "pelloran/xls/shortstring.h"
#include "pelloran/xls/xlsrecord.h"

namespace Xls {

class Workbook {
public:
    class Window1 : public Record {
    public:
        Window1();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint16_t horizontalPos, verticalPos, width, height, options, activeSheet, firstVisibleTab,
            selectedSheets, tabBarWidth;
    };

    class Font : public Record {
    public:
        Font();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint32_t DataSize() override;
        uint16_t height, options, colourIndex, weight, escapement;
        uint8_t underline, family, characterSet, reserved;
        ShortString name;
    };

    class Format : public Record {
    public:
        Format();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint32_t DataSize() override;
        uint16_t index;
        LargeString text;
    };

    class XF : public Record {
    public:
        XF();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint16_t fontIndex, formatIndex, protectionType;
        uint8_t alignment, rotation, textProperties, usedAttributes;
        uint32_t borderLines, borderColours;
        uint16_t fillColours;
    };

    class Style : public Record {
    public:
        Style();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint32_t DataSize() override;
        bool IsBuiltIn() const { return (xfIndex & 0x8000) != 0; }
        uint16_t xfIndex;
        uint8_t builtInId, outlineLevel;
        LargeString name;
    };

    class BoundSheet : public Record {
    public:
        BoundSheet();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint32_t DataSize() override;
        uint32_t bofPosition;
        uint8_t visibility, sheetType;
        ShortString name;
    };

    class SharedStringTable : public Record {
    public:
        SharedStringTable();
        uint32_t Read(const uint8_t* data, size_t avail) override;
        uint32_t Write(uint8_t* data) override;
        uint32_t DataSize() override;  // also plans the CONTINUE split (continuations)
        uint32_t total;
        uint32_t unique;
        std::vector<LargeString> strings;
    };

    // Present for completeness of the globals: never read, never written.
    class ExtSST : public Record {
    public:
        ExtSST() { code = 0x00FF; }
    };

    Workbook();

    // Reads the globals from their BOF through their EOF; returns the bytes consumed, 0 when the
    // substream is malformed (a record passes the end of the stream).
    uint32_t Read(const uint8_t* data, size_t avail);
    uint32_t Write(uint8_t* data);
    uint32_t DataSize();
    uint32_t RecordSize() { return DataSize(); }

    BOF bof;
    Window1 window;
    std::vector<Font> fonts;
    std::vector<XF> xfs;
    std::vector<Style> styles;
    std::vector<Format> formats;
    std::vector<BoundSheet> sheets;
    SharedStringTable sst;
    ExtSST extSST;
    EofRecord eof;

    // FORMAT records below this index stand for built-in formats and are not written.
    enum { kFirstCustomFormat = 164 };
};

}  // namespace Xls
