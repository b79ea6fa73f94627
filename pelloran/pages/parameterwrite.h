#pragma once
// CParameterWrite: what a press of a parameter button starts (the buttons of "ButtonConfig.txt" on the
// main, display and control pages). The edit field's text must be a valid value of the set signal (as a
// control page box is read); then the copy-source channel's request is switched on, its values are copied
// into the send channel, the text is stored into the set signal, the command value into the command
// signal, the send and command channels are switched on and the entry waits for its read-back, which the
// device window's timer 2 checks (CCommonFunc::ApplyButtonConfig). GUI thread.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/buttonconfiginfo.h"
#include "pelloran/engine/channelmanager.h"

class CParameterWrite {
public:
    // The program-wide ids of the buttons and their edit fields: buttons from 50000, edit fields from
    // 50500, never reset. A page handles the buttons 50000 to 50499; no button is made beyond.
    enum { kFirstButtonId = 50000, kLastButtonId = 50499, kFirstEditId = 50500 };
    static uint32_t NextButtonId();  // 0 once the range is used up
    static uint32_t NextEditId();

    // The entry of a button id, or null.
    static BUTTONCONFIGINFO* FindByButton(std::vector<BUTTONCONFIGINFO>& list, uint32_t buttonId);

    // Starts the write of `entry` with `text`; false (nothing written) with the refusal in `message`
    // ("数据：%s设置值无效.") when the text is no valid value of the set signal.
    static bool Start(CChannelManager* engine, BUTTONCONFIGINFO& entry, const char* text, bool english,
                      std::string* message);
};
