#pragma once
// CCurveCursor: which stored samples the real-time curve window shows. It keeps the display position D
// (advanced by every drawing tick), the recall index R and flag, and the span index, and answers each
// drawing action with the index range [first, end) of the samples to plot (the same for every visible
// curve); the window reads that range straight from the curve store. N is the store's newest index.
//
//   drawing tick: nothing before D exceeds 10; then the samples 0 to min(D, W) - 1 while the window grows,
//                 and the W samples ending at D once N and D have passed W; D then moves one on, never
//                 past N
//   span change:  the window of the new span ending just before P (R while recalled, else D)
//   recall:       R = the first sample at or after the time asked for; the half windows around R
//   steps:        R moves half a window back or forth; only while recalled
//   Start:        D = N - 1, recall over
//
// Window-free; the curve window calls it from its timers and command handlers on the GUI thread.
#include <cstdint>

class CCurveStore;

struct CurveRange {
    uint32_t first = 0;
    uint32_t end = 0;  // exclusive; first == end: nothing to plot
};

class CCurveCursor {
public:
    enum { kSpanCount = 6 };
    enum RecallResult { kRecalled = 0, kBeyondStoredTime = 1, kNegativeTime = 2 };

    // W of a span index: 100, 500, 1000, 6000, 60000, 360000 samples; 0 for an index above 5.
    static uint32_t SpanWidth(int span);

    // A drawing tick. False when the span index draws nothing (above 5): the series stay as they are and
    // D does not move. True: every series is cleared and the visible curves get `range`.
    bool DrawTick(uint32_t newest, CurveRange* range);
    // The span combo's choice: the window of the new span ending at P.
    CurveRange SpanChange(int span, uint32_t newest);
    // Start after a pause or a recall: drawing goes on from the newest sample.
    void Start(uint32_t newest);
    // Recall around `seconds`. The stored time is that of sample N - 1; a time beyond it or below 0 is
    // refused and changes nothing. Otherwise the recall flag is set and `range` is the recall window.
    RecallResult Recall(const CCurveStore& store, int32_t seconds, CurveRange* range);
    // Steps; false (nothing changes) without the recall flag.
    bool StepLeft(uint32_t newest, CurveRange* range);
    bool StepRight(uint32_t newest, CurveRange* range);
    // The half windows around R: R - W/2 (or 0) up to R + W/2 when that lies before N, else up to R.
    CurveRange RecallWindow(uint32_t newest) const;

    uint32_t Position() const { return m_position; }
    uint32_t RecallIndex() const { return m_recallIndex; }
    bool Recalled() const { return m_recalled; }
    int Span() const { return m_span; }
    void SetSpan(int span) { m_span = span; }

private:
    uint32_t m_position = 0;     // D
    uint32_t m_recallIndex = 0;  // R
    bool m_recalled = false;
    int m_span = 0;
};
