/*
 * Keeps line and bar series with three axes and paints them as one chart. The chart's own setters,
 * and the series and axes it listens to, report changes to OnChartChanged, which asks for a single
 * paint however many changes come in. OnPaint renders through Draw into a cached back buffer and
 * copies that to the window. Draw measures with ComputeLayout first, because this creates the
 * fonts and fixes the plot rectangle and axis ranges that the later steps share. It then lays down
 * background, header, axes, series and legend in that order, so later parts cover earlier ones.
 */
#include "pelloran/controls/chartctrl.h"

#include "pelloran/controls/chartpixels.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CChartCtrl, CWnd)

BEGIN_MESSAGE_MAP(CChartCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

const char* const kFontFace = "微软雅黑";
const COLORREF kTextColor = RGB(0, 0, 0);
const COLORREF kFrameColor = RGB(128, 128, 128);
const COLORREF kGridColor = RGB(176, 176, 176);
const int kGap = 6;   // between the chart's edge, texts and the plot
const int kTick = 4;  // tick marks outside the plot

// The height is passed negative so that GDI matches it against the character height and not the
// taller cell height. Escapement counts tenths of a degree counterclockwise, so 900 gives text
// that runs upwards. The caller owns the font.
HFONT MakeFont(int height, int weight, int escapement)
{
    return ::CreateFontA(-height, 0, escapement, escapement, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kFontFace);
}

// Measures with whatever font is selected into the DC, so callers select the right one first. The
// extent is that of horizontal text even for a rotated font: cx is then the length along the
// rotated line. Empty text gives 0 by 0.
SIZE TextSize(HDC dc, const std::string& text)
{
    SIZE size = {0, 0};
    if (!text.empty())
        ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
    return size;
}

// GradientFill takes 16-bit colour channels, so the 8-bit value goes into the high byte: 0x80
// becomes 0x8000.
TRIVERTEX Vertex(int x, int y, COLORREF color)
{
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    v.Red = (COLOR16)(GetRValue(color) << 8);
    v.Green = (COLOR16)(GetGValue(color) << 8);
    v.Blue = (COLOR16)(GetBValue(color) << 8);
    v.Alpha = 0;
    return v;
}

// Text cut to what the tick labels of an axis need, for measuring its widest label.
int WidestTick(HDC dc, double low, double high, int maxTicks)
{
    double step = CChartAxis::TickStep(low, high, maxTicks);
    int widest = 0;
    for (double v : CChartAxis::Ticks(low, high, maxTicks))
        widest = std::max(widest, (int)TextSize(dc, CChartAxis::FormatTick(v, step)).cx);
    return widest;
}

}  // namespace

// The pixels of the DIB section selected into a DC drawn to without scaling or shifting (the back buffer
// and the tests' bitmaps), or false.
bool CChartCtrl::DibOf(HDC dc, PixelTarget* out)
{
    // With MM_TEXT and both origins at zero, logical coordinates equal bitmap pixels. Any other
    // mapping is refused, since pixels written directly would land elsewhere than what GDI draws.
    POINT viewport, window;
    if (::GetMapMode(dc) != MM_TEXT || !::GetViewportOrgEx(dc, &viewport) || !::GetWindowOrgEx(dc, &window) ||
        viewport.x || viewport.y || window.x || window.y)
        return false;
    HBITMAP bitmap = (HBITMAP)::GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION dib;
    // GetObject fills a whole DIBSECTION only for a DIB section; for an ordinary bitmap it returns
    // the smaller BITMAP size, and the caller falls back to GDI drawing. Only 3 or 4 bytes per
    // pixel are accepted.
    if (!bitmap || ::GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits ||
        (dib.dsBm.bmBitsPixel != 24 && dib.dsBm.bmBitsPixel != 32) || dib.dsBm.bmWidth < 1 || dib.dsBm.bmHeight < 1)
        return false;
    out->width = dib.dsBm.bmWidth;
    out->height = dib.dsBm.bmHeight;
    out->bytes = dib.dsBm.bmBitsPixel / 8;
    uint8_t* first = (uint8_t*)dib.dsBm.bmBits;
    // The start of the last row in memory. bmWidthBytes includes the padding at the end of a row,
    // so it is used instead of width times bytes per pixel.
    uint8_t* last = first + (size_t)(out->height - 1) * dib.dsBm.bmWidthBytes;
    // Which end of the memory holds the top row is asked of the bitmap itself: a pixel set inside the clip
    // shows where it lands (the DIBSECTION's height sign is not reported alike by every system).
    RECT box;
    if (::GetClipBox(dc, &box) == NULLREGION || box.left < 0 || box.top < 0 || box.left >= out->width ||
        box.top >= out->height)
        return false;
    // The probe needs a pixel inside the clip, as GDI would drop a write outside it. In a bitmap
    // of 101 rows, row 50 has the same address in both orientations and tells nothing, so row 51
    // is taken when the clip reaches that far.
    int y = box.top;
    if (2 * y == out->height - 1 && box.bottom > y + 1)
        ++y;  // the middle row lies at the same place either way
    const int x = box.left;
    const COLORREF saved = ::GetPixel(dc, x, y);
    ::SetPixelV(dc, x, y, RGB(1, 2, 3));
    ::GdiFlush();
    const uint8_t* atTop = first + (size_t)y * dib.dsBm.bmWidthBytes + (size_t)x * out->bytes;
    // The address was computed as if the top row came first. The colour RGB(1, 2, 3) lies in
    // memory as blue, green, red, thus 3, 2, 1; finding it there means top-down. GDI batches its
    // calls, so the flush before this read is needed for the pixel to have arrived.
    const bool topDown = atTop[0] == 3 && atTop[1] == 2 && atTop[2] == 1;
    ::SetPixelV(dc, x, y, saved);
    ::GdiFlush();
    // For a bottom-up bitmap the top row is the last one in memory and the stride is negative, so
    // adding the stride moves one row down the picture in both cases.
    out->top = topDown ? first : last;
    out->stride = topDown ? (int)dib.dsBm.bmWidthBytes : -(int)dib.dsBm.bmWidthBytes;
    return true;
}

