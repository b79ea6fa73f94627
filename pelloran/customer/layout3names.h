#pragma once
// The signal names of customer layout 3 (up to 24 high-voltage boxes, each 42 CMUs of 8 cells and 2
// temperature points, plus 24 group values) and the box tables its two pages share: the box chosen on
// either page and, per box, the values last read. One global object, built at program start and living for
// the whole run, so a new device window with layout 3 starts from the values an earlier one read.
//
// Page 1 of the layout (its one-second timer) is the only writer of the box records; page 2 only shows
// them; both set the selected box from their combo boxes. GUI thread only, no lock.
#include <cstdint>

enum {
    kLayout3Boxes = 24,
    kLayout3Cmus = 42,
    kLayout3Cells = 8,
    kLayout3Points = 2,
    kLayout3GroupValues = 24,
    kLayout3NameSize = 32
};

// How a group value is read and kept: the getter (unsigned or signed) and the width it is cut to.
enum Layout3ValueKind { kLayout3U8, kLayout3U16, kLayout3U32, kLayout3I8, kLayout3I16 };

struct Layout3GroupField {
    const char* pattern;     // formatted with the box number g (the insulation names have no placeholder)
    Layout3ValueKind kind;
};
extern const Layout3GroupField kLayout3GroupFields[kLayout3GroupValues];

struct Layout3CmuRecord {
    uint16_t cells[kLayout3Cells];
    uint16_t sum;            // the 8 cells added in 16 bits (wrapping): "累加总压"
    int8_t points[kLayout3Points];
};

struct Layout3BoxRecord {
    // Group value k as the low 8, 16 or 32 bits of what its getter gave (kLayout3GroupFields[k].kind).
    uint32_t group[kLayout3GroupValues];
    Layout3CmuRecord cmus[kLayout3Cmus];
};

// Group value k of a record as a number: signed kinds sign-extended from their width.
int64_t Layout3GroupValue(const Layout3BoxRecord& record, int k);
// Stores a getter's result as group value k, cut to the field's width.
void Layout3StoreGroup(Layout3BoxRecord& record, int k, int64_t value);

struct Layout3NameBlock {
    char cells[kLayout3Cmus][kLayout3Cells][kLayout3NameSize];    // "G%d-M%d单体电压%d"
    char points[kLayout3Cmus][kLayout3Points][kLayout3NameSize];  // "G%d-M%d温度点%d"
    char groups[kLayout3GroupValues][kLayout3NameSize];            // kLayout3GroupFields formatted
};

class CLayout3Names {
public:
    CLayout3Names();
    virtual ~CLayout3Names();
    CLayout3Names(const CLayout3Names&) = delete;
    CLayout3Names& operator=(const CLayout3Names&) = delete;

    const char* CellName(int box, int cmu, int cell) const { return m_blocks[box].cells[cmu][cell]; }
    const char* PointName(int box, int cmu, int point) const { return m_blocks[box].points[cmu][point]; }
    const char* GroupName(int box, int k) const { return m_blocks[box].groups[k]; }

    uint32_t SelectedBox;                       // 0 to 23, the box last chosen on either page
    Layout3BoxRecord Boxes[kLayout3Boxes];      // zero at start

private:
    Layout3NameBlock* m_blocks;
};

extern CLayout3Names theLayout3Names;
