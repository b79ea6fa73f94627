// The test sequence end to end against a shared table with a fake fixture and board: run modes, the
// operator dialogue, the ordered item loop, the report named by the result, the upload item, lamps and
// totals, and the halts of configuration errors.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SarnTest/backgroundthreads.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testsequence.h"
#include "tests/sarntest/fakefixture.h"

using namespace sarntest;

namespace {

const time_t JAN_21_2022_NOON_UTC = 1642766400;

time_t FixedClock()
{
    return JAN_21_2022_NOON_UTC;
}

std::string SysPath(std::string p)
{
#ifndef _WIN32
    for (char& c : p)
        if (c == '\\')
            c = '/';
#endif
    return p;
}

// Items of the fake item table: each records its call and answers from its queue of results (pass when
// the queue is empty).
std::vector<std::string> g_calls;
// Each call takes one result from the front, so a list such as {false, true, true} fails the first
// board and passes the next two; a missing or used-up queue means pass.
std::map<TestItem, std::deque<bool>> g_results;

// A table entry holds a plain function that gets just the run mode, so the item is a template
// parameter and each instance knows its own key. A call is logged as key/mode, for example 唤醒测试/1,
// which lets a test compare order and mode in one list.
template <TestItem item>
bool FakeItem(int runMode)
{
    g_calls.push_back(std::string(TestItemKey(item)) + "/" + std::to_string(runMode));
    WriteReport(ReportFile, "item line\n");
    std::deque<bool>& q = g_results[item];
    if (q.empty())
        return true;
    bool r = q.front();
    q.pop_front();
    return r;
}

// The position in the plan goes before the order here, which decides between items at the same
// position. A null function marks an item that can be enabled but not run. The upload item is the
// real one: just its transfer is replaced, by FakeUpload.
const TestItemEntry kFakeItems[] = {
    {ITEM_DEVICE_INFO, FakeItem<ITEM_DEVICE_INFO>},
    {ITEM_AFE_CURRENT, FakeItem<ITEM_AFE_CURRENT>},
    {ITEM_CONFIG_PARAM, nullptr},  // not in this build
    {ITEM_WAKEUP, FakeItem<ITEM_WAKEUP>},
    {ITEM_IO, FakeItem<ITEM_IO>},
    {ITEM_REPORT_UPLOAD, RunReportUploadItem},
};

// The upload: recorded, answering `g_uploadResult`.
struct UploadCall {
    std::string local, remote;
    std::vector<std::string> pieces;
    uint32_t id;
    UploadSettings settings;
    bool reportClosed;
};
std::vector<UploadCall> g_uploads;
bool g_uploadResult = true;

bool FakeUpload(const std::string& local, const std::string& remote, const std::vector<std::string>& pieces,
                uint32_t id, const UploadSettings& settings)
{
    // ReportFile is looked at during the call: the report must be closed before it is sent, which
    // could not be told after the run.
    g_uploads.push_back({local, remote, pieces, id, settings, ReportFile == nullptr});
    return g_uploadResult;
}

bool g_calibrated = false;
bool g_calibrationSaves = true;
bool FakeCalibration()
{
    g_calibrated = true;
    return g_calibrationSaves;
}

// Builds plan.ini from parts, so a test changes one entry of a map and leaves the rest. An item
// needs an entry in both maps, the switch to enable it and the position to run it.
struct PlanText {
    std::map<std::string, std::string> switches;  // item key -> value
    std::map<std::string, std::string> order;
    std::string deviceInfo;                       // extra lines of [设备信息]
    std::string extra;                            // further sections

