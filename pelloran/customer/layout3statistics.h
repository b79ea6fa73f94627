#pragma once
// What page 1 of customer layout 3 computes once a second for the box it shows: every cell, temperature and
// group value of the box read by name into the box's record of CLayout3Names, the lowest and highest cell
// of each CMU, the CMUs of the lowest and highest sum and the points of the lowest and highest temperature;
// and the texts and colours of the pages' value fields and grids. Window-free; CCustomizeDlg_3_1 and
// CCustomizeDlg_3_2 show what it gives (GUI thread).
#include <cstdint>
#include <string>

#include "pelloran/customer/layout3names.h"

class CChannelManager;

class CLayout3Statistics {
public:
    CLayout3Statistics();

    // Reads box `box` (0 to 23) through the engine's getters into names.Boxes[box], then Compute.
    void Read(CChannelManager* engine, CLayout3Names& names, int box);
    // The extremes of a record: on equal values the first cell, CMU or point keeps them.
    void Compute(const Layout3BoxRecord& record);

    // Value field k: group value k in decimal (signed for the temperatures and the current).
    static std::string GroupText(const Layout3BoxRecord& record, int k);
    // Page 1, grid g (0: CMUs 1 to 21, 1: 22 to 42), row 0 to 10 (Cell 1 to 8, 累加总压, 温度点1, 温度点2),
    // column 1 to 21: the cell's text and background (green lowest, red highest, else white).
    void GridCell(const Layout3BoxRecord& record, int grid, int row, int column, std::string& text,
                  uint32_t& colour) const;
    // Page 2 (CMUs 22 to 42, no colours): the text of row 0 to 10, column 1 to 21.
    static std::string ShownCell(const Layout3BoxRecord& record, int row, int column);

    struct CmuExtremes {
        uint16_t low;
        uint8_t lowCell;   // 0 to 7
        uint16_t high;
        uint8_t highCell;
    };
    CmuExtremes Cmu[kLayout3Cmus];
    uint16_t LowSum;
    uint8_t LowSumCmu;
    uint16_t HighSum;
    uint8_t HighSumCmu;
    int8_t HighTemp;
    uint8_t HighTempPoint;  // 0: point 1, 1: point 2
    uint8_t HighTempCmu;
    int8_t LowTemp;
    uint8_t LowTempPoint;
    uint8_t LowTempCmu;
};
