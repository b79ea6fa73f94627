// The configuration-parameter item against a shared table with a fake fixture and a board that holds five
// parameter blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SarnTest/items/configparamtest.h"
#include "SarnTest/testitems.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/paramboard.h"

using namespace sarntest;

namespace {

// Checks RunConfigParamTest against a simulated board with five parameter blocks, by its texts,
// timing, order of blocks and download behaviour. One index n from 0 to 4 ties together a block's
// plan switch, status role, write role, channel names, batch values and board state, so the tables
// must keep the same order. Tests call Enable and then alter board.blocks before the run, and most
// of them compare the console, the report or the download counts afterwards. The parameterised
// cases at the end cover pass or fail over combinations of mode, count and block faults.
const std::string kHeader = "\n\n>>>配置参数校验:\n        测试依据： 被测板的配置参数应与该批次配置参数信息完全一致\n";

// Plan order of the blocks: switch, status role, write role.
ConfigEntry ConfigParamTestConfig::*const kSwitches[5] = {
    &ConfigParamTestConfig::fparaTest, &ConfigParamTestConfig::calibTest, &ConfigParamTestConfig::factoryInfoTest,
    &ConfigParamTestConfig::vehicleInfoTest, &ConfigParamTestConfig::customerInfoTest};
const ChannelRole kStatusRoles[5] = {ROLE_FPARA_STATUS, ROLE_CALIBRATION_STATUS, ROLE_FACTORY_INFO_STATUS,
                                     ROLE_VEHICLE_INFO_STATUS, ROLE_CUSTOMER_INFO_STATUS};
const ChannelRole kWriteRoles[5] = {ROLE_FPARA_WRITE, ROLE_CALIB_INFO_WRITE, ROLE_FACTORY_INFO_WRITE,
                                    ROLE_VEHICLE_INFO_WRITE, ROLE_CUSTOMER_INFO_WRITE};

std::string Status(int n)
{
    return "参数状态" + std::to_string(n + 1);
}

std::string Write(int n)
{
    return "参数写入" + std::to_string(n + 1);
}

// Gives {1, 11} for block 0 up to {5, 15} for block 4. No two blocks share a value, so reading or
// writing the wrong block shows up as a difference.
std::vector<uint32_t> Batch(int n)
{
    return {(uint32_t)n + 1, (uint32_t)n + 11};
}

class ConfigParamItem : public ::testing::Test {
protected:
    ConfigParamItem() : table(ParamBoardConfig()), board(table)
    {
        // The plan lives in globals that outlast a test, so it is reset both here and in the
        // destructor.
        ResetPlan();
        g_WakeupTest.defaultWakeSource.value = "SarnC_ON";
        for (int n = 0; n < 5; ++n) {
            g_ChannelRoles.entries[kStatusRoles[n]].value = Status(n);
            g_ChannelRoles.entries[kWriteRoles[n]].value = Write(n);
            board.SetBatch(Write(n), Batch(n));
            // The board starts with exactly the batch values, so a block passes unless the test
            // changes it.
            board.Add(Status(n), Write(n), Batch(n));
        }
    }
    ~ConfigParamItem() override { ResetPlan(); }
    static void ResetPlan()
    {
        g_ChannelRoles = ChannelRoleConfig();
        g_ConfigParamTest = ConfigParamTestConfig();
        g_WakeupTest = WakeupTestConfig();
    }
    // Bit n of mask enables block n, so Enable(8, ...) runs the fourth block alone. count is the
    // number of passing blocks the plan demands, which may deliberately disagree with mask.
    void Enable(unsigned mask, int count, bool download)
    {
        for (int n = 0; n < 5; ++n)
            (g_ConfigParamTest.*kSwitches[n]).value = (mask >> n) & 1 ? "ENABLE" : "DISABLE";
        g_ConfigParamTest.itemCount.value = count;
        g_ConfigParamTest.fparaDownload.value = download ? "ENABLE" : "";
    }
    // Checks all five blocks, including disabled ones, so a channel left requested or still marked
    // valid by any path is caught.
    void ExpectAtRest()
    {
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(0, table.Ch(Status(n).c_str()).sendEnable) << n;
            EXPECT_EQ(0, table.Ch(Status(n).c_str()).valid) << n;
            EXPECT_EQ(0, table.Ch(Write(n).c_str()).sendEnable) << n;
            EXPECT_EQ(0, table.Ch(Write(n).c_str()).valid) << n;
        }
    }

    // Must stay declared before board, which is constructed from it; members are built in
    // declaration order.
    SharedTable table;
    ParamBoard board;
    ConsoleRecorder console;
    ReportCapture report;
};

