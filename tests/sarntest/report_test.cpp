// Report files: the device ID and base name, folders and free report numbers, line writing, closing,
// result names and the bounded line formatter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "os/system.h"
#include "tests/sarntest/sarntable.h"

using namespace sarntest;
using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace {

const time_t JAN_21_2022_NOON_UTC = 1642766400;

// Both fixtures hand this to SetReportClock, which fixes the folder date and the date in the
// report name; without it the expected paths would change with the day of the run.
time_t FixedClock()
{
    return JAN_21_2022_NOON_UTC;
}

// Report paths are Windows paths; natively they are stored with "/".
std::string SysPath(std::string p)
{
#ifndef _WIN32
    for (char& c : p)
        if (c == '\\')
            c = '/';
#endif
    return p;
}

// Narrow (ANSI, GBK under Wine) paths throughout, as the program uses them.
bool Exists(const std::string& windowsPath)
{
    return os::PathExists(SysPath(windowsPath).c_str());
}

void MakeDayFolder(const std::string& root, const std::string& day)
{
    os::CreateFolder(SysPath(root).c_str());
    os::CreateFolder(SysPath(day).c_str());
}

// The one byte written matters: a test that later reads an empty report can tell that
// OpenReportFile emptied the file and did not just open what was there.
void Touch(const std::string& windowsPath)
{
    enginetest::WriteFile(SysPath(windowsPath), "x");
}

// Gives the date part of the expected name from the fixed clock, in local time, since the name
// follows the local day while the folder follows the UTC day. January has tm_mon 0, hence the + 1.
std::string LocalYmd()
{
    time_t t = JAN_21_2022_NOON_UTC;
    struct tm d = *localtime(&t);
    char s[16];
    snprintf(s, sizeof s, "%04d%02d%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
    return s;
}

// Runs each test inside its own temporary folder, since the production root is a relative path.
// dir is declared before cwd, so cwd can take its path in the constructor and is destroyed first
// at the end.
class ReportFiles : public ::testing::Test {
protected:
    ReportFiles() : cwd(dir.Path()) { SetReportClock(&FixedClock); }
    ~ReportFiles() override
    {
        CloseReportFile(&file);
        SetReportClock(nullptr);
    }
    enginetest::TempDir dir;
    enginetest::CurrentDir cwd;
    ConsoleRecorder console;
    FILE* file = nullptr;
    char path[REPORT_TEXT_SIZE] = {};
    const std::string folder = std::string(REPORT_ROOT_PRODUCTION) + "\\2022-01-21";
    // What ReadDeviceId would produce for model ABC-123, ID 300 in hex (12c), machine 7 padded to
    // two places and worker w1. It starts with the separator that joins it to the folder.
    const std::string base = "\\ABC-123-20220121-12c- 7-w1";
    std::string Numbered(int n, const char* suffix = ".txt")
    {
        char s[8];
        snprintf(s, sizeof s, "-%02d", n);
        return folder + base + s + suffix;
    }
};

TEST_F(ReportFiles, CreatesRootAndUtcDateFolderAndAnEmptyReport)
{
    EXPECT_EQ(".\\\\生产检测报告", std::string(REPORT_ROOT_PRODUCTION));
    ASSERT_NE(nullptr, OpenReportFile(&file, base.c_str(), REPORT_ROOT_PRODUCTION, path));
    EXPECT_EQ(Numbered(1), std::string(path));
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ("", enginetest::ReadFile(SysPath(path)));
    EXPECT_EQ("", console.transcript);

    // The return value counts the characters passed in, 9 here, although the file receives 10
    // bytes because \n is stored as \r\n.
    EXPECT_EQ((int)strlen("line one\n"), WriteReport(file, "line one\n"));
    EXPECT_EQ((int)strlen("\n两行\nthree"), WriteReport(file, "\n两行\nthree"));
    // Read while the report is still open, so the lines must have reached the file by the time
    // WriteReport returns.
    EXPECT_EQ("line one\r\n\r\n两行\r\nthree", enginetest::ReadFile(SysPath(path))) << "line ends as text mode";
    EXPECT_EQ(nullptr, CloseReportFile(&file));
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ(0, WriteReport(file, "dropped\n")) << "no report open";
    EXPECT_EQ(nullptr, CloseReportFile(&file)) << "a second close does nothing";
    EXPECT_EQ("", console.transcript);
}

// A number counts as used once a pass or fail name carries it. The provisional name does not
// count, so a leftover -01.txt is taken again and emptied, and gaps are filled: with 02 alone
// present the next report is 01.
TEST_F(ReportFiles, TheFirstNumberWithoutAResultNameIsTaken)
{
    struct Case {
        const char* what;
        std::vector<std::string> existing;
        int expected;
    } cases[] = {
        {"nothing yet", {}, 1},
        {"pass 01 and fail 02", {Numbered(1, "-合格.txt"), Numbered(2, "-异常.txt")}, 3},
        {"a leftover provisional 01", {Numbered(1)}, 1},
        {"pass 02 only", {Numbered(2, "-合格.txt")}, 1},
    };
    for (const Case& c : cases) {
        enginetest::TempDir caseDir;
        enginetest::CurrentDir caseCwd(caseDir.Path());
        MakeDayFolder(REPORT_ROOT_PRODUCTION, folder);
        for (const std::string& e : c.existing)
            Touch(e);
        ASSERT_NE(nullptr, OpenReportFile(&file, base.c_str(), REPORT_ROOT_PRODUCTION, path)) << c.what;
        EXPECT_EQ(Numbered(c.expected), std::string(path)) << c.what;
        EXPECT_EQ("", enginetest::ReadFile(SysPath(path))) << c.what << ": created empty";
        CloseReportFile(&file);
    }
}

// Fail names block 1 to 98, but at 99 a fail name no longer counts, so 99 is handed out although
// -99-异常.txt exists. Once a pass name holds 99 as well, the search moves on to 100, written with
// three digits.
TEST_F(ReportFiles, FromNinetyNineOnOnlyPassNamesTakeANumber)
{
    MakeDayFolder(REPORT_ROOT_PRODUCTION, folder);
    for (int n = 1; n <= 99; ++n)
        Touch(Numbered(n, "-异常.txt"));
    ASSERT_NE(nullptr, OpenReportFile(&file, base.c_str(), REPORT_ROOT_PRODUCTION, path));
    EXPECT_EQ(Numbered(99), std::string(path));
    CloseReportFile(&file);
    Touch(Numbered(99, "-合格.txt"));
    ASSERT_NE(nullptr, OpenReportFile(&file, base.c_str(), REPORT_ROOT_PRODUCTION, path));
    EXPECT_EQ(Numbered(100), std::string(path));
}

// The base has 241 characters; the date folder adds 11 and -01.txt another 7, which makes 259
// before the root is counted. On refusal both outputs are left unset: a null file and an empty
// path.
TEST_F(ReportFiles, APathThatWouldNotFitMakesNoReport)
{
    std::string longBase = "\\" + std::string(240, 'M');
    EXPECT_EQ(nullptr, OpenReportFile(&file, longBase.c_str(), REPORT_ROOT_PRODUCTION, path));
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ("", std::string(path));
    EXPECT_EQ("file open error\n\n", console.transcript);
}

TEST_F(ReportFiles, AFolderThatCannotBeMadeIsReportedAndNoReportOpens)
{
    Touch(REPORT_ROOT_FACTORY);  // a file where the root folder should be
    EXPECT_EQ(nullptr, OpenReportFile(&file, base.c_str(), REPORT_ROOT_FACTORY, path));
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ("make file error\nfile open error\n\n", console.transcript);
}

TEST_F(ReportFiles, ResultNamesReplaceTheTxt)
{
    char out[REPORT_TEXT_SIZE];
    ASSERT_TRUE(MakeResultName(out, Numbered(3).c_str(), REPORT_PASS_SUFFIX));
    EXPECT_EQ(Numbered(3, "-合格.txt"), std::string(out));
    ASSERT_TRUE(MakeResultName(out, Numbered(3).c_str(), REPORT_FAIL_SUFFIX));
    EXPECT_EQ(Numbered(3, "-异常.txt"), std::string(out));
    // There must be something before .txt, and the ending must be .txt. On refusal the output is
    // an empty string, not the name left by the earlier success.
    EXPECT_FALSE(MakeResultName(out, ".txt", REPORT_PASS_SUFFIX));
    EXPECT_FALSE(MakeResultName(out, "report.doc", REPORT_PASS_SUFFIX));
    EXPECT_EQ("", std::string(out));
    std::string longest = std::string(251, 'p') + ".txt";  // 255 characters
    EXPECT_FALSE(MakeResultName(out, longest.c_str(), REPORT_PASS_SUFFIX)) << "would not fit";
}

TEST(FormatLine, NeverMoreThan255Characters)
{
    char buffer[300];
    // The fill byte marks what was not written. With 255 characters and the terminator, indexes 0
    // to 255 are used, so index 256 must still hold 0x5A.
    memset(buffer, 0x5A, sizeof buffer);
    std::string text(400, 'a');
    EXPECT_EQ(255, FormatLine(buffer, "%s", text.c_str()));
    EXPECT_EQ(255u, strlen(buffer));
    EXPECT_EQ(0x5A, buffer[256]) << "nothing beyond the 256 bytes";
    EXPECT_EQ((int)strlen("本项测试耗时为5秒\n"), FormatLine(buffer, "本项测试耗时为%d秒\n", 5));
    EXPECT_EQ(std::string("本项测试耗时为5秒\n"), std::string(buffer));
}

// ReadDeviceId against a table with a device-information channel and a product-ID signal.
std::string IdConfig()
{
    // dev_id sits in a received channel and prod_id in a sent one, the two sources an ID can come
    // from. prod_str is text, for the test where no number can be read.
    return ChannelLine("DevInfo", "18FF0070", 0x70, "18FE0070", "RECV", 1000, "S") +
           SignalLine("dev_id", "UINT32", "", 32) + "@end\r\n" +
           ChannelLine("IdCmd", "18FF0071", 0x71, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("prod_id", "UINT32", "", 32) + SignalLine("prod_str", "STR", "", 16) + "@end\r\n";
}

class DeviceId : public ::testing::Test {
protected:
    DeviceId() { SetReportClock(&FixedClock); }
    ~DeviceId() override { SetReportClock(nullptr); }
    SharedTable t{IdConfig()};
    ConsoleRecorder console;
    HaltCatcher halt;
    DeviceIdSettings settings{"ABC-123", "HEX", 0, "DevInfo", "dev_id", "prod_id"};
    char baseName[REPORT_TEXT_SIZE] = {};
    uint32_t id = 0;
    // FakeTicks::action is a plain function pointer, so its lambdas cannot capture; they reach the
    // table through this static pointer, which a test sets before the wait starts.
    static SharedTable* answering;
    static void BoardAnswers()
    {
        answering->Sig("dev_id").value = 0xABCDEF01u;
        answering->Sig("dev_id").valid = 1;
        answering->Ch("DevInfo").valid = 1;
    }
};
SharedTable* DeviceId::answering = nullptr;

// Run mode 1 takes 300 from prod_id. In hex that is 12c (256 + 44); DEC and an empty radix both
// give 300. The same text goes to the console and the name, while id stays a number.
TEST_F(DeviceId, ProductionTakesTheProductIdSignalAndNamesTheReport)
{
    struct Case {
        const char* radix;
        const char* idText;
    } cases[] = {{"HEX", "12c"}, {"DEC", "300"}, {"", "300"}};
    for (const Case& c : cases) {
        console.transcript.clear();
        settings.idRadix = c.radix;
        t.Sig("prod_id").value = 300;
        t.Sig("prod_id").valid = 0;  // set valid before it is read
        ASSERT_TRUE(ReadDeviceId(baseName, 1, "7", "w1", &id, settings));
        EXPECT_EQ(300u, id);
        EXPECT_EQ("\\ABC-123-" + LocalYmd() + "-" + c.idText + "- 7-w1", std::string(baseName));
        EXPECT_EQ(std::string(">>待测设备的ID是：") + c.idText + "\n\n\n", console.transcript);
    }
    EXPECT_EQ(0, t.Ch("DevInfo").sendEnable);
}

// The read fails, yet the call returns true and the run may go on; the name carries eight x in
// place of the ID.
TEST_F(DeviceId, AnUnreadableProductIdLeavesTheResultAndNamesNoId)
{
    settings.productIdSignal = "prod_str";
    ASSERT_TRUE(ReadDeviceId(baseName, 2, "12", "345", &id, {"M", "HEX", 2, "DevInfo", "dev_id", "prod_str"}));
    EXPECT_EQ(">>ID值读取失败!", console.transcript);
    EXPECT_EQ("\\M-" + LocalYmd() + "-xxxxxxxx-12-345", std::string(baseName));
    EXPECT_EQ(DEVICE_ID_NONE, id) << "above 0xEFFFFFFF: the upload refuses it";
}

TEST_F(DeviceId, FactoryAsksTheBoardAndWaitsForAFreshAnswer)
{
    settings.idIssueMode = 1;
    t.Ch("DevInfo").valid = 1;  // an old answer: cleared before the wait
    t.Sig("dev_id").value = 5;
    t.Sig("dev_id").valid = 1;
    // Each tick read moves time by 1 ms. The constructor clears action and actionAt, so both are
    // set after it.
    FakeTicks ticks(0, 1);
    answering = &t;
    FakeTicks::actionAt = 3000;  // the board answers during the sixth wait
    FakeTicks::action = [] {
        // Pelloran requests the channel only while SarnTest has switched its sending on.
        if (answering->Ch("DevInfo").sendEnable == 1)
            BoardAnswers();
    };
    ASSERT_TRUE(ReadDeviceId(baseName, 2, "7", "w1", &id, settings));
    EXPECT_EQ(0xABCDEF01u, id);
    EXPECT_EQ(">>待测设备的ID是：abcdef01\n\n\n", console.transcript);
    EXPECT_EQ(0xABCDEF01u, t.Sig("prod_id").value) << "written to the product-ID signal";
    EXPECT_EQ("\\ABC-123-" + LocalYmd() + "-abcdef01- 7-w1", std::string(baseName));
    EXPECT_EQ(0, t.Ch("DevInfo").sendEnable) << "asking stops";
    EXPECT_EQ(0, t.Ch("DevInfo").valid) << "and the channel is cleared";
}

// No action is set, so the channel stays invalid until the waits run out. The placeholder name is
// still built, so the caller gets defined values with the false result.
TEST_F(DeviceId, FactoryWithoutAnAnswerFailsAfterTwentyOneWaits)
{
    settings.idIssueMode = 0;
    settings.idRadix = "DEC";
    t.Sig("prod_id").value = 77;
    FakeTicks ticks(0, 1);
    EXPECT_FALSE(ReadDeviceId(baseName, 2, "7", "w1", &id, settings));
    EXPECT_EQ(">>ID值读取失败!\n", console.transcript);
    EXPECT_EQ("\\ABC-123-" + LocalYmd() + "-xxxxxxxx- 7-w1", std::string(baseName));
    EXPECT_EQ(DEVICE_ID_NONE, id);
    EXPECT_EQ(77u, t.Sig("prod_id").value) << "no ID read: nothing written to the board";
    // The count began at 0 with 1 ms a read, so it equals the time waited: above 10500 and below
    // 11000, which excludes a twenty-second wait.
    uint32_t waited = FakeTicks::now.load();
    EXPECT_GT(waited, 21u * 500u) << "twenty-one waits of 500 ms";
    EXPECT_LT(waited, 22u * 500u);
}

TEST_F(DeviceId, FactoryWithAnUnreadableAnswerFailsAndWritesNoProductId)
{
    settings.idIssueMode = 1;
    t.Sig("prod_id").value = 77;
    FakeTicks ticks(0, 1);
    answering = &t;
    FakeTicks::actionAt = 10;
    FakeTicks::action = [] { answering->Ch("DevInfo").valid = 1; };  // an answer without a decoded ID
    EXPECT_FALSE(ReadDeviceId(baseName, 2, "7", "w1", &id, settings));
    EXPECT_EQ(">>ID值读取失败!\n", console.transcript);
    EXPECT_EQ(77u, t.Sig("prod_id").value) << "no value of unknown origin goes to the board";
    EXPECT_EQ(DEVICE_ID_NONE, id);
}

TEST_F(DeviceId, FactoryWithIssueMode2TakesTheProductId)
{
    settings.idIssueMode = 2;
    t.Sig("prod_id").value = 0x10;
    ASSERT_TRUE(ReadDeviceId(baseName, 2, "7", "w1", &id, settings));
    EXPECT_EQ(0x10u, id);
}

// The halt handler throws in place of stopping the program, so one test can go through both
// lookups: the channel first, then, in run mode 1, the product-ID signal.
TEST_F(DeviceId, MissingConfigurationHalts)
{
    settings.infoStatusChannel = "NoChannel";
    EXPECT_THROW(ReadDeviceId(baseName, 2, "7", "w1", &id, settings), Halted);
    EXPECT_EQ("“设备信息状态”通道查找失败,请检查配置文件\n", console.transcript);

    console.transcript.clear();
    settings.infoStatusChannel = "DevInfo";
    settings.productIdSignal = "NoSignal";
    EXPECT_THROW(ReadDeviceId(baseName, 1, "7", "w1", &id, settings), Halted);
    EXPECT_EQ("“产品ID”数据查找失败,请检查配置文件\n", console.transcript);
}

#ifndef _WIN32
// Ahead of UTC, shortly after local midnight: the folder is the UTC day, the name the local day.
TEST_F(DeviceId, TheFolderFollowsTheUtcDateTheNameTheLocalDate)
{
    const char* oldTz = getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    // POSIX counts zones westward, so CST-8 means eight hours ahead of UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
    // A destructor puts TZ back even when an ASSERT leaves the test early; tzset makes the C
    // library read it again.
    struct Restore {
        std::string tz;
        bool had;
        ~Restore()
        {
            if (had)
                setenv("TZ", tz.c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }
    } restore{saved, oldTz != nullptr};
    SetReportClock([]() -> time_t { return 1642696200; });  // 2022-01-20 16:30 UTC, 00:30 on the 21st at +8
    enginetest::TempDir dir;
    enginetest::CurrentDir cwd(dir.Path());
    t.Sig("prod_id").value = 300;
    ASSERT_TRUE(ReadDeviceId(baseName, 1, "7", "w1", &id, settings));
    EXPECT_EQ("\\ABC-123-20220121-12c- 7-w1", std::string(baseName));
    FILE* file = nullptr;
    char path[REPORT_TEXT_SIZE];
    ASSERT_NE(nullptr, OpenReportFile(&file, baseName, REPORT_ROOT_PRODUCTION, path));
    EXPECT_EQ(std::string(REPORT_ROOT_PRODUCTION) + "\\2022-01-20\\ABC-123-20220121-12c- 7-w1-01.txt", std::string(path));
    CloseReportFile(&file);
}
#endif

TEST_F(DeviceId, LongStationDataIsCutAt255Characters)
{
    std::string machine(300, 'm');
    t.Sig("prod_id").value = 1;
    ReadDeviceId(baseName, 1, machine.c_str(), "w", &id, settings);
    EXPECT_EQ(255u, strlen(baseName));
}

}  // namespace
