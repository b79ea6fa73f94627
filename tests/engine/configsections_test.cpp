// The ";TAB" line, the two settings lines and the type definitions.
#include <gtest/gtest.h>

#include "os/messagesink.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// The hex escapes spell out the bytes the readers compare, independent of this source file's
// encoding. An escape swallows each hex digit after it, so the text behind one must not begin with
// 0-9 or a-f; here "t" and ":" end theirs.
const std::string HIDE = ";\xD2\xFE\xB2\xD8tab\xBD\xE7\xC3\xE6:";  // ;隐藏tab界面:
const std::string SUPPRESS =
    ";\xC6\xC1\xB1\xCE\xCD\xA8\xB5\xC0\xCA\xFD\xBE\xDD\xBD\xD3\xCA\xD5\xB2\xBB\xC8\xAB\xCC\xE1\xCA\xBE:";
const std::string YES = "\xCA\xC7", NO = "\xB7\xF1";  // 是, 否

class Sections : public ::testing::Test {
protected:
    // Loops call this once per case on the same path, and several cases depend on the first
    // matching line deciding, so the new text must replace the old.
    std::string Write(const std::string& text)
    {
        WriteFile(path, text);
        return path;
    }
    TempDir dir;
    // Built from dir, so dir has to stay declared above it.
    std::string path = dir.File("sections.txt");
    os::RecordingSink sink;
};

TEST_F(Sections, TabLineCountAndNames)
{
    // The first ;TAB line decides: the 9 on the second line is never used. The comma after the
    // last name is part of the format, since it closes that name.
    Write("// pages\r\n;TAB,3,Cells,Temps,\xB5\xE7\xD1\xB9,\r\n;TAB,9,later,lines,do,not,count,\r\n");
    EXPECT_EQ(3, GetTabCount(path.c_str()));
    std::string names[3];
    ASSERT_EQ(1, GetTabNames(path.c_str(), names, 3));
    EXPECT_EQ("Cells", names[0]);
    EXPECT_EQ("Temps", names[1]);
    EXPECT_EQ("\xB5\xE7\xD1\xB9", names[2]);
    EXPECT_EQ(0u, sink.Messages().size());
}

// The count and the names are judged separately. Without a closing comma "Volts" is not a field,
// so two names stand against the declared 3: GetTabCount still answers 3, while GetTabNames
// reports the mismatch and returns 0.
TEST_F(Sections, TabLineWithoutItsLastSeparator)
{
    Write(";TAB,3,Cells,Temps,Volts\r\n");
    EXPECT_EQ(3, GetTabCount(path.c_str()));
    // Filled beforehand so that a partly stored list would show.
    std::string names[3] = {"x", "y", "z"};
    EXPECT_EQ(0, GetTabNames(path.c_str(), names, 3));
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("文件：" + path + "，第1行\ntab总数:3与配置的tab名字数量不符，\n请仔细核对！", sink.Messages()[0].text);
    EXPECT_EQ("错误提示", sink.Messages()[0].caption);
    EXPECT_EQ("x", names[0]) << "no name is stored";
}

TEST_F(Sections, TabLineCases)
{
    struct Case {
        const char* what;
        std::string text;
        int count;
    };
    // 258 is 0x102 and keeps only its low byte, 2. In the first case the disabled line ends the
    // search with 0, and the valid line after #endif is not consulted.
    const Case cases[] = {
        {"inside #if 0, a later one outside", "#if 0\r\n;TAB,2,a,b,\r\n#endif\r\n;TAB,3,a,b,c,\r\n", 0},
        {"only its key", ";TAB\r\n", 1},
        {"none", "// nothing\r\n", 0},
        {"count kept in 8 bits", ";TAB,258,\r\n", 2},
        {"no last separator after the count", ";TAB,4\r\n", 4},
    };
    for (const Case& c : cases) {
        Write(c.text);
        EXPECT_EQ(c.count, GetTabCount(path.c_str())) << c.what;
    }
    EXPECT_EQ(0, GetTabCount(dir.File("missing.txt").c_str()));
    std::string names[2];
    EXPECT_EQ(0, GetTabNames(dir.File("missing.txt").c_str(), names, 2));
}

