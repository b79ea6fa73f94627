// The SOC setting item against a board that takes the SOC and QMax targets when "SOC_QMAX控制" is sent,
// keeps them across a power cycle (or not), and reports them on "SOC信息" and "电池概要".
#include <gtest/gtest.h>

#include "SarnTest/items/socsetting.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;

namespace {

// Both board channels carry a signal named "S_QMax"; a lookup by name finds the summary's, which comes first.
std::string SocConfig()
{
    return RecvChannel("SOC_QMAX状态", {"S_SOC_STATE"}) + SendChannel("SOC_QMAX控制", {"C_SOC:U16", "C_QMax:U16"}) +
           RecvChannel("电池概要", {"SOC:U16", "S_QMax:U16"}) +
           RecvChannel("SOC信息", {"电池组VSOC:U16", "电池组SOC:U16", "S_QMax:U16"});
}

// The board keeps soc and qmax from one run to the next within a test. The flags decide whether it
// takes the targets, loses them at power-off or withholds an answer, and the offsets make it store
// something other than the target.
class Soc : public ItemBoardTest {
protected:
    Soc() : ItemBoardTest(SocConfig())
    {
        // The targets are the configuration's values of the control channel.
        Set("C_SOC", 500);
        Set("C_QMax", 100);
        // Cleared after Set, so the targets stand as values in the table and not as received data.
        table.Sig("C_SOC").valid = 0;
        table.Sig("C_QMax").valid = 0;
    }
    void Board(uint64_t) override
    {
        if (silent)
            return;
        const bool powered = Value("SarnC_HRLY1") == 1;
        // Falling edge of the relay signal. wasPowered is updated before the unpowered return
        // below, so the values are wiped once per power-off.
        if (!powered && wasPowered && !keeps) {
            soc = 0;
            qmax = 0;
        }
        wasPowered = powered;
        if (!powered)
            return;
        if (Requested("SOC_QMAX控制") && takes) {
            soc = Value("C_SOC") + socOffset;
            qmax = Value("C_QMax") + qmaxOffset;
        }
        Answer("SOC_QMAX状态");
        if (withSocInfo) {
            Set("电池组VSOC", soc);
            Set("电池组SOC", soc);
            Answer("SOC信息");
        }
        Set("SOC", soc);
        Set("S_QMax", qmax);
        Answer("电池概要");
        // Comes after Answer, so the channel counts as received while this one signal stays
        // unreadable.
        if (unreadable)
            table.Sig("S_QMax").valid = 0;
    }
    uint32_t soc = 0, qmax = 0;
    uint32_t socOffset = 0, qmaxOffset = 0;
    bool takes = true, keeps = true, wasPowered = false, withSocInfo = true, unreadable = false,
         silent = false;
};

TEST_F(Soc, ABoardThatTakesAndKeepsTheTargetsPassesAfterOneDownload)
{
    EXPECT_TRUE(RunSocSetting(1));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find(">>>Soc设置...\n    > SOC校验：\n         目标SOC=500\n         目标QMAX=100\n"))
        << out;
    // The board starts with 0 and 0, so the first verification has to fail; that costs a download
    // but does not fail the item.
    EXPECT_NE(std::string::npos, out.find("<4>         SOC校验失败\n<7>         第1次尝试下发SOC\n<2>         SOC校验成功\n<7>"))
        << out;
    EXPECT_NE(std::string::npos, out.find("<2>         SOC掉电校验成功\n<7>"));
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find("                测试结果: SOC校验失败\n         第1次尝试下发SOC\n"
                                             "        测试结果： SOC校验成功\n        测试结果： SOC掉电校验成功\n"))
        << report;
    EXPECT_EQ(0, table.Ch("SOC_QMAX控制").sendEnable);
    EXPECT_EQ(0, table.Ch("SOC信息").sendEnable);
    EXPECT_EQ(0u, Value("SarnC_HRLY1")) << "powered off at the end";
}

// An offset of 19 gives 519 against 500 and passes, 20 gives 520 and fails; a QMax of 101 against
// 100 already fails.
TEST_F(Soc, SocToleranceIsBelowTwentyAndQmaxMustBeExact)
{
    const struct {
        uint32_t socOffset, qmaxOffset;
        bool passes;
    } cases[] = {{19, 0, true}, {20, 0, false}, {0, 1, false}};
    for (const auto& c : cases) {
        socOffset = c.socOffset;
        qmaxOffset = c.qmaxOffset;
        // Without this the board would keep 519 and 100 from the first case, and the second would
        // pass its first verification without the download that applies its offset of 20.
        soc = qmax = 0;
        console.transcript.clear();
        EXPECT_EQ(c.passes, RunSocSetting(1)) << c.socOffset << " " << c.qmaxOffset;
    }
}

TEST_F(Soc, TheSummaryAloneServesWhenThereIsNoSocInformation)
{
    withSocInfo = false;
    EXPECT_TRUE(RunSocSetting(2));
}

TEST_F(Soc, ValuesLostInThePowerCycleFailTheSecondCheck)
{
    // The download and the first check succeed; the power cycle then sets both values to 0, so the
    // second check compares 0 with 500.
    keeps = false;
    EXPECT_FALSE(RunSocSetting(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         SOC掉电校验失败\n<7>"));
    EXPECT_NE(std::string::npos, Report().find("                测试结果: SOC掉电校验失败\n"));
}

TEST_F(Soc, AnUnreadableSignalCountsTowardTheLimitAndIsNamed)
{
    // The stored values already match and downloads change nothing, so the unreadable signal is
    // what makes the run fail. The time bound below adds up to 5,000 + 31,500 + 20,000 + 10,000 =
    // 66,500 ms.
    unreadable = true;
    takes = false;
    soc = 500;
    qmax = 100;
    const uint64_t start = Now();
    EXPECT_FALSE(RunSocSetting(1));
    // Three verifications of 21 polls (20 pauses) and the waits before them: bounded.
    EXPECT_LT(Now() - start, 5000u + 3u * 21u * 500u + 2u * 10000u + 10000u);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         S_QMax读取失败\n<7>")) << console.transcript;
    EXPECT_NE(std::string::npos, Report().find("        测试结果： S_QMax读取失败\n"));
}

TEST_F(Soc, ASilentBoardIsASocReadFailure)
{
    silent = true;
    EXPECT_FALSE(RunSocSetting(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         SOC信息读取失败\n<7>"));
    EXPECT_NE(std::string::npos, Report().find("        测试结果： SOC信息读取失败\n"));
}

}  // namespace
