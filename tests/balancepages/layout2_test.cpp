// Customer layout 2: the module names of each pack, the scan with its extremes, flags and texts, the
// limits file and the balancing commands.
#include <gtest/gtest.h>

#include "pelloran/customer/cellvoltagelimits.h"
#include "pelloran/customer/layout2commands.h"
#include "pelloran/customer/layout2modules.h"
#include "tests/balancepages/balancetestutil.h"

namespace {

using balancetest::Chan;
using balancetest::Sig;

// One channel holding the named signals of module number n (UINT16 unless given).
Chan ModuleChannel(int n, const std::vector<Sig>& extra = {})
{
    Chan c{"M" + std::to_string(n)};
    for (int k = 1; k <= 8; ++k)
        c.signals.push_back({"M" + std::to_string(n) + "_Cell" + std::to_string(k)});
    c.signals.push_back({"M" + std::to_string(n) + "_CellArg"});
    // The extra signals may carry another module's name. The panel text test puts M2_S_vendor into
    // the channel of M1, which works because the scan goes by signal name and not by channel.
    for (const Sig& s : extra)
        c.signals.push_back(s);
    return c;
}

// The vector must hold at least eight values, as the loop reads cells[0] to cells[7] without a
// check; cells[k] goes to the signal of cell k + 1.
void SetCells(CChannelManager& m, int n, std::vector<uint32_t> cells)
{
    for (int k = 0; k < 8; ++k)
        balancetest::Set(m, "M" + std::to_string(n) + "_Cell" + std::to_string(k + 1), cells[k]);
}

TEST(Layout2Modules, EachPackHasItsModulesNumbersAndAddresses)
{
    // Pack indices start at 0, so index 1 is PACK2. A module's address is 0x7F plus its number:
    // M13 has 0x8C and M42 has 0xA9.
    struct Case {
        int pack, count, firstNumber;
        unsigned firstAddress, lastAddress;
        const char* firstName;
        const char* lastName;
    } const cases[] = {
        {0, 12, 1, 0x80, 0x8B, "M1_Cell1", "M12_BalanceLowLimit"},
        {1, 30, 13, 0x8C, 0xA9, "M13_Cell1", "M42_BalanceLowLimit"},
        {2, 30, 43, 0xAA, 0xC7, "M43_Cell1", "M72_BalanceLowLimit"},
        {7, 12, 1, 0x80, 0x8B, "M1_Cell1", "M12_BalanceLowLimit"},  // an unknown pack is PACK1
    };
    for (const Case& c : cases) {
        CLayout2Modules modules(c.pack);
        EXPECT_EQ(c.count, modules.Count()) << c.pack;
        EXPECT_EQ(c.firstNumber, modules.Number(0));
        EXPECT_EQ(c.firstAddress, modules.Address(0));
        EXPECT_EQ(c.lastAddress, modules.Address(c.count - 1));
        EXPECT_EQ(c.firstName, modules.names[0].read[0]);
        EXPECT_EQ(c.lastName, modules.names[c.count - 1].read[kLayout2ReadNames - 1]);
    }
    CLayout2Modules pack2(1);
    EXPECT_EQ("M13_S_35365", pack2.names[0].read[30]);
    EXPECT_EQ("M13_C_2223", pack2.names[0].control[0]);
    EXPECT_EQ("M42_C_35365", pack2.names[29].control[13]);
    EXPECT_EQ("M13", pack2.Prefix(0));
}

// With equal values a tie rule decides: the highest stays with the first cell found and the lowest
// moves on to the last, so the two marks fall on different cells.
TEST(Layout2Modules, EqualCellsMakeCellOneHighestAndCellEightLowest)
{
    enginetest::Engine e(balancetest::Config({ModuleChannel(1)}));
    balancetest::ClearSendEnables(e.m);
    SetCells(e.m, 1, {3300, 3300, 3300, 3300, 3300, 3300, 3300, 3300});
    CLayout2Modules modules(0);
    EXPECT_EQ(0u, modules.CellTextColour(0, 0));  // no colour before the first scan
    modules.Scan(&e.m);
    // The index order differs between the accessors. TableColour takes the row and then the
    // module, where row k is cell k + 1 and row 8 the total; CellTextColour takes the module and
    // then the cell.
    EXPECT_EQ(CLayout2Modules::kRed, modules.TableColour(0, 0));
    EXPECT_EQ(CLayout2Modules::kGreen, modules.TableColour(7, 0));
    EXPECT_EQ(CLayout2Modules::kWhite, modules.TableColour(3, 0));
    EXPECT_EQ(0x0000FFu, modules.CellTextColour(0, 0));  // red text for cell 1
    EXPECT_EQ(0x15FF15u, modules.CellTextColour(0, 7));  // RGB(21, 255, 21) for cell 8
    EXPECT_EQ(0u, modules.CellTextColour(0, 4));
    EXPECT_EQ("26400", modules.TableText(8, 0));
}

TEST(Layout2Modules, TotalTiesKeepTheFirstHighestAndTheLastLowest)
{
    enginetest::Engine e(balancetest::Config({ModuleChannel(1), ModuleChannel(2), ModuleChannel(3), ModuleChannel(4)}));
    balancetest::ClearSendEnables(e.m);
    // The totals are 100, 300, 300 and 100, so column 1 has to keep the highest mark against the
    // equal column 2.
    SetCells(e.m, 1, {100, 0, 0, 0, 0, 0, 0, 0});
    SetCells(e.m, 2, {300, 0, 0, 0, 0, 0, 0, 0});
    SetCells(e.m, 3, {300, 0, 0, 0, 0, 0, 0, 0});
    SetCells(e.m, 4, {100, 0, 0, 0, 0, 0, 0, 0});
    CLayout2Modules modules(0);
    modules.Scan(&e.m);
    EXPECT_EQ(CLayout2Modules::kRed, modules.TableColour(8, 1));
    EXPECT_EQ(CLayout2Modules::kWhite, modules.TableColour(8, 2));
    // Modules 5 to 12 have no signals: their total 0 is the lowest, and the last of them wins.
    EXPECT_EQ(CLayout2Modules::kGreen, modules.TableColour(8, 11));
    EXPECT_EQ(CLayout2Modules::kWhite, modules.TableColour(8, 0));
    EXPECT_EQ(0, modules.records[5].communication);
    EXPECT_EQ(1, modules.records[0].communication);
}

TEST(Layout2Modules, TemperatureIsTheSignedByteWithItsOffset)
{
    // 0xF6 is 246 as a UINT8 but -10 as a signed byte, and the scan reads it as signed despite the
    // declared type. The offset is then added: -10 - 40 = -50 and -10 + 40 = 30.
    struct Case {
        const char* offset;
        const char* text;
    } const cases[] = {{"0", "-10"}, {"-40", "-50"}, {"40", "30"}};
    for (const Case& c : cases) {
        enginetest::Engine e(balancetest::Config({ModuleChannel(1, {{"M1_Temp1", "UINT8", 8, "", c.offset}})}));
        balancetest::ClearSendEnables(e.m);
        balancetest::Set(e.m, "M1_Temp1", 0xF6);
        CLayout2Modules modules(0);
        modules.Scan(&e.m);
        EXPECT_EQ(c.text, modules.TableText(9, 0)) << c.offset;
        EXPECT_EQ(c.text, modules.InfoText(1, 0));
    }
}

TEST(Layout2Modules, VoltageFlagsFollowTheLimitsFile)
{
    enginetest::Engine e(balancetest::Config({ModuleChannel(1)}));
    balancetest::ClearSendEnables(e.m);
    // The cells sit on and around the limits, and both comparisons are strict. Against 4200, the
    // values 4201 and 65535 are over and 4200 is not; against 2800, the values 2799, 0 and 1 are
    // under and 2800 is not.
    SetCells(e.m, 1, {4200, 4201, 2799, 2800, 3000, 0, 65535, 1});
    struct Case {
        const char* file;
        const char* over;   // per cell
        const char* under;
    } const cases[] = {
        {"4200\n2800\n", "01000010", "00100101"},
        {"4200\r\n", "01000010", "00000000"},  // no second line: no under-voltage limit
        {"", "00000000", "00000000"},          // an empty file: no limit at all
        {"abc\n2800", "00000000", "00100101"},  // a bad line counts as missing
    };
    for (const Case& c : cases) {
        CCellVoltageLimits limits;
        limits.Parse(c.file, nullptr);
        CLayout2Modules modules(0);
        modules.SetLimits(limits);
        modules.Scan(&e.m);
        std::string over, under;
        for (int k = 0; k < 8; ++k) {
            over += modules.records[0].overVoltage[k] ? '1' : '0';
            under += modules.records[0].underVoltage[k] ? '1' : '0';
        }
        EXPECT_EQ(c.over, over) << c.file;
        EXPECT_EQ(c.under, under) << c.file;
    }
}

TEST(CellVoltageLimits, BadLinesGetOneMessageEachAndCountAsMissing)
{
    // A line that is there but empty is bad and earns a message, as the second line of the fifth
    // case does. A line the text never reaches, as after 4200 alone, just leaves its limit unset.
    // Values run from 0 to 65535 inclusive, and spaces and tabs around them are ignored. An unset
    // limit reads 0, which is also a valid limit, so hasOver and hasUnder have to be asked first.
    struct Case {
        const char* text;
        bool hasOver, hasUnder;
        int over, under;
        std::vector<std::string> errors;
    } const cases[] = {
        {"4200\n2800\n", true, true, 4200, 2800, {}},
        {" 4200 \r\n\t2800\r\n", true, true, 4200, 2800, {}},
        {"65535\n0", true, true, 65535, 0, {}},
        {"70000\n-1\n", false, false, 0, 0,
         {"文件：para_cmd_2_1.txt，第1行不是0到65535的整数！", "文件：para_cmd_2_1.txt，第2行不是0到65535的整数！"}},
        {"12abc\n\n", false, false, 0, 0,
         {"文件：para_cmd_2_1.txt，第1行不是0到65535的整数！", "文件：para_cmd_2_1.txt，第2行不是0到65535的整数！"}},
        {"4200", true, false, 4200, 0, {}},
        {"", false, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CCellVoltageLimits limits;
        std::vector<std::string> errors;
        limits.Parse(c.text, &errors);
        EXPECT_EQ(c.hasOver, limits.hasOver) << c.text;
        EXPECT_EQ(c.hasUnder, limits.hasUnder) << c.text;
        EXPECT_EQ(c.over, limits.over);
        EXPECT_EQ(c.under, limits.under);
        EXPECT_EQ(c.errors, errors) << c.text;
    }
    enginetest::TempDir dir;
    CCellVoltageLimits missing;
    // The directory is new and the file not yet written, so Read fails and no limit is set. The
    // extreme voltages 65535 and 0 then show that an unset limit raises no flag.
    EXPECT_FALSE(missing.Read(dir.File("para_cmd_2_1.txt").c_str(), nullptr));
    EXPECT_FALSE(missing.Over(65535));
    EXPECT_FALSE(missing.Under(0));
    enginetest::WriteFile(dir.File("para_cmd_2_1.txt"), "4200\r\n2800\r\n");
    CCellVoltageLimits read;
    EXPECT_TRUE(read.Read(dir.File("para_cmd_2_1.txt").c_str(), nullptr));
    EXPECT_TRUE(read.Over(4201));
    EXPECT_TRUE(read.Under(2799));
}

TEST(Layout2Modules, BalanceStatesDeviationsAndPanelTexts)
{
    enginetest::Engine e(balancetest::Config({ModuleChannel(
        1, {{"M1_CellBal1", "UINT8", 8}, {"M1_CellBal2", "UINT8", 8}, {"M1_PackBal", "UINT8", 8},
            {"M1_S_HardVer"}, {"M1_S_SoftVer"}, {"M1_S_vendor", "STR", 32}, {"M1_S_DevID", "UINT32", 32},
            {"M1_BalanceHighLimit"}, {"M1_BalanceLowLimit"}, {"M1_S_2223", "UINT32", 32},
            {"M2_S_vendor", "UINT32", 32}})}));
    balancetest::ClearSendEnables(e.m);
    SetCells(e.m, 1, {3300, 3310, 3290, 3305, 3300, 3300, 3300, 3300});
    balancetest::Set(e.m, "M1_CellArg", 3301);
    // A byte holds four cells in two-bit fields, lowest bits first. 0x96 is 10 01 01 10, which
    // gives cells 1 to 4 the states 2, 1, 1, 2; the 0x03 below gives cell 5 the state 3 and cells
    // 6 to 8 the state 0.
    balancetest::Set(e.m, "M1_CellBal1", 0x96);
    balancetest::Set(e.m, "M1_CellBal2", 0x03);
    balancetest::Set(e.m, "M1_PackBal", 3);
    balancetest::Set(e.m, "M1_S_HardVer", 0x1A2);
    balancetest::Set(e.m, "M1_S_SoftVer", 0xB);
    balancetest::SetText(e.m, "M1_S_vendor", std::string("AB\0\0", 4));
    balancetest::Set(e.m, "M1_S_DevID", 0xC0FFEE);
    balancetest::Set(e.m, "M1_BalanceHighLimit", 3650);
    balancetest::Set(e.m, "M1_BalanceLowLimit", 3100);
    balancetest::Set(e.m, "M1_S_2223", 0xFFFFFFFB);
    // The four bytes are ASCII letters, yet the signal is a UINT32 and not a STR. The type
    // decides, so the vendor field of M2 is expected to stay empty.
    balancetest::Set(e.m, "M2_S_vendor", 0x41424344);

    CLayout2Modules modules(0);
    modules.Scan(&e.m);
    const Layout2ModuleRecord& r = modules.records[0];
    // Cell voltage minus M1_CellArg, kept signed: 3300 - 3301 = -1 and 3290 - 3301 = -11.
    const int deviations[8] = {-1, 9, -11, 4, -1, -1, -1, -1};
    const int states[8] = {2, 1, 1, 2, 3, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(deviations[k], r.deviations[k]) << k;
        EXPECT_EQ(states[k], r.cellBalance[k]) << k;
    }
    EXPECT_EQ(1, r.balancing);
    EXPECT_EQ(0, r.balanceInput);  // pack balance 3 changes neither
    EXPECT_EQ(0, r.balanceOutput);
    EXPECT_EQ((int32_t)-5, (int32_t)r.parameters[0]);
    // In field order: the total, the temperature, which is 0 for want of a signal, the spread 3310
    // - 3290 = 20, both versions in hex without a prefix, the vendor without its zero bytes,
    // M1_S_DevID in hex, then the low limit before the high one.
    const char* const info[kLayout2InfoFields] = {"26405", "0", "20", "1A2", "B", "AB", "C0FFEE", "3100", "3650"};
    for (int i = 0; i < kLayout2InfoFields; ++i)
        EXPECT_EQ(info[i], modules.InfoText(i, 0)) << i;
    EXPECT_EQ("", modules.InfoText(5, 1));  // a vendor that is no text stays empty
}

TEST(Layout2Modules, PackBalanceStateSetsInputOrOutput)
{
    // 1 sets the input and 2 the output, while 0 and 3 set neither. The last case needs the UINT16
    // signal below: 0x101 counts as 1, so just the low byte is looked at.
    const struct {
        uint32_t value;
        int input, output;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {0x101, 1, 0}};
    for (const auto& c : cases) {
        enginetest::Engine e(balancetest::Config({ModuleChannel(1, {{"M1_PackBal", "UINT16", 16}})}));
        balancetest::ClearSendEnables(e.m);
        balancetest::Set(e.m, "M1_PackBal", c.value);
        CLayout2Modules modules(0);
        modules.Scan(&e.m);
        EXPECT_EQ(c.input, modules.records[0].balanceInput) << c.value;
        EXPECT_EQ(c.output, modules.records[0].balanceOutput) << c.value;
    }
}

TEST(Layout2Modules, ALaterRecordOfANameWinsAndEveryScanStartsAfresh)
{
    // M1_Cell1 exists twice, first in the channel of M1 and again in X. The scan does not stop at
    // the first one, so the second value, 2000, replaces 1000.
    enginetest::Engine e(balancetest::Config({ModuleChannel(1), {"X", {{"M1_Cell1"}}}}));
    balancetest::ClearSendEnables(e.m);
    balancetest::Set(e.m, "M1_Cell1", 1000, 0);
    balancetest::Set(e.m, "M1_Cell1", 2000, 1);
    CLayout2Modules modules(0);
    modules.Scan(&e.m);
    EXPECT_EQ("2000", modules.TableText(0, 0));
    // A null manager is accepted and still resets the records. Without that reset the 2000 of the
    // scan before would stay on display.
    modules.Scan(nullptr);  // a table without the signals shows zeros
    EXPECT_EQ("0", modules.TableText(0, 0));
    EXPECT_EQ(0, modules.records[0].communication);
}

TEST(Layout2Commands, ForcedBalancingWritesTheCellAndTheCommandFrame)
{
    // AA is the address of module 43, 0x80 + 43 - 1, and stands in the channel names, while the
    // signals carry M43. ForcedBalance takes both the address and the number, and the caller must
    // keep them in step.
    enginetest::Engine e(balancetest::Config({
        {"均衡控制_AA", {{"M43_C_Balance1", "UINT8", 8}, {"M43_C_Balance3", "UINT8", 8}}, "SEND"},
        {"下发控制使能开关_AA", {{"M43_C_强制IO&Boot", "UINT8", 8}, {"M43_C_EPARA参数", "UINT8", 8}}, "SEND"},
    }));
    balancetest::ClearSendEnables(e.m);
    CLayout2Commands::ForcedBalance(&e.m, 0xAA, 43, 3, true);
    EXPECT_EQ(1u, balancetest::Get(e.m, "M43_C_Balance3"));
    EXPECT_EQ(0u, balancetest::Get(e.m, "M43_C_Balance1"));
    EXPECT_EQ(0x4Eu, balancetest::Get(e.m, "M43_C_强制IO&Boot"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "均衡控制_AA"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "下发控制使能开关_AA"));
    // Switched off by hand so that the next call can show its effect. Ending the balancing writes
    // a 0 to the cell and leaves this frame alone: neither its byte nor its enable changes.
    balancetest::SetSendEnable(e.m, "下发控制使能开关_AA", 0);
    CLayout2Commands::ForcedBalance(&e.m, 0xAA, 43, 3, false);
    EXPECT_EQ(0u, balancetest::Get(e.m, "M43_C_Balance3"));
    EXPECT_EQ(0x4Eu, balancetest::Get(e.m, "M43_C_强制IO&Boot"));  // left as it was
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "下发控制使能开关_AA"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "均衡控制_AA"));
}

