// Customer layout 4: the module table and its refresh, the module and cell balance commands, the request
// switch, the module window of the overview and the pack windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "pelloran/customer/layout4state.h"
#include "pelloran/customer/layout4window.h"
#include "tests/balancepages/balancetestutil.h"

namespace {

using balancetest::Chan;
using balancetest::Sig;

// The signals stay in the order given, which matters to the test where the later of two signals
// decides.
Chan Module80(const std::vector<Sig>& signals)
{
    return Chan{"M80", signals};
}

TEST(Layout4Modules, NamesFollowTheRecordForEveryModule)
{
    CLayout4Modules modules;
    // Name takes the module index and the place of a field in the record. Places 13 to 20 are the
    // eight cells, and 21 to 44 are 24 places, three for each cell. The parameters begin at 51.
    EXPECT_EQ("M80_CellHigh", modules.Name(0, 0));
    EXPECT_EQ("M80_Alarm1", modules.Name(0, 12));
    EXPECT_EQ("M80_Cell1", modules.Name(0, 13));
    EXPECT_EQ("M80_Cell8", modules.Name(0, 20));
    EXPECT_EQ("M80_Cell1_Fault", modules.Name(0, 21));
    EXPECT_EQ("M80_Cell8_AlarmII", modules.Name(0, 44));
    EXPECT_EQ("M80_S_HardVer", modules.Name(0, 45));
    EXPECT_EQ("M80_S_2223", modules.Name(0, 51));
    // Module indexes run from 0 to 95 and the name uses address 0x80 plus the index, so 95 gives
    // DF.
    EXPECT_EQ("MDF_BalanceLowLimit", modules.Name(95, 66));
    // Before any refresh every byte is 1: a 16-bit field reads 257.
    EXPECT_EQ(257, modules.records[5].cellHigh);
    EXPECT_EQ(1, modules.records[5].communication);
}

TEST(Layout4Modules, RefreshStoresRawValuesWithTheirRules)
{
    // The channel lacks some of the record's signals on purpose, and M81_S_vendor is numeric
    // instead of text. This lets the test also see what a refresh does with a field it finds no
    // usable value for.
    enginetest::Engine e(balancetest::Config({Module80({
        {"M80_Temp1", "UINT8", 8, "", "-40"}, {"M80_Temp2", "UINT8", 8}, {"M80_CellBal1", "UINT8", 8},
        {"M80_CellBal2", "UINT8", 8}, {"M80_PackBal", "UINT8", 8}, {"M80_CellArg"},
        {"M80_Cell1"}, {"M80_Cell2"}, {"M80_Cell3"}, {"M80_Cell4"}, {"M80_Cell5"}, {"M80_Cell6"},
        {"M80_Cell7"}, {"M80_Cell8"}, {"M80_Cell3_AlarmII", "UINT16", 16}, {"M80_S_vendor", "STR", 48},
        {"M80_S_BootVer"}, {"M80_S_2223", "UINT32", 32}, {"M81_S_vendor", "UINT32", 32}})}));
    balancetest::ClearSendEnables(e.m);
    // Both temperatures get the same raw byte, signed -10. The first has the offset -40 and
    // becomes -50, the second has none and stays at -10.
    balancetest::Set(e.m, "M80_Temp1", 0xF6);
    balancetest::Set(e.m, "M80_Temp2", 0xF6);
    // Each balance byte packs four cells in two bits each, lowest bits first. 0x96 is 10 01 01 10
    // in binary, which gives 2, 1, 1, 2 for cells 1 to 4. 0x01 gives 1, 0, 0, 0 for cells 5 to 8.
    balancetest::Set(e.m, "M80_CellBal1", 0x96);
    balancetest::Set(e.m, "M80_CellBal2", 0x01);
    balancetest::Set(e.m, "M80_PackBal", 2);
    balancetest::Set(e.m, "M80_CellArg", 3301);
    for (int k = 1; k <= 8; ++k)
        balancetest::Set(e.m, "M80_Cell" + std::to_string(k), 3300);
    balancetest::Set(e.m, "M80_Cell3_AlarmII", 0x1FF);
    balancetest::SetText(e.m, "M80_S_vendor", "XY");
    balancetest::Set(e.m, "M80_S_BootVer", 0x1234);
    balancetest::Set(e.m, "M80_S_2223", 0xFFFFFFFF);
    CLayout4Modules modules;
    modules.Refresh(&e.m);
    // The second refresh shows that the total is computed afresh each time. A sum carried over
    // from the first would read 52800 instead of 26400.
    modules.Refresh(&e.m);
    const Layout4ModuleRecord& r = modules.records[0];
    EXPECT_EQ(-50, r.temperature1);
    EXPECT_EQ(-10, r.temperature2);
    const int states[8] = {2, 1, 1, 2, 1, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(states[k], r.cellBalance[k]) << k;
        // The deviation is the cell's voltage minus the reported M80_CellArg value: 3300 - 3301 =
        // -1. It has to be kept signed.
        EXPECT_EQ(-1, r.deviations[k]);
    }
    EXPECT_EQ(26400, r.totalVoltage);  // after every refresh
    EXPECT_EQ(0, r.charging);
    EXPECT_EQ(1, r.discharging);
    EXPECT_EQ(0xFF, r.cellAlarm2[2]);  // the low byte
    // The version field keeps the low byte of the 16-bit signal, so 0x1234 is stored as 0x34.
    EXPECT_EQ(0x34, r.bootVersion);
    // The length 4 makes the zeros part of the comparison. The record's bytes start at 1, so a
    // copy that left the rest of the field alone would be noticed here.
    EXPECT_EQ(std::string("XY\0\0", 4), std::string(r.vendor, 4));
    EXPECT_EQ(0xFFFFFFFFu, r.parameters[0]);
    EXPECT_EQ(1, r.communication);
    EXPECT_EQ(257, r.cellHigh);  // no signal: the start value stays
    EXPECT_EQ(std::string(4, '\0'), std::string(modules.records[1].vendor, 4));  // no text: empty
}

// Both signals write the same communication flag while the channel is walked in order. Cell 1 at 0
// clears it and a device id other than 0 sets it, so with the id last the flag ends at 1, and with
// cell 1 last at 0.
TEST(Layout4Modules, TheLaterOfCellOneAndDeviceIdDecidesCommunication)
{
    for (bool idLast : {true, false}) {
        std::vector<Sig> signals = {{"M80_Cell1"}};
        Sig id{"M80_S_DevID", "UINT32", 32};
        signals.insert(idLast ? signals.end() : signals.begin(), id);
        enginetest::Engine e(balancetest::Config({Module80(signals)}));
        balancetest::ClearSendEnables(e.m);
        balancetest::Set(e.m, "M80_Cell1", 0);
        balancetest::Set(e.m, "M80_S_DevID", 0x1234);
        CLayout4Modules modules;
        modules.Refresh(&e.m);
        EXPECT_EQ(idLast ? 1 : 0, modules.records[0].communication) << idLast;
    }
}

TEST(Layout4Modules, PackBalanceSetsChargingAndDischarging)
{
    const struct {
        uint32_t value;
        int charging, discharging;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}};  // 3 leaves the start flags (1)
    for (const auto& c : cases) {
        // Each case needs a new module table. With a shared one, value 3 would show the flags left
        // by value 2 (0 and 1) instead of the start flags.
        enginetest::Engine e(balancetest::Config({Module80({{"M80_PackBal", "UINT8", 8}})}));
        balancetest::ClearSendEnables(e.m);
        balancetest::Set(e.m, "M80_PackBal", c.value);
        CLayout4Modules modules;
        modules.Refresh(&e.m);
        EXPECT_EQ(c.charging, modules.records[0].charging) << c.value;
        EXPECT_EQ(c.discharging, modules.records[0].discharging) << c.value;
    }
}

