/*
 * Does the arithmetic behind a chart axis. Range settles the two end values, Ticks places round
 * values between them using TickStep, FormatTick needs that same step to choose its decimals, and
 * ToPixel maps a value onto the screen. Apart from Range, which reads the axis settings, these are
 * static and work on their arguments alone.
 */
#include "pelloran/controls/chartaxis.h"

#include <cmath>
#include <cstdio>

namespace {

// Beyond this many pixels off the area a line is off screen anyway; GDI coordinates stay far from overflow.
const double kPixelClamp = 1.0e6;

bool Finite(double v)
{
    return std::isfinite(v);
}

}  // namespace

void CChartAxis::Range(bool hasData, double dataMin, double dataMax, double* low, double* high) const
{
    double a, b;
    if (!m_automatic) {
        a = m_minimum;
        b = m_maximum;
    } else if (!hasData || !Finite(dataMin) || !Finite(dataMax)) {
        a = 0.0;
        b = 1.0;
    } else {
        a = dataMin;
        b = dataMax;
    }
    // Catches a fixed range with an infinite or NaN limit; the automatic branch has already been
    // checked.
    if (!Finite(a) || !Finite(b)) {
        a = 0.0;
        b = 1.0;
    }
    if (a == b) {
        a -= 1.0;
        b += 1.0;
    }
    *low = a;
    *high = b;
}

double CChartAxis::TickStep(double low, double high, int maxTicks)
{
    double span = std::fabs(high - low);
    if (maxTicks < 2)
        maxTicks = 2;
    if (!(span > 0.0) || !Finite(span))
        return 1.0;
    // n ticks enclose n - 1 gaps. For 0 to 7 with 5 ticks raw is 1.75 and power 1, so the step
    // becomes 2 and the ticks 0, 2, 4 and 6.
    double raw = span / (maxTicks - 1);
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        // The small tolerance keeps a raw step that rounding put just above 2 from jumping to 5.
        if (m * power >= raw * (1.0 - 1e-9))
            return m * power;
    }
    return 10.0 * power;
}

std::vector<double> CChartAxis::Ticks(double low, double high, int maxTicks)
{
    std::vector<double> ticks;
    if (!Finite(low) || !Finite(high))
        return ticks;
    double lo = std::fmin(low, high), hi = std::fmax(low, high);
    double step = TickStep(lo, hi, maxTicks);
    double first = std::ceil(lo / step - 1e-9) * step;
    for (int i = 0; i < 1000; ++i) {
        // Multiplying from the first tick avoids the error that repeated adding would build up.
        double v = first + i * step;
        if (v > hi + step * 1e-9)
            break;
        if (std::fabs(v) < step * 1e-9)
            v = 0.0;  // no "-0" label from rounding
        ticks.push_back(v);
    }
    return ticks;
}

std::string CChartAxis::FormatTick(double value, double step)
{
    int decimals = 0;
    // A step of 0.05 has -log10 of about 1.3, so two decimals; the 1e-9 keeps 0.1 at one.
    if (step > 0.0 && step < 1.0)
        decimals = (int)std::ceil(-std::log10(step) - 1e-9);
    if (decimals > 9)
        decimals = 9;
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int CChartAxis::ToPixel(double value, double low, double high, int start, int end)
{
    if (std::isnan(value) || high == low)
        return start;
    // With low 0 at pixel 200 and high 100 at pixel 0, the value 25 lands on 150.
    double p = start + (value - low) / (high - low) * (double)(end - start);
    // An infinite value can turn into NaN here, for instance when start equals end and infinity is
    // multiplied by 0.
    if (std::isnan(p))
        return start;
    if (p > kPixelClamp)
        p = kPixelClamp;
    if (p < -kPixelClamp)
        p = -kPixelClamp;
    return (int)std::lround(p);
}