TEST_F(Sections, TabLineWithMoreNamesThanTheListHolds)
{
    // The key, the count and 60 names make 62 fields. The array has room for all 60 names, so it
    // is the reader's own limit of 50 fields that stops the line.
    std::string line = ";TAB,60,";
    for (int i = 0; i < 60; ++i)
        line += "p" + std::to_string(i) + ",";
    Write(line + "\r\n");
    std::string names[60];
    EXPECT_EQ(0, GetTabNames(path.c_str(), names, 60));
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("文件：" + path + "，第1行的字段超过50个！", sink.Messages()[0].text);
}

TEST_F(Sections, SettingsLines)
{
    struct Case {
        const char* what;
        std::string text;
        int hidden, suppressed;
    };
    // The number of separators decides whether a line counts. With none, the line settles the
    // answer as 0; with exactly one, it is skipped and a later line may answer; with two, the text
    // between them must equal YES byte for byte, so a trailing blank makes it 0.
    const Case cases[] = {
        {"yes and no", HIDE + "," + YES + ",\r\n" + SUPPRESS + "," + NO + ",\r\n", 1, 0},
        {"the first line decides", HIDE + "," + NO + ",\r\n" + HIDE + "," + YES + ",\r\n", 0, 0},
        {"one separator is passed over", HIDE + YES + ",\r\n" + HIDE + "," + YES + ",\r\n", 1, 0},
        {"yes followed by a blank", HIDE + "," + YES + " ,\r\n" + SUPPRESS + "," + YES + ",\r\n", 0, 1},
        {"no separator decides false", HIDE + YES + "\r\n" + HIDE + "," + YES + ",\r\n", 0, 0},
        {"inside #if 0", "#if 0\r\n" + HIDE + "," + YES + ",\r\n#endif\r\n", 0, 0},
        {"full-width commas", HIDE + "\xA3\xAC" + YES + "\xA3\xAC\r\n", 1, 0},
    };
    for (const Case& c : cases) {
        Write(c.text);
        EXPECT_EQ(c.hidden, IsTabPageHidden(path.c_str())) << c.what;
        EXPECT_EQ(c.suppressed, IsIncompleteWarningSuppressed(path.c_str())) << c.what;
    }
    EXPECT_EQ(0, IsTabPageHidden(dir.File("missing.txt").c_str()));
    // Covers the whole table and the absent file: both settings fall back to 0 silently.
    EXPECT_EQ(0u, sink.Messages().size());
}

TEST_F(Sections, SettingsLineWithMoreSeparatorsThanItsList)
{
    // One separator before the value and 25 after it make 26, above the limit of 20. The value is
    // a plain yes, yet the overlong line yields 0 and one message.
    Write(HIDE + "," + YES + std::string(25, ',') + "\r\n");
    EXPECT_EQ(0, IsTabPageHidden(path.c_str()));
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("文件：" + path + "，第1行的字段超过20个！", sink.Messages()[0].text);
}

TEST_F(Sections, EngineKeepsBothSettings)
{
    Write(HIDE + "," + YES + ",\r\n" + SUPPRESS + "," + YES + ",\r\n");
    CChannelManager m;
    m.Init(path.c_str(), "", 1);
    EXPECT_EQ(1u, m.hideTabPages);
    EXPECT_EQ(1u, m.suppressIncompleteWarning);
}

// Shared by the tests below and not reset between them, so each load is preceded by a memset.
// Checks on unused entries, such as entries[3], rely on that zeroing.
TypeRecord g_table[TYPE_TABLE_SIZE];