TEST_F(ConfigParamItem, TheItemIsInTheTable)
{
    EXPECT_EQ(ITEM_CONFIG_PARAM, kTestItemTable[2].item);
    EXPECT_EQ(&RunConfigParamTest, kTestItemTable[2].run);
}

TEST_F(ConfigParamItem, TextsOfAPassingBlock)
{
    Enable(1, 1, true);
    EXPECT_TRUE(RunConfigParamTest(1));
    EXPECT_EQ(">>>配置参数校验开始...\n    > FPARA信息校验：\n<2>         FPARA信息校验成功\n<7>", console.transcript);
    EXPECT_EQ(kHeader + "    > FPARA信息校验：\n        测试结果： FPARA信息校验通过\n", report.Text());
    // The download switch is on here, yet a block that already matches must not be written.
    EXPECT_EQ(0, board.blocks[0].downloads);
    ExpectAtRest();
}

TEST_F(ConfigParamItem, TextsOfADownloadThatMends)
{
    Enable(1, 1, true);
    // The batch is {1, 11}, so the first value differs and the console names row 1. Both copies
    // are wrong, so the pass must come from the download.
    board.blocks[0].working = board.blocks[0].stored = {0, 11};
    EXPECT_TRUE(RunConfigParamTest(1));
    EXPECT_EQ(">>>配置参数校验开始...\n    > FPARA信息校验：\n第1行对比出错\n<4>         FPARA信息校验失败\n<7>"
              "         第1次尝试下发FPARA信息\n<2>         FPARA信息校验成功\n<7>",
              console.transcript);
    EXPECT_EQ(kHeader + "    > FPARA信息校验：\n                测试结果: FPARA信息校验失败\n" +
                  "         第1次尝试下发FPARA信息\n        测试结果： FPARA信息校验通过\n",
              report.Text());
    EXPECT_EQ(1, board.blocks[0].downloads);
    EXPECT_EQ(1, board.powerCycles);
    // Looks at the stored copy, because the working one alone would not prove that the values were
    // kept.
    EXPECT_EQ(Batch(0), board.blocks[0].stored);
    ExpectAtRest();
}

TEST_F(ConfigParamItem, ASilentBlockFailsAfterTwentyTwoChecksSevenHundredMsApart)
{
    Enable(2, 1, false);
    board.blocks[1].answers = false;
    uint64_t start = ParamBoard::Now();
    EXPECT_FALSE(RunConfigParamTest(1));
    uint64_t elapsed = ParamBoard::Now() - start;
    // Twenty-two checks have 21 gaps between them: at least 21 * 700 = 14700 ms, and less than
    // 15400 ms because no full wait follows the last check.
    EXPECT_GE(elapsed, 21u * 700);
    EXPECT_LT(elapsed, 22u * 700);
    EXPECT_EQ(">>>配置参数校验开始...\n    > 校准信息校验：\n<4>         校准信息读取失败\n<7>", console.transcript);
    EXPECT_EQ(kHeader + "    > 校准信息校验：\n        测试结果： 校准信息读取失败\n", report.Text());
    ExpectAtRest();
}

TEST_F(ConfigParamItem, BlocksRunInTheirOrderAndOnlyWhenEnabled)
{
    Enable(0x1F & ~0x0A, 3, false);  // FPARA, factory, customer
    EXPECT_TRUE(RunConfigParamTest(2));
    size_t a = console.transcript.find("    > FPARA信息校验：");
    size_t b = console.transcript.find("    > 出厂信息校验：");
    size_t c = console.transcript.find("    > 客户信息校验：");
    // Asserting c is enough. npos is the largest size_t, so a missing a or b fails its own
    // comparison below, whereas a missing c would let b < c pass.
    ASSERT_NE(std::string::npos, c);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(std::string::npos, console.transcript.find("校准信息"));
    EXPECT_EQ(std::string::npos, console.transcript.find("车辆信息"));
    // A disabled block must not even be asked for its values; a missing text alone would not show
    // that.
    EXPECT_EQ(0, board.blocks[1].requests);
    EXPECT_EQ(0, board.blocks[3].requests);
    EXPECT_GT(board.blocks[4].requests, 0);
}

struct ParamCase {
    const char* name;
    int mode;
    unsigned enabled;  // bit n: block n ("ENABLE")
    int count;         // 配置参数测试项目数
    bool download;     // FPARA参数下发
    unsigned differs;  // blocks whose board values differ from the batch
    unsigned silent;   // blocks that never answer
    // Both are copied into every block: takes false makes the block refuse a download, and keeps
    // false makes it lose what it took.
    bool takes, keeps;
    bool pass;
    int downloads;  // over all blocks
};

