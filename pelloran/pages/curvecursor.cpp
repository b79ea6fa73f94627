/*
 * Computes index ranges for the curve window from a few integers of state, without touching sample
 * values. Drawing ticks move the display position, while a recall sets a separate index that the
 * two step methods shift and RecallWindow turns into a range. The newest index is handed in with
 * each call, so stored positions are clamped against it before use.
 */
#include "pelloran/pages/curvecursor.h"

#include "pelloran/pages/curvestore.h"

namespace {

// Ticks before the growing window is first drawn: D must exceed this.
const uint32_t kFirstDrawnPosition = 10;

}  // namespace

uint32_t CCurveCursor::SpanWidth(int span)
{
    static const uint32_t kWidths[kSpanCount] = {100, 500, 1000, 6000, 60000, 360000};
    return span >= 0 && span < kSpanCount ? kWidths[span] : 0;
}

bool CCurveCursor::DrawTick(uint32_t newest, CurveRange* range)
{
    const uint32_t w = SpanWidth(m_span);
    if (w == 0)
        return false;
    *range = CurveRange();
    // With W = 100 and D = 150 the range is [51, 151), which is 100 samples.
    if (newest > w && m_position >= w) {
        // The W samples that end at D, each at its own time.
        range->first = m_position - w + 1;
        range->end = m_position + 1;
    } else if (newest > 0 && m_position > kFirstDrawnPosition) {
        // D is also pulled back to W here, so it cannot run ahead of a window that is still
        // filling.
        uint32_t k = m_position < w ? m_position : w;
        range->first = 0;
        range->end = k;
        m_position = k;
    }
    // D follows the drawing ticks but never passes the newest sample (the sampling may be slower).
    if (m_position < newest)
        ++m_position;
    else
        m_position = newest;
    return true;
}

CurveRange CCurveCursor::SpanChange(int span, uint32_t newest)
{
    m_span = span;
    const uint32_t w = SpanWidth(span);
    uint32_t end = m_recalled ? m_recallIndex : m_position;
    // The end is exclusive, so newest + 1 still includes the newest sample.
    if (end > newest + 1)
        end = newest + 1;
    CurveRange range;
    range.end = end;
    range.first = end <= w ? 0 : end - w;
    return range;
}

void CCurveCursor::Start(uint32_t newest)
{
    // The test for zero keeps the unsigned subtraction from wrapping on an empty store.
    m_position = newest > 0 ? newest - 1 : 0;
    m_recalled = false;
}

CCurveCursor::RecallResult CCurveCursor::Recall(const CCurveStore& store, int32_t seconds, CurveRange* range)
{
    const uint32_t newest = store.Count();
    const int64_t stored = newest > 0 ? store.TimeMs(newest - 1) : 0;
    const int64_t asked = (int64_t)seconds * 1000;
    if (asked > stored)
        return kBeyondStoredTime;
    if (seconds < 0)
        return kNegativeTime;
    m_recalled = true;
    // With no samples taken the search range is empty and R keeps its old value; RecallWindow
    // clamps it.
    uint32_t k = store.FirstAtOrAfter(asked, newest);
    if (k < newest)
        m_recallIndex = k;
    *range = RecallWindow(newest);
    return kRecalled;
}

bool CCurveCursor::StepLeft(uint32_t newest, CurveRange* range)
{
    if (!m_recalled)
        return false;
    const uint32_t h = SpanWidth(m_span) / 2;
    m_recallIndex = m_recallIndex >= h ? m_recallIndex - h : 0;
    *range = RecallWindow(newest);
    return true;
}

bool CCurveCursor::StepRight(uint32_t newest, CurveRange* range)
{
    if (!m_recalled)
        return false;
    const uint32_t h = SpanWidth(m_span) / 2;
    // The sum is formed in 64 bits so that it cannot wrap before the comparison.
    m_recallIndex = (uint64_t)m_recallIndex + h > newest ? newest : m_recallIndex + h;
    *range = RecallWindow(newest);
    return true;
}

CurveRange CCurveCursor::RecallWindow(uint32_t newest) const
{
    const uint32_t h = SpanWidth(m_span) / 2;
    uint32_t r = m_recallIndex > newest ? newest : m_recallIndex;
    CurveRange range;
    range.first = r > h ? r - h : 0;
    // With W = 1000 and N = 5000, R = 300 gives [0, 800), but R = 4800 gives [4300, 4800).
    range.end = (uint64_t)r + h < newest ? r + h : r;
    return range;
}
