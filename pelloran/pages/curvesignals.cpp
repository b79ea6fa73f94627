/*
 * Binds each configured curve to a record index once, then samples those records by index. Resolve
 * does the name search and copies the scales, so Read needs neither the configuration nor a string
 * comparison. Both take the table's lock while they look at records.
 */
#include "pelloran/pages/curvesignals.h"

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/chartcurveconfig.h"

bool CCurveSignals::PhysicalValue(const SignalRecord& signal, double* out)
{
    const uint32_t v = signal.value;
    double raw;
    switch (signal.dataType) {
    // The casts keep the low bits and then apply the sign: 0xFF is 255 as UINT8 and -1 as INT8.
    case DATATYPE_UINT8: raw = (double)(uint8_t)v; break;
    case DATATYPE_INT8: raw = (double)(int8_t)(uint8_t)v; break;
    case DATATYPE_UINT16: raw = (double)(uint16_t)v; break;
    case DATATYPE_INT16: raw = (double)(int16_t)(uint16_t)v; break;
    case DATATYPE_UINT32: raw = (double)v; break;
    case DATATYPE_INT32: raw = (double)(int32_t)v; break;
    default: return false;
    }
    *out = raw * signal.factor + signal.offset;
    return true;
}

void CCurveSignals::Resolve(CChannelManager* manager, const CChartCurveConfig& config)
{
    m_manager = manager;
    // Curves beyond the fixed arrays are dropped.
    m_count = config.Count() < kMaxCurves ? config.Count() : kMaxCurves;
    for (int c = 0; c < m_count; ++c) {
        const ChartCurve& curve = config.Curve(c);
        m_signal[c] = -1;
        m_scale[c] = curve.scale;
        if (!manager || !manager->signals)
            continue;
        os::LockHolder hold(manager->lock);
        for (uint32_t i = 0; i < manager->signalCount; ++i) {
            const SignalRecord& signal = manager->signals[i];
            double unused;
            // PhysicalValue serves here as the test for a numeric type; its result is discarded.
            if (NameFieldEquals(signal.name, sizeof signal.name, curve.signalName) && PhysicalValue(signal, &unused))
                m_signal[c] = (int)i;  // the last one of the name counts
        }
    }
}

void CCurveSignals::Read(double* out) const
{
    if (!m_manager) {
        for (int c = 0; c < m_count; ++c)
            out[c] = 0.0;
        return;
    }
    os::LockHolder hold(m_manager->lock);
    for (int c = 0; c < m_count; ++c) {
        double value;
        // The index and type are tested again at each read, so an unbound curve still writes its
        // slot in the output.
        if (m_signal[c] >= 0 && (uint32_t)m_signal[c] < m_manager->signalCount &&
            PhysicalValue(m_manager->signals[m_signal[c]], &value))
            out[c] = value * m_scale[c];
        else
            out[c] = 0.0;
    }
}
