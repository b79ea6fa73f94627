// Control configurations ("ControlConfig_%d.txt", "RelayControlConfig.txt") and the link list
// ("connectChannl.txt"): what is stored, and one message with file and line for each faulty line.
#include <gtest/gtest.h>

#include <memory>

#include "os/messagesink.h"
#include "pelloran/devicewindow/controlmanager.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Writes small configuration files, has CControlManager read them, and checks either the tables it
// fills or the message it gives. Parse looks the channel and signal names up in the engine, while
// LoadEnableList fills a separate link table and takes no engine. The sink collects messages that
// would otherwise be shown. One manager serves a whole test, so Reset has to come between two
// texts that must not affect each other. The two channels here let a test name a signal that
// exists but belongs to the other channel.
std::string Table()
{
    return ChannelLine("Relay", "00000100", 1, "00000000", "SEND", 100, "N", "L", "DISABLE") +
           SignalLine("R1", "UINT8", "", 1) + SignalLine("R2", "UINT8", "", 1) + SignalLine("Arm", "UINT8", "", 6) +
           "@end\r\n" + ChannelLine("State", "00000101", 1, "00000000", "RECV", 100, "N") +
           SignalLine("S1", "UINT8", "", 1) + SignalLine("S2", "UINT8", "", 1) + "@end\r\n";
}

class ControlConfig : public ::testing::Test {
protected:
    ControlConfig() : e(Table()), owned(new CControlManager), cm(*owned) {}
    // The text overwrites the same file each time, and path is kept because the expected messages
    // contain it.
    int Parse(const std::string& text)
    {
        path = e.dir.File("ControlConfig_1.txt");
        WriteFile(path, text);
        return cm.Parse(path.c_str(), &e.m);
    }
    // A fresh object (the tables are large: never on the stack).
    void Reset() { *owned = *std::unique_ptr<CControlManager>(new CControlManager); }
    Engine e;
    std::unique_ptr<CControlManager> owned;
    // Refers to the object in owned, so owned must be declared first. Reset assigns into that
    // object instead of replacing the pointer, which keeps this reference valid.
    CControlManager& cm;
    std::string path;
    os::RecordingSink sink;
};

const char kFw[] = "\xA3\xAC";  // the full-width comma

TEST_F(ControlConfig, AWholeFileFillsTitleGroupsAndItems)
{
    // The two items show the accepted forms: the first has six separators, the second five,
    // leaving out the confirmation text. The second also has a full-width comma after its name.
    const std::string text = ";TN,继电器,\r\n"
                             ";GP,组一,Relay,2,Relay,Arm,5,80,确认发送？,\r\n"
                             "@主正,Relay,R1,闭合,S1,确认主正？,\r\n"
                             "@主负" + std::string(kFw) + "Relay,R2,断开,S2,\r\n"
                             "@end\r\n";
    EXPECT_EQ(1, Parse(text));
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ("继电器", cm.title);
    EXPECT_EQ(1u, cm.groupCount);
    EXPECT_EQ(2u, cm.dataLineCount);
    const CONTROLGROUPINFO& g = cm.groups[0];
    EXPECT_STREQ("组一", g.name);
    EXPECT_STREQ("Relay", g.sourceChannel);
    EXPECT_EQ(2, g.itemCount);
    // firstItem and lastItem are indexes into the one items table shared by the groups, both
    // included: two items in the first group give 0 and 1.
    EXPECT_EQ(0u, g.firstItem);
    EXPECT_EQ(1u, g.lastItem);
    EXPECT_STREQ("Arm", g.enableSignal);
    EXPECT_EQ(5u, g.enableValue);
    EXPECT_EQ(80, g.columnWidth);
    EXPECT_STREQ("确认发送？", g.text);
    EXPECT_STREQ("主负", cm.items[1].name);
    EXPECT_STREQ("R2", cm.items[1].signal);
    EXPECT_STREQ("确认主正？", cm.items[0].text);
    EXPECT_STREQ("", cm.items[1].text);
}

