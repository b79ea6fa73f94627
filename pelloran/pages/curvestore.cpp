/*
 * Keeps the samples of several curves in one ring of slots per curve, addressed by a running
 * sequence number, and derives their times from segments of constant cycle instead of storing
 * them. Append writes one slot in all curves and updates the low and high positions of the blocks
 * around it. For drawing, ColumnSpans first cuts an index range into pixel columns, and Reduce
 * then finds the first, lowest, highest and last value of each span, using the blocks to skip
 * ahead. Allocate must succeed before samples are accepted.
 */
#include "pelloran/pages/curvestore.h"

#include <cmath>
#include <new>

#include "pelloran/controls/chartcolumnreducer.h"

CCurveStore::~CCurveStore()
{
    Release();
}

// The old contents are released before the arguments are checked, so a refused or failed call
// leaves an empty store, not the previous one.
bool CCurveStore::Allocate(int curves, uint32_t slots, uint16_t cycleMs)
{
    Release();
    if (curves < 0 || curves > kMaxCurves || slots < 2)
        return false;
    // The rows are left unwritten until sampled (only indices up to N are ever read), so the memory is
    // reserved at once but taken from the system as the curves grow.
    if (curves > 0) {
        m_values = new (std::nothrow) double[(size_t)curves * slots];
        if (!m_values)
            return false;
    }
    m_curves = curves;
    m_slots = slots;
    // Without the block extremes a drawing only reads more samples.
    if (curves > 0) {
        m_small = new (std::nothrow) BlockExtremes[(size_t)curves * SmallBlocks()];
        m_large = new (std::nothrow) BlockExtremes[(size_t)curves * LargeBlocks()];
    }
    for (int c = 0; c < curves; ++c)
        Write(c, 0, 0.0);  // the zero sample at index 0
    m_taken = 0;
    // Sequence 0 is the zero sample at time 0, so the first segment starts at 1 and sample 1 lies
    // one cycle later.
    m_segments.assign(1, Segment{1, 0, cycleMs});
    return true;
}

void CCurveStore::Release()
{
    delete[] m_values;
    m_values = nullptr;
    delete[] m_small;
    m_small = nullptr;
    delete[] m_large;
    m_large = nullptr;
    m_curves = 0;
    // Kept above zero because sequence numbers are taken modulo this count.
    m_slots = 2;
    m_taken = 0;
    m_segments.clear();
}

void CCurveStore::SetCycle(uint16_t cycleMs)
{
    if (m_segments.empty() || m_segments.back().cycle == cycleMs)
        return;
    Segment& last = m_segments.back();
    if (last.firstSeq == m_taken + 1) {
        last.cycle = cycleMs;  // no sample was taken at the previous cycle
        return;
    }
    // The new segment's base is the time of the last sample taken. After 100 samples at 10 ms, a
    // change to 20 ms gives {101, 1000, 20}, which puts sample 101 at 1020 ms.
    m_segments.push_back(Segment{m_taken + 1, SeqTimeMs(m_taken), cycleMs});
}

void CCurveStore::Append(const double* values)
{
    if (m_segments.empty())
        return;
    ++m_taken;
    // With 5 slots, sample 7 goes to slot 2 and overwrites sample 2.
    const size_t slot = (size_t)(m_taken % m_slots);
    for (int c = 0; c < m_curves; ++c)
        Write(c, slot, values[c]);
    // Cycle changes older than the oldest sample are no longer needed.
    const uint64_t oldest = OldestSeq();
    size_t drop = 0;
    // A segment can go once its successor already covers the oldest sample; the bound keeps the
    // last segment in place.
    while (drop + 1 < m_segments.size() && m_segments[drop + 1].firstSeq <= oldest)
        ++drop;
    if (drop > 0)
        m_segments.erase(m_segments.begin(), m_segments.begin() + drop);
}

// Stores positions within the block, not values. They are cut to one byte, so a block may not
// exceed 256 samples.
void CCurveStore::Track(BlockExtremes& block, const double* blockValues, size_t at, double value)
{
    // Reaching the block's first slot discards the extremes of the previous lap, so slots have to
    // be written in ascending order. Position 0 stands even for NaN, until a number replaces it
    // below.
    if (at == 0) {
        block = BlockExtremes{0, 0};
        return;
    }
    if (std::isnan(value))
        return;
    const double low = blockValues[block.lowAt], high = blockValues[block.highAt];
    if (std::isnan(low) || value < low)
        block.lowAt = (uint8_t)at;
    if (std::isnan(high) || value > high)
        block.highAt = (uint8_t)at;
}

