#pragma once
// The value texts of the main page and the display pages (CServerViewTab2, ServerViewTab2_1): a signal
// item shows its signal through the item's own factor (in place of the signal's) and the signal's offset,
// by type and display format, or through its value-text table. Window-free; the caller holds the engine's
// lock while the record is read.
#include <string>

#include "pelloran/engine/channelmanager.h"

class CViewValueText {
public:
    // False when nothing is to be written (an STR or PCHAR signal with a value-text table name).
    static bool Text(const CChannelManager& m, const SignalRecord& s, double itemFactor, std::string* out);
};