// The low end of the range goes with the bottom row and the high end with the top row, because
// pixel rows count downwards. The plot rectangle excludes its right and bottom edges, hence the -
// 1 here and in Column.
int CChartCtrl::Layout::Row(double value, bool rightAxis) const
{
    return rightAxis ? CChartAxis::ToPixel(value, rightLow, rightHigh, plot.bottom - 1, plot.top)
                     : CChartAxis::ToPixel(value, leftLow, leftHigh, plot.bottom - 1, plot.top);
}

int CChartCtrl::Layout::Column(double x) const
{
    return CChartAxis::ToPixel(x, bottomLow, bottomHigh, plot.left, plot.right - 1);
}

CChartCtrl::CChartCtrl()
{
    m_left.SetChangeSink(this);
    m_right.SetChangeSink(this);
    m_bottom.SetChangeSink(this);
}

CChartCtrl::~CChartCtrl()
{
    // The series are destroyed after this body has run, so they are detached first and cannot
    // report to a control that is being torn down. Below, the old bitmaps go back into their DCs
    // before deletion, as GDI does not delete a bitmap that is still selected.
    for (auto& series : m_series)
        series->SetChangeSink(nullptr);
    if (m_backDC) {
        ::SelectObject(m_backDC, m_oldBackBitmap);
        ::DeleteDC(m_backDC);
    }
    if (m_backBitmap)
        ::DeleteObject(m_backBitmap);
    if (m_gradientDC) {
        ::SelectObject(m_gradientDC, m_oldGradientBitmap);
        ::DeleteDC(m_gradientDC);
        ::DeleteObject(m_gradientBitmap);
    }
    for (HFONT font : {m_font, m_headerFont, m_verticalFont}) {
        if (font)
            ::DeleteObject(font);
    }
}

BOOL CChartCtrl::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(NULL, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id);
}

// Before the window exists nothing is requested and the flag stays false; the first paint shows
// the state reached by then. OnPaint clears the flag, and without that no later change would reach
// the screen.
void CChartCtrl::OnChartChanged()
{
    // A host changes many things between two paints (every curve's points at each drawing tick): the
    // window is asked for one paint.
    if (m_hWnd && !m_invalidated) {
        ::InvalidateRect(m_hWnd, NULL, FALSE);
        m_invalidated = true;
    }
}

// Indexes count up from 0 in the order of adding. The series are held by pointer, so one obtained
// from Series stays valid when the vector grows. DrawSeries draws any kind other than kBar as a
// line.
int CChartCtrl::AddSeries(int kind)
{
    m_series.emplace_back(new CChartSeries(kind));
    m_series.back()->SetChangeSink(this);
    OnChartChanged();
    return (int)m_series.size() - 1;
}

CChartSeries* CChartCtrl::Series(int index)
{
    return index >= 0 && index < (int)m_series.size() ? m_series[index].get() : nullptr;
}

void CChartCtrl::SetGradientVisible(bool shown)
{
    m_gradientVisible = shown;
    OnChartChanged();
}

