/*
 * Turns chart configuration text into a fixed table of curves. LoadText empties the table, cuts
 * the text into lines and hands those that start with the curve key to TakeLine, which finds the
 * separators and fills the next entry field by field. Load only fetches the bytes for it, and a
 * failed read still empties the table.
 */
#include "pelloran/pages/chartcurveconfig.h"

#include <cstring>
#include <string>
#include <vector>

#include "pelloran/common/textnumber.h"
#include "pelloran/engine/findseparators.h"
#include "pelloran/shell/settingsfile.h"

namespace {

const char kCurveKey[] = "@曲线";
const size_t kLinePiece = 299;    // as fgets with a buffer of 300 bytes reads
const size_t kNameLimit = 49;     // a name of this many bytes or more is dropped

// The text of field `k` (1-based after the skipped word): between separator k - 1 and separator k.
std::string Field(const char* line, const uint16_t* positions, int k)
{
    // A separator takes one byte when it is ',' and two otherwise, hence the skip. With commas at
    // 5 and 11, field 1 starts at 6 and is 5 bytes long.
    uint16_t start = positions[k - 1];
    start += line[start] == ',' ? 1 : 2;
    uint16_t end = positions[k];
    return end > start ? std::string(line + start, end - start) : std::string();
}

void CopyName(char (&target)[50], const std::string& text)
{
    memset(target, 0, sizeof target);
    if (text.size() < kNameLimit)
        memcpy(target, text.data(), text.size());
}

}  // namespace

CChartCurveConfig::CChartCurveConfig() : m_count(0)
{
    memset(m_curves, 0, sizeof m_curves);
}

bool CChartCurveConfig::TakeLine(const char* line)
{
    uint16_t positions[SEPARATOR_LIST_SIZE];
    uint8_t count = 0;
    FindSeparators(line, ASCII_COMMA, FULLWIDTH_COMMA, positions, &count);
    if (count == 0)
        return false;
    // True although nothing is stored: LoadText takes false as the end of reading.
    if (m_count >= kMaxCurves)
        return true;
    ChartCurve& curve = m_curves[m_count++];
    memset(&curve, 0, sizeof curve);
    curve.scale = 1.0;
    // Field k is closed by separator k, so each test asks for count > k; without it Field would
    // read a position that was not found.
    if (count > 1)
        CopyName(curve.signalName, Field(line, positions, 1));
    if (count > 2)
        CopyName(curve.displayName, Field(line, positions, 2));
    if (count > 3) {
        double scale;
        if (DoubleValue(Field(line, positions, 3).c_str(), &scale))
            curve.scale = scale;
    }
    if (count > 4)
        curve.rightAxis = Field(line, positions, 4) == "Y_RIGHT" ? 1 : 0;
    return true;
}

bool CChartCurveConfig::Load(const char* path)
{
    std::vector<uint8_t> data;
    if (!path || !SettingsFile::Read(path, data, 16 << 20)) {
        LoadText("", 0);
        return false;
    }
    LoadText(reinterpret_cast<const char*>(data.data()), data.size());
    return true;
}

void CChartCurveConfig::LoadText(const char* text, size_t size)
{
    memset(m_curves, 0, sizeof m_curves);
    m_count = 0;
    size_t pos = 0;
    std::string line;
    while (SettingsFile::NextLine(text, size, pos, kLinePiece, line)) {
        if (strncmp(line.c_str(), kCurveKey, sizeof kCurveKey - 1) != 0)
            continue;
        if (!TakeLine(line.c_str()))
            break;
    }
}
