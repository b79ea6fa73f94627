/*
 * Hands out the ids of parameter buttons and edits, and starts an entry's write. Both counters
 * belong to the whole program and only go up, so pages share them and no button id is given twice.
 * Start checks the text before it changes anything, then makes its engine calls in a fixed order
 * and marks the entry pending.
 */
#include "pelloran/pages/parameterwrite.h"

#include <ctime>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/controlvaluetext.h"

namespace {

uint32_t g_nextButton = CParameterWrite::kFirstButtonId;
uint32_t g_nextEdit = CParameterWrite::kFirstEditId;

}  // namespace

uint32_t CParameterWrite::NextButtonId()
{
    // Zero means the range is used up, which is why FindByButton never matches it.
    return g_nextButton <= kLastButtonId ? g_nextButton++ : 0;
}

uint32_t CParameterWrite::NextEditId()
{
    return g_nextEdit++;
}

BUTTONCONFIGINFO* CParameterWrite::FindByButton(std::vector<BUTTONCONFIGINFO>& list, uint32_t buttonId)
{
    for (BUTTONCONFIGINFO& b : list)
        if (b.buttonId == buttonId && buttonId != 0)
            return &b;
    return nullptr;
}

bool CParameterWrite::Start(CChannelManager* engine, BUTTONCONFIGINFO& b, const char* text, bool english,
                            std::string* message)
{
    if (!engine)
        return false;
    int signal = engine->FindSignal(b.writeSignal.c_str());
    // A signal missing from the table skips the check, and the steps below still run.
    if (signal >= 0) {
        SignalRecord record;
        {
            os::LockHolder hold(engine->lock);
            record = engine->signals[signal];
        }
        signaltext::RawWrite parsed;
        if (!CControlValueText::Parse(record, text, (uint32_t)time(nullptr), &parsed)) {
            *message = english ? signaltext::Format("DATA：%s Invalid setting value.", b.writeSignal.c_str())
                               : signaltext::Format("数据：%s设置值无效.", b.writeSignal.c_str());
            return false;
        }
    }
    theCommonFunc.SetChannelSendEnable(engine, b.readChannel.c_str(), 1);
    theCommonFunc.CopyChannelSignals(engine, b.writeChannel.c_str(), b.readChannel.c_str());
    // Stored after the channel copy, which could otherwise replace the new value.
    theCommonFunc.SetSignalFromText(engine, b.writeSignal.c_str(), text);
    // The trigger value is set before its channel is enabled for sending.
    theCommonFunc.SetRaw(engine, b.triggerSignal.c_str(), b.triggerValue);
    theCommonFunc.SetChannelSendEnable(engine, b.writeChannel.c_str(), 1);
    theCommonFunc.SetChannelSendEnable(engine, b.triggerChannel.c_str(), 1);
    // Reached only after a passed check, so a refused text leaves an earlier pending state and
    // retry count alone.
    b.pending = 1;
    b.retryCount = 0;
    return true;
}
