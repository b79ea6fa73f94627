#pragma once
// One parameter button of a device window ("@按钮" line of "ButtonConfig.txt"), kept in ButtonConfigList.
// The device window fills the records; the pages create the controls and start writes; the global
// helper's ApplyButtonConfig watches pending writes.
#include <cstdint>
#include <string>

struct BUTTONCONFIGINFO {
    std::string pageName;        // title of the page that shows the button
    int buttonRect[4] = {};      // left, top, right, bottom in the page's client pixels
    int editRect[4] = {};        // the same for the edit box
    std::string caption;         // button caption
    std::string writeSignal;     // the signal that the button writes; the result message names it
    std::string readBackSignal;  // the signal with which the device answers
    std::string writeChannel;    // channel whose sending the press enables
    std::string readChannel;     // channel that reports the device's current values
    uint8_t retryLimit = 0;      // one-second checks before the write counts as failed
    std::string triggerChannel;  // a second channel whose sending the press enables
    std::string triggerSignal;   // a signal that the press sets to triggerValue
    uint32_t triggerValue = 0;
    uint32_t buttonId = 0;       // control ids once a page has created them
    uint32_t editId = 0;
    uint8_t pending = 0;         // 1 while a write waits for its read-back
    uint8_t retryCount = 0;      // checks made for the pending write
};