class ConfigParamCases : public ConfigParamItem, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(ConfigParamCases, Outcome)
{
    const ParamCase& c = GetParam();
    Enable(c.enabled, c.count, c.download);
    for (int n = 0; n < 5; ++n) {
        BoardBlock& b = board.blocks[n];
        if ((c.differs >> n) & 1)
            b.working = b.stored = {99, 99};
        b.answers = !((c.silent >> n) & 1);
        b.takes = c.takes;
        b.keeps = c.keeps;
    }
    EXPECT_EQ(c.pass, RunConfigParamTest(c.mode));
    int downloads = 0;
    for (const BoardBlock& b : board.blocks)
        downloads += b.downloads;
    EXPECT_EQ(c.downloads, downloads);
    // Each download must be followed by one power cycle, so a single expected number serves both
    // counters.
    EXPECT_EQ(c.downloads, board.powerCycles);
    ExpectAtRest();
}

// The count must equal the passes exactly: mask 0x03 gives two, so counts 1 and 3 both fail, while
// nothing enabled passes with count 0. In mode 1 with the switch on, a failing block gets at most
// two downloads; 0x1C marks blocks 2, 3 and 4, each mended by its first, hence 3. Mode 2 never
// downloads.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigParamCases,
    ::testing::Values(
        ParamCase{"NothingEnabledCountZero", 1, 0, 0, true, 0, 0, true, true, true, 0},
        ParamCase{"NothingEnabledCountOne", 1, 0, 1, true, 0, 0, true, true, false, 0},
        ParamCase{"AllEqual", 2, 0x1F, 5, false, 0, 0, true, true, true, 0},
        ParamCase{"CountBelowThePasses", 2, 0x03, 1, false, 0, 0, true, true, false, 0},
        ParamCase{"CountAboveThePasses", 2, 0x03, 3, false, 0, 0, true, true, false, 0},
        // A failed block fails the item even when the passes reach the plan's count.
        ParamCase{"AFailedBlockWithTheCountMet", 2, 0x03, 1, false, 0x02, 0, true, true, false, 0},
        ParamCase{"DisabledBlockDiffersUnseen", 2, 0x01, 1, false, 0x02, 0, true, true, true, 0},
        ParamCase{"ProductionDownloadMends", 1, 0x03, 2, true, 0x02, 0, true, true, true, 1},
        ParamCase{"DownloadOfEveryBlockNotOnlyFpara", 1, 0x1F, 5, true, 0x1C, 0, true, true, true, 3},
        ParamCase{"ProductionDownloadRefused", 1, 0x01, 1, true, 0x01, 0, false, true, false, 2},
        ParamCase{"ProductionDownloadNotKept", 1, 0x01, 1, true, 0x01, 0, true, false, false, 2},
        ParamCase{"ProductionWithoutDownloadSwitch", 1, 0x01, 1, false, 0x01, 0, true, true, false, 0},
        ParamCase{"FactoryNeverDownloads", 2, 0x01, 1, true, 0x01, 0, true, true, false, 0},
        ParamCase{"SilentBlockDownloadedTwice", 1, 0x10, 1, true, 0, 0x10, true, true, false, 2}),
    [](const ::testing::TestParamInfo<ParamCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigParamItem, ARefusedDownloadShowsBothAttempts)
{
    Enable(8, 1, true);
    // The batch for this block is {4, 14}, so row 1 matches and the console names row 2.
    board.blocks[3].working = board.blocks[3].stored = {4, 0};
    board.blocks[3].takes = false;
    EXPECT_FALSE(RunConfigParamTest(1));
    // Expected three times: after the first check and after each of the two attempts. The row
    // number goes to the console only.
    const std::string fail = "第2行对比出错\n<4>         车辆信息校验失败\n<7>";
    EXPECT_EQ(">>>配置参数校验开始...\n    > 车辆信息校验：\n" + fail + "         第1次尝试下发车辆信息\n" + fail +
                  "         第2次尝试下发车辆信息\n" + fail,
              console.transcript);
    const std::string failLine = "                测试结果: 车辆信息校验失败\n";
    EXPECT_EQ(kHeader + "    > 车辆信息校验：\n" + failLine + "         第1次尝试下发车辆信息\n" + failLine +
                  "         第2次尝试下发车辆信息\n" + failLine,
              report.Text());
}

}  // namespace
