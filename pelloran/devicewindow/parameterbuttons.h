#pragma once
// CParameterButtons: one device window's parameter buttons, from the "@按钮" lines of the system's
// "ButtonConfig.txt". Each window keeps its own records and its own id counters (buttons from 50000, edits
// from 50500), so a window's load, check and presses never touch another window's buttons and every id
// stays in the range the pages handle.
//
// The window loads the file at set-up; its pages create the buttons (TakeIds) and hand presses to Start;
// the window's timer 2 runs Check once a second. GUI thread only. Window-free.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/buttonconfiginfo.h"

class CChannelManager;

class CParameterButtons {
public:
    enum { kFirstButtonId = 50000, kLastButtonId = 50100, kFirstEditId = 50500, kMinSeparators = 10 };

    // Replaces the records with the file's button lines. A missing file gives no buttons and no message; a
    // button line with fewer than 10 separators gets one message naming the file and the line and ends
    // the reading (the buttons above it stay).
    void Load(const char* path);

    uint8_t Count(const char* pageName) const;
    // The next button and edit ids of this window.
    void TakeIds(uint32_t& buttonId, uint32_t& editId);
    // A press: the write start; false when no record has that button id.
    bool Start(CChannelManager* engine, uint32_t buttonId, const char* editText);
    // One check of every pending write, in list order; the "<set signal> Set Succeed" / " Set Failed"
    // texts of the writes that ended go to `results` (the caller shows them once the pass is over).
    void Check(CChannelManager* engine, std::vector<std::string>& results);

    std::vector<BUTTONCONFIGINFO> Records;

private:
    uint32_t m_nextButtonId = kFirstButtonId;
    uint32_t m_nextEditId = kFirstEditId;
};
