// Console colours and output: the attribute each colour code sets, and (under Wine) the attribute the
// console really has afterwards.
#include <gtest/gtest.h>

#include <cstring>

#include "SarnTest/console.h"
#include "sarntable.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace sarntest;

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
// The real console: a console of our own, its attribute read back after each switch.
TEST(ConsoleColor, SetsTheTextAttributeOfTheStandardOutput)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    bool own = false;
    if (!GetConsoleScreenBufferInfo(out, &info)) {
        FreeConsole();
        ASSERT_TRUE(AllocConsole());
        own = true;
        HANDLE con = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, con);
        SetStdHandle(STD_OUTPUT_HANDLE, con);
    }
    for (int code : {4, 10, 16, 2, 0x10004}) {
        EXPECT_NE(0, SetConsoleColor(code)) << code;
        ASSERT_TRUE(GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info));
        EXPECT_EQ(ConsoleAttributeFor(code), info.wAttributes & 0xFF) << code;
    }
    SetConsoleColor(CONSOLE_NORMAL);
    if (own) {
        CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));
        SetStdHandle(STD_OUTPUT_HANDLE, out);
        FreeConsole();
    }
}
#endif

}  // namespace
