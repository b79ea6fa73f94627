/*
 * Tests a text against a signal's record and keeps only the verdict, dropping the parsed value.
 */
#include "pelloran/pages/parametertext.h"

#include <ctime>

#include "pelloran/pages/controlvaluetext.h"

bool CParameterText::Check(CChannelManager* engine, const char* signal, const char* text, bool english,
                           std::string* message)
{
    if (!engine || !signal)
        return true;
    const int index = engine->FindSignal(signal);
    if (index < 0)
        return true;
    SignalRecord record;
    {
        // The record is copied under the lock, so parsing runs without holding it.
        os::LockHolder hold(engine->lock);
        record = engine->signals[index];
    }
    signaltext::RawWrite parsed;
    // A null text is parsed as an empty one, and `message` is written only on failure.
    if (CControlValueText::Parse(record, text ? text : "", (uint32_t)time(nullptr), &parsed))
        return true;
    *message = english ? signaltext::Format("DATA：%s Invalid setting value.", signal)
                       : signaltext::Format("数据：%s设置值无效.", signal);
    return false;
}
