#pragma once
// CChartAxis: one value axis of the chart control (left, right or bottom): automatic or fixed range, title,
// and the arithmetic the drawing needs (the range in force for the data, tick values, value -> pixel).
// Window-free; the chart control owns three of them and draws them.
//
// A fixed range is used as given, also with its minimum above its maximum (the axis then runs the other
// way). The automatic range is the data's own extent; with no data it is 0 to 1, and a single value v is
// shown from v - 1 to v + 1, so a flat curve sits in the middle.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/controls/chartchangesink.h"

class CChartAxis {
public:
    // The chart that repaints after a change (null: none).
    void SetChangeSink(IChartChangeSink* sink) { m_sink = sink; }

    void SetAutomatic(bool automatic) { m_automatic = automatic, Changed(); }
    bool Automatic() const { return m_automatic; }
    void SetMinimum(double value) { m_minimum = value, Changed(); }
    void SetMaximum(double value) { m_maximum = value, Changed(); }
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    void SetTitle(const char* text) { m_title = text ? text : "", Changed(); }
    const std::string& Title() const { return m_title; }

    // The range in force: the fixed one, or (automatic) the data extent [dataMin, dataMax] (`hasData` false:
    // no data). `low` is the value at the axis start (bottom or left end), `high` at its end.
    void Range(bool hasData, double dataMin, double dataMax, double* low, double* high) const;

    // Tick values of a range in "nice" steps (1, 2 or 5 times a power of ten) inside [min(low, high),
    // max(low, high)], at most `maxTicks` of them (at least 2 are asked for).
    static std::vector<double> Ticks(double low, double high, int maxTicks);
    // The step that Ticks uses.
    static double TickStep(double low, double high, int maxTicks);
    // A tick value as text: as many decimals as the step needs (none for whole steps).
    static std::string FormatTick(double value, double step);

    // Pixel of a value on an axis whose `low` end is at pixel `start` and `high` end at pixel `end`
    // (inclusive; end < start for a vertical axis). Far values are clamped well outside the area, so the
    // result always fits an int; NaN gives `start`.
    static int ToPixel(double value, double low, double high, int start, int end);

private:
    void Changed()
    {
        if (m_sink)
            m_sink->OnChartChanged();
    }

    IChartChangeSink* m_sink = nullptr;
    bool m_automatic = true;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    std::string m_title;
};
