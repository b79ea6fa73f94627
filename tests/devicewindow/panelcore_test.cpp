// The panels' window-free parts: the relay panel's commands in the channel table, the bar-code check's
// record and device report, and the DCS fixture's commands and checks.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "os/messagesink.h"
#include "pelloran/devicewindow/barcodereport.h"
#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/devicewindow/dcscontrol.h"
#include "pelloran/devicewindow/lastbarcodeinfo.h"
#include "pelloran/devicewindow/relaycommand.h"
#include "tests/engine/testutil.h"

using namespace enginetest;
namespace fs = std::filesystem;

namespace {

// Writes the stored 32-bit value directly, so it also takes numbers wider than the signal's own
// type. It suits number signals only: for a text signal the value is the offset of its bytes in
// dataArea.
void Set(Engine& e, const char* name, uint32_t value)
{
    e.m.signals[e.SigIndex(name)].value = value;
}

uint32_t Get(Engine& e, const char* name)
{
    return e.Sig(name).value;
}

// ---- relay panel ------------------------------------------------------------------------------------------

std::string RelayTable(int statusSignals = 3)
{
    // The command channel and the status channel list their relays in the same order, because the
    // copy pairs the signals by position: the second status signal goes to the second control
    // signal. The third pair is 16 bits wide, so that the width of the copy shows as well.
    std::string t = ChannelLine("继电器控制", "00000300", 1, "00000000", "SEND", 100, "S", "L", "DISABLE") +
                    SignalLine("主正控制", "UINT8", "", 8) + SignalLine("主负控制", "UINT8", "", 8) +
                    SignalLine("预充控制", "UINT16", "", 16) + "@end\r\n" +
                    ChannelLine("继电器状态", "00000301", 2, "00000000", "RECV", 100, "S", "L", "DISABLE");
    const char* status[3] = {"主正状态", "主负状态", "预充状态"};
    for (int i = 0; i < statusSignals; ++i)
        t += SignalLine(status[i], i == 2 ? "UINT16" : "UINT8", "", i == 2 ? 16 : 8);
    // 预充状态 still exists in the table, so the configuration finds the name, but the status channel
    // ends after two signals and the third control signal has no partner by position.
    if (statusSignals < 3)  // the last state is reported elsewhere: the status channel is shorter
        t += "@end\r\n" + ChannelLine("预充回读", "00000304", 5, "00000000", "RECV", 100, "S") +
             SignalLine("预充状态", "UINT16", "", 16);
    // The enable signal comes second in its channel, behind 其他. A test can so tell whether the
    // switch is found by its name and what happens to its neighbour.
    t += "@end\r\n" + ChannelLine("使能开关", "00000302", 3, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("其他", "UINT8", "", 8) + SignalLine("使能", "UINT8", "", 8) + "@end\r\n";
    return t;
}

// The group line gives the number of relays, then the enable channel, its signal and the value
// that arms it. Fields end at commas, so the confirmation text writes a comma as a dash and a line
// break as the four characters \r\n, which ConfirmationText turns back.
const char kRelayConfig[] =
    ";TN,继电器控制,\r\n"
    ";GP,继电器,继电器控制,3,使能开关,使能,421,80,,\r\n"  // 421: low byte 0xA5
    "@主正,继电器控制,主正控制,,主正状态,确认闭合主正？\\r\\n请注意-安全,\r\n"
    "@主负,继电器控制,主负控制,,主负状态,,\r\n"
    "@预充,继电器控制,预充控制,,预充状态,,\r\n"
    "@end\r\n";

// The command is built on the engine's table and on config, so it is declared last and destroyed
// first. Tests write the status signals, call the command, then read the control signals and the
// send flags of the channels.
class Relay : public ::testing::Test {
protected:
    // Sets up a table, the relay configuration and the link rows, in that order, since Parse needs
    // the engine's table. A test may call it twice: config is used again, and the second parse has
    // to replace what the first one loaded. The ASSERT lines need a function that returns void.
    void Load(const std::string& table, const std::string& links)
    {
        e.reset(new Engine(table));
        WriteFile(e->dir.File("RelayControlConfig.txt"), kRelayConfig);
        WriteFile(e->dir.File("connectChannl.txt"), links);
        ASSERT_EQ(1, config.Parse(e->dir.File("RelayControlConfig.txt").c_str(), &e->m));
        // Each link row names a command channel and the status channel that belongs to it. An
        // empty text counts as loaded too.
        ASSERT_EQ(1, config.LoadEnableList(e->dir.File("connectChannl.txt").c_str()));
        command.reset(new CRelayCommand(e->m, config));
    }
    std::unique_ptr<Engine> e;
    CControlManager config;
    std::unique_ptr<CRelayCommand> command;
};

// The expected numbers fit (n - 1) / 17 + 1: 17 switches give 1 column, 18 give 2, 52 give 4 and
// 102 give 6. No switches at all still give one column.
TEST(RelayPanel, ColumnsHoldSeventeenSwitchesAndNeverPassSix)
{
    const uint32_t switches[] = {0, 1, 17, 18, 34, 35, 51, 52, 100, 102};
    const int columns[] = {1, 1, 1, 2, 2, 3, 3, 4, 6, 6};
    for (size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i)
        EXPECT_EQ(columns[i], CRelayCommand::Columns(switches[i])) << switches[i];
}

TEST(RelayPanel, TheConfirmationTextTurnsWrittenBreaksIntoBreaksAndDashesIntoCommas)
{
    EXPECT_EQ("确认闭合主正？\r\n请注意,安全", CRelayCommand::ConfirmationText("确认闭合主正？\\r\\n请注意-安全"));
    // Only the whole sequence \r\n is replaced. A written \r that b follows stays as it is, and so
    // does a backslash that ends the text.
    EXPECT_EQ("a\\rb\\", CRelayCommand::ConfirmationText("a\\rb\\"));
}

TEST_F(Relay, ACommandArmsTheSwitchCopiesTheStatesAndSetsTheNewBit)
{
    Load(RelayTable(), "@继电器控制,继电器状态,DISABLE,\r\n");
    EXPECT_EQ(3u, command->SwitchCount());
    Set(*e, "主正状态", 1);
    Set(*e, "主负状态", 0);
    // 0x0301 tells the two ways of reading apart: as a switch state only the low byte counts,
    // which is 1, while the copy into the command takes both bytes.
    Set(*e, "预充状态", 0x0301);
    // A leftover in the enable channel. Send clears it, so that the channel carries the enable
    // value alone.
    Set(*e, "其他", 7);
    EXPECT_EQ(1, CRelayCommand::ReadSwitchState(e->m, "预充状态"));  // the low byte
    std::string missing;
    ASSERT_TRUE(command->CheckChannels(&missing));
    // Send takes the relay's present state and commands the opposite, here 0 to 1. The new bit has
    // to be written after the copy, because the copy of 主负状态 would put the old 0 back.
    command->Send(1, CRelayCommand::ReadSwitchState(e->m, "主负状态"));
    EXPECT_EQ(1u, Get(*e, "主正控制"));       // copied
    EXPECT_EQ(1u, Get(*e, "主负控制"));       // the new state of the clicked relay
    EXPECT_EQ(0x0301u, Get(*e, "预充控制"));  // the last signal is copied too, in its width
    EXPECT_EQ(0xA5u, Get(*e, "使能"));
    EXPECT_EQ(0u, Get(*e, "其他"));
    // The status channel is switched on as well, through the link row, because the change it
    // reports is what ends the command.
    for (const char* c : {"继电器控制", "继电器状态", "使能开关"})
        EXPECT_EQ(1, e->Ch(c).sendEnable) << c;
    EXPECT_TRUE(command->Pending());

    // The reported state changes: the command is withdrawn, the read-back stays requested.
    command->StateChanged();
    EXPECT_FALSE(command->Pending());
    EXPECT_EQ(0, e->Ch("继电器控制").sendEnable);
    EXPECT_EQ(0, e->Ch("使能开关").sendEnable);
    EXPECT_EQ(0u, Get(*e, "使能"));
    EXPECT_EQ(1, e->Ch("继电器状态").sendEnable);  // enabled by the command, then left on
}

TEST_F(Relay, TheCopyNeverReadsPastTheStatusChannel)
{
    Load(RelayTable(2), "@继电器控制,继电器状态,DISABLE,\r\n");
    Set(*e, "主正状态", 1);
    Set(*e, "主负状态", 1);
    // A mark that no status signal holds. If the copy ran on past the two status signals, it would
    // be overwritten.
    Set(*e, "预充控制", 0x77);
    // Runs the copy by itself, without arming the switch or setting a new bit, so the control
    // signals show the copied states unchanged.
    command->CopyLinkedValues(0);
    EXPECT_EQ(1u, Get(*e, "主正控制"));
    EXPECT_EQ(1u, Get(*e, "主负控制"));
    EXPECT_EQ(0x77u, Get(*e, "预充控制"));  // no partner: untouched
}

TEST_F(Relay, AChannelTheTableLacksRefusesTheCommandAndNoLinkEnablesNothing)
{
    // The link row sends the relay's command channel to a status channel that the table does not
    // have. The check fails and hands back that name for the message.
    Load(RelayTable(), "@继电器控制,继电器回读,DISABLE,\r\n");
    std::string missing;
    EXPECT_FALSE(command->CheckChannels(&missing));
    EXPECT_EQ("继电器回读", missing);

    // 别的通道 is not in the table either, yet the check passes: a row counts only when its first name
    // is the relay's own command channel.
    Load(RelayTable(), "@别的通道,继电器状态,DISABLE,\r\n");
    ASSERT_TRUE(command->CheckChannels(&missing));
    Set(*e, "主正状态", 1);
    // With no link nothing is copied, so the 1 in 主正控制 is the new bit, the opposite of the 0
    // passed in, and not the 1 set in 主正状态.
    command->Send(0, 0);
    EXPECT_EQ(0, e->Ch("继电器状态").sendEnable);  // no row names the command channel
    EXPECT_EQ(0u, Get(*e, "主负控制"));            // nothing copied
    EXPECT_EQ(1u, Get(*e, "主正控制"));
}

TEST_F(Relay, NoAnswerTimesOutOnceAfterFiftyTicksCountedFromTheLastClick)
{
    Load(RelayTable(), "@继电器控制,继电器状态,DISABLE,\r\n");
    command->Send(0, 0);
    for (int t = 0; t < 30; ++t)
        ASSERT_FALSE(command->Tick());
    // Without a new count this click would time out at tick 51 of the first one, which is the 21st
    // tick of the next loop.
    command->Send(0, 0);  // a second click starts the count again
    for (int t = 0; t < 50; ++t)
        ASSERT_FALSE(command->Tick()) << t;
    // Fifty ticks pass quietly and the 51st reports the timeout. That call also withdraws the
    // command, so the caller only has to show the message.
    EXPECT_TRUE(command->Tick());
    EXPECT_FALSE(command->Pending());
    EXPECT_EQ(0, e->Ch("继电器控制").sendEnable);
    EXPECT_EQ(0, e->Ch("使能开关").sendEnable);
    // Sixty ticks are more than a full waiting time, so a count that went on after the timeout
    // would report a second one here.
    for (int t = 0; t < 60; ++t)
        ASSERT_FALSE(command->Tick());
}

TEST_F(Relay, SwitchStatesAreTheLowByteOfIntegerSignals)
{
    Load(RelayTable() + ChannelLine("文字", "00000303", 4, "00000000", "RECV", 100, "S") +
             SignalLine("版本", "STR", "", 32) + "@end\r\n",
         "");
    // 2 comes back as 2: the state is not reduced to on and off.
    Set(*e, "主正状态", 2);
    EXPECT_EQ(2, CRelayCommand::ReadSwitchState(e->m, "主正状态"));
    // For a text signal the value is a place in dataArea, which says nothing about a switch, so
    // the answer is 0. An unknown name gives 0 as well.
    EXPECT_EQ(0, CRelayCommand::ReadSwitchState(e->m, "版本"));
    EXPECT_EQ(0, CRelayCommand::ReadSwitchState(e->m, "没有"));
}

// ---- bar-code check -------------------------------------------------------------------------------------------

TEST(LastBarcode, TheRecordLaysItsFieldsOutAndCutsLongTexts)
{
    // The record is 180 bytes: the code at 0, the parsed half at 50, the device half 64 bytes
    // later at 114, and two zero bytes. Within a half the date takes 30 bytes, the serial 4, the
    // battery number 20 and the supplier 10, so the serials stand at 80 and 144.
    LastBarcodeInfo info;
    info.Code = "XBATTERYNUMBER001SUPPLYJA35007";
    info.Parsed = {"2010-03-05", 7, "BATTERYNUMBER001", "SUPPLYJ"};
    info.Device = {"2010-03-05", -2, "A battery number far too long", "SUPPLIER-LONG"};
    // The buffer is not cleared beforehand, so the check on bytes 178 and 179 holds only if
    // Serialize writes the unused bytes at the end too.
    uint8_t d[LastBarcodeInfo::kSize];
    info.Serialize(d);
    EXPECT_EQ(info.Code, std::string((const char*)d));
    EXPECT_EQ("2010-03-05", std::string((const char*)d + 50));
    EXPECT_EQ(7, d[80]);
    EXPECT_EQ("BATTERYNUMBER001", std::string((const char*)d + 84));
    EXPECT_EQ("SUPPLYJ", std::string((const char*)d + 104));
    EXPECT_EQ("2010-03-05", std::string((const char*)d + 114));
    // -2 is stored as FE FF FF FF, low byte first. The first and the last byte together show the
    // order and the width of four bytes.
    EXPECT_EQ(0xFE, d[144]);
    EXPECT_EQ(0xFF, d[147]);
    EXPECT_EQ("A battery number fa", std::string((const char*)d + 148));  // 19 bytes and the NUL
    // The supplier field has 10 bytes, so nine characters and the NUL remain of SUPPLIER-LONG.
    EXPECT_EQ("SUPPLIER-", std::string((const char*)d + 168));
    EXPECT_EQ(0, d[178] | d[179]);

    TempDir dir;
    ASSERT_TRUE(info.Save(dir.File("LastBarcodeInfo.bin")));
    EXPECT_EQ(180u, ReadFile(dir.File("LastBarcodeInfo.bin")).size());
    LastBarcodeInfo back;
    ASSERT_TRUE(back.Load(dir.File("LastBarcodeInfo.bin")));
    EXPECT_EQ(info.Code, back.Code);
    EXPECT_EQ(-2, back.Device.Serial);
    // What was cut on saving is lost: the loaded record holds the short text, not the one set
    // above.
    EXPECT_EQ("A battery number fa", back.Device.Battery);
    // back was filled by the load before. A load that fails must leave it empty rather than with
    // the old code.
    EXPECT_FALSE(back.Load(dir.File("missing.bin")));
    EXPECT_EQ("", back.Code);
}

std::string ReportTable()
{
    // The device reports the date as three numbers and the texts as fixed fields, here 64 bits or
    // 8 bytes for the battery number and 24 bits or 3 bytes for the supplier.
    return ChannelLine("条形码信息状态", "00000401", 2, "00000000", "RECV", 100, "G") +
           SignalLine("S_生产日期-年", "UINT16", "", 16) + SignalLine("S_生产日期-月", "UINT8", "", 8) +
           SignalLine("S_生产日期-日", "UINT8", "", 8) + SignalLine("S_流水号", "UINT16", "", 16) +
           SignalLine("S_电池编号", "STR", "", 64) + SignalLine("S_供应商代码", "STR", "", 24) + "@end\r\n" +
           ChannelLine("RTC时间", "00000403", 4, "00000000", "RECV", 100, "S") + SignalLine("AbsoluteTime", "UINT32", "", 32) +
           SignalLine("SystemMs", "UINT16", "", 16) + "@end\r\n";
}

TEST(BarCodeReport, TheClockDecidesTheLink)
{
    Engine e(ReportTable());
    // A running AbsoluteTime means linked, whatever the milliseconds are. Both at 0 mean unlinked.
    // Milliseconds alone decide nothing, so the caller keeps the link it had.
    const struct {
        uint32_t absolute, ms;
        CBarCodeReport::Link link;
    } cases[] = {{0, 0, CBarCodeReport::kUnlinked}, {1700000000, 0, CBarCodeReport::kLinked},
                 {1700000000, 5, CBarCodeReport::kLinked}, {0, 5, CBarCodeReport::kUnchanged}};
    for (const auto& c : cases) {
        Set(e, "AbsoluteTime", c.absolute);
        Set(e, "SystemMs", c.ms);
        EXPECT_EQ(c.link, CBarCodeReport::ReadLink(e.m)) << c.absolute << " " << c.ms;
    }
    // ReadLink also switches the clock channel on, so reading the link keeps the device asked for
    // its time.
    EXPECT_EQ(1, e.Ch("RTC时间").sendEnable);
    Engine none(ChannelLine("别的", "00000404", 4, "00000000", "RECV", 100, "S") + SignalLine("X", "UINT8", "", 8) + "@end\r\n");
    EXPECT_EQ(CBarCodeReport::kUnlinked, CBarCodeReport::ReadLink(none.m));
}

TEST(BarCodeReport, TheDeviceReportIsReadFromTheStatusChannel)
{
    Engine e(ReportTable());
    Set(e, "S_生产日期-年", 2024);
    Set(e, "S_生产日期-月", 3);
    Set(e, "S_生产日期-日", 5);
    Set(e, "S_流水号", 0x12345);  // 16 bits are read
    // These eight bytes fill the field and leave no room for a NUL, so the reader has to stop at
    // the field's width. The supplier below is shorter and ends at its NUL.
    memcpy(e.m.dataArea + e.Sig("S_电池编号").value, "BATT0001", 8);
    memcpy(e.m.dataArea + e.Sig("S_供应商代码").value, "AB\0", 3);
    const BarCodeReport r = CBarCodeReport::Read(e.m);
    EXPECT_TRUE(r.Found);
    EXPECT_EQ("2024-03-05", r.Date);
    EXPECT_EQ(0x2345, r.Serial);
    EXPECT_EQ("BATT0001", r.Battery);
    EXPECT_EQ("AB", r.Supplier);
    EXPECT_EQ(1, e.Ch("条形码信息状态").sendEnable);
    Engine none(ChannelLine("RTC时间", "00000403", 4, "00000000", "RECV", 100, "S") + SignalLine("AbsoluteTime", "UINT32", "", 32) + "@end\r\n");
    EXPECT_FALSE(CBarCodeReport::Read(none.m).Found);
}

// ---- DCS fixture ---------------------------------------------------------------------------------------------

std::string DcsTable(bool withCode = true)
{
    // Without the code, the control channel keeps its place and carries C_Other instead: a command
    // can still switch the channel on but finds no C_ModeCmd.
    std::string t = ChannelLine("控制命令", "00000500", 1, "00000000", "SEND", 100, "S", "L", "DISABLE");
    t += withCode ? SignalLine("C_ModeCmd", "UINT8", "", 8) : SignalLine("C_Other", "UINT8", "", 8);
    t += "@end\r\n" + ChannelLine("下发控制使能开关", "00000501", 2, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("C_强制IO&Boot", "UINT8", "", 8) + "@end\r\n" +
         ChannelLine("模式切换", "00000502", 3, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("C_Mode", "UINT8", "", 8) + "@end\r\n" +
         ChannelLine("模式切换状态", "00000503", 4, "00000000", "RECV", 100, "S") + SignalLine("模式", "UINT8", "", 8) +
         "@end\r\n" + ChannelLine("控制信息", "00000504", 5, "00000000", "RECV", 100, "S") +
         SignalLine("S_IOIN_GPIO1", "UINT8", "", 8) + SignalLine("S_IOIN_GPIO2", "UINT8", "", 8) + "@end\r\n" +
         ChannelLine("IO输出状态", "00000505", 6, "00000000", "RECV", 100, "G") +
         SignalLine("电机输出状态", "UINT8", "", 8) + SignalLine("电磁阀输出状态", "UINT8", "", 8) +
         SignalLine("补偿继电器输出状态", "UINT8", "", 8);
    // The five lockers are numbered 1, 2, 4, 5 and 6. Each reports an enable and a direction, and
    // the texts on the locker buttons are worked out from these ten signals.
    for (const char* m : {"M1", "M2", "M4", "M5", "M6"})
        t += SignalLine(std::string("S_IOOUT_") + m + "_EN", "UINT8", "", 8) +
             SignalLine(std::string("S_IOOUT_") + m + "_N", "UINT8", "", 8);
    for (int p = 1; p <= 5; ++p)
        t += SignalLine("脉冲数" + std::to_string(p), "UINT16", "", 16);
    t += "@end\r\n" + ChannelLine("C_UserCtrl_Locker", "00000506", 7, "00000000", "SEND", 100, "S", "L", "DISABLE");
    for (const char* m : {"M1", "M2", "M4", "M5", "M6"})
        t += SignalLine(std::string("C_UserCtrl_Locker_") + m, "UINT8", "", 8);
    t += SignalLine("C_UserCtrl_Locker_DrvCmd", "UINT8", "", 8) + "@end\r\n" +
         ChannelLine("C_UserCtrl_Relay", "00000507", 8, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("C_UserCtrl_RLY1", "UINT8", "", 8) + SignalLine("C_UserCtrl_RLY3", "UINT8", "", 8) + "@end\r\n";
    return t;
}

// One locker running: the locker buttons keep their idle texts.
void MixLockers(Engine& e)
{
    // One enabled locker among idle ones matches none of the uniform states, so Refresh leaves the
    // texts alone. This matters because a locker button that shows its busy text ignores a press.
    Set(e, "S_IOOUT_M1_EN", 1);
}

// Gives the five lockers the same outputs. Enable 1 with direction 1 shows as unlocking, 1 with 0
// as locking, and 0 with 1 as stopping.
void SetLockers(Engine& e, uint32_t enable, uint32_t direction)
{
    for (const char* m : {"M1", "M2", "M4", "M5", "M6"}) {
        Set(e, (std::string("S_IOOUT_") + m + "_EN").c_str(), enable);
        Set(e, (std::string("S_IOOUT_") + m + "_N").c_str(), direction);
    }
}

TEST(DcsPanel, OpeningInNormalModeAsksForForcedControlAndTheSwitchEndsWhenShown)
{
    Engine e(DcsTable());
    CDcsControl dcs(e.m);
    Set(e, "模式", 0);
    dcs.Refresh();
    EXPECT_EQ(0, dcs.Forced);
    EXPECT_EQ("正常模式", dcs.Texts.Mode);
    ASSERT_EQ(CDcsControl::kSent, dcs.SwitchMode());
    // 240 asks for forced control and is sent because the panel shows normal mode. From the other
    // two modes the request is 242.
    EXPECT_EQ(240u, Get(e, "C_Mode"));
    EXPECT_EQ((uint32_t)CDcsControl::kCommandEnable, Get(e, "C_强制IO&Boot"));
    for (const char* c : {"模式切换", "模式切换状态", "控制信息", "下发控制使能开关"})
        EXPECT_EQ(1, e.Ch(c).sendEnable) << c;
    EXPECT_EQ(1, dcs.Busy);
    Set(e, "模式", 1);  // the device takes it
    dcs.Tick();         // checked against the last shown text, then shown
    EXPECT_EQ(1, dcs.Pending[CDcsControl::kMode]);
    EXPECT_EQ("强控模式", dcs.Texts.Mode);
    EXPECT_EQ(1, dcs.Forced);
    // Each tick checks first and refreshes afterwards, so a command takes two ticks even when the
    // device answers at once: the first shows the new text, the second finds it.
    dcs.Tick();
    EXPECT_EQ(0, dcs.Pending[CDcsControl::kMode]);
    EXPECT_EQ(0, dcs.Busy);
    EXPECT_EQ(0u, Get(e, "C_Mode"));
    EXPECT_EQ(0u, Get(e, "C_强制IO&Boot"));
    EXPECT_EQ(0, e.Ch("模式切换").sendEnable);
    EXPECT_EQ(0, e.Ch("下发控制使能开关").sendEnable);
    EXPECT_EQ(1, e.Ch("模式切换状态").sendEnable);

    // From forced control or test mode the switch asks for normal mode.
    for (uint32_t mode : {1u, 2u}) {
        Set(e, "模式", mode);
        dcs.Refresh();
        ASSERT_EQ(CDcsControl::kSent, dcs.SwitchMode());
        EXPECT_EQ(242u, Get(e, "C_Mode")) << mode;
        // The mode signal is left as it is, so the request for normal mode is not met. Five failed
        // checks end it and free the panel for the next round.
        for (int t = 0; t < 5; ++t)
            dcs.Tick();
        EXPECT_EQ(0, dcs.Busy);
    }
}

TEST(DcsPanel, CommandsNeedForcedModeExceptStopAndGoOneAtATime)
{
    Engine e(DcsTable());
    CDcsControl dcs(e.m);
    Set(e, "模式", 0);
    MixLockers(e);
    dcs.Refresh();
    // The range runs from the motor button to the lock button and leaves out stop, which is
    // accepted in any mode.
    for (int b = CDcsControl::kMotorButton; b <= CDcsControl::kLockButton; ++b)
        EXPECT_EQ(CDcsControl::kNotForced, dcs.Command(b)) << b;
    EXPECT_STREQ("处于正常模式中，请先切换到强控模式再操作！", CDcsControl::Message(CDcsControl::kNotForced, 10031));
    EXPECT_EQ(CDcsControl::kSent, dcs.Command(CDcsControl::kStopButton));
    EXPECT_EQ(4u, Get(e, "C_ModeCmd"));
    EXPECT_EQ(CDcsControl::kBusy, dcs.Command(CDcsControl::kStopButton));
    EXPECT_EQ(CDcsControl::kBusy, dcs.SwitchMode());
    // The busy message for 10036 and 10037 differs from the others by one character, which is why
    // Message takes the button's number besides the result.
    EXPECT_STREQ("存在一项命令处于设置中，请稍后在试...", CDcsControl::Message(CDcsControl::kBusy, 10036));
    EXPECT_STREQ("存在一项命令处于设置中，请稍后在试...", CDcsControl::Message(CDcsControl::kBusy, 10037));
    EXPECT_STREQ("存在一项命令处于设置中，请稍后再试...", CDcsControl::Message(CDcsControl::kBusy, 10031));
    Set(e, "模式", 1);
    dcs.Refresh();
    // Forced mode is on now, but the stop command is still running, so the answer is busy.
    EXPECT_EQ(CDcsControl::kBusy, dcs.Command(CDcsControl::kMotorButton));
    for (const char* c : {"控制命令", "下发控制使能开关", "IO输出状态"})
        EXPECT_EQ(1, e.Ch(c).sendEnable) << c;
}

TEST(DcsPanel, EachButtonSendsTheCodeItsTextCallsFor)
{
    // A press asks for the opposite of what is shown: a running motor gets 0 and a stopped one 1,
    // the valve 2 or 3, the compensation relay 7 or 8. Unlock, lock and stop have one code each.
    const struct {
        int button;
        uint32_t motor, valve, comp;  // output states the device reports
        uint32_t code;
    } cases[] = {
        {CDcsControl::kMotorButton, 1, 0, 0, 0},        {CDcsControl::kMotorButton, 0, 0, 0, 1},
        {CDcsControl::kValveButton, 0, 1, 0, 2},        {CDcsControl::kValveButton, 0, 0, 0, 3},
        {CDcsControl::kCompensationButton, 0, 0, 1, 7}, {CDcsControl::kCompensationButton, 0, 0, 0, 8},
        {CDcsControl::kUnlockButton, 0, 0, 0, 6},       {CDcsControl::kLockButton, 0, 0, 0, 5},
        {CDcsControl::kStopButton, 0, 0, 0, 4},
    };
    for (const auto& c : cases) {
        // Every case gets its own engine and panel, because a sent command keeps the panel busy
        // and would refuse the next.
        Engine e(DcsTable());
        CDcsControl dcs(e.m);
        Set(e, "模式", 1);
        MixLockers(e);
        Set(e, "电机输出状态", c.motor);
        Set(e, "电磁阀输出状态", c.valve);
        Set(e, "补偿继电器输出状态", c.comp);
        // Has to come before the command: the code is chosen from the text on the button, which
        // Refresh brings up to date with the reported outputs.
        dcs.Refresh();
        ASSERT_EQ(CDcsControl::kSent, dcs.Command(c.button)) << c.button;
        EXPECT_EQ(c.code, Get(e, "C_ModeCmd")) << c.button;
        // The pending flags follow the order of the button numbers, counted from the motor button.
        EXPECT_EQ(1, dcs.Pending[c.button - CDcsControl::kMotorButton]);
    }
    // A locker button that shows its busy text does nothing.
    Engine e(DcsTable());
    CDcsControl dcs(e.m);
    Set(e, "模式", 1);
    SetLockers(e, 1, 1);
    dcs.Refresh();
    EXPECT_EQ("解锁中...", dcs.Texts.Unlock);
    EXPECT_EQ(CDcsControl::kIgnored, dcs.Command(CDcsControl::kUnlockButton));
    EXPECT_EQ(0, dcs.Busy);
}

TEST(DcsPanel, ACommandEndsWhenTheDeviceShowsItsEffectOrAfterFiveFailedChecks)
{
    Engine e(DcsTable());
    CDcsControl dcs(e.m);
    Set(e, "模式", 1);
    MixLockers(e);
    dcs.Refresh();
    ASSERT_EQ(CDcsControl::kSent, dcs.Command(CDcsControl::kMotorButton));  // motor on, code 1
    Set(e, "电机输出状态", 1);
    dcs.Tick();
    EXPECT_EQ("电机开", dcs.Texts.Motor);
    EXPECT_EQ(1, dcs.Busy);
    dcs.Tick();
    EXPECT_EQ(0, dcs.Busy);
    EXPECT_EQ(0, e.Ch("控制命令").sendEnable);
    EXPECT_EQ(1, e.Ch("IO输出状态").sendEnable);  // the read-back stays on

    ASSERT_EQ(CDcsControl::kSent, dcs.Command(CDcsControl::kUnlockButton));  // never shown
    for (int t = 0; t < 4; ++t) {
        dcs.Tick();
        ASSERT_EQ(1, dcs.Busy) << t;
        // Each tick without the expected text adds one failed check. The fifth ends the command
        // and sets the count back to 0, so the next command has five checks again.
        EXPECT_EQ(t + 1, dcs.Retries[CDcsControl::kUnlock]);
    }
    dcs.Tick();
    EXPECT_EQ(0, dcs.Busy);
    EXPECT_EQ(0, dcs.Retries[CDcsControl::kUnlock]);

    ASSERT_EQ(CDcsControl::kSent, dcs.Command(CDcsControl::kLockButton));
    SetLockers(e, 1, 0);
    dcs.Tick();
    EXPECT_EQ("上锁中...", dcs.Texts.Lock);
    dcs.Tick();
    EXPECT_EQ(0, dcs.Busy);
}

TEST(DcsPanel, AReadBackOutsideTheKindsValuesIsAFailedCheck)
{
    // The table has no "C_ModeCmd": a valve command could never be confirmed, it still ends after five.
    Engine e(DcsTable(false));
    CDcsControl dcs(e.m);
    Set(e, "模式", 1);
    dcs.Refresh();
    // The command counts as sent although the table has no signal for its code.
    ASSERT_EQ(CDcsControl::kSent, dcs.Command(CDcsControl::kValveButton));
    for (int t = 0; t < 5; ++t)
        dcs.Tick();
    EXPECT_EQ(0, dcs.Busy);
}

TEST(DcsPanel, TheLockerOutputsDecideTheLockerTextsAndAMixLeavesThem)
{
    Engine e(DcsTable());
    CDcsControl dcs(e.m);
    const struct {
        uint32_t enable, direction;
        const char *unlock, *lock, *stop;
    } cases[] = {{1, 1, "解锁中...", "上锁", "停止"}, {1, 0, "解锁", "上锁中...", "停止"}, {0, 1, "解锁", "上锁", "停止中..."}};
    for (const auto& c : cases) {
        SetLockers(e, c.enable, c.direction);
        dcs.Refresh();
        EXPECT_EQ(c.unlock, dcs.Texts.Unlock);
        EXPECT_EQ(c.lock, dcs.Texts.Lock);
        EXPECT_EQ(c.stop, dcs.Texts.Stop);
    }
    Set(e, "S_IOOUT_M4_EN", 1);  // a mix
    // The last case left the stop text busy. With M4 enabled the lockers no longer agree, so that
    // text has to stay.
    dcs.Refresh();
    EXPECT_EQ("停止中...", dcs.Texts.Stop);
    Set(e, "S_IOOUT_M4_N", 1);
    Set(e, "S_IOIN_GPIO2", 1);
    Set(e, "脉冲数3", 1234);
    dcs.Refresh();
    EXPECT_EQ("无", dcs.Texts.Gpio1);
    EXPECT_EQ("有", dcs.Texts.Gpio2);
    // The texts count from 0 and the signals from 1, so 脉冲数3 is shown in Pulses[2].
    EXPECT_EQ("1234", dcs.Texts.Pulses[2]);
}

TEST(DcsPanel, LockerAndLiftControlsSendTheirSelectionsAndComeBackWhenTheirKindEnds)
{
    Engine e(DcsTable());
    CDcsControl dcs(e.m);
    // The selections follow the locker order M1, M2, M4, M5, M6, so the last entry belongs to M6.
    // The second argument of LockerControl goes out unchanged as the drive command.
    const uint8_t lockers[5] = {1, 0, 1, 0, 1};
    ASSERT_TRUE(dcs.LockerControl(lockers, 2));
    EXPECT_EQ(1u, Get(e, "C_UserCtrl_Locker_M1"));
    EXPECT_EQ(0u, Get(e, "C_UserCtrl_Locker_M2"));
    EXPECT_EQ(1u, Get(e, "C_UserCtrl_Locker_M6"));
    EXPECT_EQ(2u, Get(e, "C_UserCtrl_Locker_DrvCmd"));
    EXPECT_EQ(1, e.Ch("C_UserCtrl_Locker").sendEnable);
    EXPECT_TRUE(dcs.LockerBusy);
    EXPECT_FALSE(dcs.LiftControl(1, 1));  // one of the two at a time
    EXPECT_EQ(0, dcs.Busy);                // neither needs nor sets the busy flag
    // The device shows no effect, so the locker command ends by its five failed checks, and only
    // then is the lift accepted.
    for (int t = 0; t < 5; ++t)
        dcs.Tick();
    EXPECT_FALSE(dcs.LockerBusy);
    ASSERT_TRUE(dcs.LiftControl(1, 0));
    EXPECT_EQ(1u, Get(e, "C_UserCtrl_RLY1"));
    EXPECT_EQ(0u, Get(e, "C_UserCtrl_RLY3"));
    EXPECT_EQ(1, e.Ch("C_UserCtrl_Relay").sendEnable);
    const uint8_t none[5] = {};
    ASSERT_TRUE(dcs.LiftBusy);
    EXPECT_FALSE(dcs.LockerControl(none, -1));
}

}  // namespace
