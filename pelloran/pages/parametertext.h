#pragma once
// CParameterText: whether a parameter button's text is a value its set signal can take, read as a control
// page box is (HEX and BIN raw values, a valid time, a decimal (text - offset) / factor that fits the
// type). The device window then stores it with CCommonFunc::SetSignalFromText. Window-free.
#include <string>

#include "pelloran/engine/channelmanager.h"

class CParameterText {
public:
    // True for a valid text, and for a signal the table does not have (the write then does nothing);
    // else false with "数据：%s设置值无效." ("DATA：%s Invalid setting value.") in `message`.
    static bool Check(CChannelManager* engine, const char* signal, const char* text, bool english, std::string* message);
};