// Builds the three pack control frames of 32 modules each. Group 1 covers 0x80 to 0x9F, group 2
// 0xA0 to 0xBF and group 3 0xC0 to 0xDF. Without signals the frames exist but hold other names, so
// a command finds no place to be written.
std::vector<Chan> BalanceChannels(bool withSignals)
{
    std::vector<Chan> channels;
    for (int g = 1; g <= 3; ++g) {
        Chan c{"M2S_Sys_PackCtrl" + std::to_string(g), {}, "SEND"};
        for (int i = 0; i < 32; ++i) {
            char name[32];
            snprintf(name, sizeof name, "Pack_Bal_Ctrl_%X", 0x80 + 32 * (g - 1) + i);
            // The conditional yields a std::string, so the name is copied and the buffer can be
            // used again in the next round.
            c.signals.push_back({withSignals ? name : "Other" + std::to_string(i), "UINT8", 8});
        }
        channels.push_back(c);
    }
    return channels;
}

TEST(Layout4State, EveryModuleIsCommandedStopAndAllThreeGroupsSent)
{
    for (bool withSignals : {true, false}) {
        enginetest::Engine e(balancetest::Config(BalanceChannels(withSignals)));
        balancetest::ClearSendEnables(e.m);
        // The byte starts at 7, so the 0 expected later proves that stop was written and not
        // merely left over.
        if (withSignals)
            balancetest::Set(e.m, "Pack_Bal_Ctrl_85", 7);
        CLayout4State state;
        // This puts every module on stop, and stop is a command like the others: it is written as
        // 0 and switches its group on. When the signals are missing, the groups are still switched
        // on.
        state.ResetForOverview();
        state.ApplyBalanceControl(&e.m);
        for (int g = 1; g <= 3; ++g)
            EXPECT_EQ(1, balancetest::SendEnable(e.m, "M2S_Sys_PackCtrl" + std::to_string(g))) << withSignals;
        if (withSignals) {
            EXPECT_EQ(0u, balancetest::Get(e.m, "Pack_Bal_Ctrl_85"));
        }
    }
}

