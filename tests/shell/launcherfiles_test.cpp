// The launcher's text files: "ServerConfig.txt" and "TitleName.txt".
#include <gtest/gtest.h>

#include "pelloran/shell/serverconfiglist.h"
#include "tests/shell/shelltest.h"
#include "pelloran/shell/titlenamefile.h"

using namespace shelltest;

namespace {

TEST(ServerConfigList, PathColonNameLines)
{
    // One line for each form: CR LF, a second colon, no colon, an empty line, and a last line
    // without LF.
    const std::string text =
        "BMS\\demo\\Channel.txt:Demo system\r\n"
        "pack\\a.txt:名称:有冒号\n"
        "no colon line\n"
        "\n"
        "last:Last";
    ServerConfigList list;
    list.Parse(text.data(), text.size());
    // The empty line counts too: it becomes an entry whose path is its own LF.
    ASSERT_EQ(5, list.Count());
    EXPECT_EQ("BMS\\demo\\Channel.txt", list.At(0).Path);
    EXPECT_EQ("Demo system\r", list.At(0).Name) << "binary read: the CR stays, the LF ends the name";
    EXPECT_EQ("pack\\a.txt", list.At(1).Path);
    EXPECT_EQ("名称:有冒号", list.At(1).Name) << "the first colon ends the path";
    EXPECT_EQ("no colon line\n", list.At(2).Path) << "all path, line end included";
    EXPECT_EQ("", list.At(2).Name);
    EXPECT_EQ("\n", list.At(3).Path);
    EXPECT_EQ("Last", list.At(4).Name);
}

TEST(ServerConfigList, FiftySystemsAtMost)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "sys" + std::to_string(i) + "\\c.txt:S" + std::to_string(i) + "\n";
    ServerConfigList list;
    list.Parse(text.data(), text.size());
    ASSERT_EQ(50, list.Count());
    EXPECT_EQ("S0", list.At(0).Name);
    EXPECT_EQ("S49", list.At(49).Name);
}

TEST(ServerConfigList, OverlongEntriesAreReportedNotCut)
{
    // The list is never handed this sink, so it must exist before Parse to collect the messages.
    os::RecordingSink messages;
    const std::string text = std::string(100, 'p') + ":name\n" + "ok:" + std::string(100, 'n') + "\n" +
                             std::string(99, 'p') + ":" + std::string(99, 'n') + "\nfine:Fine\n";
    ServerConfigList list;
    list.Parse(text.data(), text.size());
    ASSERT_EQ(2, list.Count());
    EXPECT_EQ(std::string(99, 'n'), list.At(0).Name) << "99 bytes fit";
    EXPECT_EQ("fine", list.At(1).Path);
    ASSERT_EQ(2u, messages.Messages().size());
    // The number in the message counts lines of the file from 1, not accepted entries.
    EXPECT_EQ("文件：ServerConfig.txt，第1行的路径或名称太长（最多99字节）！", messages.Messages()[0].text);
    EXPECT_EQ("文件：ServerConfig.txt，第2行的路径或名称太长（最多99字节）！", messages.Messages()[1].text);
}

TEST(ServerConfigList, MissingFileSaysSoInTheLanguage)
{
    TempFolder dir;
    os::RecordingSink messages;
    ServerConfigList list;
    // The second argument picks the language of the message: false Chinese, true English. A failed
    // load leaves the list empty but usable, as the later load into the same object shows.
    EXPECT_FALSE(list.Load(dir.File("ServerConfig.txt"), false));
    EXPECT_FALSE(list.Load(dir.File("ServerConfig.txt"), true));
    EXPECT_EQ(0, list.Count());
    ASSERT_EQ(2u, messages.Messages().size());
    EXPECT_EQ("ServerConfig.txt配置文件不存在!", messages.Messages()[0].text);
    EXPECT_EQ("错误提示", messages.Messages()[0].caption);
    EXPECT_EQ("File Not Exist:ServerConfig.txt。", messages.Messages()[1].text);
    WriteText(dir.File("ServerConfig.txt"), "a\\b.txt:AB\n");
    ASSERT_TRUE(list.Load(dir.File("ServerConfig.txt"), false));
    EXPECT_EQ("AB", list.At(0).Name);
}

TEST(TitleNameFile, TwoLinesOf99Bytes)
{
    // The flags tell a missing line from an empty one: "" gives no welcome line, while "\nSecond"
    // gives one with empty text.
    struct Case {
        std::string text;
        bool welcome;
        std::string first;
        bool device;
        std::string second;
    } cases[] = {
        {"欢迎\r\nDevice\r\n", true, "欢迎", true, "Device"},
        {"Only one", true, "Only one", false, ""},
        {"", false, "", false, ""},
        {"\nSecond", true, "", true, "Second"},
        {std::string(99, 'w') + "\nnext\n", true, std::string(99, 'w'), true, ""},  // the LF is the 2nd read
        {std::string(120, 'w'), true, std::string(99, 'w'), true, std::string(21, 'w')},
    };
    for (const Case& c : cases) {
        TitleNameFile f;
        f.Parse(c.text.data(), c.text.size());
        EXPECT_EQ(c.welcome, f.HasWelcome()) << c.text;
        EXPECT_EQ(c.first, f.Welcome()) << c.text;
        EXPECT_EQ(c.device, f.HasDeviceTitle()) << c.text;
        EXPECT_EQ(c.second, f.DeviceTitle()) << c.text;
    }
    TempFolder dir;
    TitleNameFile f;
    // A missing file must leave the same state as an empty one, with no welcome line.
    EXPECT_FALSE(f.Load(dir.File("TitleName.txt")));
    EXPECT_FALSE(f.HasWelcome());
}

}  // namespace