TEST_F(Sections, TypeDefinitions)
{
    // Splitting the first list at runs of "-" gives 0, Off, 1, On, 2, Fault, 9: three code and
    // text pairs, then a 9 without a text. For Mode the declared count is 1, so "extra" adds no
    // entry.
    Write(";SHOWTYPE,2,\r\n#if 0\r\n&State,3,0-Off--1-On-2-Fault-9,\r\n#endif\r\n&Mode,1,7-Auto,extra,\r\n&end\r\n");
    memset(g_table, 0, sizeof g_table);
    uint8_t count = 0;
    LoadTypeDefinitions(path.c_str(), g_table, &count);
    EXPECT_EQ(0u, sink.Messages().size());
    EXPECT_EQ(2, count);
    EXPECT_STREQ("State", g_table[0].name) << "type lines are read inside #if 0 too";
    EXPECT_EQ(3u, g_table[0].count);
    EXPECT_EQ(0, g_table[0].entries[0].code);
    EXPECT_STREQ("Off", g_table[0].entries[0].text);
    EXPECT_EQ(1, g_table[0].entries[1].code) << "runs of minus signs count as one";
    EXPECT_STREQ("On", g_table[0].entries[1].text);
    EXPECT_EQ(2, g_table[0].entries[2].code);
    EXPECT_STREQ("Fault", g_table[0].entries[2].text);
    EXPECT_EQ(0, g_table[0].entries[3].code) << "no code after the last text is read";
    EXPECT_STREQ("Auto", g_table[1].TextOf(7));
    EXPECT_EQ(nullptr, g_table[1].TextOf(8));
}

TEST_F(Sections, TypeDefinitionMessages)
{
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // after "文件：<path>"
    };
    std::string many = ";SHOWTYPE,101,\r\n";
    for (int i = 0; i < 101; ++i)
        many += "&T" + std::to_string(i) + ",1,0-x,\r\n";
    const Case cases[] = {
        {"more types than declared", ";SHOWTYPE,2,\r\n&A,1,0-a,\r\n&B,1,0-b,\r\n&C,1,0-c,\r\n&end\r\n",
         "\n类型种类数目：2 与实际配置的数目：3 不符"},
        {"more than 50 entries", ";SHOWTYPE,1,\r\n&A,51,0-a,\r\n&end\r\n", "，第2行\n类型：A 的条目数51超过50"},
        {"a text of 52 characters", ";SHOWTYPE,1,\r\n&A,1,0-" + std::string(52, 'z') + ",\r\n&end\r\n",
         "，第2行\n类型文字：" + std::string(52, 'z') + " 超过51个字符"},
        {"more than 100 types", many, "，第102行\n类型种类数目超过100"},
        {"a type line of 51 fields", ";SHOWTYPE,1,\r\n&A,1,0-a" + std::string(51, ',') + "\r\n&end\r\n",
         "，第2行的字段超过50个！"},
    };
    for (const Case& c : cases) {
        // The sink outlives a case, and each case must produce exactly one message.
        sink.Clear();
        Write(c.text);
        memset(g_table, 0, sizeof g_table);
        uint8_t count = 0;
        LoadTypeDefinitions(path.c_str(), g_table, &count);
        ASSERT_EQ(1u, sink.Messages().size()) << c.what;
        EXPECT_EQ("文件：" + path + c.message, sink.Messages()[0].text) << c.what;
        if (c.text == many) {
            EXPECT_STREQ("T99", g_table[99].name) << "the records read before the stop stay";
        }
    }
}

// Only the name is lost: the record keeps its place in the table and its entry count, and the name
// stays empty.
TEST_F(Sections, TypeNameOf49CharactersIsDropped)
{
    Write(";SHOWTYPE,1,\r\n&" + std::string(49, 'n') + ",1,0-x,\r\n&end\r\n");
    memset(g_table, 0, sizeof g_table);
    uint8_t count = 0;
    LoadTypeDefinitions(path.c_str(), g_table, &count);
    EXPECT_STREQ("", g_table[0].name);
    EXPECT_EQ(1u, g_table[0].count);
}

}  // namespace