TEST(Layout4State, SelectionsBecomeCommandsAndNoSelectionLeavesTheModule)
{
    enginetest::Engine e(balancetest::Config(BalanceChannels(true)));
    balancetest::ClearSendEnables(e.m);
    CLayout4State state;
    state.ResetForOverview();
    // Selections 32 to 63 belong to group 2, so with all of them empty the group has nothing to
    // send. One module of groups 1 and 3 with a selection is enough to switch its group on.
    memset(state.selections + 32, CLayout4State::kNoSelection, 32);  // group 2: no combo chosen
    state.selections[0] = CLayout4State::kCharge;
    state.selections[1] = CLayout4State::kDischarge;
    state.selections[95] = CLayout4State::kStop;
    // 0xA0 is selection 32, the first of the empty ones. The value 9 is none of the commands 0, 1
    // and 2, so any write would show.
    balancetest::Set(e.m, "Pack_Bal_Ctrl_A0", 9);
    state.ApplyBalanceControl(&e.m);
    EXPECT_EQ(1u, balancetest::Get(e.m, "Pack_Bal_Ctrl_80"));
    EXPECT_EQ(2u, balancetest::Get(e.m, "Pack_Bal_Ctrl_81"));
    EXPECT_EQ(0u, balancetest::Get(e.m, "Pack_Bal_Ctrl_DF"));
    EXPECT_EQ(9u, balancetest::Get(e.m, "Pack_Bal_Ctrl_A0"));  // untouched
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "M2S_Sys_PackCtrl1"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "M2S_Sys_PackCtrl2"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "M2S_Sys_PackCtrl3"));
    // Switched on by hand, to show that a group without selections is left as it is rather than
    // switched off.
    balancetest::SetSendEnable(e.m, "M2S_Sys_PackCtrl2", 1);
    state.ApplyBalanceControl(&e.m);
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "M2S_Sys_PackCtrl2"));  // never switched off here
}

TEST(Layout4State, RequestsFollowTheSimulatedMasterFlagOncePerChange)
{
    std::vector<Chan> channels;
    for (int k = 0; k < 6; ++k)
        channels.push_back({CLayout4State::RequestChannel(k), {{"r" + std::to_string(k)}}});
    enginetest::Engine e(balancetest::Config(channels));
    balancetest::ClearSendEnables(e.m);
    // True only if all six request channels have the given switch state, so a partly switched set
    // fails for either value.
    auto all = [&](uint8_t flag) {
        for (int k = 0; k < 6; ++k)
            if (balancetest::SendEnable(e.m, CLayout4State::RequestChannel(k)) != flag)
                return false;
        return true;
    };
    CLayout4State state;
    EXPECT_TRUE(all(0));
    // A new state has the simulated master on but not yet applied, so the first call acts although
    // nobody has changed the flag.
    EXPECT_TRUE(state.SwitchRequests(&e.m));  // the first tick
    EXPECT_TRUE(all(1));
    // One request is switched off behind the state's back. The next call must leave it so, because
    // the state acts on a change of its flag and does not compare the channels.
    balancetest::SetSendEnable(e.m, "M2S_Sys_Temp_Req", 0);
    EXPECT_FALSE(state.SwitchRequests(&e.m));  // once only
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "M2S_Sys_Temp_Req"));
    // Setting the flag switches nothing by itself. The following SwitchRequests call does the work
    // and returns true once for the change.
    state.SetSimulatedMaster(0);
    EXPECT_TRUE(state.SwitchRequests(&e.m));
    EXPECT_TRUE(all(0));
    EXPECT_FALSE(state.SwitchRequests(&e.m));
    state.SetSimulatedMaster(1);
    EXPECT_TRUE(state.SwitchRequests(&e.m));
    EXPECT_TRUE(all(1));
    // A second device window has its own state: it switches its own requests on.
    CLayout4State second;
    balancetest::SetSendEnable(e.m, "M2S_Sys_Sch_Req", 0);
    EXPECT_TRUE(second.SwitchRequests(&e.m));
    EXPECT_TRUE(all(1));
}