    std::string Text() const
    {
        std::string t = "[测试开关]\r\n";
        for (const auto& s : switches)
            t += s.first + "=" + s.second + "\r\n";
        t += "[测试顺序]\r\n";
        for (const auto& o : order)
            t += o.first + "=" + o.second + "\r\n";
        t += "[通道信息]\r\nDEBUG调试命令通道=调试命令\r\n设备信息状态通道=设备信息\r\n";
        t += "[DEBUG调试命令通道]\r\ndbg1=11\r\ndbg2=12\r\ndbg3=13\r\ndbg4=14\r\ndbg5=15\r\ndbg6=16\r\ndbg7=17\r\n";
        // deviceInfo follows the fixed keys of the same section. A key that appears there again is
        // expected to win, as in the halt cases that set another 设备型号.
        t += "[设备信息]\r\n设备ID状态项=设备ID\r\n设备ID控制项=产品ID\r\n设备硬件版本控制项=硬件版本\r\n"
             "设备软件版本控制项=软件版本\r\n设备厂商号=厂商号\r\n设备型号=ABC-123\r\n"
             "FTP服务器地址=ftp.example\r\nFTP服务器登录用户名=station\r\nFTP服务器登录密码=pw\r\n" +
             deviceInfo;
        t += "[唤醒测试项目开关]\r\n默认唤醒源=SarnC_DIO1_Status\r\n";
        return t + extra;
    }
};

// Sets up a whole run with fakes for the items, the upload, the calibration, the input and the
// board. The fakes are free functions with global state and the plan is global too, so the
// constructor clears them, and the destructor resets the plan and the clock.
class Sequence : public ::testing::Test {
protected:
    Sequence()
    {
        ResetPlan();
        g_calls.clear();
        g_results.clear();
        g_uploads.clear();
        g_uploadResult = true;
        g_calibrated = false;
        g_calibrationSaves = true;
        SetReportClock(FixedClock);
        setup.items = kFakeItems;
        setup.itemCount = sizeof kFakeItems / sizeof kFakeItems[0];
        setup.calibration = FakeCalibration;
        setup.upload = FakeUpload;
        setup.startThreads = false;
        // Positions run from 1 to 21. The wake-up item comes first, the two items at 2 follow in
        // table order, and IO runs at the last position.
        plan.switches = {{"设备信息测试", "ENABLE"}, {"AFE电流测试", "ENABLE"}, {"唤醒测试", "ENABLE"},
                         {"IO测试", "ENABLE"}};
        plan.order = {{"设备信息测试", "2"}, {"AFE电流测试", "2"}, {"唤醒测试", "1"}, {"IO测试", "21"}};
    }
    ~Sequence() override
    {
        SetReportClock(nullptr);
        CloseReportFile(&ReportFile);
        StopFailBlink();
        FreeConfig();
        ResetPlan();
    }

    // Runs the program with the plan and the answers; the mode argument as given.
    int Run(const std::string& mode, ScriptedInput& input)
    {
        // Written by full path and opened by bare name: this works because cwd has made the
        // table's folder the current one.
        WriteText(dir + "/plan.ini", plan.Text());
        CIniFile ini("plan.ini");
        setup.input = &input;
        char arg0[] = "SarnTest";
        // argv needs writable characters, so the arguments live in local strings that outlast the
        // call. The count is 4; the null behind them ends the array as for main.
        std::string a1 = table.path, a2 = table.name, a3 = mode;
        char* argv[] = {arg0, &a1[0], &a2[0], &a3[0], nullptr};
        return RunSarnTest(4, argv, ini, setup, &totals);
    }

    // The report files of the day, relative names.
    std::vector<std::string> Reports(const char* root = REPORT_ROOT_PRODUCTION)
    {
        return FolderNames(SysPath(std::string(root) + "\\2022-01-21"));
    }
    std::string ReportText(const std::string& name, const char* root = REPORT_ROOT_PRODUCTION)
    {
        return ReadText(SysPath(std::string(root) + "\\2022-01-21\\" + name));
    }
    static bool EndsWith(const std::string& s, const char* suffix)
    {
        size_t n = strlen(suffix);
        return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
    }
    uint32_t Value(const char* signal) { return table.Sig(signal).value; }

    // Order matters: cwd, dir and fixture are built from table, so it stands before them and is
    // destroyed after them.
    SharedTable table{FixtureConfig()};
    enginetest::CurrentDir cwd{table.dir.Path()};
    std::string dir = table.dir.Path();
    FakeFixture fixture{table};
    ConsoleRecorder console;
    SarnTestSetup setup;
    SequenceTotals totals;
    PlanText plan;
};

// The input holds station data and one Enter, so one board is tested and the next cycle stops at
// the end of the input. IO is enabled but 01 is no valid position, so it is left out and the board
// still passes.
TEST_F(Sequence, OnePassingBoardRunsItsItemsByPositionAndEndsUnderThePassName)
{
    plan.order["IO测试"] = "01";  // never a position
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("0", input));

