#pragma once
// The cell colours of the customer pages' grids, as COLORREF values (0x00BBGGRR), so that the window-free
// page logic can name them without the Windows headers.
#include <cstdint>

enum : uint32_t {
    kCellWhite = 0xFFFFFF,
    kCellGreen = 0x00FF00,  // the lowest value
    kCellRed = 0x0000FF     // the highest value
};
