#pragma once
// CChartPixels: lines one pixel wide written straight into a 24- or 32-bit pixel buffer (the bits of a DIB
// section), clipped to a rectangle. The chart control draws its curves so when it paints into a DIB section:
// a system's line drawing costs a call per segment (and under Wine much more), this costs a few memory
// writes per pixel. Window-free.
#include <cstdint>

class CChartPixels {
public:
    // `bits` of the top row, `stride` bytes from one row to the next (negative for bottom-up buffers),
    // `bytesPerPixel` 3 or 4 (blue, green, red[, unused]); pixels outside [left, right) x [top, bottom) are
    // never written.
    CChartPixels(uint8_t* bits, int stride, int bytesPerPixel, int left, int top, int right, int bottom);

    // A COLORREF (0x00BBGGRR).
    void Pixel(int x, int y, uint32_t color);
    // From (x0, y0) to (x1, y1), both ends included.
    void Line(int x0, int y0, int x1, int y1, uint32_t color);

private:
    void Put(int x, int y);

    uint8_t* m_bits;
    int m_stride;
    int m_bytes;
    int m_left, m_top, m_right, m_bottom;
    uint8_t m_blue = 0, m_green = 0, m_red = 0;
};