void CChartCtrl::SetGradientStartColor(uint32_t color)
{
    // Only the 24 colour bits are kept; the same colour with a different top byte then still
    // matches the cached gradient's key in DrawBackground.
    m_gradientStart = color & 0xFFFFFF;
    OnChartChanged();
}

void CChartCtrl::SetGradientEndColor(uint32_t color)
{
    m_gradientEnd = color & 0xFFFFFF;
    OnChartChanged();
}

void CChartCtrl::SetHeaderText(int line, const char* text)
{
    if (line < 0 || line > 15)
        return;
    if ((int)m_header.size() <= line)
        m_header.resize(line + 1);
    m_header[line] = text ? text : "";
    OnChartChanged();
}

// An unset or out-of-range line gives a reference to a shared empty string. A reference to a set
// line points into m_header, so it must not be held across a SetHeaderText call that may grow the
// vector.
const std::string& CChartCtrl::HeaderText(int line) const
{
    static const std::string kEmpty;
    return line >= 0 && line < (int)m_header.size() ? m_header[line] : kEmpty;
}

CChartAxis* CChartCtrl::Axis(int id)
{
    switch (id) {
    case kLeftAxis: return &m_left;
    case kRightAxis: return &m_right;
    case kBottomAxis: return &m_bottom;
    default: return nullptr;
    }
}

void CChartCtrl::SetOption(int object, int property, int32_t value)
{
    (void)object;
    (void)property;
    (void)value;
}

// The fonts are made at the first layout and kept until the destructor. Draw selects them without
// checking, relying on ComputeLayout having run before.
void CChartCtrl::EnsureFonts()
{
    if (!m_font)
        m_font = MakeFont(12, FW_NORMAL, 0);
    if (!m_headerFont)
        m_headerFont = MakeFont(14, FW_BOLD, 0);
    if (!m_verticalFont)
        m_verticalFont = MakeFont(12, FW_NORMAL, 900);
}

// The first series, in the order of adding, that has both labels and points supplies the bottom
// axis texts; labels of other series are not shown. Null makes DrawAxes fall back to numbers.
const CChartSeries* CChartCtrl::LabelSeries() const
{
    for (const auto& series : m_series) {
        if (series->HasLabels() && series->Count() > 0)
            return series.get();
    }
    return nullptr;
}

