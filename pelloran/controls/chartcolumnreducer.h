#pragma once
// CChartColumnReducer: thins a long curve to what a screen can show without losing what matters: the x
// range [xFirst, xLast] is cut into `columns` equal columns (one per pixel), and of the points that fall in
// a column only the lowest and the highest are kept, in their own order, plus the curve's very first and
// very last point. A one-sample spike so stays visible, and a line through the kept points covers the same
// pixels as one through all of them. Points must come in ascending x; points with a NaN value are left out.
//
// Window-free. The chart control uses it when it draws a series with more points than its plot is wide;
// the curve window's store hands it each column already summed up (AddColumn), which gives the same points.
#include <cstddef>
#include <cstdint>
#include <vector>

class CChartColumnReducer {
public:
    // A point with its place along the curve (`order` grows from point to point).
    struct Point {
        double x;
        double y;
        uint64_t order;
    };

    // Starts a new curve; the output vectors are cleared (their memory is kept).
    void Begin(double xFirst, double xLast, int columns, std::vector<double>* outX, std::vector<double>* outY);
    // The same with the columns of a plot's pixels: xFirst lies on the first pixel and xLast on the last, and
    // a point belongs to the pixel it is drawn on (the nearest one). Reduced over any other columns, the
    // lowest and highest point of a column could fall into two pixels, and a band of samples show gaps.
    void BeginPixels(double xFirst, double xLast, int pixels, std::vector<double>* outX, std::vector<double>* outY);
    void Add(double x, double y);
    // The points of one column summed up by the caller: its first, lowest, highest and last point (the lowest
    // and highest the first ones of their value), none with a NaN value. Columns come in ascending order; a
    // column may come in several parts, in their order.
    void AddColumn(int column, const Point& first, const Point& low, const Point& high, const Point& last);
    // Flushes the last column and the last point.
    void Finish();

    // The column of an x value (x below the range: 0, above it: the last column).
    int ColumnOf(double x) const;
    // About where a column begins (an estimate for callers that look for column ends: ColumnOf decides);
    // infinity when the range has no width.
    double ColumnStart(int column) const;

    // The most points a curve over `columns` columns can give (so callers can reserve once).
    static size_t MaxPoints(int columns) { return 2 * (size_t)(columns > 0 ? columns : 1) + 2; }

private:
    void Emit(const Point& p);
    void FlushColumn();

    std::vector<double>* m_x = nullptr;
    std::vector<double>* m_y = nullptr;
    double m_first = 0.0;
    double m_scale = 0.0;  // columns per x unit
    int m_columns = 1;
    int m_column = -1;     // column being gathered, -1 before the first point
    uint64_t m_count = 0;  // points given to Add
    bool m_started = false;
    bool m_emittedAny = false;
    uint64_t m_lastEmitted = 0;
    Point m_low = {}, m_high = {}, m_last = {};
};
