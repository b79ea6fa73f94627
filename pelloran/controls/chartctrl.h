#pragma once
// CChartCtrl: the program's chart, a child window of ours drawn with GDI into a back buffer. The curve
// window, the history chart pop-up and the layout-4 pages create one in a rectangle of their own and drive
// it through the operations below, all on the GUI thread; every change repaints the chart at its next paint.
//
//   chart:  AddSeries (kind 0 line, 1 bars) -> index; Series(index); SetGradientVisible / StartColor /
//           EndColor (background, top to bottom); SetHeaderText (line 0 is shown above the plot);
//           SetView3D (kept: the chart is always drawn flat); LeftAxis / RightAxis / BottomAxis (automatic
//           or fixed range, title); SetOption (the layout-4 pages' extra settings: kept, no effect)
//   series: colour, title, left or right value axis; AddXY (with a label, which the bottom axis shows
//           instead of numbers, and a colour); Clear; AddArray (plain arrays of doubles)
//
// A series with more points than the plot has pixel columns is drawn as its lowest and highest point per
// column (CChartColumnReducer), so drawing costs the same for 1,000 or 1,000,000 points and a one-sample
// spike stays visible. The right axis is shown while a series is on it; a legend at the right lists the
// series that have titles.
//
// Draw paints the whole chart into any DC; the window's paint uses it with its back buffer, and the tests
// draw into a memory DC and compare the pixels.
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "pelloran/controls/chartaxis.h"
#include "pelloran/controls/chartcolumnreducer.h"
#include "pelloran/controls/chartseries.h"

class CChartCtrl : public CWnd, private IChartChangeSink {
    DECLARE_DYNAMIC(CChartCtrl)
public:
    enum AxisId { kLeftAxis = 1, kRightAxis = 2, kBottomAxis = 4 };

    // Where the parts of a chart of a given size lie, and the ranges its axes show.
    struct Layout {
        CRect plot;     // the data area: values map onto [left, right - 1] x [top, bottom - 1]
        CRect legend;   // empty without titled series
        double leftLow = 0, leftHigh = 1;
        double rightLow = 0, rightHigh = 1;
        double bottomLow = 0, bottomHigh = 1;
        bool rightShown = false;
        int leftTitleX = 0, rightTitleX = 0;  // where the vertical axis titles stand
        // Pixel row of a value on the left or right axis, column of an x value.
        int Row(double value, bool rightAxis) const;
        int Column(double x) const;
    };

    CChartCtrl();
    ~CChartCtrl() override;

    // A visible child with an empty window name in `rect` of the parent.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    int AddSeries(int kind);
    CChartSeries* Series(int index);
    int SeriesCount() const { return (int)m_series.size(); }

    void SetGradientVisible(bool shown);
    void SetGradientStartColor(uint32_t color);
    void SetGradientEndColor(uint32_t color);
    void SetHeaderText(int line, const char* text);
    const std::string& HeaderText(int line) const;
    void SetView3D(bool view3D) { m_view3D = view3D; }
    bool View3D() const { return m_view3D; }

    CChartAxis& LeftAxis() { return m_left; }
    CChartAxis& RightAxis() { return m_right; }
    CChartAxis& BottomAxis() { return m_bottom; }
    // By the ids 1 (left), 2 (right) and 4 (bottom); null for any other id.
    CChartAxis* Axis(int id);

    void SetOption(int object, int property, int32_t value);

    // Width of the data area in pixels at the window's present size (0 before the window exists).
    int PlotWidth();
    // The same as the last drawing found it, without measuring anything (0 before the first drawing).
    int DrawnPlotWidth() const { return m_drawnPlotWidth; }
    Layout ComputeLayout(CDC* dc, const CRect& area);
    void Draw(CDC* dc, const CRect& area);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    struct PixelTarget {
        uint8_t* top;  // the top row
        int stride;    // bytes from a row to the one below
        int bytes;     // per pixel: 3 or 4
        int width, height;
    };
    static bool DibOf(HDC dc, PixelTarget* out);

    void OnChartChanged() override;
    void EnsureFonts();
    void DrawBackground(CDC* dc, const CRect& area);
    void DrawAxes(CDC* dc, const Layout& layout);
    void DrawSeries(CDC* dc, const Layout& layout, const CChartSeries& series);
    void DrawLine(CDC* dc, const Layout& layout, const CChartSeries& series);
    void DrawBars(CDC* dc, const Layout& layout, const CChartSeries& series);
    void DrawLegend(CDC* dc, const Layout& layout);
    const CChartSeries* LabelSeries() const;

    std::vector<std::unique_ptr<CChartSeries>> m_series;
    CChartAxis m_left, m_right, m_bottom;
    std::vector<std::string> m_header;
    bool m_gradientVisible = false;
    uint32_t m_gradientStart = 0xC0C0C0;
    uint32_t m_gradientEnd = 0xFFFFFF;
    bool m_view3D = true;

    HFONT m_font = NULL;
    HFONT m_headerFont = NULL;
    HFONT m_verticalFont = NULL;
    HDC m_backDC = NULL;
    HBITMAP m_backBitmap = NULL;
    HGDIOBJ m_oldBackBitmap = NULL;
    CSize m_backSize;
    int m_drawnPlotWidth = 0;
    bool m_invalidated = false;  // a paint is pending: further changes need not ask for one
    // The background gradient, drawn once per size and colours and copied at each paint.
    HDC m_gradientDC = NULL;
    HBITMAP m_gradientBitmap = NULL;
    HGDIOBJ m_oldGradientBitmap = NULL;
    CSize m_gradientSize;
    uint32_t m_gradientKey[2] = {0, 0};

    // Reused by every drawing, so a paint allocates nothing once the sizes have settled.
    CChartColumnReducer m_reducer;
    std::vector<double> m_reducedX, m_reducedY;
    std::vector<POINT> m_points;
    const PixelTarget* m_pixels = nullptr;  // while Draw draws into a DIB section
};
