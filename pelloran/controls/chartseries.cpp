/*
 * Stores a series as parallel arrays of x and y, with label and colour arrays that stay empty
 * until a point needs one and from then on hold an entry per point. Changes to colour, title, axis
 * or points end in Changed, which notifies the chart. Appending also tracks whether x ever went
 * down, which lets XExtent read the two ends instead of scanning.
 */
#include "pelloran/controls/chartseries.h"

#include <cmath>

namespace {

// Label returns a reference, so its empty answer must outlive the call.
const std::string kNoLabel;

}  // namespace

void CChartSeries::SetColor(uint32_t color)
{
    m_color = color & 0xFFFFFFu;
    Changed();
}

void CChartSeries::SetTitle(const char* title)
{
    m_title = title ? title : "";
    Changed();
}

void CChartSeries::SetVerticalAxis(int axis)
{
    m_axis = axis == kRightAxis ? kRightAxis : kLeftAxis;
    Changed();
}

size_t CChartSeries::AddXY(double x, double y, const char* label, uint32_t color)
{
    size_t index = m_x.size();
    // Written as "not >=" so that a NaN on either side clears the flag too; equal x values keep
    // it.
    if (index > 0 && !(x >= m_x.back()))
        m_ascending = false;
    m_x.push_back(x);
    m_y.push_back(y);
    if (label && *label) {
        // The first label fills in empty ones for earlier points: if the fourth point has it,
        // three are added first and the indexes still match.
        if (m_labels.empty())
            m_labels.resize(index);
        m_labels.push_back(label);
    } else if (!m_labels.empty()) {
        m_labels.emplace_back();
    }
    if ((color & ~0xFFFFFFu) == 0) {
        if (m_colors.empty())
            m_colors.assign(index, kSeriesColour);
        m_colors.push_back(color);
    } else if (!m_colors.empty()) {
        m_colors.push_back(kSeriesColour);
    }
    Changed();
    return index;
}

void CChartSeries::AddArray(size_t count, const double* y, const double* x)
{
    if (!y || !x || count == 0)
        return;
    size_t start = m_x.size();
    // The loop below compares only within the new array, so the joint with the old points is
    // tested here.
    if (start > 0 && !(x[0] >= m_x.back()))
        m_ascending = false;
    for (size_t i = 1; i < count && m_ascending; ++i) {
        if (!(x[i] >= x[i - 1]))
            m_ascending = false;
    }
    m_x.insert(m_x.end(), x, x + count);
    m_y.insert(m_y.end(), y, y + count);
    if (!m_labels.empty())
        m_labels.resize(m_x.size());
    if (!m_colors.empty())
        m_colors.resize(m_x.size(), kSeriesColour);
    Changed();
}

void CChartSeries::Clear()
{
    m_x.clear();
    m_y.clear();
    m_labels.clear();
    m_colors.clear();
    m_ascending = true;
    Changed();
}

const std::string& CChartSeries::Label(size_t index) const
{
    return index < m_labels.size() ? m_labels[index] : kNoLabel;
}

uint32_t CChartSeries::PointColor(size_t index) const
{
    if (index < m_colors.size() && (m_colors[index] & ~0xFFFFFFu) == 0)
        return m_colors[index];
    return m_color;
}

namespace {

// Leaves min and max untouched when it returns false; until a finite value is found they are not
// read either.
bool Extent(const std::vector<double>& values, double* min, double* max)
{
    bool any = false;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        if (!any || v < *min)
            *min = v;
        if (!any || v > *max)
            *max = v;
        any = true;
    }
    return any;
}

}  // namespace

bool CChartSeries::XExtent(double* min, double* max) const
{
    // In an ascending series the ends are the extremes. An infinite or NaN end falls through to
    // the scan, which skips such values.
    if (m_ascending && !m_x.empty() && std::isfinite(m_x.front()) && std::isfinite(m_x.back())) {
        *min = m_x.front();
        *max = m_x.back();
        return true;
    }
    return Extent(m_x, min, max);
}

bool CChartSeries::YExtent(double* min, double* max) const
{
    return Extent(m_y, min, max);
}

void CChartSeries::SetOption(int object, int property, int32_t value)
{
    (void)object;
    (void)property;
    (void)value;
}
