#include "pelloran/pages/curvestore.h"

#include <new>

CCurveStore::~CCurveStore()
{
    Release();
}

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
        for (int c = 0; c < curves; ++c)
            m_values[(size_t)c * slots] = 0.0;  // the zero sample at index 0
    }
    m_curves = curves;
    m_slots = slots;
    m_taken = 0;
    m_segments.assign(1, Segment{1, 0, cycleMs});
    return true;
}

void CCurveStore::Release()
{
    delete[] m_values;
    m_values = nullptr;
    m_curves = 0;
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
    m_segments.push_back(Segment{m_taken + 1, SeqTimeMs(m_taken), cycleMs});
}

void CCurveStore::Append(const double* values)
{
    if (m_segments.empty())
        return;
    ++m_taken;
    const size_t slot = (size_t)(m_taken % m_slots);
    for (int c = 0; c < m_curves; ++c)
        m_values[(size_t)c * m_slots + slot] = values[c];
    // Cycle changes older than the oldest sample are no longer needed.
    const uint64_t oldest = OldestSeq();
    size_t drop = 0;
    while (drop + 1 < m_segments.size() && m_segments[drop + 1].firstSeq <= oldest)
        ++drop;
    if (drop > 0)
        m_segments.erase(m_segments.begin(), m_segments.begin() + drop);
}

double CCurveStore::Value(int curve, uint32_t index) const
{
    if (!m_values || curve < 0 || curve >= m_curves || index > Count())
        return 0.0;
    return m_values[(size_t)curve * m_slots + (size_t)((OldestSeq() + index) % m_slots)];
}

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
    return s.baseMs + (int64_t)(seq - s.firstSeq + 1) * s.cycle;
}

int64_t CCurveStore::TimeMs(uint32_t index) const
{
    if (index > Count())
        return 0;
    return SeqTimeMs(OldestSeq() + index);
}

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
