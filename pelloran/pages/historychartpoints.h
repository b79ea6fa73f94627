#pragma once
// CHistoryChartPoints: the points the history chart pop-up draws for one data field of a flash history
// that the flash-history reader has read and decoded: point k (from 1) at x = k, y = raw x factor + offset,
// the raw value of each value slot made as the reader's text export makes it (RTDSDATAINFO::RawValue: the
// field's size bytes in the configured byte order, then taken at the type's width and sign).
//
// n = (last entry - first entry + 1) x (ticks per item / step), the division an unsigned integer one, cut to
// the slots the field's value array holds. A TYPE_CHAR field, an unknown type, a step of 0, a missing value
// array or a range that runs backwards give no points. The field's value index is set to 0 and left at the
// number of points, as the reader's cursor.
//
// Window-free; the pop-up (CDataChartDlg) builds its points once when it opens.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pelloran/tools/rtdsappinfo.h"
#include "pelloran/tools/rtdsdatainfo.h"

class CHistoryChartPoints {
public:
    // The point count before it is cut to the value array; 0 for the cases that give no points.
    static uint64_t PointCount(const RTDSAPPINFO& app, const RTDSDATAINFO& field, uint32_t first, uint32_t last);
    // Fills x and y (emptied first); returns the number of points.
    static size_t Build(const RTDSAPPINFO* app, RTDSDATAINFO* field, uint32_t first, uint32_t last, bool littleEndian,
                        std::vector<double>& x, std::vector<double>& y);
};