TEST(Layout4State, CellCommandsSwitchTheModulesChannelsWhileAnyIsActive)
{
    std::vector<Chan> channels;
    for (const char* m : {"80", "81"}) {
        Chan balance{std::string("均衡控制_") + m, {}, "SEND"};
        for (int k = 1; k <= 8; ++k)
            balance.signals.push_back({std::string("M") + m + "_C_Balance" + std::to_string(k), "UINT8", 8});
        channels.push_back(balance);
        channels.push_back({std::string("下发控制使能开关_") + m, {{std::string("M") + m + "_C_强制IO&Boot", "UINT8", 8}}, "SEND"});
    }
    enginetest::Engine e(balancetest::Config(channels));
    balancetest::ClearSendEnables(e.m);
    CLayout4State state;
    // The commands are cleared first, so the cell set next is the only active one in the table.
    state.ClearCellCommands();
    state.cellCommands[0][3] = 2;  // cell 4 of 0x80 discharges
    EXPECT_TRUE(state.ApplyCellBalance(&e.m, 0));
    EXPECT_EQ(2u, balancetest::Get(e.m, "M80_C_Balance4"));
    EXPECT_EQ(0u, balancetest::Get(e.m, "M80_C_Balance1"));
    EXPECT_EQ(0x4Eu, balancetest::Get(e.m, "M80_C_强制IO&Boot"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "均衡控制_80"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "下发控制使能开关_80"));
    // Both switches of 0x81 are put on by hand, since they would otherwise already be off and the
    // call's effect could not be seen.
    balancetest::SetSendEnable(e.m, "均衡控制_81", 1);
    balancetest::SetSendEnable(e.m, "下发控制使能开关_81", 1);
    EXPECT_FALSE(state.ApplyCellBalance(&e.m, 1));  // all stop: both off
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "均衡控制_81"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "下发控制使能开关_81"));
    // Stopping 0x81 must not reach the channels of 0x80, where a cell is still active.
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "均衡控制_80"));
}

// The window moves by the distance from its centre to the slider and is then held within 0 to 95.
// The return value says that the limit was met and the slider has to go back to the centre. With
// 32 modules from 64 the centre is 80; a slider at 96 asks for first = 80, but 64 is the highest
// possible.
TEST(Layout4Window, SliderFollowingStaysInsideTheModules)
{
    struct Case {
        int size, first, slider;
        int wantFirst, wantLast;
        bool reset;
    } const cases[] = {
        {32, 64, 96, 64, 95, true},   // slider to 96 with 64-95: stays, slider back to 80
        {32, 64, 81, 64, 95, true},
        {32, 10, 0, 0, 31, true},     // slider to 0 with 10-41: 0-31, slider 16
        {32, 0, 20, 4, 35, false},    // centre 16: moves by 4
        {32, 20, 30, 14, 45, false},  // centre 36: back by 6
        {32, 0, 16, 0, 31, false},    // at the centre: nothing
        {96, 0, 60, 0, 95, true},
    };
    for (const Case& c : cases) {
        CLayout4Window w(c.size, c.first);
        EXPECT_EQ(c.reset, w.FollowSlider(c.slider)) << c.first << " " << c.slider;
        EXPECT_EQ(c.wantFirst, w.first) << c.first << " " << c.slider;
        EXPECT_EQ(c.wantLast, w.last);
        EXPECT_EQ(c.size, w.last - w.first + 1);
    }
    EXPECT_EQ(80, CLayout4Window(32, 64).Centre());
    EXPECT_EQ(16, CLayout4Window(32, 0).Centre());
}