// Works in a fixed order: data ranges, then top and bottom, whose distance gives the number of
// ticks, then left and right, whose margins depend on the width of those ticks' labels. The DC
// gets its old font back at the end.
CChartCtrl::Layout CChartCtrl::ComputeLayout(CDC* dc, const CRect& area)
{
    EnsureFonts();
    Layout layout;
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ oldFont = ::SelectObject(hdc, m_font);
    TEXTMETRICA metrics;
    ::GetTextMetricsA(hdc, &metrics);
    const int textHeight = metrics.tmHeight;

    // Ranges of the data on each axis.
    bool hasLeft = false, hasRight = false, hasX = false, bars = false;
    double lMin = 0, lMax = 0, rMin = 0, rMax = 0, xMin = 0, xMax = 0;
    size_t barCount = 0;
    for (const auto& series : m_series) {
        // Decided before the extents are asked for, so a series on the right axis brings up that
        // axis even while it has no points.
        if (series->VerticalAxis() == CChartSeries::kRightAxis)
            layout.rightShown = true;
        double a, b;
        if (series->YExtent(&a, &b)) {
            bool right = series->VerticalAxis() == CChartSeries::kRightAxis;
            bool& has = right ? hasRight : hasLeft;
            double& mn = right ? rMin : lMin;
            double& mx = right ? rMax : lMax;
            if (series->Kind() == CChartSeries::kBar) {
                a = std::min(a, 0.0);  // bars stand on zero
                b = std::max(b, 0.0);
            }
            mn = has ? std::min(mn, a) : a;
            mx = has ? std::max(mx, b) : b;
            has = true;
        }
        if (series->XExtent(&a, &b)) {
            xMin = hasX ? std::min(xMin, a) : a;
            xMax = hasX ? std::max(xMax, b) : b;
            hasX = true;
            if (series->Kind() == CChartSeries::kBar) {
                bars = true;
                barCount = std::max(barCount, series->Count());
            }
        }
    }
    m_left.Range(hasLeft, lMin, lMax, &layout.leftLow, &layout.leftHigh);
    m_right.Range(hasRight, rMin, rMax, &layout.rightLow, &layout.rightHigh);
    m_bottom.Range(hasX, xMin, xMax, &layout.bottomLow, &layout.bottomHigh);
    // Five bars at x = 0 to 4 give half = 4 / 4 / 2 = 0.5 and a range of -0.5 to 4.5; a single bar
    // at 3 gives 2.5 to 3.5. Several bars at one x give half = 0 and keep the axis's own range, as
    // does a fixed range.
    if (bars && m_bottom.Automatic() && hasX) {
        // Half a bar's room beyond the first and the last bar.
        double half = barCount > 1 ? (xMax - xMin) / (double)(barCount - 1) / 2.0 : 0.5;
        if (half > 0 && std::isfinite(half)) {
            layout.bottomLow = xMin - half;
            layout.bottomHigh = xMax + half;
        }
    }

    // Margins around the plot.
    int top = area.top + kGap;
    if (!HeaderText(0).empty()) {
        ::SelectObject(hdc, m_headerFont);
        top += TextSize(hdc, HeaderText(0)).cy + kGap;
        ::SelectObject(hdc, m_font);
    }
    int bottom = area.bottom - kGap - textHeight - kTick;
    if (!m_bottom.Title().empty())
        bottom -= textHeight + 2;
    int estimatedHeight = std::max(bottom - top, 1);
    // One tick per two text heights. With a text height of 15 and a plot 269 pixels high this
    // gives 269 / 30 = 8. DrawAxes repeats the formula on the final plot height; the two must
    // agree, or the margins are measured for other labels than those drawn.
    int maxTicks = std::max(2, estimatedHeight / (textHeight * 2));

    int left = area.left + kGap;
    layout.leftTitleX = left;
    if (!m_left.Title().empty())
        left += textHeight + kGap;
    left += WidestTick(hdc, layout.leftLow, layout.leftHigh, maxTicks) + kTick + 2;

    int right = area.right - kGap;
    int legendWidth = 0, legendRows = 0;
    for (const auto& series : m_series) {
        if (series->Title().empty())
            continue;
        legendWidth = std::max(legendWidth, (int)TextSize(hdc, series->Title()).cx);
        ++legendRows;
    }
    if (legendRows > 0) {
        // Room for what DrawLegend places: the text starts 28 pixels from the box's left edge (gap
        // 6, then 22 for the line sample), and the 36 added here leave 8 to its right.
        legendWidth += 2 * kGap + 24;
        layout.legend = CRect(right - legendWidth, top, right, top + legendRows * (textHeight + 2) + kGap);
        right -= legendWidth + kGap;
    }
    if (layout.rightShown) {
        if (!m_right.Title().empty()) {
            right -= textHeight;
            layout.rightTitleX = right;
            right -= kGap;
        }
        right -= WidestTick(hdc, layout.rightLow, layout.rightHigh, maxTicks) + kTick + 2;
    }
    // In a window too small for its margins the plot still keeps one pixel each way, so Row and
    // Column have a valid target and the divisions by plot size stay sensible.
    if (right <= left)
        right = left + 1;
    if (bottom <= top)
        bottom = top + 1;
    layout.plot = CRect(left, top, right, bottom);
    ::SelectObject(hdc, oldFont);
    return layout;
}

// Runs the full layout with a window DC, so it reflects changes not yet painted, at the cost of
// measuring texts; DrawnPlotWidth avoids that cost.
int CChartCtrl::PlotWidth()
{
    if (!m_hWnd)
        return 0;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    return ComputeLayout(&dc, client).plot.Width();
}

