// Console colours and output: the attribute each colour code sets, and (under Wine) the attribute the
// console really has afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "SarnTest/console.h"
#include "tests/sarntest/sarntable.h"
#include "tests/support/childprocess.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace sarntest;

#ifdef _WIN32
// Child: a console of its own; 0 when every colour code set the expected attribute.
int ConsoleChildMain()
{
    FreeConsole();
    if (!AllocConsole())
        return 20;
    HANDLE con = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (con == INVALID_HANDLE_VALUE)
        return 21;
    SetStdHandle(STD_OUTPUT_HANDLE, con);
    int code = 0;
    for (int c : {4, 10, 16, 2, 0x10004, -3}) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!SetConsoleColor(c))
            code = 22;
        else if (!GetConsoleScreenBufferInfo(con, &info))
            code = 23;
        else if ((info.wAttributes & 0xFF) != ConsoleAttributeFor(c))
            code = 24;
    }
    FreeConsole();
    return code;
}
#else
int ConsoleChildMain()
{
    return 1;
}
#endif

namespace {

TEST(ConsoleColor, CodesZeroToFifteenAreAttributesEverythingElseIsNormal)
{
    struct Case {
        int code;
        uint16_t attribute;
    } cases[] = {{4, 4}, {2, 2}, {10, 10}, {16, 7}, {0, 0}, {15, 15}, {7, 7}, {-1, 7},
                 {0x10004, 4} /* only the low 16 bits count */, {0xFFFF, 7} /* -1 as 16 bits */, {0x8004, 7}};
    ConsoleRecorder console;
    for (const Case& c : cases) {
        console.transcript.clear();
        EXPECT_EQ(c.attribute, ConsoleAttributeFor(c.code)) << c.code;
        EXPECT_NE(0, SetConsoleColor(c.code));
        EXPECT_EQ("<" + std::to_string(c.attribute) + ">", console.transcript) << c.code;
    }
}

TEST(ConsoleOutput, PrintsFormattedTextAndLines)
{
    ConsoleRecorder console;
    EXPECT_EQ((int)strlen("第3行对比出错\n"), ConsolePrint("第%d行对比出错\n", 3));
    ConsolePutLine("file open error\n");
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint("错误");
    SetConsoleColor(CONSOLE_NORMAL);
    EXPECT_EQ("第3行对比出错\nfile open error\n\n<4>错误<7>", console.transcript);
}

TEST(ConsoleHalt, TheHaltHandlerRunsFirst)
{
    HaltCatcher catcher;
    EXPECT_THROW(HaltProgram(), Halted);
}

#ifdef _WIN32
// The real console, in a child process of its own (a console needs a display under Wine): its attribute
// is read back after each switch.
TEST(ConsoleColor, SetsTheTextAttributeOfTheStandardOutput)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "no display for a console window";
    EXPECT_EQ(0, testsupport::RunSelf("--child console"));
}
#endif

}  // namespace