    EXPECT_EQ((std::vector<std::string>{"唤醒测试/1", "设备信息测试/1", "AFE电流测试/1"}), g_calls);
    EXPECT_EQ(1, totals.tested);
    EXPECT_EQ(1, totals.passed);
    EXPECT_EQ(0, totals.failed);

    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_TRUE(EndsWith(reports[0], REPORT_PASS_SUFFIX)) << reports[0];
    EXPECT_NE(std::string::npos, reports[0].find("ABC-123-")) << reports[0];
    EXPECT_NE(std::string::npos, reports[0].find("-0-M7-W9-01-")) << reports[0];
    std::string report = ReportText(reports[0]);
    EXPECT_EQ(0u, report.find("系统时间是")) << report;
    EXPECT_NE(std::string::npos, report.find("日 ")) << report;
    EXPECT_NE(std::string::npos, report.find("\r\n\r\nitem line\r\n本项测试耗时为0秒\r\n\r\n\r\nitem line")) << report;
    EXPECT_NE(std::string::npos, report.find("\r\n测试设备硬件版本：0x0000\r\n测试设备软件版本：0x0000")) << report;
    EXPECT_EQ(std::string::npos, report.find("已刷入设备ID")) << "no ID dialogue";

    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("\n*********************** 生产模式 ***********************\n"));
    EXPECT_NE(std::string::npos, out.find("请输入机号:请输入工号:")) << out;
    EXPECT_NE(std::string::npos, out.find("\n检测程序版本：V1-000-01 ")) << out;
    EXPECT_NE(std::string::npos, out.find("请按Enter键开始测试:\n\n")) << out;
    EXPECT_NE(std::string::npos, out.find("<2>-------------------------------------------------------\n-"));
    EXPECT_NE(std::string::npos, out.find("----------------- 测    试    通    过 ----------------\n"));
    EXPECT_NE(std::string::npos, out.find("\n本次已测试数量:1，其中合格品数量:1，不合格品数量0\n")) << out;
    EXPECT_EQ(1u, Value("SarnC_LEDO")) << "pass lamp";
    EXPECT_EQ(1u, Value("SarnC_LEDB")) << "blue lamp with the power relay";
    EXPECT_EQ(0u, Value("SarnC_HRLY1")) << "board power off after the items";
    EXPECT_EQ(1, table.Ch("调试命令").sendEnable) << "fixture defaults after the board";
    EXPECT_EQ(16u, Value("dbg6"));
    EXPECT_EQ(2, input.discards) << "at every board cycle, also the one that found no more input";
}

// Station data is asked once and the three Enters test three boards. Board 1 stops at its second
// item; the queue then holds passes, so boards 2 and 3 run all four items, which also shows that
// the item loop starts from the first position again.
TEST_F(Sequence, AFailedItemStopsTheBoardAndTheNextBoardStartsAfresh)
{
    g_results[ITEM_DEVICE_INFO] = {false, true, true};
    ScriptedInput input{"M7\n", "W9\n", "\n", "\n", "\n"};
    ASSERT_EQ(0, Run("0", input));

    EXPECT_EQ((std::vector<std::string>{"唤醒测试/1", "设备信息测试/1",                         // board 1
                                        "唤醒测试/1", "设备信息测试/1", "AFE电流测试/1", "IO测试/1",  // board 2
                                        "唤醒测试/1", "设备信息测试/1", "AFE电流测试/1", "IO测试/1"}),
              g_calls);
    EXPECT_EQ(3, totals.tested);
    EXPECT_EQ(2, totals.passed);
    EXPECT_EQ(1, totals.failed);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(3u, reports.size());
    int fail = 0, pass = 0;
    for (const std::string& r : reports) {
        fail += EndsWith(r, REPORT_FAIL_SUFFIX);
        pass += EndsWith(r, REPORT_PASS_SUFFIX);
    }
    EXPECT_EQ(1, fail);
    EXPECT_EQ(2, pass);
    std::string failed;
    for (const std::string& r : reports)
        if (EndsWith(r, REPORT_FAIL_SUFFIX))
            failed = ReportText(r);
    EXPECT_EQ(std::string::npos, failed.find("测试设备硬件版本")) << "a failed board shows no device information";
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("<4>-------------------------------------------------------\n"));
    EXPECT_NE(std::string::npos, out.find("----------------- 测    试    错    误 ----------------\n"));
    EXPECT_NE(std::string::npos, out.find("\n本次已测试数量:1，其中合格品数量:0，不合格品数量1\n"));
    EXPECT_NE(std::string::npos, out.find("\n本次已测试数量:3，其中合格品数量:2，不合格品数量1\n"));
    EXPECT_EQ(1u, Value("SarnC_LEDG")) << "the fail lamp stays until the fixture defaults change it";
    EXPECT_EQ(0, FailBlinkRequest.load()) << "the next board stopped the blinking";
}

// No further Enter follows, so no new board comes to stop the blinking: the request must still
// stand when the program returns.
TEST_F(Sequence, TheFailLampBlinksAfterTheLastBoardFailed)
{
    g_results[ITEM_WAKEUP] = {false};
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("0", input));
    EXPECT_EQ((std::vector<std::string>{"唤醒测试/1"}), g_calls);
    EXPECT_EQ(1, totals.failed);
    EXPECT_EQ(1, FailBlinkRequest.load());
    EXPECT_EQ(1u, Value("SarnC_LEDG"));
}

