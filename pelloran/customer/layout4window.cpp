/*
 * Moves and resizes a run of consecutive module indices and finds the extremes over such a run.
 * Every change keeps last = first + size - 1, and the ends are held inside the module table.
 * FollowSlider shifts by the slider's distance from Centre, so after a full shift the two agree
 * and the next call does nothing.
 */
#include "pelloran/customer/layout4window.h"

#include <cmath>

bool CLayout4Window::FollowSlider(int p)
{
    const int c = Centre();
    // A window of 12 to 41 has its centre at 27; slider position 30 gives d = 3 and the window 15
    // to 44, whose centre is 30.
    const int d = p > c ? p - c : c - p;
    if (p > c) {
        if (last + d > kLayout4Modules - 1) {
            last = kLayout4Modules - 1;
            first = kLayout4Modules - size;
            return true;
        }
        first += d;
        last += d;
    } else if (p < c) {
        if (first - d < 0) {
            first = 0;
            last = size - 1;
            return true;
        }
        first -= d;
        last = first + size - 1;
    }
    return false;
}

void CLayout4Window::Narrow()
{
    // Cuts ten modules off the upper end and keeps first: 12 to 41 becomes 12 to 31. With 20
    // modules left, the next call falls back to modules 0 to 11.
    if (size > 22) {
        size -= 10;
        last -= 10;
    } else {
        size = 12, first = 0, last = 11;
    }
}

void CLayout4Window::Widen()
{
    if (size + 10 < kLayout4Modules) {
        size += 10;
        last += 10;
        // Growth is at the upper end; a window that would run past the table slides down instead,
        // keeping its new size.
        if (last > kLayout4Modules - 1) {
            last = kLayout4Modules - 1;
            first = kLayout4Modules - size;
        }
    } else {
        size = kLayout4Modules, first = 0, last = kLayout4Modules - 1;
    }
}

int CLayout4Window::LampX(int k, int base, double span) const
{
    if (size <= 1)
        return base;
    // Dividing by size - 1 puts the first lamp at base and the last at base + span; the return
    // above avoids a division by zero for a single module.
    return base + (int)std::trunc(k * span / (size - 1));
}

CLayout4Window CLayout4Window::Pack(int selection)
{
    switch (selection) {
    case 1: return CLayout4Window(30, 12);
    case 2: return CLayout4Window(30, 42);
    default: return CLayout4Window(12, 0);
    }
}

Layout4Extremes CLayout4Window::Extremes(const Layout4ModuleRecord* records, int first, int last)
{
    Layout4Extremes e;
    if (first < 0 || last >= kLayout4Modules || first > last)
        return e;
    const Layout4ModuleRecord& seed = records[first];
    e.highestVoltage = e.lowestVoltage = seed.totalVoltage;
    e.highestModule = e.lowestModule = kLayout4FirstModule + first;
    e.highestTemperature = e.lowestTemperature = seed.temperature1;
    // Starts at the seed again: it cannot beat itself, but its communication flag and voltage
    // still have to be counted.
    for (int i = first; i <= last; ++i) {
        const Layout4ModuleRecord& r = records[i];
        if (r.totalVoltage > e.highestVoltage)
            e.highestVoltage = r.totalVoltage, e.highestModule = kLayout4FirstModule + i;
        if (r.totalVoltage < e.lowestVoltage)
            e.lowestVoltage = r.totalVoltage, e.lowestModule = kLayout4FirstModule + i;
        if (r.temperature1 > e.highestTemperature)
            e.highestTemperature = r.temperature1;
        if (r.temperature1 < e.lowestTemperature)
            e.lowestTemperature = r.temperature1;
        if (r.communication)
            ++e.communicating;
        e.voltageSum += r.totalVoltage;
    }
    return e;
}