void CChartCtrl::DrawBackground(CDC* dc, const CRect& area)
{
    if (!m_gradientVisible) {
        dc->FillSolidRect(&area, RGB(255, 255, 255));
        return;
    }
    const CSize size = area.Size();
    if (!m_gradientDC || m_gradientSize != size || m_gradientKey[0] != m_gradientStart ||
        m_gradientKey[1] != m_gradientEnd) {
        if (m_gradientDC) {
            ::SelectObject(m_gradientDC, m_oldGradientBitmap);
            ::DeleteDC(m_gradientDC);
            ::DeleteObject(m_gradientBitmap);
        }
        m_gradientDC = ::CreateCompatibleDC(dc->GetSafeHdc());
        // Made compatible with the target DC and not with the new memory DC, which still holds its
        // initial monochrome bitmap and would yield a monochrome one.
        m_gradientBitmap = ::CreateCompatibleBitmap(dc->GetSafeHdc(), size.cx, size.cy);
        m_oldGradientBitmap = ::SelectObject(m_gradientDC, m_gradientBitmap);
        // The two vertices are opposite corners of the area; the vertical mode blends only from
        // top to bottom, so the x positions just set the width.
        TRIVERTEX vertices[2] = {Vertex(0, 0, m_gradientStart), Vertex(size.cx, size.cy, m_gradientEnd)};
        GRADIENT_RECT rect = {0, 1};
        ::GradientFill(m_gradientDC, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
        m_gradientSize = size;
        m_gradientKey[0] = m_gradientStart;
        m_gradientKey[1] = m_gradientEnd;
    }
    ::BitBlt(dc->GetSafeHdc(), area.left, area.top, size.cx, size.cy, m_gradientDC, 0, 0, SRCCOPY);
}

void CChartCtrl::DrawAxes(CDC* dc, const Layout& layout)
{
    HDC hdc = dc->GetSafeHdc();
    const CRect& p = layout.plot;
    TEXTMETRICA metrics;
    ::GetTextMetricsA(hdc, &metrics);
    const int textHeight = metrics.tmHeight;
    const int maxTicks = std::max(2, p.Height() / (textHeight * 2));
    // About 70 pixels are reckoned per number on the bottom axis: a plot 640 wide asks for at most
    // 9 ticks, and a narrow one still for 2.
    const int maxColumns = std::max(2, p.Width() / 70);

    // The dotted pen relies on the transparent background mode set below; in opaque mode GDI would
    // fill the gaps between the dots with the background colour.
    HPEN gridPen = ::CreatePen(PS_DOT, 1, kGridColor);
    HPEN framePen = ::CreatePen(PS_SOLID, 1, kFrameColor);
    HGDIOBJ oldPen = ::SelectObject(hdc, gridPen);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, kTextColor);

    // Left axis: grid lines, tick marks and numbers.
    double step = CChartAxis::TickStep(layout.leftLow, layout.leftHigh, maxTicks);
    for (double v : CChartAxis::Ticks(layout.leftLow, layout.leftHigh, maxTicks)) {
        int y = layout.Row(v, false);
        ::SelectObject(hdc, gridPen);
        ::MoveToEx(hdc, p.left, y, NULL);
        ::LineTo(hdc, p.right, y);
        ::SelectObject(hdc, framePen);
        ::MoveToEx(hdc, p.left - 1 - kTick, y, NULL);
        ::LineTo(hdc, p.left - 1, y);
        std::string text = CChartAxis::FormatTick(v, step);
        SIZE size = TextSize(hdc, text);
        ::TextOutA(hdc, p.left - 1 - kTick - 2 - size.cx, y - size.cy / 2, text.c_str(), (int)text.size());
    }
    if (layout.rightShown) {
        step = CChartAxis::TickStep(layout.rightLow, layout.rightHigh, maxTicks);
        ::SelectObject(hdc, framePen);
        for (double v : CChartAxis::Ticks(layout.rightLow, layout.rightHigh, maxTicks)) {
            int y = layout.Row(v, true);
            ::MoveToEx(hdc, p.right, y, NULL);
            ::LineTo(hdc, p.right + kTick, y);
            std::string text = CChartAxis::FormatTick(v, step);
            SIZE size = TextSize(hdc, text);
            ::TextOutA(hdc, p.right + kTick + 2, y - size.cy / 2, text.c_str(), (int)text.size());
        }
    }

    // Bottom axis: the labels of the points when a series has them, else numbers.
    const int labelTop = p.bottom + kTick + 1;
    if (const CChartSeries* labelled = LabelSeries()) {
        // Far enough left that the first label passes the overlap test. A label ending at 80
        // suppresses a following one that starts at 84 or before; 85 is drawn. A suppressed label
        // still gets its tick mark, since that is drawn before the test.
        int lastRight = -1000000;
        ::SelectObject(hdc, framePen);
        for (size_t i = 0; i < labelled->Count(); ++i) {
            const std::string& text = labelled->Label(i);
            if (text.empty())
                continue;
            int x = layout.Column(labelled->X()[i]);
            if (x < p.left || x >= p.right)
                continue;
            SIZE size = TextSize(hdc, text);
            int textLeft = x - size.cx / 2;
            ::MoveToEx(hdc, x, p.bottom, NULL);
            ::LineTo(hdc, x, p.bottom + kTick);
            if (textLeft <= lastRight + 4)
                continue;  // no overlapping labels
            ::TextOutA(hdc, textLeft, labelTop, text.c_str(), (int)text.size());
            lastRight = textLeft + size.cx;
        }
    } else {
        step = CChartAxis::TickStep(layout.bottomLow, layout.bottomHigh, maxColumns);
        for (double v : CChartAxis::Ticks(layout.bottomLow, layout.bottomHigh, maxColumns)) {
            int x = layout.Column(v);
            ::SelectObject(hdc, gridPen);
            ::MoveToEx(hdc, x, p.top, NULL);
            ::LineTo(hdc, x, p.bottom);
            ::SelectObject(hdc, framePen);
            ::MoveToEx(hdc, x, p.bottom, NULL);
            ::LineTo(hdc, x, p.bottom + kTick);
            std::string text = CChartAxis::FormatTick(v, step);
            SIZE size = TextSize(hdc, text);
            ::TextOutA(hdc, x - size.cx / 2, labelTop, text.c_str(), (int)text.size());
        }
    }

    // Frame and titles.
    ::SelectObject(hdc, framePen);
    // The hollow brush keeps the rectangle from painting over the grid. The outline lies one pixel
    // outside the plot, so curves clipped to the plot never touch it.
    HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(hdc, p.left - 1, p.top - 1, p.right + 1, p.bottom + 1);
    ::SelectObject(hdc, oldBrush);
    if (!m_bottom.Title().empty()) {
        SIZE size = TextSize(hdc, m_bottom.Title());
        ::TextOutA(hdc, p.left + (p.Width() - size.cx) / 2, labelTop + textHeight + 2, m_bottom.Title().c_str(),
                   (int)m_bottom.Title().size());
    }
    HGDIOBJ oldFont = ::SelectObject(hdc, m_verticalFont);
    if (!m_left.Title().empty()) {
        // The rotated text starts at its lower end and runs upwards. For a plot from 20 with
        // height 200 and a text 60 long it starts at 20 + 130 = 150 and ends at 90, centred on row
        // 120.
        SIZE size = TextSize(hdc, m_left.Title());
        ::TextOutA(hdc, layout.leftTitleX, p.top + (p.Height() + size.cx) / 2, m_left.Title().c_str(),
                   (int)m_left.Title().size());
    }
    if (layout.rightShown && !m_right.Title().empty()) {
        SIZE size = TextSize(hdc, m_right.Title());
        ::TextOutA(hdc, layout.rightTitleX, p.top + (p.Height() + size.cx) / 2, m_right.Title().c_str(),
                   (int)m_right.Title().size());
    }
    ::SelectObject(hdc, oldFont);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(gridPen);
    ::DeleteObject(framePen);
}