// Upload shares position 21 with IO and comes after it in table order. It closes the report and
// gives it the pass name before the transfer, so the uploaded name is the final one.
TEST_F(Sequence, TheUploadItemFinishesTheReportAndUploadsItUnderItsPassName)
{
    plan.switches["测试报告上传测试"] = "ENABLE";
    plan.order["测试报告上传测试"] = "21";
    plan.deviceInfo = "设备ID进制=HEX\r\n";
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("1", input));  // factory: the board reports its ID 0x12C

    // The mode argument is one below the run mode the items receive: argument 1 gives 2, argument
    // 0 gives 1.
    EXPECT_EQ((std::vector<std::string>{"唤醒测试/2", "设备信息测试/2", "AFE电流测试/2", "IO测试/2"}), g_calls);
    ASSERT_EQ(1u, g_uploads.size());
    const UploadCall& u = g_uploads[0];
    EXPECT_TRUE(u.reportClosed);
    EXPECT_EQ(0x12Cu, u.id);
    EXPECT_EQ(0x12Cu, CurrentDeviceId);
    // The path is split at the backslash. The root starts with a dot and two backslashes, which
    // gives the dot and an empty piece; then come the root's name, the date and the file name.
    ASSERT_EQ(5u, u.pieces.size());
    EXPECT_EQ(".", u.pieces[0]);
    EXPECT_EQ("", u.pieces[1]);
    EXPECT_EQ("2022-01-21", u.pieces[3]);
    EXPECT_EQ(u.pieces[4], u.remote);
    EXPECT_TRUE(EndsWith(u.local, REPORT_PASS_SUFFIX));
    EXPECT_NE(std::string::npos, u.remote.find("-12c-")) << u.remote;
    EXPECT_EQ("ftp.example", u.settings.server);
    EXPECT_EQ("station", u.settings.userName);
    EXPECT_EQ("pw", u.settings.password);
    EXPECT_EQ("ABC-123", u.settings.model);
    EXPECT_EQ("HEX", u.settings.idRadix);

    std::vector<std::string> reports = Reports(REPORT_ROOT_FACTORY);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(u.remote, reports[0]);
    std::string report = ReportText(reports[0], REPORT_ROOT_FACTORY);
    EXPECT_NE(std::string::npos, report.find("测试设备软件版本：0x0000")) << report;
    EXPECT_EQ(report.find("测试设备硬件版本"), report.rfind("测试设备硬件版本")) << "the device information once";
    EXPECT_NE(std::string::npos, console.transcript.find(">>>测试报告上传...\n"));
    EXPECT_EQ(1, totals.passed);
}

// Position 3 puts the upload after the items at 2 and before IO at 21, so IO is the item left out.
// The report already has its pass name when the upload fails, so it is renamed a second time.
TEST_F(Sequence, AFailedUploadFailsTheBoardAndItsReportGoesFromThePassNameToTheFailName)
{
    plan.switches["测试报告上传测试"] = "ENABLE";
    plan.order["测试报告上传测试"] = "3";
    g_uploadResult = false;
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("1", input));
    EXPECT_EQ(1u, g_uploads.size());
    EXPECT_EQ((std::vector<std::string>{"唤醒测试/2", "设备信息测试/2", "AFE电流测试/2"}), g_calls)
        << "the item after the failed upload does not run";
    EXPECT_EQ(1, totals.tested);
    EXPECT_EQ(1, totals.failed);
    EXPECT_EQ(0, totals.passed);
    std::vector<std::string> reports = Reports(REPORT_ROOT_FACTORY);
    ASSERT_EQ(1u, reports.size());
    EXPECT_TRUE(EndsWith(reports[0], REPORT_FAIL_SUFFIX)) << reports[0];
}

// 0xF0000000 is one above the largest usable ID, 0xEFFFFFFF. The check comes before the transfer,
// so FakeUpload is not called; the name still shows the ID, in decimal since no radix is set:
// 4026531840.
TEST_F(Sequence, ADeviceIdAboveTheIdRangeFailsTheUploadItemAndNothingIsUploaded)
{
    plan.switches["测试报告上传测试"] = "ENABLE";
    plan.order["测试报告上传测试"] = "1";
    fixture.deviceId = 0xF0000000u;
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("1", input));
    EXPECT_TRUE(g_uploads.empty());
    EXPECT_NE(std::string::npos, console.transcript.find("         设备ID无\n效"));
    EXPECT_EQ((std::vector<std::string>{"唤醒测试/2"}), g_calls) << "position 1: the wake-up item first";
    EXPECT_EQ(1, totals.failed);
    std::vector<std::string> reports = Reports(REPORT_ROOT_FACTORY);
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("-4026531840-")) << reports[0];
    EXPECT_TRUE(EndsWith(reports[0], REPORT_FAIL_SUFFIX)) << reports[0];
}

