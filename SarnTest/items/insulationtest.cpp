/*
 * Checks for each line of the plan that the board measures the resistance the fixture connects on
 * both sides. RunInsulationTest brings the fixture switches to rest, stops the debug command
 * channel and hands the lines to TestInsulationLevel one by one. That sets one pair of switches to
 * 0, polls both readings, prints them and sets the pair back to 1. A failed line makes the result
 * false without stopping the run, and an empty list passes.
 */
#include "SarnTest/items/insulationtest.h"

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/forcedhighvoltage.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const int kChecks = 82;
const uint32_t kIntervalMs = 500;
const char* const kLevelSwitches[3][2] = {
    {"SarnC_GPV80K", "SarnC_GNV80K"},
    {"SarnC_GPV4M", "SarnC_GNV4M"},
    {"SarnC_GPV80M", "SarnC_GNV80M"},
};

// Fields of a [绝缘检测项目] line: texts positive, negative; numbers max, min, level.
const size_t kPositiveField = 0, kNegativeField = 1;
// Texts and numbers are counted separately, so both start at 0.
const size_t kMaxField = 0, kMinField = 1, kLevelField = 2;

// Indexes the table without a range check, so `level` must already be known to lie in 0 to 2.
void SetLevel(int32_t level, uint32_t value)
{
    SetSignalValue(kLevelSwitches[level][0], value);
    SetSignalValue(kLevelSwitches[level][1], value);
}

void ValueLines(const char* name, const char* positive, const char* negative)
{
    const int plus = (int)ReadOr(positive, 0), minus = (int)ReadOr(negative, 0);
    ItemOutcome(NO_COLOR, "         %s+:%dK\n", "        测试结果: %s+:%dK\n", name, plus);
    ItemOutcome(NO_COLOR, "         %s-:%dK\n", "        测试结果: %s-:%dK\n", name, minus);
}

}  // namespace

bool TestInsulationLevel(const char* channel, const char* positive, const char* negative, int32_t max, int32_t min,
                         int32_t level, const char* name)
{
    if (!ClearChannel(channel))
        HaltOnConfig("“绝缘信息”通道查找失败,请检查配置文件\n", false);
    SetChannelSendEnable(channel, 1);
    const bool forced = EnableForcedHighVoltage();
    if (level < 0 || level > 2) {
        ConsoleLine(CONSOLE_RED, "        没有绝缘等级%d测试，请核对配置文件\n", (int)level);
        return false;
    }
    SetLevel(level, 0);
    // Both sides must be in the window in the same check; one side reaching it now and the other
    // later does not count.
    bool result = Poll([&] { return SignalInRange(positive, min, max) && SignalInRange(negative, min, max); },
                       kChecks, kIntervalMs);
    if (result)
        ItemLine(CONSOLE_GREEN, "         %s+%s- 绝缘检测正常\n", name, name);
    else
        ItemOutcome(CONSOLE_RED, "         %s+%s- 绝缘检测超时\n", "        测试结果: %s+%s- 绝缘检测超时\n", name, name);
    // Must come before the switches return to 1, while the resistances are still connected. It
    // reads anew, so the values can differ from those that ended the poll.
    ValueLines(name, positive, negative);
    SetLevel(level, 1);
    StopChannel(channel);
    if (!ReleaseForcedHighVoltage(forced))
        result = false;
    return result;
}

bool RunInsulationTest(int /*runMode*/)
{
    ItemLine(NO_COLOR, "\n\n>>>绝缘检测:\n");
    WriteReport(ReportFile, "        测试依据： 被测板能够上报测试工装接入阻值，并在误差允许范围内\n");
    EnterFactoryTestMode();
    uint32_t first = 0, last = 0;
    // Writes 1 to each signal from the first name to the last, so the switches must lie together
    // in the signal table with these two at the ends. If either is missing, nothing is written.
    if (FindSignal("SarnC_GPV80K", &first) && FindSignal("SarnC_GNV80M", &last))
        for (uint32_t i = first; i <= last; ++i)
            SetSignalValueAt(i, 1);
    const char* debug = g_ChannelRoles.Channel(ROLE_DEBUG_COMMAND).c_str();
    SetChannelSendEnable(debug, 0);
    if (IsEnabled(g_DeviceInfo.useCs5480)) {
        SetSignalValue("SarnC_HIGHVOLT_State", 0);
        SetChannelSendEnable("SarnC_电压控制", 1);
    }
    bool result = true;
    const ConfigItemList& items = g_InsulationTest.items;
    const char* channel = g_ChannelRoles.Channel(ROLE_INSULATION_MEASURE).c_str();
    for (uint32_t i = 0; i < items.count; ++i) {
        if (!TestInsulationLevel(channel, items.Text(kPositiveField, i).c_str(), items.Text(kNegativeField, i).c_str(),
                                 items.Number(kMaxField, i), items.Number(kMinField, i),
                                 items.Number(kLevelField, i), items.names[i].c_str()))
            result = false;
    }
    SetChannelSendEnable(debug, 1);
    LeaveFactoryTestMode();
    return result;
}
