/*
 * Turns one box's named signals into a record, and that record into what the pages display. Read
 * fills the record from the engine and ends in Compute, which scans it once and leaves the values
 * and positions of the extremes in the members. GridCell picks a colour by comparing a cell's
 * position with those members, so it must be given the record that Compute scanned last; GroupText
 * and ShownCell need the record alone.
 */
#include "pelloran/customer/layout3statistics.h"

#include <cstdio>
#include <cstring>

#include "pelloran/customer/customercolours.h"
#include "pelloran/engine/commonfunc.h"

CLayout3Statistics::CLayout3Statistics()
{
    memset(Cmu, 0, sizeof Cmu);
    LowSum = HighSum = 0;
    LowSumCmu = HighSumCmu = 0;
    HighTemp = LowTemp = 0;
    HighTempPoint = HighTempCmu = LowTempPoint = LowTempCmu = 0;
}

void CLayout3Statistics::Read(CChannelManager* engine, CLayout3Names& names, int box)
{
    // A box out of range leaves both the records and the last extremes as they were.
    if (box < 0 || box >= kLayout3Boxes)
        return;
    Layout3BoxRecord& record = names.Boxes[box];
    for (int n = 0; n < kLayout3Cmus; ++n) {
        Layout3CmuRecord& cmu = record.cmus[n];
        uint16_t sum = 0;
        for (int c = 0; c < kLayout3Cells; ++c) {
            uint32_t v = 0;
            theCommonFunc.GetUnsigned(engine, names.CellName(box, n, c), v);
            cmu.cells[c] = (uint16_t)v;
            // The sum wraps at 16 bits: eight cells of 8192 make 65536, stored as 0. Adding the
            // full v gives the same result as adding the stored cell, since both agree modulo
            // 65536.
            sum = (uint16_t)(sum + v);
        }
        cmu.sum = sum;
        for (int t = 0; t < kLayout3Points; ++t) {
            int32_t v = 0;
            theCommonFunc.GetSigned(engine, names.PointName(box, n, t), v);
            // Just the low byte is kept, read as signed: 200 becomes -56.
            cmu.points[t] = (int8_t)v;
        }
    }
    for (int k = 0; k < kLayout3GroupValues; ++k) {
        // The field's kind picks the getter, so a value that may be negative comes through the
        // signed one.
        const Layout3ValueKind kind = kLayout3GroupFields[k].kind;
        if (kind == kLayout3I8 || kind == kLayout3I16) {
            int32_t v = 0;
            theCommonFunc.GetSigned(engine, names.GroupName(box, k), v);
            Layout3StoreGroup(record, k, v);
        } else {
            uint32_t v = 0;
            theCommonFunc.GetUnsigned(engine, names.GroupName(box, k), v);
            Layout3StoreGroup(record, k, v);
        }
    }
    Compute(record);
}