// 22 is one past the last position, so the upload item that would have finished the report does
// not run; the sequence must then close it, add the device information and give it the pass name.
TEST_F(Sequence, AnUploadItemWithoutAValidPositionLeavesNoReportOpen)
{
    plan.switches["测试报告上传测试"] = "ENABLE";
    plan.order["测试报告上传测试"] = "22";
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("0", input));
    EXPECT_TRUE(g_uploads.empty());
    EXPECT_EQ(nullptr, ReportFile);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_TRUE(EndsWith(reports[0], REPORT_PASS_SUFFIX)) << reports[0];
    EXPECT_NE(std::string::npos, ReportText(reports[0]).find("测试设备硬件版本"));
}

// The item is in the table with a null function. It is named on the console in colour 4 and in the
// report, and does not count as a failure.
TEST_F(Sequence, AnEnabledItemMissingFromTheProgramIsShownAndSkipped)
{
    plan.switches["配置参数测试"] = "ENABLE";
    plan.order["配置参数测试"] = "1";
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("0", input));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         本程序未包含测试项目: 配置参数测试\n<7>"));
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, ReportText(reports[0]).find("本程序未包含测试项目: 配置参数测试\r\n"));
    EXPECT_EQ(1, totals.passed);
}

// A line that is just a line end, \n or \r\n, brings the message and the prompt; a line of blanks
// brings the prompt alone. From "7 and more" the word 7 is taken and padded to two places in the
// name; the tab ends W9 as a blank does.
TEST_F(Sequence, StationDataAsksAgainForEmptyAndBlankLinesAndTakesTheFirstWord)
{
    ScriptedInput input{"\n", "   \n", "  7 and more\n", "\r\n", "W9\tx\n", "\n"};
    ASSERT_EQ(0, Run("0", input));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos,
              out.find("请输入机号:<4>输入机号不能为空\n<7>请输入机号:请输入机号:请输入工号:<4>输入工号不能为空\n<7>请输入工号:"))
        << out;
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("-0- 7-W9-01-")) << reports[0];
}

TEST_F(Sequence, TheEndOfTheInputBeforeTheStationDataTestsNoBoard)
{
    ScriptedInput input{"M7\n"};
    ASSERT_EQ(0, Run("0", input));
    EXPECT_EQ(0, totals.tested);
    EXPECT_TRUE(Reports().empty());
}

// The field starts at character 4, counted from 1, and is 3 long, so ABC123 gives 123. An empty
// line, an X at the end and the too short AB bring the format message; ABC000 gives 0, which is
// asked again without one.
TEST_F(Sequence, TheIdDialogueAcceptsOnlyADecimalLastCharacterAndAsksAgainForZero)
{
    plan.deviceInfo = "设备ID自增控制开关=ENABLE\r\n设备ID下发模式选择=1\r\n设备ID起始位=4\r\n设备ID长度=3\r\n";
    ScriptedInput input{"M7\n", "W9\n", "\n", "ABC12X\n", "ABC000\n", "AB\n", "ABC123\n"};
    ASSERT_EQ(0, Run("0", input));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos,
              out.find("请扫码输入ID号(十进制):输入的设备ID格式错误\n请扫码输入ID号(十进制):输入的设备ID格式错误\n"
                       "请扫码输入ID号(十进制):请扫码输入ID号(十进制):输入的设备ID格式错误\n请扫码输入ID号(十进制):<10>"
                       "--------------------设备ID设置正确----------------------\n<7>"))
        << out;
    EXPECT_EQ(std::string::npos, out.find("请按Enter键开始测试")) << "the scan starts the board";
    EXPECT_EQ(123u, Value("产品ID"));
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("-123-")) << reports[0];
    EXPECT_NE(std::string::npos, ReportText(reports[0]).find("\r\n已刷入设备ID为:123\r\n")) << ReportText(reports[0]);
}

