#pragma once
// The value texts of the TAB pages (CServerViewTab1) and the reading back of an edited cell. A cell shows
// the signal by its value-text table, or by type and display format: HEX and BIN show the raw value, the
// time form a UINT32 count of seconds, the numeric form the physical value raw x factor + offset. A SEND
// channel shown through a link row shows its source's texts by the connected-value rules. Window-free;
// the caller holds the engine's lock while a record is read or written.
#include <cstdint>
#include <string>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/signaltext.h"

class CTabValueText {
public:
    // The text of a signal (its value-text table first, when the engine has one of that name).
    static std::string Text(const CChannelManager& m, const SignalRecord& s);
    // The text of a linked source signal: no value-text table, BIN unpadded, "%lf" for a factor other
    // than 1 except UINT8 ("%g"), the factor-1 value narrowed to the signal's width.
    static std::string ConnectedText(const CChannelManager& m, const SignalRecord& s);

    // Reads an edited cell back into a raw value by the signal's type and display format. False when the
    // text is not, whole, a number of the column's form whose raw value fits the type (or a valid time
    // text); STR and PCHAR take any text.
    static bool Parse(const SignalRecord& s, const char* text, signaltext::RawWrite* out);
};