TEST(Layout2Commands, PackBalancingGoesToTheTestSendChannelOfTheAddress)
{
    // Each channel serves a block of 32 addresses. The cases take both ends of each block and the
    // nearest address outside on either side, 0x7F and 0xE0, for which the channel name is empty.
    const struct {
        unsigned address;
        const char* channel;
    } cases[] = {{0x80, "TESTSEND4"}, {0x9F, "TESTSEND4"}, {0xA0, "TESTSEND5"}, {0xBF, "TESTSEND5"},
                 {0xC0, "TESTSEND6"}, {0xDF, "TESTSEND6"}, {0x7F, ""}, {0xE0, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.channel, CLayout2Commands::PackChannel(c.address)) << std::hex << c.address;

    // Pack_Bal_Ctrl_9F stands in both channels to show that PackBalance writes within the channel
    // chosen by the address, unlike the module scan, which takes a name from any channel.
    enginetest::Engine e(balancetest::Config({
        {"TESTSEND4", {{"Pack_Bal_Ctrl_9F", "UINT8", 8}}, "SEND"},
        {"TESTSEND5", {{"Pack_Bal_Ctrl_A0", "UINT8", 8}, {"Pack_Bal_Ctrl_9F", "UINT8", 8}}, "SEND"},
    }));

    balancetest::ClearSendEnables(e.m);
    CLayout2Commands::PackBalance(&e.m, 0x9F, 2);
    EXPECT_EQ(2u, balancetest::Get(e.m, "Pack_Bal_Ctrl_9F", 0));
    EXPECT_EQ(0u, balancetest::Get(e.m, "Pack_Bal_Ctrl_9F", 1));  // not in its channel
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "TESTSEND4"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "TESTSEND5"));
    CLayout2Commands::PackBalance(&e.m, 0xA0, 1);
    EXPECT_EQ(1u, balancetest::Get(e.m, "Pack_Bal_Ctrl_A0"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "TESTSEND5"));
}

TEST(Layout2Commands, SimulatedMasterOffStopsSixAndOnStartsThree)
{
    std::vector<Chan> channels;
    for (int i = 1; i <= 6; ++i)
        channels.push_back({"TESTSEND" + std::to_string(i), {{"S" + std::to_string(i)}}, "SEND"});
    enginetest::Engine e(balancetest::Config(channels));
    balancetest::ClearSendEnables(e.m);
    for (int i = 1; i <= 6; ++i)
        balancetest::SetSendEnable(e.m, "TESTSEND" + std::to_string(i), 1);
    CLayout2Commands::SimulatedMaster(&e.m, false);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(0, balancetest::SendEnable(e.m, "TESTSEND" + std::to_string(i))) << i;
    // On is not the reverse of off. TESTSEND4 to TESTSEND6, the channels PackBalance uses, stay
    // off until a pack command enables them again.
    CLayout2Commands::SimulatedMaster(&e.m, true);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(i <= 3 ? 1 : 0, balancetest::SendEnable(e.m, "TESTSEND" + std::to_string(i))) << i;
}

}  // namespace