// The last character must be 0 to 9 even in hex, so ABC is refused and 1F3 is taken: 499 in
// decimal. The file name has small letters, the report line capitals.
TEST_F(Sequence, AHexIdIsReadInBaseSixteenAndShownInCapitals)
{
    plan.deviceInfo = "设备ID自增控制开关=ENABLE\r\n设备ID下发模式选择=1\r\n设备ID进制=HEX\r\n设备ID起始位=1\r\n"
                      "设备ID长度=3\r\n";
    ScriptedInput input{"M7\n", "W9\n", "ABC\n", "1F3\n"};
    ASSERT_EQ(0, Run("0", input));
    EXPECT_NE(std::string::npos, console.transcript.find("请扫码输入ID号(十六进制):输入的设备ID格式错误\n"));
    EXPECT_EQ(0x1F3u, Value("产品ID"));
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("-1f3-")) << reports[0];
    EXPECT_NE(std::string::npos, ReportText(reports[0]).find("已刷入设备ID为:1F3"));
}

// The same ID settings that open the dialogue in production do not in factory mode, where the ID
// comes from the board: 0x12C, shown as 300 without a hex radix. The text behind the 1 in the mode
// argument is ignored.
TEST_F(Sequence, FactoryModeWithIssueModeOneHasNoIdDialogue)
{
    plan.deviceInfo = "设备ID自增控制开关=ENABLE\r\n设备ID下发模式选择=1\r\n设备ID起始位=1\r\n设备ID长度=3\r\n";
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("1 and more", input));
    EXPECT_NE(std::string::npos, console.transcript.find("请按Enter键开始测试:"));
    EXPECT_NE(std::string::npos, console.transcript.find("出厂模式"));
    std::vector<std::string> reports = Reports(REPORT_ROOT_FACTORY);
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("-300-")) << "the board's own ID";
}

// Argument 2 is run mode 3. It needs the temperature switch, or the program halts before the
// calibration. One pause and no read show that it leaves without asking for station data.
TEST_F(Sequence, ModeThreeRunsTheCalibrationOnceWithoutStationDataOrReport)
{
    plan.switches["温度测试"] = "ENABLE";
    ScriptedInput input{"M7\n"};
    ASSERT_EQ(0, Run("2", input));
    EXPECT_TRUE(g_calibrated);
    EXPECT_EQ(1, input.pauses);
    EXPECT_EQ(0, input.reads);
    EXPECT_EQ(std::string::npos, console.transcript.find("请输入机号"));
    EXPECT_NE(std::string::npos, console.transcript.find("\n********************* 动态标定 *******************\n"));
    EXPECT_TRUE(FolderNames(SysPath(REPORT_ROOT_PRODUCTION)).empty());
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Sequence, ModeThreeEndsNonZeroWhenTheCalibrationIsNotSaved)
{
    plan.switches["温度测试"] = "ENABLE";
    g_calibrationSaves = false;
    ScriptedInput input{"\n"};
    EXPECT_EQ(1, Run("2", input)) << "a station script can tell";
    EXPECT_TRUE(g_calibrated);
    EXPECT_EQ(1, input.pauses) << "the console stays for the red line";
}

// Machine and worker become part of a file name, so a separator or two dots in them would change
// the path of the report. Two bad machine lines bring the message twice, and the backslash in the
// worker line brings the worker's once.
TEST_F(Sequence, StationDataWithPathCharactersIsRefusedAndAskedAgain)
{
    ScriptedInput input{"M/7\n", "..\n", "M7\n", "W\\9\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("0", input));
    const std::string& out = console.transcript;
    const std::string machine = "<4>输入机号含有文件名不允许的字符（\\ / : * ? \" < > |）或“..”\n<7>请输入机号:";
    const std::string worker = "<4>输入工号含有文件名不允许的字符（\\ / : * ? \" < > |）或“..”\n<7>请输入工号:";
    EXPECT_NE(std::string::npos, out.find("请输入机号:" + machine + machine + "请输入工号:" + worker)) << out;
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("-M7-W9-01-")) << reports[0];
}

// Puts a file under the board's pass name while the board runs, so that the report cannot take it.
bool TakePassName(int)
{
    // ReportPath holds the provisional name while the items run, so the pass name can be worked
    // out from it before the sequence needs it.
    char pass[REPORT_TEXT_SIZE];
    if (MakeResultName(pass, ReportPath, REPORT_PASS_SUFFIX))
        WriteText(SysPath(pass), "someone else's");
    WriteReport(ReportFile, "item line\n");
    return true;
}

