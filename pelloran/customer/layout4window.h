#pragma once
// CLayout4Window: the window of consecutive modules that a layout-4 page draws (lamps and chart): its
// size, first and last module index, how it follows the overview's slider and its "一" and "+" buttons,
// where its lamps stand, the pack windows of the pack status page, and the extremes over a window.
// Window-free.
#include <cstdint>

#include "pelloran/customer/layout4modules.h"

struct Layout4Extremes {
    int highestVoltage = 0, lowestVoltage = 0;
    unsigned highestModule = 0, lowestModule = 0;  // module numbers (0x80 ...)
    int highestTemperature = 0, lowestTemperature = 0;
    int communicating = 0;   // modules of the window with the communication flag
    int64_t voltageSum = 0;  // of the window's total voltages
};

class CLayout4Window {
public:
    CLayout4Window(int size, int first) : size(size), first(first), last(first + size - 1) {}

    // The slider's position for the window: (first + last + 1) / 2.
    int Centre() const { return (first + last + 1) / 2; }
    // Timer 0 of the overview: the window follows slider position p; true when the slider must be set
    // back to Centre() (the window hit an end).
    bool FollowSlider(int p);
    // Buttons "一" and "+".
    void Narrow();
    void Widen();
    // x of the lamp of the k-th module of the window: base + trunc(k * span / (size - 1)).
    int LampX(int k, int base, double span) const;

    // The pack status page's window for pack combo selection 0-2 (any other selection is PACK1).
    static CLayout4Window Pack(int selection);

    // Extremes over modules first to last (the first seeds them; strictly greater or smaller replace, so
    // ties keep the earlier module; temperatures from temperature 1).
    static Layout4Extremes Extremes(const Layout4ModuleRecord* records, int first, int last);

    int size, first, last;
};
