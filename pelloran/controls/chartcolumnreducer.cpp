/*
 * Gathers the lowest and highest point of the current column and writes them out when a point of
 * another column arrives. Begin or BeginPixels must come first, since they set the output vectors,
 * which the caller owns and must keep alive until Finish. Add and AddColumn share one path, and
 * Finish writes what is still held back. Each point's order number decides the output sequence and
 * prevents repeats.
 */
#include "pelloran/controls/chartcolumnreducer.h"

#include <cmath>

void CChartColumnReducer::Begin(double xFirst, double xLast, int columns, std::vector<double>* outX,
                                std::vector<double>* outY)
{
    m_x = outX;
    m_y = outY;
    m_x->clear();
    m_y->clear();
    m_columns = columns > 0 ? columns : 1;
    m_first = xFirst;
    double span = xLast - xFirst;
    // A range without a usable width gets scale 0, which puts finite x values into column 0.
    m_scale = (span > 0.0 && std::isfinite(span)) ? m_columns / span : 0.0;
    m_column = -1;
    m_count = 0;
    m_started = false;
    m_emittedAny = false;
}

void CChartColumnReducer::BeginPixels(double xFirst, double xLast, int pixels, std::vector<double>* outX,
                                      std::vector<double>* outY)
{
    // Each pixel reaches half a pixel either side of it.
    if (xLast > xFirst && pixels > 1) {
        // For x from 0 to 4 on 5 pixels this is 0.5: the range becomes -0.5 to 4.5, each column is
        // 1 wide, and x = 1.4 falls into column 1, its nearest pixel.
        const double halfPixel = (xLast - xFirst) / (2.0 * (pixels - 1));
        xFirst -= halfPixel;
        xLast += halfPixel;
    }
    Begin(xFirst, xLast, pixels, outX, outY);
}

int CChartColumnReducer::ColumnOf(double x) const
{
    double c = (x - m_first) * m_scale;
    // Written as a negation so that NaN also ends in column 0; both bounds are tested before the
    // cast to int.
    if (!(c >= 0.0))
        return 0;
    if (c >= m_columns)
        return m_columns - 1;
    return (int)c;
}

double CChartColumnReducer::ColumnStart(int column) const
{
    return m_scale > 0.0 ? m_first + column / m_scale : INFINITY;
}

void CChartColumnReducer::Emit(const Point& p)
{
    // One point can be first, lowest, highest and last at once. Points leave in ascending order,
    // so comparing with the latest one is enough to drop repeats.
    if (m_emittedAny && p.order == m_lastEmitted)
        return;
    m_x->push_back(p.x);
    m_y->push_back(p.y);
    m_lastEmitted = p.order;
    m_emittedAny = true;
}

void CChartColumnReducer::FlushColumn()
{
    if (m_column < 0)
        return;
    if (m_low.order <= m_high.order) {
        Emit(m_low);
        Emit(m_high);
    } else {
        Emit(m_high);
        Emit(m_low);
    }
}

void CChartColumnReducer::Add(double x, double y)
{
    if (std::isnan(y))
        return;
    const Point p = {x, y, m_count++};
    AddColumn(ColumnOf(x), p, p, p, p);
}

void CChartColumnReducer::AddColumn(int column, const Point& first, const Point& low, const Point& high,
                                    const Point& last)
{
    if (!m_started) {
        // The first point goes out at once, as it may be neither the lowest nor the highest of its
        // column. Values 3, 1, 5, 2 in one column all survive, while 1, 2, 5, 3 give 1, 5, 3.
        Emit(first);
        m_started = true;
    }
    if (column != m_column) {
        FlushColumn();
        m_column = column;
        m_low = low;
        m_high = high;
    } else {
        // The strict comparison keeps the earliest of equal values.
        if (low.y < m_low.y)
            m_low = low;
        if (high.y > m_high.y)
            m_high = high;
    }
    m_last = last;
}

void CChartColumnReducer::Finish()
{
    if (!m_started)
        return;
    FlushColumn();
    // With no column open, a later FlushColumn writes nothing twice.
    m_column = -1;
    Emit(m_last);
}