TEST_F(Sequence, AReportThatCannotTakeItsPassNameIsShownInRedAndKeepsItsName)
{
    const TestItemEntry items[] = {{ITEM_WAKEUP, TakePassName}};
    setup.items = items;
    setup.itemCount = 1;
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    ASSERT_EQ(0, Run("0", input));
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(2u, reports.size());
    const std::string pass = reports[0], provisional = reports[1];  // "-01-合格.txt" sorts before "-01.txt"
    EXPECT_TRUE(EndsWith(provisional, "-01.txt")) << provisional;
    EXPECT_TRUE(EndsWith(pass, REPORT_PASS_SUFFIX)) << pass;
    EXPECT_EQ("someone else's", ReportText(pass));
    EXPECT_NE(std::string::npos, ReportText(provisional).find("item line\r\n")) << "the report kept its lines";
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("<4>\n测试报告无法改名为")) << out;
    EXPECT_NE(std::string::npos, out.find("，保留原名")) << out;
    EXPECT_EQ(1, totals.passed);
}

// Passes a name under which no table was created, so the arguments are built here and not by Run.
// The program must stop before the first prompt: one message, and no line read from the input.
TEST_F(Sequence, WithoutPelloransTableTheProgramShowsOneRedLineAndHalts)
{
    ScriptedInput input{"M7\n", "W9\n", "\n"};
    WriteText(dir + "/plan.ini", plan.Text());
    CIniFile ini("plan.ini");
    setup.input = &input;
    char arg0[] = "SarnTest";
    std::string a1 = table.path, a2 = enginetest::UniqueTableName(), a3 = "0";
    char* argv[] = {arg0, &a1[0], &a2[0], &a3[0], nullptr};
    HaltCatcher halt;
    EXPECT_THROW(RunSarnTest(4, argv, ini, setup, &totals), Halted);
    EXPECT_EQ("<4>共享通道表“" + a2 + "”不存在或小于通道配置所需：Pelloran必须运行并打开其设备窗口\n<7>",
              console.transcript);
    EXPECT_EQ(0, input.reads);
}

// One configuration error: its mode argument, what it adds to the plan, and the text that must end
// the console output.
struct HaltCase {
    const char* name;
    const char* mode;
    std::string deviceInfo;
    std::string switches;  // extra switch line
    std::string extra;     // extra sections
    bool productIdMissing;
    const char* message;
};

class SequenceHalts : public Sequence, public ::testing::WithParamInterface<HaltCase> {};

// The fixture's normal plan is changed by one case and the run must halt. The message is compared
// with the end of the transcript, so output before it is allowed but nothing after it.
TEST_P(SequenceHalts, TheMessageStaysAndNothingFollows)
{
    const HaltCase& c = GetParam();
    plan.deviceInfo = c.deviceInfo;
    plan.extra = c.extra;
    if (!c.switches.empty())
        plan.switches[c.switches] = "ENABLE";
    if (c.productIdMissing) {
        // SarnTest fills the table's records from its configuration file when it attaches.
        std::string config = FixtureConfig();
        // The plan still asks for 产品ID while the table now has 产品X, so the lookup fails.
        config.replace(config.find("产品ID"), strlen("产品ID"), "产品X");
        WriteText(table.path, config);
    }
    ScriptedInput input{"M7\n", "W9\n", "\n", "123\n"};
    HaltCatcher halt;
    EXPECT_THROW(Run(c.mode, input), Halted);
    const std::string& out = console.transcript;
    ASSERT_GE(out.size(), strlen(c.message));
    EXPECT_EQ(c.message, out.substr(out.size() - strlen(c.message))) << out;
    EXPECT_EQ(0, totals.tested);
}

const std::string kIdDialogue = "设备ID自增控制开关=ENABLE\r\n设备ID下发模式选择=1\r\n";