void CChartCtrl::DrawLine(CDC* dc, const Layout& layout, const CChartSeries& series)
{
    HDC hdc = dc->GetSafeHdc();
    const bool right = series.VerticalAxis() == CChartSeries::kRightAxis;
    const double* x = series.X();
    const double* y = series.Y();
    size_t count = series.Count();

    // Long curves in ascending x inside the shown range: the lowest and highest point per pixel column.
    double xMin, xMax;
    const int columns = layout.plot.Width();
    // Reduction needs x in ascending order, so that a column's points follow one another, and the
    // whole curve within the shown range. Curves with point colours are left out, because reduced
    // points no longer carry the index that PointColor needs.
    if (!series.HasPointColors() && series.XAscending() && count > (size_t)columns &&
        series.XExtent(&xMin, &xMax) && xMin >= std::min(layout.bottomLow, layout.bottomHigh) &&
        xMax <= std::max(layout.bottomLow, layout.bottomHigh)) {
        m_reducer.BeginPixels(layout.bottomLow, layout.bottomHigh, columns, &m_reducedX, &m_reducedY);
        for (size_t i = 0; i < count; ++i)
            m_reducer.Add(x[i], y[i]);
        m_reducer.Finish();
        // From here on x and y may point into the reduced buffers; these belong to the control and
        // are overwritten by the next long curve.
        x = m_reducedX.data();
        y = m_reducedY.data();
        count = m_reducedX.size();
    }

    // In a DIB section the segments are written straight into its pixels; elsewhere the system draws them.
    // Each segment is drawn in the colour of the point it leads to.
    if (m_pixels) {
        const PixelTarget& dib = *m_pixels;
        ::GdiFlush();
        // Direct writes bypass the clip region that DrawSeries set in the DC, so the plot
        // rectangle is handed over as the limit, cut to the bitmap to keep writes inside its
        // memory. The flush before it makes GDI's pending background and axes land first, not on
        // top of the curve.
        CRect clip = layout.plot;
        clip.IntersectRect(&clip, CRect(0, 0, dib.width, dib.height));
        CChartPixels pixels(dib.top, dib.stride, dib.bytes, clip.left, clip.top, clip.right, clip.bottom);
        bool open = false;
        POINT previous = {0, 0};
        for (size_t i = 0; i < count; ++i) {
            // A NaN breaks the curve: for 1, 2, NaN, 4 a line joins the first two points and the
            // last starts afresh as a single pixel, so a lone sample stays visible.
            if (std::isnan(y[i]) || std::isnan(x[i])) {
                open = false;
                continue;
            }
            const POINT pt = {layout.Column(x[i]), layout.Row(y[i], right)};
            // While x is still the series' own array, i is a valid point index; after reduction it
            // is not, and the series colour is used.
            const uint32_t color = x == series.X() ? series.PointColor(i) : series.Color();
            if (open)
                pixels.Line(previous.x, previous.y, pt.x, pt.y, color);
            else
                pixels.Pixel(pt.x, pt.y, color);
            previous = pt;
            open = true;
        }
        return;
    }
    HPEN pen = ::CreatePen(PS_SOLID, 1, series.Color());
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    if (series.HasPointColors()) {
        bool open = false;
        for (size_t i = 0; i < count; ++i) {
            if (std::isnan(y[i]) || std::isnan(x[i])) {
                open = false;
                continue;
            }
            POINT pt = {layout.Column(x[i]), layout.Row(y[i], right)};
            // LineTo moves the DC's current position to its end point, so the next segment starts
            // there; swapping pens does not disturb that position.
            if (open) {
                HPEN segment = ::CreatePen(PS_SOLID, 1, series.PointColor(i));
                HGDIOBJ previous = ::SelectObject(hdc, segment);
                ::LineTo(hdc, pt.x, pt.y);
                ::SelectObject(hdc, previous);
                ::DeleteObject(segment);
            } else {
                ::MoveToEx(hdc, pt.x, pt.y, NULL);
                ::SetPixelV(hdc, pt.x, pt.y, series.PointColor(i));
            }
            open = true;
        }
    } else {
        m_points.clear();
        // Draws the run collected since the last gap. Polyline needs at least two points, so a run
        // of one is drawn by its pixel alone, and an empty run, as after two NaNs in succession,
        // draws nothing.
        auto flush = [&] {
            if (m_points.size() > 1)
                ::Polyline(hdc, m_points.data(), (int)m_points.size());
            // A line leaves out its end point; the curve's last sample is drawn all the same.
            if (!m_points.empty())
                ::SetPixelV(hdc, m_points.back().x, m_points.back().y, series.Color());
            m_points.clear();
        };
        for (size_t i = 0; i < count; ++i) {
            if (std::isnan(y[i]) || std::isnan(x[i])) {
                flush();
                continue;
            }
            m_points.push_back(POINT{layout.Column(x[i]), layout.Row(y[i], right)});
        }
        flush();
    }
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(pen);
}

