#pragma once
// CChartSeries: one series of the chart control: kind (line or bars), colour, title, the value axis it is
// drawn against, and its points (x, y, an optional label that the bottom axis shows, an optional colour of
// its own). Window-free; the chart control owns its series and draws them. Hosts reach a series through
// CChartCtrl::Series(index) on the GUI thread.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/controls/chartchangesink.h"

class CChartSeries {
public:
    enum Kind { kLine = 0, kBar = 1 };
    enum Axis { kLeftAxis = 0, kRightAxis = 1 };
    // A point colour that is no plain RGB value (any bit above the low 24 set) means "the series colour".
    enum : uint32_t { kSeriesColour = 0x20000000u };

    explicit CChartSeries(int kind = kLine) : m_kind(kind == kBar ? kBar : kLine) {}

    // The chart that repaints after a change (null: none).
    void SetChangeSink(IChartChangeSink* sink) { m_sink = sink; }

    int Kind() const { return m_kind; }
    void SetColor(uint32_t color);
    uint32_t Color() const { return m_color; }
    void SetTitle(const char* title);
    const std::string& Title() const { return m_title; }
    // 0 left, 1 right; any other value counts as left.
    void SetVerticalAxis(int axis);
    int VerticalAxis() const { return m_axis; }

    // Appends one point; returns its index.
    size_t AddXY(double x, double y, const char* label, uint32_t color);
    // Appends `count` points (x[i], y[i]) in the series colour without labels; null arrays add nothing.
    void AddArray(size_t count, const double* y, const double* x);
    void Clear();

    size_t Count() const { return m_x.size(); }
    const double* X() const { return m_x.data(); }
    const double* Y() const { return m_y.data(); }
    // The point's label ("" without one) and its colour (the series colour unless it has its own).
    const std::string& Label(size_t index) const;
    uint32_t PointColor(size_t index) const;
    bool HasLabels() const { return !m_labels.empty(); }
    bool HasPointColors() const { return !m_colors.empty(); }
    // True while the x values never go down: the drawing may then reduce a long series per pixel column.
    bool XAscending() const { return m_ascending; }

    // The extent of the finite values; false when the series has none.
    bool XExtent(double* min, double* max) const;
    bool YExtent(double* min, double* max) const;

    // Settings the layout-4 pages make on their first series; kept, not drawn.
    void SetOption(int object, int property, int32_t value);

private:
    void Changed()
    {
        if (m_sink)
            m_sink->OnChartChanged();
    }

    IChartChangeSink* m_sink = nullptr;
    int m_kind;
    uint32_t m_color = 0xFF0000u;
    std::string m_title;
    int m_axis = kLeftAxis;
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<std::string> m_labels;  // empty until a point has a label, then one per point
    std::vector<uint32_t> m_colors;     // empty until a point has its own colour, then one per point
    bool m_ascending = true;
};