// Sizes go 12, 22, 32 and so on to 92, then 96. Both ends hold when pressed again. Widening keeps
// the first module unless the window would pass 95: 42 modules from 64 would end at 105, so the
// window starts at 54.
TEST(Layout4Window, NarrowAndWidenInStepsOfTen)
{
    struct Case {
        int size, first;
        bool widen;
        int wantSize, wantFirst, wantLast;
    } const cases[] = {
        {22, 40, false, 12, 0, 11},   // "一" at 22: 0-11 wherever it was
        {32, 40, false, 22, 40, 61},
        {12, 5, false, 12, 0, 11},
        {92, 0, true, 96, 0, 95},     // "+" at 92: all
        {32, 64, true, 42, 54, 95},   // "+" at 32 with 64-95: ends at 95
        {32, 0, true, 42, 0, 41},
        {96, 0, true, 96, 0, 95},
    };
    for (const Case& c : cases) {
        CLayout4Window w(c.size, c.first);
        c.widen ? w.Widen() : w.Narrow();
        EXPECT_EQ(c.wantSize, w.size) << c.size << " " << c.widen;
        EXPECT_EQ(c.wantFirst, w.first);
        EXPECT_EQ(c.wantLast, w.last);
    }
}

// Lamp i stands at left + i x width / (size - 1), cut to a whole pixel, so the last lamp lands
// exactly at left + width: 120 + 1007 = 1127. The index counts from the window's start, not from
// module 0x80, as the window starting at 12 shows.
TEST(Layout4Window, LampsSpanTheirWidth)
{
    EXPECT_EQ(120, CLayout4Window(96, 0).LampX(0, 120, 1007.0));
    EXPECT_EQ(130, CLayout4Window(96, 0).LampX(1, 120, 1007.0));   // about 10.6 apart
    EXPECT_EQ(141, CLayout4Window(96, 0).LampX(2, 120, 1007.0));
    EXPECT_EQ(1127, CLayout4Window(96, 0).LampX(95, 120, 1007.0));
    EXPECT_EQ(211, CLayout4Window(12, 0).LampX(1, 120, 1007.0));   // about 91.5 apart
    EXPECT_EQ(345, CLayout4Window(12, 0).LampX(1, 255, 990.0));    // pack page, PACK1: 90 apart
    EXPECT_EQ(289, CLayout4Window(30, 12).LampX(1, 255, 990.0));   // PACK2: 34.1 apart
}

// A selection outside 0 to 2 gives the window of the first pack, which covers the -1 of a combo
// with nothing chosen.
TEST(Layout4Window, PackWindowsAndExtremes)
{
    const struct {
        int selection, first, last, size;
    } cases[] = {{0, 0, 11, 12}, {1, 12, 41, 30}, {2, 42, 71, 30}, {3, 0, 11, 12}, {-1, 0, 11, 12}};
    for (const auto& c : cases) {
        CLayout4Window w = CLayout4Window::Pack(c.selection);
        EXPECT_EQ(c.first, w.first) << c.selection;
        EXPECT_EQ(c.last, w.last);
        EXPECT_EQ(c.size, w.size);
    }
    // These records start at zero, unlike those of the module table, where each byte starts at 1.
    // The temperatures not set below are therefore 0, and -5 and 40 are the extremes.
    Layout4ModuleRecord records[kLayout4Modules] = {};
    for (int i = 12; i <= 41; ++i)
        records[i].totalVoltage = 26400;
    records[20].totalVoltage = 27000;
    records[30].totalVoltage = 27000;
    records[25].totalVoltage = 100;
    records[14].temperature1 = -5;
    records[15].temperature1 = 40;
    records[16].communication = 1;
    Layout4Extremes x = CLayout4Window::Extremes(records, 12, 41);
    EXPECT_EQ(27000, x.highestVoltage);
    EXPECT_EQ(0x80u + 20, x.highestModule);  // the lower module number of a tie
    EXPECT_EQ(100, x.lowestVoltage);
    EXPECT_EQ(0x80u + 25, x.lowestModule);
    EXPECT_EQ(40, x.highestTemperature);
    EXPECT_EQ(-5, x.lowestTemperature);
    EXPECT_EQ(1, x.communicating);
    // This also levels modules 20, 25 and 30 again. With 30 equal modules the sum is 30 x 26400 =
    // 792000, and the tie for the highest goes to the first module, 0x8C.
    for (int i = 12; i <= 41; ++i)
        records[i].totalVoltage = 26400;
    x = CLayout4Window::Extremes(records, 12, 41);
    EXPECT_EQ(792000, x.voltageSum);  // 792.000 v; the average 26400
    EXPECT_EQ(0x8Cu, x.highestModule);
}

}  // namespace