void CChartCtrl::DrawBars(CDC* dc, const Layout& layout, const CChartSeries& series)
{
    HDC hdc = dc->GetSafeHdc();
    const bool right = series.VerticalAxis() == CChartSeries::kRightAxis;
    size_t count = series.Count();
    if (count == 0)
        return;
    // A bar takes 70 percent of its share of the plot: 10 points on 400 pixels give bars 28 wide,
    // the rest being space between them. With very many points the width stays at one pixel.
    int width = (int)(layout.plot.Width() * 0.7 / (double)count);
    width = std::max(width, 1);
    double low = right ? layout.rightLow : layout.leftLow;
    double high = right ? layout.rightHigh : layout.leftHigh;
    // Bars start at zero when the axis shows it, otherwise at the lower end of the range: on an
    // axis from 50 to 100 they rise from 50. The min and max also cover a range whose ends are
    // reversed.
    double base = (0.0 >= std::min(low, high) && 0.0 <= std::max(low, high)) ? 0.0 : std::min(low, high);
    int baseRow = layout.Row(base, right);
    HPEN framePen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(hdc, framePen);
    for (size_t i = 0; i < count; ++i) {
        double x = series.X()[i], y = series.Y()[i];
        if (std::isnan(x) || std::isnan(y))
            continue;
        int cx = layout.Column(x);
        // A negative value lies below the base row, so the rows are ordered by min and max below.
        // One is added to the lower row because Rectangle leaves out its bottom edge.
        int row = layout.Row(y, right);
        HBRUSH brush = ::CreateSolidBrush(series.PointColor(i));
        HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
        ::Rectangle(hdc, cx - width / 2, std::min(row, baseRow), cx - width / 2 + width, std::max(row, baseRow) + 1);
        ::SelectObject(hdc, oldBrush);
        ::DeleteObject(brush);
    }
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(framePen);
}

void CChartCtrl::DrawSeries(CDC* dc, const Layout& layout, const CChartSeries& series)
{
    if (series.Count() == 0)
        return;
    HDC hdc = dc->GetSafeHdc();
    // The clip to the plot holds for this series only; RestoreDC lifts it again so that the
    // legend, which lies outside the plot, can be drawn.
    int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, layout.plot.left, layout.plot.top, layout.plot.right, layout.plot.bottom);
    if (series.Kind() == CChartSeries::kBar)
        DrawBars(dc, layout, series);
    else
        DrawLine(dc, layout, series);
    ::RestoreDC(hdc, saved);
}