// The message is a printf format that takes the path and then the line number. The one about
// differing counts has no place for a line; snprintf ignores the surplus argument, so its line is
// 0 here.
struct FaultCase {
    const char* name;
    std::string text;
    const char* message;  // empty: no message
    int line;
};

// Names may have 49 characters, so Long(50) is the shortest that is too long.
std::string Long(size_t n)
{
    return std::string(n, 'x');
}

std::string ManyGroups(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += ";GP,g,Relay,0,\r\n@end\r\n";
    return text;
}

std::string ManyItems(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "@i,Relay,R1,,,\r\n";
    return text;
}

TEST_F(ControlConfig, EachFaultyLineGetsOneMessageWithFileAndLine)
{
    const FaultCase cases[] = {
        {"group with 3 separators", ";GP,g,Relay,\r\n", "文件：%s，第%d行,缺少一个逗号", 1},
        {"group with 5 separators", ";GP,g,Relay,0,Relay,\r\n", "文件：%s，第%d行,逗号数目不对", 1},
        {"group with 6 separators", ";GP,g,Relay,0,Relay,Arm,\r\n", "文件：%s，第%d行,逗号数目不对", 1},
        {"group with 10 separators", ";GP,g,Relay,0,,,,,,,\r\n", "文件：%s，第%d行,多了一个逗号", 1},
        {"unknown source channel", "\r\n;GP,g,Nope,0,\r\n", "文件：%s,第%d行\n数据来源通道名：Nope 在主配置文件中找不到！", 2},
        {"unknown enable channel", ";GP,g,Relay,0,Nope,,0,\r\n",
         "文件：%s,第%d行\n使能开关通道名：Nope 在主配置文件中找不到！", 1},
        {"enable signal outside its channel", ";GP,g,Relay,0,State,R1,0,\r\n",
         "文件：%s,第%d行\n数据名称：R1 不在数据来源通道：State 中！", 1},
        {"declared count differs", ";GP,g,Relay,3,\r\n@a,Relay,R1,,,\r\n@b,Relay,R2,,,\r\n@end\r\n",
         "文件：%s\n视图组：1 数据个数：3 与实际配置的数据个数：2 不相等！", 0},
        {"item with 4 separators", "@a,Relay,R1,,\r\n", "文件：%s，第%d行,缺少一个逗号", 1},
        {"item with 7 separators", "@a,Relay,R1,,,,,\r\n", "文件：%s，第%d行,多了一个逗号", 1},
        {"item channel unknown", "@a,Nope,R1,,,\r\n", "文件：%s,第%d行\n数据来源通道名：Nope 在主配置文件中找不到！", 1},
        {"item signal outside its channel", "@a,Relay,S1,,,\r\n", "文件：%s,第%d行\n数据名称：S1 不在数据来源通道：Relay 中！", 1},
        {"state signal unknown", "@a,Relay,R1,,Nope,\r\n", "文件：%s,第%d行\n数据名称：Nope 不是主配置文件中的数据！", 1},
        {"item name of 50 characters", "@" + Long(50) + ",Relay,R1,,,\r\n",
         "文件：%s，第%d行\n数据名称：xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 超过49个字符", 1},
        {"item channel of 50 characters", "@a," + Long(50) + ",R1,,,\r\n",
         "文件：%s，第%d行\n通道名：xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 超过49个字符", 1},
        {"item signal of 50 characters", "@a,Relay," + Long(50) + ",,,\r\n",
         "文件：%s，第%d行\n数据名称：xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 超过49个字符", 1},
        {"21 groups", ManyGroups(21), "文件：%s，第%d行\n控制组数目超过20个", 41},
        {"501 items", ManyItems(501), "文件：%s，第%d行\n控制数据数目超过500个", 501},
        {"title without separator", ";TN\r\n;GP,g,Nope,0,\r\n", "", 0},
        {"item without separator", "@item\r\n", "", 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, groups and items of the previous case would still be counted, and the
        // tests of the limits would fail on another line.
        Reset();
        sink.Clear();
        EXPECT_EQ(0, Parse(c.text));
        const auto messages = sink.Messages();
        // Some faults end the reading with result 0 and no message. The title case shows that
        // reading stops there: its second line names an unknown channel, which would otherwise be
        // reported.
        if (!*c.message) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(1u, messages.size());
        char expected[1024];
        snprintf(expected, sizeof expected, c.message, path.c_str(), c.line);
        EXPECT_EQ(expected, messages[0].text);
    }
}

TEST_F(ControlConfig, ValidEdgeLinesAreRead)
{
    // 4, 7, 8 and 9 separators on a group line, an "@end" before any group, a long group name left empty,
    // lines of an "#if 0" block read like all others, empty names not looked up.
    const std::string text = "@end\r\n"
                             "#if 0\r\n"
                             ";GP," + Long(50) + ",Relay,0,\r\n@end\r\n"
                             "#endif\r\n"
                             ";GP,b,Relay,0,Relay,Arm,7,\r\n@end\r\n"
                             ";GP,c,," + "1,,,0,9,\r\n@x,,,,,\r\n@end\r\n"
                             ";GP,d,Relay,0,,,0,0,t,\r\n@end\r\n";
    EXPECT_EQ(1, Parse(text));
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(4u, cm.groupCount);
    // A group name of 50 characters is dropped without a message, while an item name of that
    // length is an error.
    EXPECT_STREQ("", cm.groups[0].name);
    EXPECT_EQ(7u, cm.groups[1].enableValue);
    // Group c has a blank source channel and one item with blank names, and neither is reported:
    // the lookup is skipped for them.
    EXPECT_EQ(9, cm.groups[2].columnWidth);
    EXPECT_STREQ("t", cm.groups[3].text);
}

TEST_F(ControlConfig, AMissingFileGivesZeroWithoutMessage)
{
    // Both readers treat a missing file as nothing configured, so callers learn of it from the
    // result alone.
    EXPECT_EQ(0, cm.Parse(e.dir.File("none.txt").c_str(), &e.m));
    EXPECT_EQ(0, cm.LoadEnableList(e.dir.File("none.txt").c_str()));
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(ControlConfig, TheLinkListSetsRowsOnlyWhenReadWhole)
{
    const std::string path = e.dir.File("connectChannl.txt");
    WriteFile(path, "// links\r\n@Relay,State,ENABLE,\r\n@State" + std::string(kFw) + "Relay,enable,\r\n");
    EXPECT_EQ(1, cm.LoadEnableList(path.c_str()));
    ASSERT_EQ(2u, cm.linkCount);
    EXPECT_STREQ("Relay", cm.links[0].channel);
    EXPECT_STREQ("State", cm.links[0].linkedChannel);
    EXPECT_EQ(1u, cm.links[0].enabled);
    // The word is compared with its case: "enable" still makes a row, but a disabled one.
    EXPECT_EQ(0u, cm.links[1].enabled);
    cm.SetAllLinksEnabled(1);
    EXPECT_EQ(1u, cm.links[1].enabled);

    Reset();
    // The list knows no end mark. "@end" is read as a faulty row, and the good row before it is
    // not kept either.
    WriteFile(path, "@Relay,State,ENABLE,\r\n@end\r\n");
    EXPECT_EQ(0, cm.LoadEnableList(path.c_str()));
    EXPECT_EQ(0u, cm.linkCount);

    Reset();
    std::string rows;
    // One row over the limit of 20 leaves the list empty, not filled with the first 20.
    for (int i = 0; i < 21; ++i)
        rows += "@Relay,State,ENABLE,\r\n";
    WriteFile(path, rows);
    EXPECT_EQ(0, cm.LoadEnableList(path.c_str()));
    EXPECT_EQ(0u, cm.linkCount);
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("文件：" + path + "，第21行\n关联通道数目超过20个", sink.Messages()[0].text);
}

TEST_F(ControlConfig, CountsNeverExceedTheTables)
{
    EXPECT_EQ(0, Parse(ManyGroups(25)));
    // Unlike the link list, the groups read before the fault stay in the table, so the result 0
    // must be checked before the counts are used.
    EXPECT_EQ(20u, cm.groupCount);
}

}  // namespace
