/*
 * Builds the channel table text the sequence tests run on, then plays the fixture and board behind
 * it. A FakeFixture installs its static tick functions as the clock; each read of that clock
 * counts the read, lets the current fake answer into the Pelloran side of the table, and then
 * moves time on. Replies therefore arrive only while the code under test reads ticks, on the same
 * thread. ScriptedInput stands in for the operator, ResetPlan puts the global plan records back to
 * their defaults, and the rest are file helpers.
 */
#include "tests/sarntest/fakefixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>

#include "SarnTest/testplan.h"
#include "SarnTest/tickclock.h"

using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace sarntest {

namespace {

std::string Send(const std::string& name, const std::string& id, int command)
{
    return ChannelLine(name, id, command, "00000000", "SEND", 100, "S", "L", "DISABLE");
}

// The third id argument keeps everything after the first four characters of `id`: 18FF0201 gives
// 18FE0201. `id` must have at least four characters, or substr throws.
std::string Recv(const std::string& name, const std::string& id, int command)
{
    return ChannelLine(name, id, command, "18FE" + id.substr(4), "RECV", 1000, "S");
}

std::string U8(const char* name)
{
    return SignalLine(name, "UINT8", "", 8);
}

}  // namespace

// Each channel line is followed by its signal lines and closed by "@end". The tests look channels
// and signals up by these names, so renaming one here breaks them. A SarnC_ signal is echoed only
// if a SarnS_ signal with the same ending exists.
std::string FixtureConfig(bool withAmmeter)
{
    std::string c;
    c += Send("SarnC_Power", "18FF0101", 0x01) + U8("SarnC_HRLY1") + U8("SarnC_SHUNTCTRL_ZERO") +
         U8("SarnC_DACMODE") + "@end\r\n";
    c += Send("SarnC_Lamp", "18FF0102", 0x02) + U8("SarnC_LEDB") + U8("SarnC_LEDO") + U8("SarnC_LEDG") +
         U8("SarnC_LEDR") + "@end\r\n";
    c += Send("SarnC_Wake", "18FF0103", 0x03) + U8("SarnC_DIO1_Status") + U8("SarnC_DIO1_Dir") +
         U8("SarnC_ON") + "@end\r\n";
    c += Recv("SarnS_Power", "18FF0201", 0x11) + U8("SarnS_HRLY1") + U8("SarnS_DIO1_Status") +
         U8("SarnS_DIO1_Dir") + "@end\r\n";
    c += Send("SarnC_IOOut", "18FF0104", 0x04) + U8("io1") + U8("io2") + "@end\r\n";
    c += Send("SarnC_DIO", "18FF0105", 0x05) + U8("dio1") + U8("dio2") + "@end\r\n";
    c += Send("SarnC_DAC", "18FF0106", 0x06) + SignalLine("dac1", "UINT16", "", 16) + "@end\r\n";
    c += Send("SarnC_CP", "18FF0107", 0x07) + SignalLine("cp1", "UINT16", "", 16) + "@end\r\n";
    c += Send("SarnC_PWM", "18FF0108", 0x08) + SignalLine("pwm1", "UINT16", "", 16) +
         SignalLine("高电平", "UINT16", "", 16) + "@end\r\n";
    c += Recv("SarnS_IONum", "18FF0202", 0x12) + U8("ionum") + "@end\r\n";
    c += Recv("SarnS_IOOut", "18FF0203", 0x13) + U8("ioout") + "@end\r\n";
    c += Recv("SarnS_ADIn", "18FF0204", 0x14) + U8("adin") + "@end\r\n";
    c += Recv("SarnS_DIO", "18FF0205", 0x15) + U8("diost") + "@end\r\n";
    c += Recv("SarnS_PWM", "18FF0206", 0x16) + U8("pwmst") + "@end\r\n";
    c += Send("调试命令", "18FF0301", 0x21) + U8("dbg1") + U8("dbg2") + U8("dbg3") + U8("dbg4") + U8("dbg5") +
         U8("dbg6") + U8("dbg7") + "@end\r\n";
    c += Send("一键检测模式", "18FF0302", 0x22) + U8("C_FACTORY1") + U8("C_FACTORY2") + "@end\r\n";
    c += Recv("设备信息", "18FF0401", 0x31) + SignalLine("设备ID", "UINT32", "", 32) +
         SignalLine("硬件版本", "UINT16", "", 16) + "@end\r\n";
    c += Recv("设备版本", "18FF0402", 0x32) + SignalLine("厂商号", "STR", "", 24) +
         SignalLine("软件版本", "UINT16", "", 16) + "@end\r\n";
    c += Send("设备写入", "18FF0303", 0x23) + SignalLine("产品ID", "UINT32", "", 32) + "@end\r\n";
    if (withAmmeter)
        c += Recv("UCS采集电流表信息", "18FF0403", 0x33) + U8("amp") + "@end\r\n";
    return c;
}

FakeFixture* FakeFixture::s_current = nullptr;

// The newest fake takes over the clock from an earlier one, because the static tick functions
// reach just one instance through s_current.
FakeFixture::FakeFixture(SharedTable& table, uint32_t stepMs) : m_table(table), m_step(stepMs)
{
    s_current = this;
    SetTickSources(&FakeFixture::Tick32, &FakeFixture::Tick64);
}

// Leaves no fake installed; an earlier one that this one replaced is not brought back.
FakeFixture::~FakeFixture()
{
    SetTickSources(nullptr, nullptr);
    s_current = nullptr;
}

void FakeFixture::Answer()
{
    CChannelManager& p = m_table.pelloran;
    if (echo) {
        for (uint32_t i = 0; i < p.signalCount; ++i) {
            const char* name = p.signals[i].name;
            // The six compared characters are also the ones cut off below: SarnC_HRLY1 becomes
            // SarnS_HRLY1.
            if (strncmp(name, "SarnC_", 6) != 0)
                continue;
            std::string status = std::string("SarnS_") + (name + 6);
            int s = p.FindSignal(status.c_str());
            // Commands without a read-back, such as SarnC_LEDB, are passed over. An invalid
            // command is not mirrored either, so its read-back keeps the last value.
            if (s >= 0 && p.signals[i].valid) {
                p.signals[s].value = p.signals[i].value;
                p.signals[s].valid = 1;
            }
        }
    }
    int info = p.FindChannel("设备信息");
    // Answers once per request: after `valid` is set, the caller must clear it before another
    // reception is made.
    if (answerDeviceInfo && info >= 0 && p.channels[info].sendEnable && !p.channels[info].valid) {
        SignalRecord& id = p.signals[p.FindSignal("设备ID")];
        id.value = deviceId;
        id.valid = 1;
        p.channels[info].valid = 1;
    }
}

// Goes through Tick64 so that both widths share one count and one answer step; the result is its
// low 32 bits.
uint32_t FakeFixture::Tick32()
{
    return (uint32_t)Tick64();
}

uint64_t FakeFixture::Tick64()
{
    FakeFixture* f = s_current;
    if (!f)
        return 0;
    // The answer is written before time moves, so a caller that gets the new time already finds
    // the reply. With the default step the first read returns 100010.
    ++f->ticks;
    f->Answer();
    f->m_now += f->m_step;
    return f->m_now;
}

bool ScriptedInput::ReadLine(char* buffer, int size)
{
    // Zeroing the whole buffer supplies the terminator, since strncpy copies at most size - 1
    // characters and a longer answer is cut. `size` must be at least 1.
    memset(buffer, 0, (size_t)size);
    ++reads;
    if (lines.empty())
        return false;
    std::string line = lines.front();
    lines.pop_front();
    strncpy(buffer, line.c_str(), (size_t)size - 1);
    return true;
}

// Uses up one scripted line whatever its text, so a script needs an entry for each Enter as well.
bool ScriptedInput::WaitForEnter()
{
    ++reads;
    if (lines.empty())
        return false;
    lines.pop_front();
    return true;
}

// The records are globals that outlive a test. A record added to the plan needs a line here, or
// its values leak into the next test.
void ResetPlan()
{
    g_ChannelRoles = ChannelRoleConfig();
    g_DebugCommands = DebugCommandConfig();
    g_TestSwitches = TestSwitchConfig();
    g_TestOrder = TestOrderConfig();
    g_DeviceInfo = DeviceInfoConfig();
    g_ConfigParamTest = ConfigParamTestConfig();
    g_WakeupTest = WakeupTestConfig();
    g_CanWakeupSwitches = CanWakeupSwitchConfig();
    g_EepromTest = EepromTestConfig();
    g_RtcTest = RtcTestConfig();
    g_SpiTest = SpiTestConfig();
    g_SpiClear = SpiClearConfig();
    g_ExternalCommTest = ExternalCommTestConfig();
    g_PowerTest = PowerTestConfig();
    g_IoTest = IoTestConfig();
    g_CanTest = CanTestConfig();
    g_InsulationTest = InsulationTestConfig();
    g_HighVoltageTest = HighVoltageTestConfig();
    g_AfeCurrentTest = AfeCurrentTestConfig();
}

void WriteText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    // A failed assertion returns from this helper only; the calling test runs on with the failure
    // recorded.
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string ReadText(const std::string& path)
{
    return enginetest::ReadFile(path);
}

bool Exists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    fclose(f);
    return true;
}

// readdir gives no fixed order, so sorting lets tests compare whole lists.
std::vector<std::string> FolderNames(const std::string& path)
{
    std::vector<std::string> names;
    DIR* d = opendir(path.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            names.push_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace sarntest