void CChartCtrl::DrawLegend(CDC* dc, const Layout& layout)
{
    if (layout.legend.IsRectEmpty())
        return;
    HDC hdc = dc->GetSafeHdc();
    TEXTMETRICA metrics;
    ::GetTextMetricsA(hdc, &metrics);
    const CRect& r = layout.legend;
    ::FillRect(hdc, &r, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    HPEN framePen = ::CreatePen(PS_SOLID, 1, kFrameColor);
    HGDIOBJ oldPen = ::SelectObject(hdc, framePen);
    HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(hdc, oldBrush);
    // Rows advance by text height + 2 over the titled series, the same count and step that
    // ComputeLayout used for the box height; a change to one must be made in the other.
    int y = r.top + kGap / 2;
    for (const auto& series : m_series) {
        if (series->Title().empty())
            continue;
        int middle = y + metrics.tmHeight / 2;
        // The sample pen is deselected in favour of the frame pen before it is deleted, since GDI
        // objects must not be deleted while selected.
        HPEN pen = ::CreatePen(PS_SOLID, 2, series->Color());
        ::SelectObject(hdc, pen);
        ::MoveToEx(hdc, r.left + kGap, middle, NULL);
        ::LineTo(hdc, r.left + kGap + 16, middle);
        ::SelectObject(hdc, framePen);
        ::DeleteObject(pen);
        ::TextOutA(hdc, r.left + kGap + 22, y, series->Title().c_str(), (int)series->Title().size());
        y += metrics.tmHeight + 2;
    }
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(framePen);
}

// SaveDC and RestoreDC bracket the drawing, so the caller's DC gets back its clip, font, colours
// and background mode.
void CChartCtrl::Draw(CDC* dc, const CRect& area)
{
    Layout layout = ComputeLayout(dc, area);
    m_drawnPlotWidth = layout.plot.Width();
    HDC hdc = dc->GetSafeHdc();
    int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    DrawBackground(dc, area);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, kTextColor);
    if (!HeaderText(0).empty()) {
        ::SelectObject(hdc, m_headerFont);
        SIZE size = TextSize(hdc, HeaderText(0));
        ::TextOutA(hdc, area.left + (area.Width() - size.cx) / 2, area.top + kGap, HeaderText(0).c_str(),
                   (int)HeaderText(0).size());
    }
    ::SelectObject(hdc, m_font);
    DrawAxes(dc, layout);
    PixelTarget target;
    // Asked after the clip to the area is set, since DibOf picks its probe pixel from the clip
    // box. m_pixels points at a local variable and must be null again before this function
    // returns.
    m_pixels = DibOf(hdc, &target) ? &target : nullptr;
    for (const auto& series : m_series)
        DrawSeries(dc, layout, *series);
    m_pixels = nullptr;
    DrawLegend(dc, layout);
    ::RestoreDC(hdc, saved);
}

void CChartCtrl::OnPaint()
{
    // Cleared before drawing, so that a change reported from here on requests another paint.
    m_invalidated = false;
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Tested only after CPaintDC exists: its constructor validates the update region, and without
    // it Windows would keep sending WM_PAINT to an empty window.
    if (client.IsRectEmpty())
        return;
    if (!m_backDC || m_backSize != client.Size()) {
        if (m_backDC) {
            ::SelectObject(m_backDC, m_oldBackBitmap);
            ::DeleteDC(m_backDC);
            ::DeleteObject(m_backBitmap);
        }
        // A DIB section: the curves are written straight into its pixels, then one copy goes to the screen.
        m_backDC = ::CreateCompatibleDC(paint.GetSafeHdc());
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.Width();
        // A negative height asks for a top-down bitmap, with the first row in memory at the top.
        info.bmiHeader.biHeight = -client.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = NULL;
        m_backBitmap = ::CreateDIBSection(m_backDC, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        m_oldBackBitmap = ::SelectObject(m_backDC, m_backBitmap);
        m_backSize = client.Size();
    }
    // FromHandle returns a temporary wrapper that does not own the DC, so the pointer is used
    // within this paint only and not stored.
    CDC* back = CDC::FromHandle(m_backDC);
    Draw(back, client);
    ::BitBlt(paint.GetSafeHdc(), 0, 0, client.Width(), client.Height(), m_backDC, 0, 0, SRCCOPY);
}

BOOL CChartCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the paint covers every pixel
}

// The layout depends on the whole client size, so everything is redrawn and not just the newly
// uncovered strip; OnPaint notices the new size and replaces the back buffer.
void CChartCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Invalidate(FALSE);
}
