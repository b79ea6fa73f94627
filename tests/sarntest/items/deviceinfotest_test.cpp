// The device-information item against a shared table with a fake fixture and a board that holds the
// device information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SarnTest/items/deviceinfotest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testitems.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/paramboard.h"

using namespace sarntest;

namespace {

// Reference values that the tests expect on the board. Difference messages number the signals from
// 1, so a wrong 0x0202 at index 1 is reported as 第2行.
const std::vector<uint32_t> kBatch = {0x1001, 0x0202, 3, 4};
const char kStatus[] = "板设备信息";
const char kWrite[] = "批次设备信息";

// Opening text of the report. The console gets only the shorter ">>>设备信息校对测试...\n" line, which is
// why the tests compare the two outputs separately.
const std::string kHeader = "\n\n>>>设备信息校对测试:\n        测试依据： 被测板的设备信息应与该批次设备信息完全一致。\n";

// Fixture for the tests below: it fills the global plan, puts one block on the fake board and
// records console and report. The table is declared before the board because the board is
// constructed from it, and members are built in declaration order.
class DeviceInfoItem : public ::testing::Test {
protected:
    DeviceInfoItem() : table(ParamBoardConfig()), board(table)
    {
        // The plan lives in globals, so values left by an earlier test would otherwise decide
        // which comparison style runs here.
        ResetPlan();
        g_ChannelRoles.entries[ROLE_DEVICE_INFO_STATUS].value = kStatus;
        g_ChannelRoles.entries[ROLE_DEVICE_INFO_WRITE].value = kWrite;
        // Entry 5 names the control signal and gives its rest value, 3. Entry 6 supplies the value
        // that the same signal takes during a download, 9; the tests watch dbg6 for both.
        g_DebugCommands.entries[5].key = "dbg6";
        g_DebugCommands.entries[5].value = 3;
        g_DebugCommands.entries[6].key = "dbg7";
        g_DebugCommands.entries[6].value = 9;
        g_WakeupTest.defaultWakeSource.value = "SarnC_ON";  // the fixture confirms it at once
        board.SetBatch(kWrite, kBatch);
        // The block starts out equal to the batch, so a test has to change it before any
        // difference can appear. The pointer is borrowed from what Add returns, and the tests use
        // it to alter the block before the run and to count downloads after it.
        block = &board.Add(kStatus, kWrite, kBatch);
    }
    ~DeviceInfoItem() override { ResetPlan(); }
    // Assigning default-constructed objects clears every field of these four plan sections,
    // including the ones a single test set. It runs before and after each test, so neither this
    // suite nor a later one inherits settings.
    static void ResetPlan()
    {
        g_ChannelRoles = ChannelRoleConfig();
        g_DebugCommands = DebugCommandConfig();
        g_DeviceInfo = DeviceInfoConfig();
        g_WakeupTest = WakeupTestConfig();
    }
    // Takes a flat list of pairs, each a zero-based start index and a number of signals. {0, 1, 2,
    // 2} therefore covers index 0 and indexes 2 to 3, and leaves out index 1.
    void Ranges(const std::vector<int32_t>& values)
    {
        g_DeviceInfo.comparisonRanges.assign(values.size(), ConfigIntEntry());
        for (size_t i = 0; i < values.size(); ++i)
            g_DeviceInfo.comparisonRanges[i].value = values[i];
        // The count is in list entries, not in pairs: {0, 1, 2, 2} gives 4. It is a separate
        // field, so it has to be set together with the vector.
        g_DeviceInfo.comparisonRangeCount = (uint32_t)values.size();
    }
    // The item leaves the channels at rest and the control signal at its rest value.
    void ExpectAtRest()
    {
        EXPECT_EQ(0, table.Ch(kStatus).sendEnable);
        EXPECT_EQ(0, table.Ch(kStatus).valid);
        EXPECT_EQ(0, table.Ch(kWrite).sendEnable);
        EXPECT_EQ(0, table.Ch(kWrite).valid);
        // 3 is the value of entry 5. A control signal still at the download value 9 would fail
        // here.
        EXPECT_EQ(3u, table.Sig("dbg6").value);
    }

