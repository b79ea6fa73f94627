/*
 * Reads button records from a configuration file and runs each one's parameter write on the
 * channel engine. Start finds the record by its button id, sets the signals, enables sending and
 * marks the write pending. Repeated calls of Check then compare the set signal with the read-back
 * signal until they agree or the tries run out, and switch the sending off. TakeIds only hands out
 * numbers; a record can be started once its buttonId holds one.
 */
#include "pelloran/devicewindow/parameterbuttons.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pelloran/common/textnumber.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/configlinereader.h"
#include "pelloran/engine/configmessages.h"
#include "pelloran/engine/linefields.h"

namespace {

const char kButtonKey[] = "@\xB0\xB4\xC5\xA5";  // "@按钮" in GBK, whatever the compiler's literal charset

// A corner of numbers too large for their sum (a damaged file) stops at the int's limit.
int Sum(int a, int b)
{
    const int64_t sum = (int64_t)a + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : (int)sum;
}

// "x-y-w-h": the rectangle left x, top y, right x + w, bottom y + h; missing numbers count as 0.
void ReadRect(const std::string& text, int rect[4])
{
    int values[4] = {0, 0, 0, 0};
    size_t pos = 0;
    // "10-20-80-30" gives left 10, top 20, right 90 and bottom 50. A dash is taken as a separator,
    // so negative numbers cannot be written. After a trailing dash pos equals the text's size,
    // which substr still accepts.
    for (int i = 0; i < 4 && pos <= text.size(); ++i) {
        size_t dash = text.find('-', pos);
        const std::string part = text.substr(pos, dash == std::string::npos ? std::string::npos : dash - pos);
        values[i] = AtoiValue(part.c_str());
        if (dash == std::string::npos)
            break;
        pos = dash + 1;
    }
    rect[0] = values[0];
    rect[1] = values[1];
    rect[2] = Sum(values[0], values[2]);
    rect[3] = Sum(values[1], values[3]);
}

}  // namespace

void CParameterButtons::Load(const char* path)
{
    Records.clear();
    CConfigLineReader reader(path);
    if (!reader.IsOpen())
        return;
    while (reader.Next()) {
        if (!reader.StartsWith(kButtonKey))
            continue;
        CLineFields fields;
        fields.Split(reader.Line(), 1, 255);
        if (fields.Count() < kMinSeparators) {
            ShowConfigError(MSG_MISSING_COMMA, path, reader.LineNumber());
            break;
        }
        BUTTONCONFIGINFO b;
        const int n = fields.Count();
        b.pageName = fields.Text(1);
        int rect[4];
        ReadRect(fields.Text(2), rect);
        memcpy(b.buttonRect, rect, sizeof rect);
        ReadRect(fields.Text(3), rect);
        memcpy(b.editRect, rect, sizeof rect);
        b.caption = fields.Text(4);
        b.writeSignal = fields.Text(5);
        b.writeChannel = fields.Text(6);
        b.readBackSignal = fields.Text(7);
        b.readChannel = fields.Text(8);
        b.retryLimit = (uint8_t)AtoiValue(fields.Text(9).c_str());
        // The trigger fields are optional: on a shorter line their members keep what
        // BUTTONCONFIGINFO starts with.
        if (n > 10)
            b.triggerChannel = fields.Text(10);
        if (n > 11)
            b.triggerSignal = fields.Text(11);
        if (n > 12)
            b.triggerValue = (uint8_t)AtoiValue(fields.Text(12).c_str());
        Records.push_back(b);
    }
}

// The name must match the whole field, case included, and must not be null.
uint8_t CParameterButtons::Count(const char* pageName) const
{
    unsigned n = 0;
    for (const BUTTONCONFIGINFO& b : Records)
        if (b.pageName == pageName)
            ++n;
    return (uint8_t)n;
}

void CParameterButtons::TakeIds(uint32_t& buttonId, uint32_t& editId)
{
    // Both counters advance together, so button 50003 goes with edit 50503. Load does not reset
    // them.
    buttonId = m_nextButtonId++;
    editId = m_nextEditId++;
}

bool CParameterButtons::Start(CChannelManager* engine, uint32_t buttonId, const char* editText)
{
    for (BUTTONCONFIGINFO& b : Records) {
        // Id 0 is refused so that it cannot match a record that has no button yet.
        if (b.buttonId != buttonId || buttonId == 0)
            continue;
        // The signals and the trigger value are set before writeChannel and triggerChannel start
        // sending, so the first message already carries them. Check switches those two off again,
        // while readChannel stays enabled.
        theCommonFunc.SetChannelSendEnable(engine, b.readChannel.c_str(), 1);
        theCommonFunc.CopyChannelSignals(engine, b.writeChannel.c_str(), b.readChannel.c_str());
        theCommonFunc.SetSignalFromText(engine, b.writeSignal.c_str(), editText ? editText : "");
        theCommonFunc.SetRaw(engine, b.triggerSignal.c_str(), b.triggerValue);
        theCommonFunc.SetChannelSendEnable(engine, b.writeChannel.c_str(), 1);
        theCommonFunc.SetChannelSendEnable(engine, b.triggerChannel.c_str(), 1);
        // A second press during a pending write starts the count of tries afresh.
        b.pending = 1;
        b.retryCount = 0;
        return true;
    }
    return false;
}

void CParameterButtons::Check(CChannelManager* engine, std::vector<std::string>& results)
{
    for (BUTTONCONFIGINFO& b : Records) {
        if (!b.pending)
            continue;
        const char* outcome;
        // The limit is tested before the comparison. With a limit of 3, three checks compare and
        // the fourth reports the failure; a limit of 0 fails at the first check without comparing.
        if (b.retryCount >= b.retryLimit)
            outcome = " Set Failed";
        else if (theCommonFunc.CompareSignals(engine, b.writeSignal.c_str(), b.readBackSignal.c_str()))
            outcome = " Set Succeed";
        else {
            ++b.retryCount;
            continue;
        }
        // Success and failure share this end: the record is free for another press and the trigger
        // signal returns to 0.
        b.pending = 0;
        b.retryCount = 0;
        theCommonFunc.SetRaw(engine, b.triggerSignal.c_str(), 0);
        theCommonFunc.SetChannelSendEnable(engine, b.writeChannel.c_str(), 0);
        theCommonFunc.SetChannelSendEnable(engine, b.triggerChannel.c_str(), 0);
        results.push_back(b.writeSignal + outcome);
    }
}