// The errors are taken one at a time: modes outside 0 to 2, a missing switch, a broken plan
// section, a model unfit for a file name, a missing signal and bad ID fields. The lambda turns the
// case name into the test name, so it must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceHalts,
    ::testing::Values(
        HaltCase{"ModeThree", "3", "", "", "", false, "\nBat文件模式设置不合法,请重新配置\n"},
        HaltCase{"EmptyMode", "", "", "", "", false, "\nBat文件模式设置不合法,请重新配置\n"},
        HaltCase{"NoTemperatureSwitch", "2", "", "", "", false, "未使能温度检测，无动态校准内容\n"},
        HaltCase{"PlanError", "0", "", "", "[StageComparion区间]\r\n1=1\r\n", false,
                 "INI_ERROR:区间比较起始号和比对长度必须成对出现，请检查SECTION[StageComparion区间]\n"},
        // The model names reports and their folders on the server: no path characters, no "..".
        HaltCase{"ModelWithAPathSeparator", "0", "设备型号=AB/C-1\r\n", "", "", false,
                 "INI_ERROR:设备型号“AB/C-1”含有文件名不允许的字符（\\ / : * ? \" < > |）或“..”，"
                 "请检查SECTION[设备信息]\n"},
        HaltCase{"ModelWithDotDot", "0", "设备型号=..-1\r\n", "", "", false,
                 "INI_ERROR:设备型号“..-1”含有文件名不允许的字符（\\ / : * ? \" < > |）或“..”，"
                 "请检查SECTION[设备信息]\n"},
        HaltCase{"ProductIdMissing", "0", kIdDialogue + "设备ID起始位=1\r\n设备ID长度=3\r\n", "", "", true,
                 "“产品ID”数据查找失败,请检查配置文件\n"},
        HaltCase{"IdFieldOutsideTheLine", "0", kIdDialogue + "设备ID起始位=50\r\n设备ID长度=7\r\n", "", "", false,
                 "设备ID起始位或设备ID长度设置不合法,请检查配置文件\n"},
        HaltCase{"NoIdLength", "0", kIdDialogue + "设备ID起始位=1\r\n", "", "", false,
                 "设备ID起始位或设备ID长度设置不合法,请检查配置文件\n"}),
    [](const ::testing::TestParamInfo<HaltCase>& info) { return std::string(info.param.name); });

// A port is split off when there is one colon with a host before it and a whole number from 1 to
// 65535 behind it. Otherwise the text stays whole as the server and the port is 21, as for
// host:65536 or fe80::1.
TEST(UploadSettings, AServerAddressMayNameItsPort)
{
    const struct {
        const char* text;
        const char* server;
        uint16_t port;
    } cases[] = {
        {"ftp.example", "ftp.example", 21},      {"127.0.0.1:2121", "127.0.0.1", 2121},
        {"host:0", "host:0", 21},                {"host:65536", "host:65536", 21},
        {"host:21x", "host:21x", 21},            {"fe80::1", "fe80::1", 21},
        {":2121", ":2121", 21},                  {"host:", "host:", 21},
    };
    for (const auto& c : cases) {
        g_DeviceInfo.ftpServer.value = c.text;
        UploadSettings s = UploadSettingsFromPlan();
        EXPECT_EQ(c.server, s.server) << c.text;
        EXPECT_EQ(c.port, s.port) << c.text;
    }
    g_DeviceInfo = DeviceInfoConfig();
}

// The field counts from 1 and must lie before the line end, and its last character must be a
// decimal digit. A refused line gives 0. Reading stops at the first character that does not fit
// the base: 12A4 gives 12 in decimal. 99999999999 is held at 4294967295.
TEST(ScannedId, FieldLastCharacterAndBase)
{
    struct Case {
        const char* line;
        uint8_t start, length;
        bool hex;
        bool ok;
        uint32_t id;
    } cases[] = {
        {"ABC123\n", 4, 3, false, true, 123},
        {"ABC123\n", 1, 3, false, false, 0},   // C is not a decimal digit
        {"ABC123\n", 1, 3, true, false, 0},    // also in HEX mode
        {"12A4\n", 1, 4, true, true, 0x12A4},
        {"12A4\n", 1, 4, false, true, 12},     // decimal stops at A
        {"000\n", 1, 3, false, true, 0},
        {"\n", 1, 1, false, false, 0},
        {"\r\n", 1, 1, false, false, 0},
        {"", 1, 1, false, false, 0},
        {"12\n", 1, 3, false, false, 0},       // the field reaches the line end
        {"12\n", 2, 2, false, false, 0},
        {"99999999999\n", 1, 11, false, true, 0xFFFFFFFFu},  // held at 32 bits
        {"-12\n", 1, 3, false, true, 0},       // no sign
        {"0x12\n", 1, 4, true, true, 0},       // no prefix
    };
    for (const Case& c : cases) {
        uint32_t id = 77;
        EXPECT_EQ(c.ok, ParseScannedId(c.line, c.start, c.length, c.hex, &id)) << c.line;
        EXPECT_EQ(c.id, id) << c.line;
    }
}

// Blanks before the word are skipped and a blank ends it. With 8 bytes, seven characters and the
// terminator fit, so abcdefghij is cut after g; a line of blanks gives an empty string.
TEST(ScannedId, FirstWord)
{
    char word[8];
    FirstWord("  ab cd\n", word, sizeof word);
    EXPECT_STREQ("ab", word);
    FirstWord(" \t\r\n", word, sizeof word);
    EXPECT_STREQ("", word);
    FirstWord("abcdefghij", word, sizeof word);
    EXPECT_STREQ("abcdefg", word);
}

}  // namespace
