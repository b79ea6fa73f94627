// The curve store and the display positions against the plain arrays of the window's arithmetic
// (curvereference.h) at a small capacity: the same samples, each at its own time, through sampling,
// wrap-around, cycle changes, drawing ticks, span changes, pauses and Start, recalls and steps, hidden
// curves. Where the arrays' display buffer still holds older samples (after Start, a recall or a hidden
// curve) the store shows the samples of the window instead; those cases are counted, not compared. Then
// the edge cases one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "pelloran/controls/chartcolumnreducer.h"
#include "pelloran/pages/curvecursor.h"
#include "pelloran/pages/curvestore.h"
#include "tests/charts/curvereference.h"

using chartstest::CurveReference;

namespace {

// A sample value that tells which sample and curve it is.
double SampleValue(uint64_t seq, int curve)
{
    // Sixteen numbers per sample leave room for the curve: sample 5 of curve 2 gives 82. A swapped
    // curve or a neighbouring sample therefore shows up as a mismatch.
    return (double)(seq * 16 + curve);
}

struct Pair {
    double x;
    double y;
    bool operator==(const Pair& o) const { return x == o.x && y == o.y; }
};

// Collects the pairs in the order the store hands them out, so comparing two lists checks the
// order and the number of samples too.
std::vector<Pair> Visit(const CCurveStore& store, int curve, const CurveRange& range)
{
    std::vector<Pair> pairs;
    auto sink = [&](double x, double y) { pairs.push_back({x, y}); };
    store.Visit(curve, range.first, range.end, sink);
    return pairs;
}

// The expected pairs come from the whole-millisecond times of the arrays, divided into seconds
// only here. They are compared with the store's pairs exactly, without a tolerance.
std::vector<Pair> FromArrays(const CurveReference& ref, int curve, const CurveRange& range)
{
    std::vector<Pair> pairs;
    for (uint32_t k = range.first; k < range.end; ++k)
        pairs.push_back({(double)ref.X[k] / 1000.0, ref.Y[curve][k]});
    return pairs;
}

// Runs the store and cursor in lockstep with the plain arrays: each command goes to both sides,
// then the positions, return values and shown samples must agree. Commands must go through these
// methods, since calling the store or cursor directly would let the two sides drift apart.
class StoreAgainstArrays {
public:
    StoreAgainstArrays(int curves, uint32_t capacity) : ref(curves, capacity, 10), visible(curves, true)
    {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(store.Allocate(curves, capacity, 10));
    }

    void Sample()
    {
        // Counting starts at 1, so no appended sample of curve 0 has the value 0, which index 0
        // holds before anything is appended.
        ++seq;
        std::vector<double> values(ref.Curves());
        for (int i = 0; i < ref.Curves(); ++i)
            values[i] = SampleValue(seq, i);
        store.Append(values.data());
        ref.Sample(values.data());
        // Both counts stop at capacity - 1 once full; from then on the oldest sample drops out
        // while the count stays.
        ASSERT_EQ(ref.N, store.Count());
    }

    void SetCycle(uint16_t cycle)
    {
        store.SetCycle(cycle);
        ref.SetCycle(cycle);
    }

    // Compares one drawing action: the store's samples of the cursor's range with the arrays' window.
    void Compare(const CurveRange& range, const std::vector<CurveReference::Shown>& shown)
    {
        // The ranges are checked first, because the sample lists below are both taken from the
        // cursor's range and would agree even if it lay in the wrong place.
        ASSERT_EQ(ref.Window.first, range.first);
        ASSERT_EQ(ref.Window.end, range.end);
        for (int i = 0; i < ref.Curves(); ++i) {
            if (!visible[i]) {
                EXPECT_FALSE(shown[i].drawn);
                continue;
            }
            std::vector<Pair> mine = Visit(store, i, range);
            ASSERT_EQ(FromArrays(ref, i, range), mine) << "curve " << i;
            // A visible curve is left undrawn while the position is still 10 or less; the cursor
            // must report that as an empty range.
            if (!shown[i].drawn) {
                EXPECT_TRUE(mine.empty());
                continue;
            }
            std::vector<double> values;
            for (const Pair& p : mine)
                values.push_back(p.y);
            // The samples have already passed the check against the arrays, so a difference here
            // only means that the display buffer holds older content. It is counted and does not
            // fail the test.
            if (values == shown[i].values)
                ++fresh;
            else
                ++stale;
        }
    }

