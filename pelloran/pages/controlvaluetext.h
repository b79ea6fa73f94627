#pragma once
// The value texts of the control pages (CServerViewTab3) and the reading of a typed value into a raw
// value, which the control pages and the parameter buttons of every page share: HEX and BIN are the raw
// value (offset removed, factor not applied), a time signal takes the computer's clock, a decimal text is
// (text - offset) / factor, rounded when the factor is not 1. Window-free; the caller holds the engine's
// lock while a record is read.
#include <cstdint>
#include <string>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/signaltext.h"

class CControlValueText {
public:
    static std::string Text(const CChannelManager& m, const SignalRecord& s);

    // False when the text is not, whole, a number of the signal's form whose raw value fits its type, or
    // (a time signal) not a valid time text; `now` is what a time signal receives. STR and PCHAR take any
    // text.
    static bool Parse(const SignalRecord& s, const char* text, uint32_t now, signaltext::RawWrite* out);
};