    SharedTable table;
    ParamBoard board;
    ConsoleRecorder console;
    ReportCapture report;
    BoardBlock* block;
};

TEST_F(DeviceInfoItem, TheItemIsInTheTable)
{
    EXPECT_EQ(ITEM_DEVICE_INFO, kTestItemTable[0].item);
    EXPECT_EQ(&RunDeviceInfoTest, kTestItemTable[0].run);
}

// Neither style is switched on, since the lower-case text does not match "ENABLE". The item then
// passes without asking the board for anything.
TEST_F(DeviceInfoItem, WithoutAComparisonStyleItPassesAfterItsHeaderAndTouchesNoChannel)
{
    g_DeviceInfo.typicalComparison.value = "enable";  // case matters
    EXPECT_TRUE(RunDeviceInfoTest(1));
    EXPECT_EQ(">>>设备信息校对测试...\n", console.transcript);
    EXPECT_EQ(kHeader, report.Text());
    EXPECT_EQ(0, block->requests);
    EXPECT_EQ(0, block->downloads);
    // Still 0 and not the rest value 3: the item returns before it writes the control signal even
    // once.
    EXPECT_EQ(0u, table.Sig("dbg6").value);
}

// Mode 2 only compares. Index 0 is set as the device ID and left out, so 0x7777 against 0x1001
// does not count and the other three signals decide. The marks <2> and <7> around the verdict go
// to the console only, while the report has its own 测试结果 prefix.
TEST_F(DeviceInfoItem, FactoryCompareTextsOnPass)
{
    g_DeviceInfo.typicalComparison.value = "ENABLE";
    g_DeviceInfo.idProjectNumber.value = 0;
    block->working[0] = block->stored[0] = 0x7777;  // the board's own ID
    EXPECT_TRUE(RunDeviceInfoTest(2));
    EXPECT_EQ(">>>设备信息校对测试...\n    > 设备信息校验：\n<2>         设备信息比对一致\n<7>", console.transcript);
    EXPECT_EQ(kHeader + "    > 设备信息校验：\n        测试结果： 设备信息比对一致\n", report.Text());
    EXPECT_EQ(0, block->downloads);
    ExpectAtRest();
}

// Mode 1 writes the batch, power-cycles the board and reads it back. A blank board that takes and
// keeps the values passes at the first attempt, so there is exactly one download and one power
// cycle.
TEST_F(DeviceInfoItem, ProductionDownloadTextsOnPass)
{
    g_DeviceInfo.typicalComparison.value = "ENABLE";
    block->working = block->stored = {0, 0, 0, 0};
    EXPECT_TRUE(RunDeviceInfoTest(1));
    EXPECT_EQ(">>>设备信息校对测试...\n    > 设备信息校验：\n         第1次尝试下发设备信息\n<2>         设备信息下发成功\n<7>",
              console.transcript);
    EXPECT_EQ(kHeader + "    > 设备信息校验：\n         第1次尝试下发设备信息\n        测试结果： 设备信息下发成功\n",
              report.Text());
    EXPECT_EQ(1, block->downloads);
    EXPECT_EQ(1, board.powerCycles);
    // All four signals are written, the device ID included.
    EXPECT_EQ(kBatch, block->stored);
    ExpectAtRest();
}

// Only index 0 differs and the board does not take the download, so each of the two attempts ends
// with 第1行. That difference line appears on the console but not in the report, whose failure line
// also has another indent and colon than the passing one.
TEST_F(DeviceInfoItem, ProductionDownloadTextsWhenTheBoardRefusesTwice)
{
    g_DeviceInfo.typicalComparison.value = "ENABLE";
    block->working = block->stored = {0, 0x0202, 3, 4};
    block->takes = false;
    EXPECT_FALSE(RunDeviceInfoTest(1));
    const std::string attempt = "第1行对比出错\n<4>         设备信息下发失败\n<7>";
    EXPECT_EQ(">>>设备信息校对测试...\n    > 设备信息校验：\n         第1次尝试下发设备信息\n" + attempt +
                  "         第2次尝试下发设备信息\n" + attempt,
              console.transcript);
    EXPECT_EQ(kHeader + "    > 设备信息校验：\n         第1次尝试下发设备信息\n                测试结果: 设备信息下发失败\n" +
                  "         第2次尝试下发设备信息\n                测试结果: 设备信息下发失败\n",
              report.Text());
    // The power cycle belongs to every attempt, including one whose download was refused.
    EXPECT_EQ(2, board.powerCycles);
    ExpectAtRest();
}

// The signal is looked up by the configured key and the message quotes that key. The catcher makes
// the halt arrive as a Halted exception, so the test can go on and check the output.
TEST_F(DeviceInfoItem, AMissingControlSignalHaltsWithItsMessage)
{
    g_DeviceInfo.typicalComparison.value = "ENABLE";
    g_DebugCommands.entries[5].key = "nosuch";
    HaltCatcher halt;
    EXPECT_THROW(RunDeviceInfoTest(1), Halted);
    const std::string message = "“nosuch”数据查找失败,请检查配置文件\n";
    EXPECT_EQ(">>>设备信息校对测试...\n    > 设备信息校验：\n<4>" + message, console.transcript);
    EXPECT_EQ(kHeader + "    > 设备信息校验：\n" + message, report.Text());
    // The lookup comes before the write, so a wrong key halts the item with the board unchanged.
    EXPECT_EQ(0, block->downloads);
}

// The range style needs the control signal as well, although it selects the signals to compare in
// another way.
TEST_F(DeviceInfoItem, TheRangeStyleHaltsOnAMissingControlSignalToo)
{
    g_DeviceInfo.stageComparison.value = "ENABLE";
    g_DebugCommands.entries[5].key = "";
    HaltCatcher halt;
    EXPECT_THROW(RunDeviceInfoTest(1), Halted);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>“”数据查找失败,请检查配置文件\n"));
}

// 22 checks have 21 pauses of 500 ms between them, so the run takes at least 10500 ms. Staying
// below 11000 ms shows that no further pause follows the last check.
TEST_F(DeviceInfoItem, FactoryCompareGivesUpAfterTwentyTwoChecksHalfASecondApart)
{
    g_DeviceInfo.typicalComparison.value = "ENABLE";
    block->answers = false;
    uint64_t start = ParamBoard::Now();
    EXPECT_FALSE(RunDeviceInfoTest(2));
    uint64_t elapsed = ParamBoard::Now() - start;
    EXPECT_GE(elapsed, 21u * 500);
    EXPECT_LT(elapsed, 22u * 500);
    EXPECT_EQ(">>>设备信息校对测试...\n    > 设备信息校验：\n<4>         设备信息读取失败\n<7>", console.transcript);
    EXPECT_EQ(kHeader + "    > 设备信息校验：\n        测试结果： 设备信息读取失败\n", report.Text());
    ExpectAtRest();
}

TEST_F(DeviceInfoItem, TheControlSignalHoldsItsDownloadValueWhileTheBoardIsWritten)
{
    g_DeviceInfo.typicalComparison.value = "ENABLE";
    block->working = block->stored = {0, 0, 0, 0};
    board.watch = "dbg6";
    EXPECT_TRUE(RunDeviceInfoTest(1));
    // Without this the loop below would pass on an empty list, which would prove nothing about the
    // signal.
    ASSERT_FALSE(board.watched.empty());
    for (uint32_t v : board.watched)
        EXPECT_EQ(9u, v);
    EXPECT_EQ(3u, table.Sig("dbg6").value) << "back at rest";
}

// One run of the whole-block style: the plan settings, the board's contents and behaviour, and the
// expected result.
struct BlockCase {
    // Becomes part of the test name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    // 1 is the production run, which downloads; 2 is the factory run, which only compares unless
    // downloadMode is 2.
    int mode;
    int downloadMode;  // 设备ID下发模式选择
    // Zero-based index of the signal left out of a factory comparison. A negative index, or one
    // past the end of the channel, leaves nothing out.
    int idIndex;       // 设备ID项目号
    std::vector<uint32_t> board;
    bool answers, takes, keeps;
    bool pass;
    // Text that must occur somewhere in the console output, not the whole output.
    const char* outcome;
    // Expected number of downloads, and of power cycles too, because each attempt makes one of
    // both.
    int downloads;
};

class DeviceInfoBlock : public DeviceInfoItem, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(DeviceInfoBlock, Outcome)
{
    const BlockCase& c = GetParam();
    g_DeviceInfo.typicalComparison.value = "ENABLE";
    g_DeviceInfo.stageComparison.value = "ENABLE";  // the whole block wins
    g_DeviceInfo.idDownloadMode.value = c.downloadMode;
    g_DeviceInfo.idProjectNumber.value = c.idIndex;
    block->working = block->stored = c.board;
    block->answers = c.answers;
    block->takes = c.takes;
    block->keeps = c.keeps;
    EXPECT_EQ(c.pass, RunDeviceInfoTest(c.mode));
    EXPECT_NE(std::string::npos, console.transcript.find(std::string(c.outcome))) << console.transcript;
    EXPECT_EQ(c.downloads, block->downloads);
    EXPECT_EQ(c.downloads, board.powerCycles);
    if (c.downloads > 0) {
        // The searched word is 比对, from the compare-only verdicts. The difference line says 对比,
        // with the characters the other way round, so a failed download does not trip this check.
        EXPECT_EQ(std::string::npos, console.transcript.find("比对")) << "a download decides alone";
    }
    ExpectAtRest();
}

// Differs from the batch at every index, so a production case can pass only if the download really
// reached the board.
const std::vector<uint32_t> kBlank = {0, 0, 0, 0};

// The signals before and after the ID are compared as two parts, but line numbers count over the
// whole channel. With the ID at index 1, a 5 instead of 4 at index 3 is reported as 第4行, not as
// the second line of its part. ProductionComparesTheIdToo shows that the ID index has no effect on
// a download: 0x7777 at index 0 fails as 第1行.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceInfoBlock,
    ::testing::Values(
        // The device-ID signal is left out wherever it lies; a part with no signal counts as equal.
        BlockCase{"IdFirstDiffers", 2, 0, 0, {0x7777, 0x0202, 3, 4}, true, true, true, true, "比对一致", 0},
        BlockCase{"IdLastDiffers", 2, 0, 3, {0x1001, 0x0202, 3, 77}, true, true, true, true, "比对一致", 0},
        BlockCase{"IdMiddleDiffers", 2, 1, 1, {0x1001, 0x5555, 3, 4}, true, true, true, true, "比对一致", 0},
        BlockCase{"IdBeyondTheChannel", 2, 0, 40, {0x1001, 0x0202, 3, 4}, true, true, true, true, "比对一致", 0},
        BlockCase{"BeforeIdDiffers", 2, 0, 2, {0x1001, 0x0203, 3, 4}, true, true, true, false,
                  "第2行对比出错\n<4>         设备信息当前状态不一致\n", 0},
        BlockCase{"AfterIdDiffers", 2, 0, 1, {0x1001, 0x0202, 3, 5}, true, true, true, false,
                  "第4行对比出错\n<4>         设备信息当前状态不一致\n", 0},
        BlockCase{"NegativeIdComparesAll", 2, 0, -1, {0x7777, 0x0202, 3, 4}, true, true, true, false,
                  "当前状态不一致", 0},
        BlockCase{"FactoryNoAnswer", 2, 0, 0, kBatch, false, true, true, false, "设备信息读取失败", 0},
        BlockCase{"ProductionWrites", 1, 0, 0, kBlank, true, true, true, true, "设备信息下发成功", 1},
        BlockCase{"ProductionComparesTheIdToo", 1, 0, 0, {0x7777, 0x0202, 3, 4}, true, false, true, false,
                  "第1行对比出错\n<4>         设备信息下发失败", 2},
        BlockCase{"ProductionNotKept", 1, 0, 0, kBlank, true, true, false, false, "设备信息下发失败", 2},
        BlockCase{"ProductionNoAnswer", 1, 0, 0, kBlank, false, true, true, false, "设备信息读取失败", 2},
        BlockCase{"FactoryModeTwoDownloads", 2, 2, 0, kBlank, true, true, true, true, "设备信息下发成功", 1},
        BlockCase{"ProductionModeTwoDownloads", 1, 2, 0, kBlank, true, true, true, true, "设备信息下发成功", 1}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// One run of the range style. It has no ID index, because the ranges alone choose which signals
// count.
struct RangeCase {
    const char* name;
    int mode;
    int downloadMode;
    // Pairs of start index and count, as passed to Ranges. A count of 0 runs from the start index
    // to the end of the channel.
    std::vector<int32_t> ranges;
    std::vector<uint32_t> board;
    bool answers, takes, keeps;
    bool pass;
    const char* outcome;
    int downloads;
};

class DeviceInfoRanges : public DeviceInfoItem, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(DeviceInfoRanges, Outcome)
{
    const RangeCase& c = GetParam();
    g_DeviceInfo.stageComparison.value = "ENABLE";
    g_DeviceInfo.idDownloadMode.value = c.downloadMode;
    Ranges(c.ranges);
    block->working = block->stored = c.board;
    block->answers = c.answers;
    block->takes = c.takes;
    block->keeps = c.keeps;
    EXPECT_EQ(c.pass, RunDeviceInfoTest(c.mode));
    EXPECT_NE(std::string::npos, console.transcript.find(std::string(c.outcome))) << console.transcript;
    EXPECT_EQ(c.downloads, block->downloads);
    EXPECT_EQ(c.downloads, board.powerCycles);
    ExpectAtRest();
}

// Worked cases: {1, 0} skips the wrong 0x7777 at index 0 but reaches the 5 at index 3, so it
// fails. An empty list compares nothing, so even {7, 7, 7, 7} passes, yet the channel must still
// arrive: the same list fails with 读取失败 when the board is silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceInfoRanges,
    ::testing::Values(
        RangeCase{"OutsideTheRangesDiffers", 2, 0, {0, 1, 2, 2}, {0x1001, 0x9999, 3, 4}, true, true, true, true,
                  "<2>         设备信息校验成功\n", 0},
        RangeCase{"InsideARangeDiffers", 2, 0, {0, 1, 2, 2}, {0x1001, 0x9999, 3, 5}, true, true, true, false,
                  "第4行对比出错\n<4>         设备信息校验失败\n", 0},
        RangeCase{"CountZeroRunsToTheEnd", 2, 0, {1, 0}, {0x7777, 0x0202, 3, 5}, true, true, true, false,
                  "设备信息校验失败", 0},
        RangeCase{"NoRangesAllEqual", 2, 0, {}, {7, 7, 7, 7}, true, true, true, true, "设备信息校验成功", 0},
        RangeCase{"NoRangesNoAnswer", 2, 0, {}, kBatch, false, true, true, false, "设备信息读取失败", 0},
        RangeCase{"ProductionWrites", 1, 0, {0, 4}, kBlank, true, true, true, true, "设备信息校验成功", 1},
        RangeCase{"ProductionRefused", 1, 0, {0, 4}, kBlank, true, false, true, false, "设备信息校验失败", 2},
        // Taken while sent but lost at the power cycle: only a fresh reception shows it.
        RangeCase{"ProductionNotKept", 1, 0, {0, 4}, kBlank, true, true, false, false,
                  "<4>         设备信息校验失败\n<7>         第2次", 2},
        RangeCase{"ProductionNoAnswer", 1, 0, {0, 4}, kBlank, false, true, true, false, "设备信息读取失败", 2},
        RangeCase{"FactoryModeTwoDownloads", 2, 2, {0, 4}, kBlank, true, true, true, true, "设备信息校验成功", 1}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The values show up while they are being sent and are gone after the power cycle, so the failure
// comes from the read-back. All four signals are wrong but only 第1行 is printed, because a
// comparison stops at its first difference.
TEST_F(DeviceInfoItem, RangeDownloadTextsWhenTheBoardForgetsAtThePowerCycle)
{
    g_DeviceInfo.stageComparison.value = "ENABLE";
    Ranges({0, 4});
    block->working = block->stored = kBlank;
    block->keeps = false;
    EXPECT_FALSE(RunDeviceInfoTest(1));
    const std::string attempt = "第1行对比出错\n<4>         设备信息校验失败\n<7>";
    // The second attempt first sees the status channel as the first read-back left it, until the board
    // reports again.
    const std::string stale = "第1行对比出错\n第1行对比出错\n";
    EXPECT_EQ(">>>设备信息校对测试...\n    > 设备信息校验：\n         第1次尝试下发设备信息\n" + attempt +
                  "         第2次尝试下发设备信息\n" + stale + attempt,
              console.transcript);
    EXPECT_EQ(kHeader + "    > 设备信息校验：\n         第1次尝试下发设备信息\n                测试结果: 设备信息校验失败\n" +
                  "         第2次尝试下发设备信息\n                测试结果: 设备信息校验失败\n",
              report.Text());
}

// A silent board gives two failures per attempt: 校验失败 when the download never shows, then 读取失败
// from the read-back, which runs all the same. Nothing was received, so no difference line is
// printed.
TEST_F(DeviceInfoItem, RangeDownloadThatNeverShowsReportsTheFailureBeforeTheReadBack)
{
    g_DeviceInfo.stageComparison.value = "ENABLE";
    Ranges({0, 4});
    block->working = block->stored = kBlank;
    block->answers = false;
    EXPECT_FALSE(RunDeviceInfoTest(1));
    const std::string attempt = "<4>         设备信息校验失败\n<7><4>         设备信息读取失败\n<7>";
    EXPECT_EQ(">>>设备信息校对测试...\n    > 设备信息校验：\n         第1次尝试下发设备信息\n" + attempt +
                  "         第2次尝试下发设备信息\n" + attempt,
              console.transcript);
}

// 129 harmless pairs and one that matters make 260 entries. A count held in 8 bits would wrap to
// 4, check index 0 twice and pass, so only a wider count finds the wrong last signal.
TEST_F(DeviceInfoItem, EveryRangePairCountsBeyondTwoHundredFiftyFiveLines)
{
    g_DeviceInfo.stageComparison.value = "ENABLE";
    std::vector<int32_t> ranges;
    for (int i = 0; i < 129; ++i) {
        ranges.push_back(0);
        ranges.push_back(1);
    }
    ranges.push_back(3);  // lines 259 and 260: the last signal, which differs
    ranges.push_back(1);
    Ranges(ranges);
    block->working = block->stored = {0x1001, 0x0202, 3, 99};
    EXPECT_FALSE(RunDeviceInfoTest(2));
    EXPECT_NE(std::string::npos, console.transcript.find("第4行对比出错\n<4>         设备信息校验失败\n"));
    // With the batch on the board the same 130 pairs pass, so the failure above came from the last
    // pair alone.
    block->working = block->stored = kBatch;
    console.transcript.clear();
    EXPECT_TRUE(RunDeviceInfoTest(2));
}

}  // namespace