    void DrawTick()
    {
        CurveRange range;
        std::vector<CurveReference::Shown> shown;
        // The cursor gets only the store's count, no samples. Its result must match the arrays'
        // even when the tick draws nothing, and in that case there is no range to compare.
        bool drawn = cursor.DrawTick(store.Count(), &range);
        ASSERT_EQ(ref.DrawTick(visible, &shown), drawn);
        if (drawn)
            Compare(range, shown);
        // Checked after the tick, when both sides have moved on by one sample or stopped at the
        // newest.
        ASSERT_EQ(ref.D, cursor.Position());
    }

    void SpanChange(int span)
    {
        std::vector<CurveReference::Shown> shown;
        // The range ends just before the recall index during a recall, otherwise just before the
        // drawing position. The change itself moves neither of them.
        CurveRange range = cursor.SpanChange(span, store.Count());
        ref.SpanChange(span, visible, &shown);
        Compare(range, shown);
    }

    void Start()
    {
        // Drawing resumes one sample before the newest, or at 0 in an empty store, and any recall
        // ends.
        cursor.Start(store.Count());
        ref.Start();
        ASSERT_EQ(ref.D, cursor.Position());
    }

    void Recall(int32_t seconds)
    {
        CurveRange range;
        std::vector<CurveReference::Shown> shown;
        // The cursor's result codes must have the same numbers as the arrays' return values: 0
        // recalled, 1 beyond the stored time, 2 negative. Only a successful recall yields a window
        // to compare.
        int mine = cursor.Recall(store, seconds, &range);
        ASSERT_EQ(ref.Recall(seconds, visible, &shown), mine) << seconds;
        if (mine == CCurveCursor::kRecalled) {
            ASSERT_EQ(ref.R, cursor.RecallIndex());
            Compare(range, shown);
        }
    }

    void Step(bool right)
    {
        CurveRange range;
        std::vector<CurveReference::Shown> shown;
        // Both sides must refuse a step while no recall is in force; the range is then left out of
        // the comparison.
        bool mine = right ? cursor.StepRight(store.Count(), &range) : cursor.StepLeft(store.Count(), &range);
        ASSERT_EQ(ref.Step(right, visible, &shown), mine);
        if (mine) {
            ASSERT_EQ(ref.R, cursor.RecallIndex());
            Compare(range, shown);
        }
    }

