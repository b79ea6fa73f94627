#pragma once
// CViewItemReader: the value texts of a page description's items, for the main page and the display
// pages. A signal item shows its signal (first channel of the name, first signal of the name in it) by
// CViewValueText; an expression item (channel empty) the result of its expression over the first signals
// of the operand names. Names are looked up once: the table's names never change while a device window
// lives. Values are read under the engine's lock, one item at a time (a replay thread may write the
// table meanwhile). GUI thread.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/viewmanager.h"

class CViewItemReader {
public:
    void Init(const CViewManager* view, CChannelManager* engine);

    enum Kind { NONE, SIGNAL, EXPRESSION };
    Kind KindOf(uint32_t item) const { return item < m_items.size() ? m_items[item].kind : NONE; }

    // The text of item `item` now; false when nothing is to be written (a signal item whose channel or
    // signal is missing, a signal the value texts do not write).
    bool Text(uint32_t item, std::string* out) const;

    // raw x factor + offset of a signal record by its numeric type; 0 for STR and PCHAR.
    static double PhysicalValue(const SignalRecord& s);

private:
    struct Resolved {
        Kind kind = NONE;
        int signal = -1;                 // SIGNAL
        double factor = 1.0;
        std::vector<int> operands;       // EXPRESSION: signal indexes, -1 for a name no signal has
        std::string operators;
    };
    const CViewManager* m_view = nullptr;
    CChannelManager* m_engine = nullptr;
    std::vector<Resolved> m_items;
};
