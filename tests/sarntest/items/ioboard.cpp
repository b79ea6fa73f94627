/*
 * Provides a simulated input/output board, its channel configuration and a test base with a
 * matching plan. The board hooks into the clock: whenever the code under test reads the time, the
 * fixture advances first and the board then recomputes its replies from the current command
 * signals. Tests steer it through behaviour values, and defaults can be restored between cases.
 * Plan, report file and current board are global state, so the constructors set them up and the
 * destructors put them back.
 */
#include "tests/sarntest/items/ioboard.h"

#include <gtest/gtest.h>

#include "SarnTest/report.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testplanio.h"
#include "SarnTest/testplanitems.h"
#include "SarnTest/tickclock.h"

using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace sarntest {

namespace {

std::string Send(const std::string& name, const std::string& id, int command)
{
    return ChannelLine(name, id, command, "00000000", "SEND", 100, "S", "L", "DISABLE");
}

// The second identifier is the first with its leading four characters replaced: 18FF0501 gives
// 18FE0501. An id shorter than four characters would make substr throw.
std::string Recv(const std::string& name, const std::string& id, int command)
{
    return ChannelLine(name, id, command, "18FE" + id.substr(4), "RECV", 1000, "S");
}

std::string U8(const char* name)
{
    return SignalLine(name, "UINT8", "", 8);
}

std::string U16(const char* name)
{
    return SignalLine(name, "UINT16", "", 16);
}

}  // namespace

// Appends the board's channels to the fixture's. Each channel has its own id and command number
// and is closed by "@end"; a new one needs the same. The signal names must match those used in
// Answer.
std::string IoBoardConfig()
{
    std::string c = FixtureConfig();
    c += Recv("IO输入", "18FF0501", 0x41) + U8("DI1") + U8("DI2") + "@end\r\n";
    c += Send("IO输出控制", "18FF0502", 0x42) + U8("DO1") + U8("RLY1") + U8("RLY2") + U8("RLY3") + U8("C_MCUHOLD") +
         "@end\r\n";
    c += Recv("IO输出", "18FF0503", 0x43) + U8("DOST") + "@end\r\n";
    c += Recv("AD采样", "18FF0504", 0x44) + U16("AD1") + "@end\r\n";
    c += Recv("电流采样", "18FF0505", 0x45) + U8("CUR") + "@end\r\n";
    c += Recv("主控温度", "18FF0506", 0x46) + U8("TMCU") + "@end\r\n";
    c += Recv("PWM采样", "18FF0507", 0x47) + U16("PWM1_High") + U16("PWM1_Period") + U8("PWM1_Dir") + "@end\r\n";
    c += Recv("IO数量", "18FF0508", 0x48) + U8("IOCount") + "@end\r\n";
    c += Send("SarnC_DIn", "18FF0110", 0x49) + U8("SarnC_DI1_Float") + U8("SarnC_DI1_Level") +
         U8("SarnC_DI2_Float") + U8("SarnC_DI2_Level") + U8("SarnC_AD1_Float") + U8("SarnC_AD1_Level") +
         U8("SarnC_ACC") + U8("SarnC_1CC100R") + "@end\r\n";
    c += Recv("SarnS_DIn", "18FF0210", 0x4A) + U8("SarnS_DI1_Level") + U8("SarnS_DI2_Level") + "@end\r\n";
    c += Recv("SarnS_DOut", "18FF0211", 0x4B) + U8("SarnS_DO1") + U8("SarnS_RLY1") + U8("SarnS_RLY2") +
         U8("SarnS_RLY3") + "@end\r\n";
    c += Recv("SarnS_DOutAD", "18FF0212", 0x4C) + U16("SarnS_DO1_AD") + U16("SarnS_RLY1_AD") +
         U16("SarnS_RLY2_AD") + U16("SarnS_RLY3_AD") + "@end\r\n";
    c += Send("SarnC_PWMGen", "18FF0111", 0x4D) + U16("周期") + U16("高电平") + U16("SarnC_PWM1_High") +
         U16("SarnC_PWM1_Period") + "@end\r\n";
    c += Send("SarnC_PWMDir", "18FF0112", 0x4E) + U8("SarnC_PWM1_Dir") + "@end\r\n";
    return c;
}

// The tick sources are static functions without an object argument, so they find the board through
// this pointer. One board can be current at a time.
IoBoard* IoBoard::s_current = nullptr;

IoBoard::IoBoard(SharedTable& table) : m_table(table)
{
    // Set before the sources are installed, so the first clock read through them already finds the
    // board.
    s_current = this;
    SetTickSources(&IoBoard::Tick32, &IoBoard::Tick64);
}

IoBoard::~IoBoard()
{
    // The clock goes back to the fixture's functions before the pointer is cleared.
    SetTickSources(&FakeFixture::Tick32, &FakeFixture::Tick64);
    s_current = nullptr;
}

void IoBoard::Reset()
{
    // Assigns just the behaviour base, which leaves the table reference and the clock hook alone.
    // m_switched is not part of that base and needs its own reset.
    static_cast<IoBoardBehaviour&>(*this) = IoBoardBehaviour();
    m_switched = false;
}

uint32_t IoBoard::Tick32()
{
    // Goes through Tick64 so that a 32-bit read makes the board answer too; the result is the low
    // 32 bits.
    return (uint32_t)Tick64();
}

uint64_t IoBoard::Tick64()
{
    // The fixture runs first, so the board answers to the state the fixture has just produced.
    uint64_t now = FakeFixture::Tick64();
    if (s_current)
        s_current->Answer();
    return now;
}

void IoBoard::Put(const char* signal, uint32_t value)
{
    SignalRecord& s = m_table.Sig(signal);
    s.value = value;
    s.valid = 1;
}

uint32_t IoBoard::Get(const char* signal)
{
    return m_table.Sig(signal).value;
}

void IoBoard::Answer()
{
    const bool on = Get("DO1") == 1;
    // With outputFollows off the digital read-back stays 0, while the analogue value below still
    // follows the command.
    Put("SarnS_DO1", outputFollows ? (on ? 1 : 0) : 0);
    Put("SarnS_DO1_AD", (uint32_t)(on ? outputOn : outputOff));

    const char* relays[] = {"RLY1", "RLY2", "RLY3"};
    const char* digital[] = {"SarnS_RLY1", "SarnS_RLY2", "SarnS_RLY3"};
    const char* analogue[] = {"SarnS_RLY1_AD", "SarnS_RLY2_AD", "SarnS_RLY3_AD"};
    for (int k = 0; k < 3; ++k) {
        bool closed = Get(relays[k]) == 1 && k != deadRelay;
        // Models a short between two relay outputs. With shortFrom 0 and shortTo 2, closing RLY1
        // raises SarnS_RLY3_AD to relayOn while the digital SarnS_RLY3 stays 0. The test for
        // shortFrom >= 0 must come before it is used as an index.
        bool lifted = shortTo == k && shortFrom >= 0 && Get(relays[shortFrom]) == 1;
        Put(digital[k], closed ? 1 : 0);
        Put(analogue[k], (uint32_t)(closed || lifted ? relayOn : relayOff));
    }

    const char* inputs[] = {"DI1", "DI2"};
    const char* floats[] = {"SarnC_DI1_Float", "SarnC_DI2_Float"};
    const char* levels[] = {"SarnC_DI1_Level", "SarnC_DI2_Level"};
    // A floating input takes precedence over its level: the level signal counts only when the
    // float signal is 0.
    for (int k = 0; k < 2; ++k)
        Put(inputs[k], Get(floats[k]) ? inputFloat[k] : Get(levels[k]) ? inputHigh[k] : inputLow[k]);

    Put("AD1", (uint32_t)(Get("SarnC_AD1_Float") ? adFloat : Get("SarnC_AD1_Level") ? adLevel : adGround));

    // Chooses which pair of generator signals the board measures. Negative offsets work through
    // unsigned wrap-around: 500 with an offset of -3 gives 497.
    if (pwmGeneric) {
        Put("PWM1_High", Get("SarnC_PWM1_High") + (uint32_t)highOffset);
        Put("PWM1_Period", Get("SarnC_PWM1_Period") + (uint32_t)periodOffset);
    } else {
        Put("PWM1_High", Get("高电平") + (uint32_t)highOffset);
        Put("PWM1_Period", Get("周期") + (uint32_t)periodOffset);
    }
    Put("PWM1_Dir", pwmDirection);

    ChannelRecord& count = m_table.Ch("IO数量");
    const bool acc = Get("SarnC_ACC") == 1;
    // Remembers that the board has once changed its rate, even after ACC is switched off again.
    if (acc && baudSwitches)
        m_switched = true;
    // While ACC is on, a switching board is silent. Once ACC is off it answers again if
    // baudReturns is set, and otherwise stays silent.
    bool silent = (acc && baudSwitches) || (m_switched && !baudReturns);
    if (silent) {
        count.valid = 0;  // what Pelloran does to a channel that stays silent
    } else if (ioCountAnswers && count.sendEnable) {
        Put("IOCount", 12);
        count.valid = 1;
    }
}

IoItemTest::IoItemTest() : table(IoBoardConfig()), fixture(table), board(table)
{
    ResetIoPlan();
    reportPath = table.dir.File("report.txt");
    // Binary mode keeps line ends as written; Report removes the carriage returns later.
    ReportFile = fopen(reportPath.c_str(), "w+b");
}

IoItemTest::~IoItemTest()
{
    // The plan is global, so it is restored here as well as in the constructor and nothing carries
    // over to the next test.
    CloseReportFile(&ReportFile);
    ResetIoPlan();
}

std::string IoItemTest::Report()
{
    // The file is read again by its path, so text still in the stream's buffer has to be written
    // out first.
    fflush(ReportFile);
    std::string text;
    for (char c : ReadText(reportPath))
        if (c != '\r')
            text += c;
    return text;
}

ConfigItemList Items(const std::vector<std::string>& lines, const char* layout)
{
    ConfigItemList list;
    uint32_t bad = 0;
    // A failed load is recorded as a test failure but does not stop the test; the list is returned
    // as it stands.
    EXPECT_EQ(ITEMS_LOADED, LoadItemList(lines, layout, 0, list, &bad));
    return list;
}

void ResetIoPlan()
{
    g_IoTest = IoTestConfig();
    g_DeviceInfo = DeviceInfoConfig();
    g_WakeupTest = WakeupTestConfig();
    g_DebugCommands = DebugCommandConfig();
    // The defaults must be assigned before the names below, or they would wipe them. The input,
    // output and sampling names repeat those in IoBoardConfig and have to change together with
    // them.
    g_ChannelRoles = ChannelRoleConfig();
    g_ChannelRoles.entries[ROLE_DEBUG_COMMAND].value = "调试命令";
    g_ChannelRoles.entries[ROLE_IO_INPUT_STATUS].value = "IO输入";
    g_ChannelRoles.entries[ROLE_IO_OUTPUT_STATUS].value = "IO输出";
    g_ChannelRoles.entries[ROLE_IO_OUTPUT_CONTROL].value = "IO输出控制";
    g_ChannelRoles.entries[ROLE_AD_SAMPLING_STATUS].value = "AD采样";
    g_ChannelRoles.entries[ROLE_CURRENT_SAMPLING].value = "电流采样";
    g_ChannelRoles.entries[ROLE_MAIN_TEMPERATURE].value = "主控温度";
    g_ChannelRoles.entries[ROLE_PWM_SAMPLING_STATUS].value = "PWM采样";
    g_WakeupTest.defaultWakeSource.value = "SarnC_ON";
}

}  // namespace sarntest
