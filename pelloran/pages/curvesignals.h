#pragma once
// CCurveSignals: where the curve window's curves take their samples in the device's channel table. Each
// curve follows the last numeric signal (UINT8 to INT32) of the table whose name is the curve's signal
// name exactly; a curve without one samples 0. The sample is raw x factor + offset (the raw value read
// by the signal's width and sign) times the curve's scale factor; the valid flag is not consulted.
//
// Window-free. Resolve runs once when the window opens (the table never gains or loses records while a
// device window lives); Read runs on every sampling tick, on the GUI thread, under the engine's lock, so
// a replay thread writing the table never hands it half a value.
#include <cstdint>

class CChannelManager;
class CChartCurveConfig;
struct SignalRecord;

class CCurveSignals {
public:
    enum { kMaxCurves = 10 };

    void Resolve(CChannelManager* manager, const CChartCurveConfig& config);
    // One value per curve into `out` (Count() of them).
    void Read(double* out) const;
    int Count() const { return m_count; }
    // The signal record index a curve follows, -1 for none.
    int SignalIndex(int curve) const { return curve >= 0 && curve < m_count ? m_signal[curve] : -1; }

    // The physical value of a numeric signal; false for STR, PCHAR and unknown types.
    static bool PhysicalValue(const SignalRecord& signal, double* out);

private:
    CChannelManager* m_manager = nullptr;
    int m_count = 0;
    int m_signal[kMaxCurves] = {};
    double m_scale[kMaxCurves] = {};
};