    CCurveStore store;
    CCurveCursor cursor;
    CurveReference ref;
    std::vector<bool> visible;
    uint64_t seq = 0;
    int fresh = 0, stale = 0;
};

TEST(CurveStore, ShowsTheSamplesOfTheArraysThroughEveryCommand)
{
    const uint32_t capacity = 1300;  // spans 1S to 10S fit, 60S and more keep growing
    StoreAgainstArrays t(3, capacity);
    // The fixed seed makes the command sequence the same on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(20240611);
    bool running = true;
    int recalls = 0, steps = 0, spans = 0, wraps = 0;
    // A fatal assertion inside a helper returns only from that helper. The loop condition is what
    // stops the run before later rounds pile failures onto the first.
    for (int round = 0; round < 12000 && !::testing::Test::HasFatalFailure(); ++round) {
        // The two timers, in either order.
        if (random() % 2) {
            t.Sample();
            // A pause stops only the drawing ticks. Sampling goes on, so the position falls behind
            // the newest sample, or the samples shift beneath it once the store is full.
            if (running)
                t.DrawTick();
        } else {
            if (running)
                t.DrawTick();
            t.Sample();
        }
        // Works as a flag, set once when the number of samples taken reaches the capacity.
        if (t.store.Taken() >= capacity && wraps == 0)
            wraps = 1;
        switch (random() % 200) {
        case 0: t.SpanChange(random() % 6), ++spans; break;
        case 1: running = false; break;                              // Pause
        case 2: t.Start(), running = true; break;                    // Start
        case 3: {
            int64_t stored = t.store.Count() > 0 ? t.store.TimeMs(t.store.Count() - 1) / 1000 : 0;
            // Draws from -2 to one second past the stored time, so all three outcomes occur: with
            // 12 s stored the range is -2 to 13, where 13 is refused as too late.
            int32_t seconds = (int32_t)(random() % (stored + 4)) - 2;
            t.Recall(seconds);
            // Ticks stay off during a recall until Start, which clears the recall and sets running
            // again together.
            if (t.cursor.Recalled())
                running = false, ++recalls;
            break;
        }
        case 4: t.Step(false), ++steps; break;
        case 5: t.Step(true), ++steps; break;
        case 6: t.visible[random() % 3] = false; break;               // Hide
        case 7: t.visible[random() % 3] = true; break;                // Show
        case 8: t.SetCycle((uint16_t)(10 + 10 * (random() % 5))); break;
        default: break;
        }
    }
    // These floors guard the test itself: if a changed seed or command mix hardly reached a
    // command, the comparisons would pass without having tested it.
    EXPECT_GT(wraps, 0);
    EXPECT_GT(recalls, 10);
    EXPECT_GT(steps, 10);
    EXPECT_GT(spans, 10);
    EXPECT_GT(t.fresh, 1000) << "the arrays' buffers agreed this often";
    EXPECT_GT(t.stale, 0) << "and held older samples this often";
}

TEST(CurveStore, NothingIsDrawnBeforeTheTwelfthTickThenTheWindowGrows)
{
    StoreAgainstArrays t(1, 1000);
    // The position before tick t is t - 1, and drawing needs it above 10. Tick 11 still finds 10,
    // while tick 12 finds 11 and shows the range 0 to 11, end excluded.
    for (int tick = 1; tick <= 11; ++tick) {
        t.Sample();
        CurveRange range;
        ASSERT_TRUE(t.cursor.DrawTick(t.store.Count(), &range));
        EXPECT_EQ(range.first, range.end) << "tick " << tick;
    }
    t.Sample();
    CurveRange range;
    t.cursor.DrawTick(t.store.Count(), &range);
    EXPECT_EQ(0u, range.first);
    EXPECT_EQ(11u, range.end) << "the twelfth tick shows samples 0 to 10";
}

TEST(CurveStore, TheOneSecondSpanShowsOneSecondAtTenAndTwoSecondsAtTwentyMilliseconds)
{
    for (uint16_t cycle : {10, 20}) {
        CCurveStore store;
        ASSERT_TRUE(store.Allocate(1, 1000, cycle));
        CCurveCursor cursor;
        double value = 1.0;
        CurveRange range;
        for (int i = 0; i < 300; ++i) {
            store.Append(&value);
            cursor.DrawTick(store.Count(), &range);
        }
        // The span is a fixed 100 samples, not a time. Those have 99 gaps between them, so the
        // window covers 0.99 s at 10 ms and 1.98 s at 20 ms.
        ASSERT_EQ(100u, range.end - range.first);
        EXPECT_DOUBLE_EQ(0.99 * cycle / 10.0, store.Seconds(range.end - 1) - store.Seconds(range.first));
    }
}

TEST(CurveStore, ACycleChangeKeepsEachSampleAtItsOwnTime)
{
    CCurveStore store;
    ASSERT_TRUE(store.Allocate(1, 50, 10));
    double v = 0;
    for (int i = 0; i < 5; ++i)
        store.Append(&v);  // 10 .. 50 ms
    store.SetCycle(100);
    for (int i = 0; i < 3; ++i)
        store.Append(&v);  // 150, 250, 350
    store.SetCycle(20);
    store.SetCycle(30);    // changed again before a sample: only the last counts
    store.Append(&v);      // 380
    // Index 0 is the zero sample at time 0 that exists before the first append, so nine appends
    // give ten times.
    const int64_t expected[] = {0, 10, 20, 30, 40, 50, 150, 250, 350, 380};
    for (uint32_t k = 0; k <= store.Count(); ++k)
        EXPECT_EQ(expected[k], store.TimeMs(k)) << k;
    // Wrapped: index 0 is the oldest kept sample; the times of the dropped ones go with them.
    for (int i = 0; i < 60; ++i)
        store.Append(&v);
    EXPECT_EQ(49u, store.Count());
    // The newest time is 380 + 1800 = 2180 ms. With 50 entries kept there are 49 gaps of 30 ms,
    // which puts the oldest at 710 ms; everything sampled at the earlier cycles is gone.
    EXPECT_EQ(380 + 60 * 30 - 49 * 30, store.TimeMs(0));
    EXPECT_EQ(380 + 60 * 30, store.TimeMs(49));
}

TEST(CurveStore, RecallPicksTheFirstSampleAtOrAfterTheTimeAndStepsStopAtTheEnds)
{
    CCurveStore store;
    ASSERT_TRUE(store.Allocate(1, 100000, 10));
    CCurveCursor cursor;  // span 1S: W 100, h 50
    for (int i = 1; i <= 1000; ++i) {
        double v = i;
        store.Append(&v);
    }
    CurveRange range;
    // Time 0 picks index 0, so there is no left half and the window holds only the 50 samples of
    // the right half.
    ASSERT_EQ(CCurveCursor::kRecalled, cursor.Recall(store, 0, &range));
    EXPECT_EQ(0u, cursor.RecallIndex());
    EXPECT_EQ(0u, range.first);
    EXPECT_EQ(50u, range.end) << "samples 0 to h - 1";

    store.SetCycle(300);  // 10.3 s, 10.6 s, ...
    for (int i = 0; i < 10; ++i) {
        double v = 0;
        store.Append(&v);
    }
    ASSERT_EQ(CCurveCursor::kRecalled, cursor.Recall(store, 11, &range));
    // The first 1000 samples end at 10.0 s. Indexes 1001 to 1004 then lie at 10.3, 10.6, 10.9 and
    // 11.2 s, and the last of these is the first at or after 11 s.
    EXPECT_EQ(1004u, cursor.RecallIndex()) << "11 s lies between 10.9 s and 11.2 s: the later one";

    ASSERT_TRUE(cursor.StepRight(store.Count(), &range));
    // 1004 + 50 is beyond the count of 1010, so the index stops there. No right half remains, and
    // the window is 960 to 1010, end excluded.
    EXPECT_EQ(store.Count(), cursor.RecallIndex()) << "R + h passed N";
    EXPECT_EQ(store.Count() - 50, range.first);
    EXPECT_EQ(store.Count(), range.end) << "the half window before sample N";
    // Twenty steps of 50 bring 1010 down to 10, the next one stops at 0, and the rest must stay
    // there.
    for (int i = 0; i < 30; ++i)
        cursor.StepLeft(store.Count(), &range);
    EXPECT_EQ(0u, cursor.RecallIndex());

    // The limit is the sample before the newest, here 12.7 s at index 1009, so 13 s is refused
    // although the newest sample lies exactly there.
    int64_t stored = store.TimeMs(store.Count() - 1);
    EXPECT_EQ(CCurveCursor::kBeyondStoredTime, cursor.Recall(store, (int32_t)(stored / 1000 + 1), &range));
    EXPECT_EQ(CCurveCursor::kNegativeTime, cursor.Recall(store, -1, &range));
    EXPECT_EQ(0u, cursor.RecallIndex()) << "a refused recall changes nothing";
}

TEST(CurveStore, StepsNeedARecallAndStartEndsIt)
{
    CCurveStore store;
    ASSERT_TRUE(store.Allocate(1, 1000, 10));
    CCurveCursor cursor;
    CurveRange range;
    EXPECT_FALSE(cursor.StepLeft(0, &range));
    EXPECT_FALSE(cursor.StepRight(0, &range));
    double v = 1;
    for (int i = 0; i < 500; ++i)
        store.Append(&v);
    ASSERT_EQ(CCurveCursor::kRecalled, cursor.Recall(store, 2, &range));
    EXPECT_TRUE(cursor.StepRight(store.Count(), &range));
    cursor.Start(store.Count());
    EXPECT_FALSE(cursor.Recalled());
    // One below the count of 500: Start does not go back to where drawing stood before the recall.
    EXPECT_EQ(499u, cursor.Position());
    EXPECT_FALSE(cursor.StepLeft(store.Count(), &range));
}

TEST(CurveStore, ASpanAboveFiveDrawsNothingAndLeavesThePosition)
{
    CCurveStore store;
    ASSERT_TRUE(store.Allocate(1, 1000, 10));
    CCurveCursor cursor;
    // A span outside 0 to 5 has width 0, so ticks return false without moving the position,
    // however many samples arrive.
    cursor.SetSpan(9);
    double v = 1;
    CurveRange range;
    for (int i = 0; i < 50; ++i) {
        store.Append(&v);
        EXPECT_FALSE(cursor.DrawTick(store.Count(), &range));
    }
    EXPECT_EQ(0u, cursor.Position());
    range = cursor.SpanChange(0, store.Count());
    // The position is still 0, so changing to a valid span gives an empty range. The next tick
    // already returns true, although it has nothing to show yet.
    EXPECT_EQ(0u, range.end);
    EXPECT_TRUE(cursor.DrawTick(store.Count(), &range));
}

TEST(CurveStore, ThePositionNeverPassesTheNewestSample)
{
    CCurveStore store;
    ASSERT_TRUE(store.Allocate(1, 300, 10));
    CCurveCursor cursor;
    double v = 1;
    CurveRange range;
    for (int i = 0; i < 2000; ++i) {
        if (i % 3 == 0)
            store.Append(&v);  // sampling three times slower than drawing
        cursor.DrawTick(store.Count(), &range);
        // Drawing catches up with the slower sampling and then has to wait at the newest sample.
        // The range end is exclusive, so it may be one more than the count.
        ASSERT_LE(cursor.Position(), store.Count());
        ASSERT_LE(range.end, store.Count() + 1);
    }
    for (int i = 0; i < 1000; ++i) {
        store.Append(&v);  // full: N stays, D stays with it
        cursor.DrawTick(store.Count(), &range);
    }
    // The count stays at 299 for a capacity of 300, and the window ends at 300 so that it includes
    // the newest sample.
    EXPECT_EQ(store.Count(), cursor.Position());
    EXPECT_EQ(store.Count() + 1, range.end);
}

TEST(CurveStore, ValuesOutsideTheStoreReadAsZeroAndAnEmptyStoreShowsNothing)
{
    CCurveStore store;
    ASSERT_TRUE(store.Allocate(2, 10, 10));
    EXPECT_EQ(0.0, store.Value(0, 0));
    EXPECT_EQ(0.0, store.Value(0, 5));
    EXPECT_EQ(0.0, store.Value(7, 0));
    EXPECT_EQ(0, store.TimeMs(3));
    // The range reaches far past the content, so the store has to cut it down to the one entry it
    // holds.
    std::vector<Pair> none = Visit(store, 0, CurveRange{0, 100});
    ASSERT_EQ(1u, none.size()) << "only the zero sample at time 0";
    EXPECT_EQ(0.0, none[0].x);
    // Eleven curves are refused, and so is a capacity of 1, which would leave no room beside the
    // zero sample at index 0.
    EXPECT_FALSE(store.Allocate(11, 10, 10));
    EXPECT_FALSE(store.Allocate(1, 1, 10));
}

TEST(CurveStore, ColumnsSummedUpByTheStoreGiveTheSamePointsAsEverySample)
{
    // Wrapped, with cycle changes and a few NaN values, over many ranges and column counts.
    CCurveStore store;
    ASSERT_TRUE(store.Allocate(2, 5000, 10));
    std::mt19937 random(7);
    for (int i = 0; i < 12000; ++i) {
        if (i % 2500 == 1200)
            store.SetCycle((uint16_t)(10 + random() % 90));
        // Curve 0 is a smooth wave with rare spikes that a column summary must not lose. Curve 1
        // takes only the values 0 to 6, so equal values within a column are frequent.
        double v[2] = {std::sin(i * 0.01) * 100 + (i % 997 == 0 ? 500 : 0), (double)(random() % 7)};
        if (i % 1733 == 5 || (i >= 6000 && i < 6200))  // single gaps and whole blocks without a value
            v[0] = NAN;
        store.Append(v);
        // The three moments are before the store of 5000 wraps, after wrapping in the middle of
        // the run of NaN values, and at the end.
        if (i == 3000 || i == 6100 || i == 11999) {
            for (int round = 0; round < 300; ++round) {
                // The end b is exclusive and may reach the count plus one, so ranges including the
                // newest sample occur; equal ends would be an empty range and are skipped.
                uint32_t a = random() % (store.Count() + 1), b = random() % (store.Count() + 2);
                if (a > b)
                    std::swap(a, b);
                if (a == b)
                    continue;
                const int columns = 1 + random() % 1400;
                const int curve = round % 2;
                std::vector<double> x1, y1, x2, y2;
                CChartColumnReducer all, summed;
                // Both reducers need the time of the last sample inside the range, not of its
                // exclusive end, and the same bounds and column count, or their columns would not
                // line up.
                const uint32_t last = std::min(b, store.Count() + 1) - 1;
                all.Begin(store.Seconds(a), store.Seconds(last), columns, &x1, &y1);
                auto add = [&](double x, double y) { all.Add(x, y); };
                store.Visit(curve, a, b, add);
                all.Finish();
                summed.Begin(store.Seconds(a), store.Seconds(last), columns, &x2, &y2);
                store.Reduce(curve, a, b, summed);
                summed.Finish();
                // The comparison is exact. As NaN is unequal to itself, a gap that reached the
                // output as a NaN point would also fail here.
                ASSERT_EQ(x1, x2) << a << ".." << b << " in " << columns;
                ASSERT_EQ(y1, y2) << a << ".." << b << " in " << columns;
            }
        }
    }
}

}  // namespace