void CCurveStore::Write(int curve, size_t slot, double value)
{
    double* row = m_values + (size_t)curve * m_slots;
    row[slot] = value;
    if (m_small) {
        const size_t at = slot % kSmallBlock;
        Track(m_small[(size_t)curve * SmallBlocks() + slot / kSmallBlock], row + (slot - at), at, value);
    }
    if (m_large) {
        const size_t at = slot % kLargeBlock;
        Track(m_large[(size_t)curve * LargeBlocks() + slot / kLargeBlock], row + (slot - at), at, value);
    }
}

double CCurveStore::Value(int curve, uint32_t index) const
{
    if (!m_values || curve < 0 || curve >= m_curves || index > Count())
        return 0.0;
    return m_values[(size_t)curve * m_slots + (size_t)((OldestSeq() + index) % m_slots)];
}

// Binary search for the last segment that starts at or before seq. Sequence 0 precedes the first
// segment and yields index 0, as does an empty list, so callers handle both themselves.
size_t CCurveStore::SegmentOf(uint64_t seq) const
{
    size_t lo = 0, hi = m_segments.size();
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (m_segments[mid].firstSeq <= seq)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int64_t CCurveStore::SeqTimeMs(uint64_t seq) const
{
    if (seq == 0 || m_segments.empty())
        return 0;
    const Segment& s = m_segments[SegmentOf(seq)];
    // With the segment {101, 1000, 20}, sample 103 lies at 1000 + 3 * 20 = 1060 ms.
    return s.baseMs + (int64_t)(seq - s.firstSeq + 1) * s.cycle;
}

int64_t CCurveStore::TimeMs(uint32_t index) const
{
    if (index > Count())
        return 0;
    return SeqTimeMs(OldestSeq() + index);
}

// Returns the clamped end when no sample in the range is late enough.
uint32_t CCurveStore::FirstAtOrAfter(int64_t ms, uint32_t end) const
{
    if (end > Count() + 1)
        end = Count() + 1;
    uint32_t lo = 0, hi = end;  // times never go down, so the first one at or after `ms` splits the range
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (TimeMs(mid) >= ms)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void CCurveStore::ColumnSpans(uint32_t first, uint32_t end, const CChartColumnReducer& reducer,
                              std::vector<ColumnSpan>& spans) const
{
    // Spans of samples that share a column, a cycle and a stretch of the ring (so their values lie side by
    // side), ended by a span that only marks where the last one stops.
    spans.clear();
    if (end > Count() + 1)
        end = Count() + 1;
    if (!m_values || first >= end)
        return;
    uint64_t seq = OldestSeq() + first;
    const uint64_t stop = OldestSeq() + end;
    size_t segment = SegmentOf(seq);
    while (seq < stop) {
        uint64_t runEnd = stop;
        // The first sequence number of the next lap: with 1000 slots, 1234 gives 2000. A column
        // that straddles it comes out as two spans.
        uint64_t ringEnd = seq - seq % m_slots + m_slots;
        if (ringEnd < runEnd)
            runEnd = ringEnd;
        if (segment + 1 < m_segments.size() && m_segments[segment + 1].firstSeq < runEnd)
            runEnd = m_segments[segment + 1].firstSeq;
        // The zero sample lies before the first segment, where seq - firstSeq would wrap, so it
        // gets a span of its own.
        if (seq == 0) {
            spans.push_back(ColumnSpan{0, reducer.ColumnOf(0.0), (uint32_t)segment});
            ++seq;
            continue;
        }
        const Segment& s = m_segments[segment];
        while (seq < runEnd) {
            // The column's end is where the next column begins, at a sample the cycle arithmetic finds to
            // within one or two, then settled by ColumnOf itself.
            const int column = reducer.ColumnOf(SeqSeconds(s, seq));
            spans.push_back(ColumnSpan{seq, column, (uint32_t)segment});
            uint64_t next = runEnd;
            const double nextStartMs = reducer.ColumnStart(column + 1) * 1000.0;
            // Without a later column starting inside this run the span extends to the run's end.
            // The cycle test also prevents a division by zero.
            if (s.cycle > 0 && nextStartMs < SeqSeconds(s, runEnd - 1) * 1000.0 + s.cycle) {
                // For the segment {101, 1000, 20} and a column starting at 1090 ms this is 100 +
                // ceil(4.5) = 105, the sample at 1100 ms.
                const double estimate = (double)s.firstSeq - 1 + std::ceil((nextStartMs - (double)s.baseMs) / s.cycle);
                // Clamping happens before the cast, and the lower limit of seq + 1 guarantees that
                // the loop advances.
                next = estimate <= (double)(seq + 1) ? seq + 1
                       : estimate >= (double)runEnd  ? runEnd
                                                     : (uint64_t)estimate;
                // Rounding may put the estimate on either side of the border, so it steps back
                // first and then forward.
                while (next > seq + 1 && reducer.ColumnOf(SeqSeconds(s, next - 1)) > column)
                    --next;
                while (next < runEnd && reducer.ColumnOf(SeqSeconds(s, next)) <= column)
                    ++next;
            }
            seq = next;
        }
        // A run may also stop at the ring's end, in which case the segment stays the same.
        if (segment + 1 < m_segments.size() && seq >= m_segments[segment + 1].firstSeq)
            ++segment;
    }
    spans.push_back(ColumnSpan{stop, -1, 0});
}

// The spans hold no curve values, so one list serves several curves. They do hold segment indices,
// which Append can shift by erasing old segments, so build them anew after sampling.
void CCurveStore::Reduce(int curve, const std::vector<ColumnSpan>& spans, CChartColumnReducer& reducer) const
{
    typedef CChartColumnReducer::Point Point;
    if (!m_values || curve < 0 || curve >= m_curves || spans.size() < 2)
        return;
    const double* row = m_values + (size_t)curve * m_slots;
    const BlockExtremes* small = m_small ? m_small + (size_t)curve * SmallBlocks() : nullptr;
    const BlockExtremes* large = m_large ? m_large + (size_t)curve * LargeBlocks() : nullptr;
    for (size_t s = 0; s + 1 < spans.size(); ++s) {
        const uint64_t start = spans[s].seq;
        const uint32_t length = (uint32_t)(spans[s + 1].seq - start);
        const size_t slot0 = (size_t)(start % m_slots);
        const double* v = row + slot0;  // v[i] is sample start + i; a span never crosses the ring's end
        uint32_t i = 0;
        while (i < length && std::isnan(v[i]))
            ++i;
        // A span without a single number adds no column, which leaves a gap.
        if (i == length)
            continue;
        const uint32_t firstI = i;
        double low = v[i], high = v[i];
        uint32_t lowI = i, highI = i;
        // NaN compares false both ways, so samples and blocks without a value drop out by themselves.
        auto take = [&](uint32_t lowAt, uint32_t highAt) {
            if (v[lowAt] < low)
                low = v[lowAt], lowI = lowAt;
            if (v[highAt] > high)
                high = v[highAt], highI = highAt;
        };
        for (++i; i < length;) {
            const size_t slot = slot0 + i;
            // A block counts only when the span covers it whole. One that is being overwritten
            // mixes two laps, and a span of consecutive samples cannot cover it.
            if (large && slot % kLargeBlock == 0 && i + kLargeBlock <= length) {
                const BlockExtremes& b = large[slot / kLargeBlock];
                // The block starts at sample i, so its stored positions become span offsets by
                // adding i.
                take(i + b.lowAt, i + b.highAt);
                i += kLargeBlock;
            } else if (small && slot % kSmallBlock == 0 && i + kSmallBlock <= length) {
                const BlockExtremes& b = small[slot / kSmallBlock];
                take(i + b.lowAt, i + b.highAt);
                i += kSmallBlock;
            } else {
                const double y = v[i];
                if (y < low)
                    low = y, lowI = i;
                else if (y > high)
                    high = y, highI = i;
                ++i;
            }
        }
        uint32_t lastI = length - 1;
        // This stops at firstI at the latest, since that sample is a number.
        while (std::isnan(v[lastI]))
            --lastI;
        const Segment& segment = m_segments[spans[s].segment];
        auto point = [&](uint32_t at) {
            const uint64_t q = start + at;
            return Point{q == 0 ? 0.0 : SeqSeconds(segment, q), v[at], q};
        };
        // The lowest point may come later than the highest; each point carries its sequence
        // number, so their order can be recovered.
        reducer.AddColumn(spans[s].column, point(firstI), point(lowI), point(highI), point(lastI));
    }
}

void CCurveStore::Reduce(int curve, uint32_t first, uint32_t end, CChartColumnReducer& reducer) const
{
    std::vector<ColumnSpan> spans;
    ColumnSpans(first, end, reducer, spans);
    Reduce(curve, spans, reducer);
}
