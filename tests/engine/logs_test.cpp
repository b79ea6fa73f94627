// Message and alarm logs, folders, files, WOW64 and the registration of a control library.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "os/system.h"
#include "pelloran/engine/commonfunc.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Checks the helpers around the engine: the text of log lines, appending them to files, creating
// folders and registering a control. The formatting tests pass in this fixed time and compare
// whole lines, while the append tests run on the real clock and compare only what surrounds the
// time stamp. The file tests use relative names, so each first moves into its own temporary
// folder. The registration test instead works in the program's folder, because the location of the
// control is part of what it checks.
struct tm March7()
{
    struct tm t;
    memset(&t, 0, sizeof t);
    // struct tm counts years from 1900 and months from 0, so 118 and 2 stand for March 2018.
    t.tm_year = 2018 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    return t;
}

TEST(Logs, MessageLogLineIsOneQuotedCsvField)
{
    EXPECT_EQ("\"2018-03-07 09:05:03 fwrite failed: write title.\"\r\n",
              CCommonFunc::FormatMsgLogLine(March7(), "fwrite failed: write title."));
    EXPECT_EQ("\"2018-03-07 09:05:03 say \"\"hi\"\"\"\r\n", CCommonFunc::FormatMsgLogLine(March7(), "say \"hi\""))
        << "quotes inside the text are doubled";
    // Alarm lines get the same time stamp but no quotes around them, so they are plain text and
    // not a CSV field.
    EXPECT_EQ("2018-03-07 09:05:03 over voltage\r\n", CCommonFunc::FormatAlarmLogLine(March7(), "over voltage"));
}

TEST(Logs, AppendOneLinePerCallInTheCurrentFolder)
{
    TempDir dir;
    CurrentDir cwd(dir.Path());
    theCommonFunc.AppendMsgLog("fwrite failed: write title.");
    theCommonFunc.AppendMsgLog("fwrite failed: write recorddata.");
    theCommonFunc.AppendAlarmLog("alarm");
    std::string msg = ReadFile("MsgLog.csv");
    size_t first = msg.find("\r\n");
    // Without a line end, npos + 2 would wrap round to 1 and the split below would cut the text at
    // a meaningless place.
    ASSERT_NE(std::string::npos, first);
    std::string line1 = msg.substr(0, first + 2), line2 = msg.substr(first + 2);
    // The real time is not known in advance, but the stamp has a fixed width of 20 characters with
    // its trailing space, so the checks skip it by length.
    const size_t stamp = strlen("2018-03-07 09:05:03 ");
    // One opening quote, 20 characters of stamp, 27 of text, then the closing quote, CR and LF
    // make 51.
    EXPECT_EQ(1 + stamp + strlen("fwrite failed: write title.") + 3, line1.size());
    EXPECT_EQ('"', line1[0]);
    EXPECT_EQ("fwrite failed: write title.\"\r\n", line1.substr(1 + stamp));
    // line2 is everything after the first line end, so a third line in the file would fail here as
    // well.
    EXPECT_EQ("fwrite failed: write recorddata.\"\r\n", line2.substr(1 + stamp));
    std::string alarm = ReadFile("AlarmInfoLog.txt");
    // There is no opening quote to skip here, so the text starts at stamp and not at 1 + stamp.
    EXPECT_EQ("alarm\r\n", alarm.substr(stamp));
}

TEST(Helpers, FoldersAndFiles)
{
    TempDir dir;
    CurrentDir cwd(dir.Path());
    theCommonFunc.EnsureDirectory("made");
    EXPECT_TRUE(os::PathExists("made"));
    theCommonFunc.EnsureDirectory("made");  // an existing folder: nothing happens
    EXPECT_TRUE(os::PathExists("made"));
    theCommonFunc.EnsureDirectory("missing/child");
    EXPECT_FALSE(os::PathExists("missing")) << "only the last folder of a path is created";
    WriteFile("file.txt", "x");
    theCommonFunc.EnsureDirectory("file.txt");
    // Asking for a folder whose name is already taken by a file leaves the file in place.
    EXPECT_EQ(1, theCommonFunc.FileExists("file.txt"));
    EXPECT_EQ(0, theCommonFunc.FileExists("none.txt"));
    EXPECT_EQ(0, theCommonFunc.FileExists(nullptr));
}

TEST(Helpers, NotWow64Here)
{
    // Natively, and in the project's 32-bit Wine prefix, the process is not under WOW64.
    EXPECT_EQ(0, theCommonFunc.IsWow64());
}

TEST(Helpers, RegisterOcxFromTheProgramFolderOnly)
{
    std::string folder = os::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The names are appended directly, so ProgramFolder has to return its path with the trailing
    // separator.
    std::string ok = folder + TESTOCX_OK_FILE, fail = folder + TESTOCX_FAIL_FILE;
    ASSERT_TRUE(os::PathExists(ok.c_str())) << ok;
    EXPECT_EQ(1, theCommonFunc.RegisterOcx(ok.c_str()));
    EXPECT_EQ(0, theCommonFunc.RegisterOcx(fail.c_str())) << "DllRegisterServer reports a failure";
    EXPECT_EQ(0, theCommonFunc.RegisterOcx((folder + "TeeChart8.ocx").c_str())) << "no such file";
    EXPECT_EQ(0, theCommonFunc.RegisterOcx(nullptr));

    TempDir dir;
    std::string copy = dir.File(TESTOCX_OK_FILE);
    // The copy is the very control that registered successfully above, so its folder is the only
    // reason left for the refusal.
    std::filesystem::copy_file(ok, copy);
    EXPECT_EQ(0, theCommonFunc.RegisterOcx(copy.c_str())) << "a control outside the program's folder";
}

}  // namespace
