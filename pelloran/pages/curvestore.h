#pragma once
// CCurveStore: the real-time curve window's sample memory: up to 10 curves of up to `slots` samples each,
// allocated once when the window opens, as one ring per curve. Sample k (k = 0 to N) is addressed as the
// window's arrays X and Y were: index 0 holds the zero sample at time 0 until the store is full; samples
// fill indices 1 to slots - 1; once full, every new sample drops the oldest and the indices move down by
// one, but no value is moved.
//
// Times are not stored per sample: a sample's time is the previous sample's time plus the sampling cycle
// in force when it was taken, so the store keeps only the cycle changes (in milliseconds, exact).
//
// Window-free, used on the GUI thread only (the curve window's timers).
#include <cstddef>
#include <cstdint>
#include <vector>

class CChartColumnReducer;

class CCurveStore {
public:
    enum : uint32_t { kSlots = 1080000 };  // the window's capacity: N never exceeds kSlots - 1
    enum { kMaxCurves = 10 };

    CCurveStore() = default;
    ~CCurveStore();
    CCurveStore(const CCurveStore&) = delete;
    CCurveStore& operator=(const CCurveStore&) = delete;

    // Takes the memory for `curves` rows of `slots` samples (at least 2) with the first sampling cycle;
    // false, and nothing kept, when the memory cannot be had. Any earlier content is dropped.
    bool Allocate(int curves, uint32_t slots, uint16_t cycleMs);
    void Release();

    int Curves() const { return m_curves; }
    uint32_t Slots() const { return m_slots; }
    // N: the index of the newest sample, 0 before the first.
    uint32_t Count() const { return m_taken < m_slots - 1 ? (uint32_t)m_taken : m_slots - 1; }
    uint64_t Taken() const { return m_taken; }

    // The cycle of the samples taken from now on.
    void SetCycle(uint16_t cycleMs);
    uint16_t Cycle() const { return m_segments.empty() ? 0 : (uint16_t)m_segments.back().cycle; }

    // One new sample: a value per curve (`values` holds Curves() of them).
    void Append(const double* values);

    // Index 0 to N; anything else reads as 0.
    double Value(int curve, uint32_t index) const;
    int64_t TimeMs(uint32_t index) const;
    double Seconds(uint32_t index) const { return (double)TimeMs(index) / 1000.0; }
    // The first index k in [0, end) whose time is at least `ms`; `end` when there is none.
    uint32_t FirstAtOrAfter(int64_t ms, uint32_t end) const;

    // Hands sink(seconds, value) every sample of [first, end) of one curve, in order (end is cut to N + 1).
    template <class Sink>
    void Visit(int curve, uint32_t first, uint32_t end, Sink& sink) const;
    // The same samples into a column reducer that the caller began: the same points as Visit into its Add,
    // but each pixel column summed up at once, so a drawing costs little more for 360,000 samples than for
    // a thousand. Drawing several curves, find the columns once (ColumnSpans, with the reducer begun over
    // the same range) and reduce each curve by them.
    struct ColumnSpan {
        uint64_t seq;    // the first sample of the span
        int column;
        uint32_t segment;  // the cycle the span's samples were taken at
    };
    void ColumnSpans(uint32_t first, uint32_t end, const CChartColumnReducer& reducer,
                     std::vector<ColumnSpan>& spans) const;
    void Reduce(int curve, const std::vector<ColumnSpan>& spans, CChartColumnReducer& reducer) const;
    void Reduce(int curve, uint32_t first, uint32_t end, CChartColumnReducer& reducer) const;

private:
    // Samples from sequence number firstSeq on were taken `cycle` ms apart, the first at baseMs + cycle.
    // Sequence number s counts every sample taken (s = 0 is the zero sample at time 0).
    struct Segment {
        uint64_t firstSeq;
        int64_t baseMs;
        uint32_t cycle;
    };

    uint64_t OldestSeq() const { return m_taken < m_slots - 1 ? 0 : m_taken - (m_slots - 1); }
    static double SeqSeconds(const Segment& s, uint64_t seq)
    {
        return (double)(s.baseMs + (int64_t)(seq - s.firstSeq + 1) * s.cycle) / 1000.0;
    }
    size_t SegmentOf(uint64_t seq) const;
    int64_t SeqTimeMs(uint64_t seq) const;

    // Where the lowest and the highest value of each block of slots lie (the first of its value, as an
    // offset in the block), in blocks of 8 and of 64 slots, kept up to date as samples are written. A block
    // is started afresh when its first slot is written, so only blocks that lie wholly inside a range of
    // samples speak for it.
    enum { kSmallBlock = 8, kLargeBlock = 64 };
    struct BlockExtremes {
        uint8_t lowAt;
        uint8_t highAt;
    };
    void Write(int curve, size_t slot, double value);
    static void Track(BlockExtremes& block, const double* blockValues, size_t at, double value);

    double* m_values = nullptr;  // curve c, sequence s at m_values[c * m_slots + s % m_slots]
    BlockExtremes* m_small = nullptr;  // curve c, block b at [c * SmallBlocks() + b]; may be null
    BlockExtremes* m_large = nullptr;  // likewise, blocks of 64
    size_t SmallBlocks() const { return (m_slots + kSmallBlock - 1) / kSmallBlock; }
    size_t LargeBlocks() const { return (m_slots + kLargeBlock - 1) / kLargeBlock; }
    int m_curves = 0;
    uint32_t m_slots = 2;
    uint64_t m_taken = 0;
    std::vector<Segment> m_segments;
};

template <class Sink>
void CCurveStore::Visit(int curve, uint32_t first, uint32_t end, Sink& sink) const
{
    if (!m_values || curve < 0 || curve >= m_curves)
        return;
    if (end > Count() + 1)
        end = Count() + 1;
    if (first >= end)
        return;
    const double* row = m_values + (size_t)curve * m_slots;
    uint64_t seq = OldestSeq() + first;
    const uint64_t stop = OldestSeq() + end;
    size_t segment = SegmentOf(seq);
    while (seq < stop) {
        // One run: up to the ring's end, the next cycle change or the range's end.
        uint64_t runEnd = stop;
        uint64_t ringEnd = seq - seq % m_slots + m_slots;
        if (ringEnd < runEnd)
            runEnd = ringEnd;
        if (segment + 1 < m_segments.size() && m_segments[segment + 1].firstSeq < runEnd)
            runEnd = m_segments[segment + 1].firstSeq;
        const double* value = row + seq % m_slots;
        if (seq == 0) {
            sink(0.0, *value);
            ++seq;
            ++value;
            continue;
        }
        const Segment& s = m_segments[segment];
        for (; seq < runEnd; ++seq, ++value)
            sink(SeqSeconds(s, seq), *value);
        if (segment + 1 < m_segments.size() && seq >= m_segments[segment + 1].firstSeq)
            ++segment;
    }
}