void CLayout3Statistics::Compute(const Layout3BoxRecord& record)
{
    for (int n = 0; n < kLayout3Cmus; ++n) {
        const Layout3CmuRecord& cmu = record.cmus[n];
        CmuExtremes& e = Cmu[n];
        // Cell 0 seeds both extremes, so the loop starts at 1. Cells 3300, 3310, 3290, 3310 give
        // high 3310 at cell 1 and low 3290 at cell 2.
        e.low = e.high = cmu.cells[0];
        e.lowCell = e.highCell = 0;
        for (int c = 1; c < kLayout3Cells; ++c) {
            if (cmu.cells[c] > e.high) {
                e.high = cmu.cells[c];
                e.highCell = (uint8_t)c;
            }
            if (cmu.cells[c] < e.low) {
                e.low = cmu.cells[c];
                e.lowCell = (uint8_t)c;
            }
        }
        // Of the CMU's two points the larger one competes for the highest temperature, the other for the
        // lowest; on equal points the second is taken as the larger.
        const int8_t p1 = cmu.points[0], p2 = cmu.points[1];
        // Points 25 and 31 give larger = 1, hot = 31 and cold = 25. Points 25 and 25 also give 1,
        // so point 0 then stands for the cold side.
        const uint8_t larger = p2 < p1 ? 0 : 1;
        const int8_t hot = cmu.points[larger], cold = cmu.points[1 - larger];
        // The first CMU seeds the box-wide extremes. Starting from zeros instead would hold LowSum
        // at 0 and hide a highest temperature below zero.
        if (n == 0) {
            LowSum = HighSum = cmu.sum;
            LowSumCmu = HighSumCmu = 0;
            HighTemp = hot;
            HighTempPoint = larger;
            HighTempCmu = 0;
            LowTemp = cold;
            LowTempPoint = (uint8_t)(1 - larger);
            LowTempCmu = 0;
            continue;
        }
        if (cmu.sum > HighSum) {
            HighSum = cmu.sum;
            HighSumCmu = (uint8_t)n;
        }
        if (cmu.sum < LowSum) {
            LowSum = cmu.sum;
            LowSumCmu = (uint8_t)n;
        }
        if (hot > HighTemp) {
            HighTemp = hot;
            HighTempPoint = larger;
            HighTempCmu = (uint8_t)n;
        }
        if (cold < LowTemp) {
            LowTemp = cold;
            LowTempPoint = (uint8_t)(1 - larger);
            LowTempCmu = (uint8_t)n;
        }
    }
}

std::string CLayout3Statistics::GroupText(const Layout3BoxRecord& record, int k)
{
    char text[24];
    snprintf(text, sizeof text, "%lld", (long long)Layout3GroupValue(record, k));
    return text;
}

void CLayout3Statistics::GridCell(const Layout3BoxRecord& record, int grid, int row, int column, std::string& text,
                                  uint32_t& colour) const
{
    char buffer[16];
    // Grid 1, column 3 is n = 21 + 3 - 1 = 23. Column 0 of grid 0 gives -1 and stays blank and
    // white.
    const int n = 21 * grid + column - 1;
    text.clear();
    colour = kCellWhite;
    if (n < 0 || n >= kLayout3Cmus || row < 0 || row > 10)
        return;
    const Layout3CmuRecord& cmu = record.cmus[n];
    if (row < 8) {
        snprintf(buffer, sizeof buffer, "%d", (int)cmu.cells[row]);
        // With eight equal cells both positions are 0 and this test comes first: cell 0 is green
        // and none is red.
        if (row == Cmu[n].lowCell)
            colour = kCellGreen;
        else if (row == Cmu[n].highCell)
            colour = kCellRed;
    } else if (row == 8) {
        snprintf(buffer, sizeof buffer, "%d", (int)cmu.sum);
        if (n == LowSumCmu)
            colour = kCellGreen;
        else if (n == HighSumCmu)
            colour = kCellRed;
    } else {
        const int point = row - 9;
        snprintf(buffer, sizeof buffer, "%d", (int)cmu.points[point]);
        if (n == HighTempCmu && point == HighTempPoint)
            colour = kCellRed;
        else if (n == LowTempCmu && point == LowTempPoint)
            colour = kCellGreen;
    }
    text = buffer;
}

std::string CLayout3Statistics::ShownCell(const Layout3BoxRecord& record, int row, int column)
{
    char buffer[16] = "";
    // Column 1 is n = 21 and column 21 is n = 41; column 0 would be 20, which the lower bound
    // turns away.
    const int n = 20 + column;
    if (n < 21 || n >= kLayout3Cmus || row < 0 || row > 10)
        return buffer;
    const Layout3CmuRecord& cmu = record.cmus[n];
    if (row < 8)
        snprintf(buffer, sizeof buffer, "%u", (unsigned)cmu.cells[row]);
    else if (row == 8)
        snprintf(buffer, sizeof buffer, "%u", (unsigned)cmu.sum);
    else
        snprintf(buffer, sizeof buffer, "%d", (int)cmu.points[row - 9]);
    return buffer;
}
