// The real SarnTest program under Wine: this test process plays Pelloran (it makes the shared table) and
// the fixture with the board (a thread answering on its side of the table), then runs SarnTest.exe with
// the operator's answers on its standard input. The program tests one board and ends with the input.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <thread>

#include <windows.h>

#include "SarnTest/report.h"
#include "tests/sarntest/fakefixture.h"
#include "tests/support/childprocess.h"

using namespace sarntest;

namespace {

std::string Plan()
{
    return "[测试开关]\r\n测试报告上传测试=DISABLE\r\n唤醒测试=ENABLE\r\n[测试顺序]\r\n唤醒测试=1\r\n"
           "[通道信息]\r\nDEBUG调试命令通道=调试命令\r\n设备信息状态通道=设备信息\r\n"
           "[DEBUG调试命令通道]\r\ndbg1=11\r\n"
           "[设备信息]\r\n设备ID状态项=设备ID\r\n设备ID控制项=产品ID\r\n设备硬件版本控制项=硬件版本\r\n"
           "设备软件版本控制项=软件版本\r\n设备厂商号=厂商号\r\n设备型号=ABC-123\r\n"
           "[唤醒测试项目开关]\r\n默认唤醒源=SarnC_ON\r\n";
}

std::string UtcDay(time_t t)
{
    struct tm d = *gmtime(&t);
    char s[16];
    snprintf(s, sizeof s, "%04d-%02d-%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
    return s;
}

// The build names the program by its Unix path; Wine's drive Z: is the Unix root.
std::string ProgramPath()
{
    std::string path = SARNTEST_EXE;
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

TEST(Program, TestsOneBoardAgainstTheSharedTableOfAnotherProcess)
{
    SharedTable table(FixtureConfig());
    const std::string dir = table.dir.Path();
    CreateDirectoryA((dir + "\\SarntestIni").c_str(), nullptr);
    WriteText(dir + "\\SarntestIni\\Sarntest.ini", Plan());
    WriteText(dir + "\\input.txt", "M7\r\nW9\r\n\r\n");

    // The fixture: read-backs follow the commands.
    std::atomic<bool> stop{false};
    CChannelManager& p = table.pelloran;
    std::thread fixture([&] {
        int command = p.FindSignal("SarnC_HRLY1"), status = p.FindSignal("SarnS_HRLY1");
        while (!stop) {
            p.signals[status].value = p.signals[command].value;
            p.signals[status].valid = 1;
            Sleep(5);
        }
    });

    time_t before = time(nullptr);
    std::string command = "\"" + ProgramPath() + "\" \"" + table.path + "\" " + table.name + " 0";
    int code = testsupport::RunProgram(command, dir, dir + "\\input.txt", dir + "\\output.txt", 120000);
    time_t after = time(nullptr);
    stop = true;
    fixture.join();

    std::string out = ReadText(dir + "\\output.txt");
    ASSERT_EQ(0, code) << out;
    EXPECT_NE(std::string::npos, out.find("*********************** 生产模式 ***********************")) << out;
    EXPECT_NE(std::string::npos, out.find(">>>唤醒测试...")) << out;
    EXPECT_NE(std::string::npos, out.find("----------------- 测    试    通    过 ----------------")) << out;
    EXPECT_NE(std::string::npos, out.find("本次已测试数量:1，其中合格品数量:1，不合格品数量0")) << out;
    EXPECT_EQ(1u, table.Sig("SarnC_LEDO").value) << "the pass lamp";
    EXPECT_EQ(0u, table.Sig("SarnC_HRLY1").value) << "the board's power is off again";
    EXPECT_EQ(1, table.Ch("调试命令").sendEnable);

    std::vector<std::string> reports;
    for (time_t t : {before, after}) {
        reports = FolderNames(dir + "\\" + (REPORT_ROOT_PRODUCTION + 3) + "\\" + UtcDay(t));
        if (!reports.empty())
            break;
    }
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("ABC-123-")) << reports[0];
    const std::string& name = reports[0];
    EXPECT_EQ(0, name.compare(name.size() - strlen(REPORT_PASS_SUFFIX), std::string::npos, REPORT_PASS_SUFFIX));
}

}  // namespace
