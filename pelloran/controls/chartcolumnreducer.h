#pragma once
// CChartColumnReducer: thins a long curve to what a screen can show without losing what matters: the x
// range [xFirst, xLast] is cut into `columns` equal columns (one per pixel), and of the points that fall in
// a column only the lowest and the highest are kept, in their own order, plus the curve's very first and
// very last point. A one-sample spike so stays visible, and a line through the kept points covers the same
// pixels as one through all of them. Points must come in ascending x; points with a NaN value are left out.
//
// Window-free. The chart control uses it when it draws a series with more points than its plot is wide;
// the curve window feeds it the samples of its window straight from the curve store.
#include <cstddef>
#include <vector>

class CChartColumnReducer {
public:
    // Starts a new curve; the output vectors are cleared (their memory is kept).
    void Begin(double xFirst, double xLast, int columns, std::vector<double>* outX, std::vector<double>* outY);
    void Add(double x, double y);
    // Flushes the last column and the last point.
    void Finish();

    // The most points a curve over `columns` columns can give (so callers can reserve once).
    static size_t MaxPoints(int columns) { return 2 * (size_t)(columns > 0 ? columns : 1) + 2; }

private:
    int ColumnOf(double x) const;
    void Emit(double x, double y, size_t index);
    void FlushColumn();

    std::vector<double>* m_x = nullptr;
    std::vector<double>* m_y = nullptr;
    double m_first = 0.0;
    double m_scale = 0.0;  // columns per x unit
    int m_columns = 1;
    int m_column = -1;       // column being gathered, -1 before the first point
    size_t m_index = 0;      // points seen
    size_t m_lastEmitted = (size_t)-1;
    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
    size_t m_minIndex = 0, m_maxIndex = 0;
    double m_lastX = 0.0, m_lastY = 0.0;
};
