#include "pelloran/customer/layout3names.h"

#include <cstdio>
#include <cstring>

// The five insulation and collected-voltage names carry no box number: every box reads the same five
// signals.
const Layout3GroupField kLayout3GroupFields[kLayout3GroupValues] = {
    {"组%d最高压单体编号", kLayout3U8}, {"组%d最高压BMU编号", kLayout3U8}, {"组%d最高压单体", kLayout3U16},
    {"组%d最低压单体编号", kLayout3U8}, {"组%d最低压BMU编号", kLayout3U8}, {"组%d最低压单体", kLayout3U16},
    {"组%d最高温单体编号", kLayout3U8}, {"组%d最高温BMU编号", kLayout3U8}, {"组%d最高温单体", kLayout3I8},
    {"组%d最低温单体编号", kLayout3U8}, {"组%d最低温BMU编号", kLayout3U8}, {"组%d最低温单体", kLayout3I8},
    {"组%d总电压", kLayout3U16},        {"组%d总电流", kLayout3I16},        {"组%dSOC", kLayout3U16},
    {"组%d地址", kLayout3U8},           {"绝缘1正电压", kLayout3U16},       {"绝缘1负电压", kLayout3U16},
    {"绝缘1正电阻", kLayout3U16},       {"绝缘1负电阻", kLayout3U16},       {"组1采集总压", kLayout3U16},
    {"组%d一级报警", kLayout3U16},      {"组%d二级报警", kLayout3U16},
    // Kept whole: an alarm word of 0x1200 cut to its low byte would read as no alarm.
    {"组%d三级报警", kLayout3U32},
};

CLayout3Names theLayout3Names;

int64_t Layout3GroupValue(const Layout3BoxRecord& record, int k)
{
    const uint32_t v = record.group[k];
    switch (kLayout3GroupFields[k].kind) {
    case kLayout3I8: return (int8_t)(uint8_t)v;
    case kLayout3I16: return (int16_t)(uint16_t)v;
    default: return v;
    }
}

void Layout3StoreGroup(Layout3BoxRecord& record, int k, int64_t value)
{
    switch (kLayout3GroupFields[k].kind) {
    case kLayout3U8:
    case kLayout3I8: record.group[k] = (uint8_t)value; break;
    case kLayout3U16:
    case kLayout3I16: record.group[k] = (uint16_t)value; break;
    default: record.group[k] = (uint32_t)value; break;
    }
}

CLayout3Names::CLayout3Names() : SelectedBox(0), m_blocks(new Layout3NameBlock[kLayout3Boxes])
{
    memset(Boxes, 0, sizeof Boxes);
    for (int b = 0; b < kLayout3Boxes; ++b) {
        Layout3NameBlock& block = m_blocks[b];
        for (int m = 0; m < kLayout3Cmus; ++m) {
            for (int c = 0; c < kLayout3Cells; ++c)
                snprintf(block.cells[m][c], kLayout3NameSize, "G%d-M%d单体电压%d", b + 1, m + 1, c + 1);
            for (int t = 0; t < kLayout3Points; ++t)
                snprintf(block.points[m][t], kLayout3NameSize, "G%d-M%d温度点%d", b + 1, m + 1, t + 1);
        }
        for (int k = 0; k < kLayout3GroupValues; ++k) {
            // A pattern without "%d" is copied as it is (the extra argument is not read).
            snprintf(block.groups[k], kLayout3NameSize, kLayout3GroupFields[k].pattern, b + 1);
        }
    }
}

CLayout3Names::~CLayout3Names()
{
    delete[] m_blocks;
    m_blocks = nullptr;
}
