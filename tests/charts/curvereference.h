#pragma once
// The curve window's sampling and drawing written the plain way, as the arithmetic of the window's
// arrays goes: a time array X and sample arrays Y of `capacity` entries that shift down by one when full,
// the display position D, the recall index R, and one display buffer per span and curve that each drawing
// tick shifts by one sample. Times are kept in milliseconds, each the previous time plus the cycle in
// force, and D never passes N. The tests hold CCurveStore and CCurveCursor against it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "pelloran/pages/curvecursor.h"

namespace chartstest {

class CurveReference {
public:
    // What one drawing action put on a curve: the display buffer's content.
    struct Shown {
        bool drawn = false;
        std::vector<double> values;
    };

    CurveReference(int curves, uint32_t capacity, uint16_t cycle)
        : m_curves(curves), m_capacity(capacity), m_cycle(cycle), X(capacity, 0), Y(curves, std::vector<double>(capacity, 0.0)),
          m_buffers(curves, std::vector<std::vector<double>>(CCurveCursor::kSpanCount))
    {
        for (auto& perCurve : m_buffers)
            for (int s = 0; s < CCurveCursor::kSpanCount; ++s)
                perCurve[s].assign(CCurveCursor::SpanWidth(s), 0.0);
    }

    void SetCycle(uint16_t cycle) { m_cycle = cycle; }

    void Sample(const double* values)
    {
        if (N < m_capacity - 1) {
            ++N;
            X[N] = X[N - 1] + m_cycle;
            for (int i = 0; i < m_curves; ++i)
                Y[i][N] = values[i];
            return;
        }
        ShiftAppend(X, m_capacity, X[m_capacity - 1] + m_cycle);
        for (int i = 0; i < m_curves; ++i)
            ShiftAppend(Y[i], m_capacity, values[i]);
    }

    // A drawing tick for the visible curves; false when the span draws nothing.
    bool DrawTick(const std::vector<bool>& visible, std::vector<Shown>* shown)
    {
        const uint32_t w = CCurveCursor::SpanWidth(span);
        if (w == 0)
            return false;
        shown->assign(m_curves, Shown());
        Window = {0, 0};
        if (N > w && D >= w)
            Window = {D - w + 1, D + 1};  // what the buffer holds once every slot was shifted in
        else if (N > 0 && D > 10)
            Window = {0, std::min(D, w)};
        for (int i = 0; i < m_curves; ++i) {
            if (!visible[i])
                continue;
            std::vector<double>& buffer = m_buffers[i][span];
            if (N > w && D >= w) {
                ShiftAppend(buffer, w, Y[i][D]);
                (*shown)[i].drawn = true;
                (*shown)[i].values = buffer;
            } else if (N > 0 && D > 10) {
                uint32_t k = std::min(D, w);
                std::copy(Y[i].begin(), Y[i].begin() + k, buffer.begin());
                (*shown)[i].drawn = true;
                (*shown)[i].values.assign(buffer.begin(), buffer.begin() + k);
                D = k;
            }
        }
        D = D < N ? D + 1 : N;
        return true;
    }

    void SpanChange(int newSpan, const std::vector<bool>& visible, std::vector<Shown>* shown)
    {
        span = newSpan;
        const uint32_t w = CCurveCursor::SpanWidth(span);
        const uint32_t p = recalled ? R : D;
        const uint32_t first = p <= w ? 0 : p - w;
        Copy(first, p, span, visible, shown);
    }

    void Start()
    {
        recalled = false;
        D = N > 0 ? N - 1 : 0;
    }

    // 0 recalled, 1 beyond the stored time, 2 negative.
    int Recall(int32_t seconds, const std::vector<bool>& visible, std::vector<Shown>* shown)
    {
        const int64_t stored = N > 0 ? X[N - 1] : 0;
        if ((int64_t)seconds * 1000 > stored)
            return 1;
        if (seconds < 0)
            return 2;
        recalled = true;
        for (uint32_t k = 0; k < N; ++k) {
            if (X[k] >= (int64_t)seconds * 1000) {
                R = k;
                break;
            }
        }
        RecallWindow(visible, shown);
        return 0;
    }

    bool Step(bool right, const std::vector<bool>& visible, std::vector<Shown>* shown)
    {
        if (!recalled)
            return false;
        const uint32_t h = CCurveCursor::SpanWidth(span) / 2;
        if (right)
            R = R + h > N ? N : R + h;
        else
            R = R >= h ? R - h : 0;
        RecallWindow(visible, shown);
        return true;
    }

    int Curves() const { return m_curves; }

    std::vector<int64_t> X;                // milliseconds
    std::vector<std::vector<double>> Y;
    uint32_t N = 0, D = 0, R = 0;
    bool recalled = false;
    int span = 0;
    CurveRange Window;  // the samples the last drawing action meant to show

private:
    template <class T>
    static void ShiftAppend(std::vector<T>& array, uint32_t count, T value)
    {
        std::copy(array.begin() + 1, array.begin() + count, array.begin());
        array[count - 1] = value;
    }

    void RecallWindow(const std::vector<bool>& visible, std::vector<Shown>* shown)
    {
        const uint32_t h = CCurveCursor::SpanWidth(span) / 2;
        const uint32_t start = R > h ? R - h : 0;
        const uint32_t end = R + h < N ? R + h : R;
        Copy(start, end, 5, visible, shown);  // always into the "3600S" buffers
    }

    void Copy(uint32_t first, uint32_t end, int buffer, const std::vector<bool>& visible, std::vector<Shown>* shown)
    {
        Window = {first, end};
        shown->assign(m_curves, Shown());
        for (int i = 0; i < m_curves; ++i) {
            if (!visible[i])
                continue;
            std::vector<double>& target = m_buffers[i][buffer];
            std::copy(Y[i].begin() + first, Y[i].begin() + end, target.begin());
            (*shown)[i].drawn = true;
            (*shown)[i].values.assign(target.begin(), target.begin() + (end - first));
        }
    }

    int m_curves;
    uint32_t m_capacity;
    uint16_t m_cycle;
    std::vector<std::vector<std::vector<double>>> m_buffers;  // [curve][span][W]
};

}  // namespace chartstest
