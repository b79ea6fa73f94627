/*
 * Turns a COLORREF into three bytes kept in the object and writes them into a buffer that the
 * caller owns and must keep alive. Pixel and Line both set those bytes first and leave the writing
 * to Put, which tests the rectangle and computes the address. Line cuts a far segment before
 * stepping along it, yet Put still tests each pixel, so rounding at the cut cannot write outside.
 */
#include "pelloran/controls/chartpixels.h"

#include <cmath>
#include <cstdlib>

CChartPixels::CChartPixels(uint8_t* bits, int stride, int bytesPerPixel, int left, int top, int right, int bottom)
    : m_bits(bits), m_stride(stride), m_bytes(bytesPerPixel), m_left(left), m_top(top), m_right(right),
      m_bottom(bottom)
{
}

void CChartPixels::Put(int x, int y)
{
    if (x < m_left || x >= m_right || y < m_top || y >= m_bottom)
        return;
    // The casts make the products pointer-wide. A negative stride works too: at stride -400, row 2
    // starts 800 bytes before m_bits.
    uint8_t* p = m_bits + (intptr_t)y * m_stride + (intptr_t)x * m_bytes;
    p[0] = m_blue;
    p[1] = m_green;
    p[2] = m_red;
}

void CChartPixels::Pixel(int x, int y, uint32_t color)
{
    m_red = (uint8_t)color;
    m_green = (uint8_t)(color >> 8);
    m_blue = (uint8_t)(color >> 16);
    Put(x, y);
}

void CChartPixels::Line(int x0, int y0, int x1, int y1, uint32_t color)
{
    m_red = (uint8_t)color;
    m_green = (uint8_t)(color >> 8);
    m_blue = (uint8_t)(color >> 16);
    // A line that leaves the rectangle is first cut to it (Liang-Barsky), so a far point costs no more
    // than a near one.
    const bool inside = x0 >= m_left && x0 < m_right && y0 >= m_top && y0 < m_bottom && x1 >= m_left &&
                        x1 < m_right && y1 >= m_top && y1 < m_bottom;
    if (!inside) {
        double t0 = 0.0, t1 = 1.0;
        // Taken in double because the difference of two far int coordinates may overflow an int.
        const double dx = (double)x1 - x0, dy = (double)y1 - y0;
        const double p[4] = {-dx, dx, -dy, dy};
        // The limits are the last drawable pixels, hence right - 1 and bottom - 1. From (-10, 0)
        // to (10, 0) with left 0, p[0] is -20 and q[0] is -10, so r = 0.5 becomes t0 and the cut
        // start is x = 0.
        const double q[4] = {(double)x0 - m_left, (double)(m_right - 1) - x0, (double)y0 - m_top,
                             (double)(m_bottom - 1) - y0};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0.0) {
                if (q[i] < 0.0)
                    return;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0.0) {
                if (r > t1)
                    return;
                if (r > t0)
                    t0 = r;
            } else {
                if (r < t0)
                    return;
                if (r < t1)
                    t1 = r;
            }
        }
        const int cx0 = (int)std::lround(x0 + t0 * dx), cy0 = (int)std::lround(y0 + t0 * dy);
        const int cx1 = (int)std::lround(x0 + t1 * dx), cy1 = (int)std::lround(y0 + t1 * dy);
        x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
    }
    // Bresenham.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is negative here. (0, 0) to (2, 1) starts with error 1 and draws (0, 0), (1, 1), (2, 1).
    int error = dx + dy;
    for (;;) {
        Put(x0, y0);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}
