#pragma once
// CChartCurveConfig: the curves of the real-time curve window, read from the system's "ChartConfig.txt".
// Window-free; the curve window loads it once when it opens.
//
// Only lines that begin with "@曲线" count (no other line is interpreted, "#if 0" blocks included). A line
// is cut at "," and "，"; the word after "@" is skipped and the next four fields are the signal name, the
// display name, the scale factor and the axis ("Y_RIGHT": right value axis). A field counts only when a
// separator follows it. Names (and the axis text) of 49 bytes or more are dropped (left empty, left axis);
// a curve without its factor, or with one that is no number, gets factor 1. The first 10 curve lines
// count; a curve line without any separator ends the reading. Lines are read in pieces of 299 bytes.
#include <cstddef>
#include <cstdint>

struct ChartCurve {
    char signalName[50];
    char displayName[50];
    uint8_t rightAxis;  // 1: the right value axis
    double scale;       // samples are the physical value times this
};

class CChartCurveConfig {
public:
    enum { kMaxCurves = 10 };

    CChartCurveConfig();

    // Reads the file into the table (emptied first). False when the file does not open: no curves then.
    bool Load(const char* path);
    // The same from the file's bytes.
    void LoadText(const char* text, size_t size);
    // One curve line (a line that begins with "@曲线", as read); false when it holds no separator (which
    // ends a file's reading). Lines beyond the tenth curve are taken but not kept.
    bool TakeLine(const char* line);

    uint8_t Count() const { return m_count; }
    const ChartCurve& Curve(int index) const { return m_curves[index]; }

private:
    ChartCurve m_curves[kMaxCurves];
    uint8_t m_count;
};
