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
    m_scale = (span > 0.0 && std::isfinite(span)) ? m_columns / span : 0.0;
    m_column = -1;
    m_index = 0;
    m_lastEmitted = (size_t)-1;
}

int CChartColumnReducer::ColumnOf(double x) const
{
    double c = (x - m_first) * m_scale;
    if (!(c >= 0.0))
        return 0;
    if (c >= m_columns)
        return m_columns - 1;
    return (int)c;
}

void CChartColumnReducer::Emit(double x, double y, size_t index)
{
    if (index == m_lastEmitted)
        return;
    m_x->push_back(x);
    m_y->push_back(y);
    m_lastEmitted = index;
}

void CChartColumnReducer::FlushColumn()
{
    if (m_column < 0)
        return;
    if (m_minIndex <= m_maxIndex) {
        Emit(m_minX, m_minY, m_minIndex);
        Emit(m_maxX, m_maxY, m_maxIndex);
    } else {
        Emit(m_maxX, m_maxY, m_maxIndex);
        Emit(m_minX, m_minY, m_minIndex);
    }
}

void CChartColumnReducer::Add(double x, double y)
{
    if (std::isnan(y))
        return;
    size_t index = m_index++;
    if (index == 0)
        Emit(x, y, index);
    int column = ColumnOf(x);
    if (column != m_column) {
        FlushColumn();
        m_column = column;
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_minIndex = m_maxIndex = index;
    } else if (y < m_minY) {
        m_minX = x;
        m_minY = y;
        m_minIndex = index;
    } else if (y > m_maxY) {
        m_maxX = x;
        m_maxY = y;
        m_maxIndex = index;
    }
    m_lastX = x;
    m_lastY = y;
}

void CChartColumnReducer::Finish()
{
    if (m_index == 0)
        return;
    FlushColumn();
    m_column = -1;
    Emit(m_lastX, m_lastY, m_index - 1);
}
