/*
 * Keeps the latest readings of all groups in one array of records and formats single fields from
 * them on demand. The constructor builds each signal name once, so ReadAll has only ready strings
 * to pass to the getters. ValueText and GridText do not touch the engine: they show what the last
 * ReadAll stored, or zeros before the first. The field table ties these together by index, giving
 * each value its name, the width it is cut to and its text format.
 */
#include "pelloran/customer/layout5groups.h"

#include <cstdio>
#include <cstring>

#include "pelloran/engine/commonfunc.h"

// The position in this table is the k of groupNames, values and ValueText, so moving an entry
// changes what a caller's k shows. Each pattern is used as a printf format with one int argument
// and must hold exactly one %d.
const Layout5GroupField kLayout5GroupFields[kLayout5GroupValues] = {
    {"组%d最高压单体编号", kLayout5U8}, {"组%d最高压BMU编号", kLayout5U8}, {"组%d最高压单体", kLayout5U16},
    {"组%d最低压单体编号", kLayout5U8}, {"组%d最低压BMU编号", kLayout5U8}, {"组%d最低压单体", kLayout5U16},
    {"组%d最高温单体编号", kLayout5U8}, {"组%d最高温BMU编号", kLayout5U8}, {"组%d最高温单体", kLayout5I8},
    {"组%d最低温单体编号", kLayout5U8}, {"组%d最低温BMU编号", kLayout5U8}, {"组%d最低温单体", kLayout5I8},
    {"组%d总电压", kLayout5Double},     {"组%d总电流", kLayout5Double},     {"组%dSOC", kLayout5Double},
    {"组%d地址", kLayout5U8},           {"绝缘%d正电压", kLayout5Double},   {"绝缘%d负电压", kLayout5Double},
    {"绝缘%d正电阻", kLayout5U16},      {"绝缘%d负电阻", kLayout5U16},      {"组%d采集总压", kLayout5Double},
    {"组%d一级报警", kLayout5U16},      {"组%d二级报警", kLayout5U16},      {"组%d三级报警", kLayout5U32},
};

CLayout5Groups::CLayout5Groups()
{
    memset(Groups, 0, sizeof Groups);
    for (int g = 0; g < kLayout5Groups; ++g) {
        Layout5GroupRecord& r = Groups[g];
        for (int b = 0; b < kLayout5Bmus; ++b) {
            // All 32 slots get names, though ReadAll stops at CellCount and PointCount; the slots
            // beyond keep the value 0.
            for (int c = 0; c < kLayout5Slots; ++c) {
                snprintf(r.cellNames[b][c], kLayout5NameSize, "G%d-%d单体电压%d", g + 1, b + 1, c + 1);
                snprintf(r.pointNames[b][c], kLayout5NameSize, "G%d-%d温度点%d", g + 1, b + 1, c + 1);
            }
        }
        for (int k = 0; k < kLayout5GroupValues; ++k)
            snprintf(r.groupNames[k], kLayout5NameSize, kLayout5GroupFields[k].pattern, g + 1);
    }
}

void CLayout5Groups::ReadAll(CChannelManager* engine)
{
    for (Layout5GroupRecord& r : Groups) {
        for (int b = 0; b < kLayout5Bmus; ++b) {
            for (int c = 0; c < CellCount(b); ++c) {
                // Reset for each cell, so a getter that leaves v alone stores 0 and not the value
                // of the cell before.
                uint32_t v = 0;
                theCommonFunc.GetUnsigned(engine, r.cellNames[b][c], v);
                r.cells[b][c] = (uint16_t)v;
            }
        }
        for (int b = 0; b < kLayout5Bmus; ++b) {
            for (int t = 0; t < PointCount(b); ++t) {
                int32_t v = 0;
                theCommonFunc.GetSigned(engine, r.pointNames[b][t], v);
                // Cut to a signed byte: -40 is kept, while 200 would be stored as -56.
                r.points[b][t] = (int8_t)v;
            }
        }
        for (int k = 0; k < kLayout5GroupValues; ++k) {
            const char* name = r.groupNames[k];
            uint32_t u = 0;
            int32_t s = 0;
            switch (kLayout5GroupFields[k].kind) {
            case kLayout5U8: theCommonFunc.GetUnsigned(engine, name, u); r.values[k] = (uint8_t)u; break;
            case kLayout5U16: theCommonFunc.GetUnsigned(engine, name, u); r.values[k] = (uint16_t)u; break;
            case kLayout5U32: theCommonFunc.GetUnsigned(engine, name, u); r.values[k] = u; break;
            case kLayout5I8: theCommonFunc.GetSigned(engine, name, s); r.values[k] = (int8_t)s; break;
            // The getter works on the stored value itself, so if it leaves it alone the last
            // reading stays, whereas the integer kinds fall back to 0.
            case kLayout5Double: theCommonFunc.GetDouble(engine, name, r.values[k]); break;
            }
        }
    }
}

std::string CLayout5Groups::ValueText(int group, int k) const
{
    char text[48] = "";
    if (group < 0 || group >= kLayout5Groups || k < 0 || k >= kLayout5GroupValues)
        return text;
    const double v = Groups[group].values[k];
    switch (kLayout5GroupFields[k].kind) {
    case kLayout5Double: snprintf(text, sizeof text, "%.1f", v); break;
    case kLayout5I8: snprintf(text, sizeof text, "%d", (int)v); break;
    default: snprintf(text, sizeof text, "%u", (unsigned)v); break;  // u32 alarm words stay unsigned
    }
    return text;
}

std::string CLayout5Groups::GridText(int group, int grid, int row, int column) const
{
    char text[16] = "";
    if (group < 0 || group >= kLayout5Groups || row < 0 || row >= kLayout5Bmus || column < 1 ||
        column > kLayout5GridColumns)
        return text;
    const Layout5GroupRecord& r = Groups[group];
    const int j = column - 1;
    // No check against CellCount is needed here, because even BMU 1 has all 24 cells of this grid.
    // Any other grid number is taken as the second grid.
    if (grid == 0) {
        snprintf(text, sizeof text, "%d", (int)r.cells[row][j]);
    } else if (j < 8) {
        // For BMU 1 the test 24 + 0 < 24 already fails, so its eight cell fields stay empty; in
        // the other rows column 8 shows index 31, the last cell.
        if (24 + j < CellCount(row))
            snprintf(text, sizeof text, "%d", (int)r.cells[row][24 + j]);
    } else {
        const int point = j - 8;  // points 1 to 16
        // Column 21 gives point index 12: empty for BMU 1, which has 12 points, and the 13th point
        // for the other rows.
        if (point < PointCount(row))
            snprintf(text, sizeof text, "%d", (int)r.points[row][point]);
    }
    return text;
}
