// CIniFile: whole-file reads, the split operations and the single-key wrappers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SarnTest/inifile.h"
#include "tests/sarntest/plantestutil.h"

namespace {

// The tests compare this with everything printed, final line break included, so one extra
// character on the console fails them.
const char kErr110[] = "ERR110:无有效初始化配置INI文件，请检查文件路径或文件名称“Sarntest.ini”\n";

// One input line with the expected return value and both outputs. The fields are std::string
// because some cases are built at run time.
struct KeyValueCase {
    std::string line;
    int result;
    std::string key;
    std::string value;
};

// Leading separators and blanks are skipped, a run of '=' counts as one, and the value ends at the
// next '=' or blank, so "AB 12" gives "AB" and "=abc" makes abc the key. A line with a key but no
// value still returns 1; -1 means that nothing was found at all.
TEST(IniFileSplit, KeyValue)
{
    const std::string longKey(120, 'k');
    const std::string longValue(250, 'v');
    std::string chineseKey;
    // The cut may not split a character: 60 two-byte characters make 120 bytes, byte 99 is the
    // first half of the 50th, so 98 bytes remain.
    for (int i = 0; i < 60; i++)
        chineseKey += "键";
    const KeyValueCase cases[] = {
        {"设备型号=AB 12", 1, "设备型号", "AB"},
        {"a=b=c", 1, "a", "b"},
        {"k=", 1, "k", ""},
        {"=abc", 1, "abc", ""},
        {"a==b", 1, "a", "b"},
        {"nokey", 1, "nokey", ""},
        {"  lead=x", 1, "lead", "x"},
        {"", -1, "", ""},
        {"   \t", -1, "", ""},
        {longKey + "=v", 1, std::string(99, 'k'), "v"},
        {"k=" + longValue, 1, "k", std::string(197, 'v')},
        {chineseKey + "=v", 1, chineseKey.substr(0, 98), "v"},
    };
    for (const KeyValueCase& c : cases) {
        // The preset text shows that both outputs are overwritten, even when the result is -1.
        std::string key = "old", value = "old";
        EXPECT_EQ(CIniFile::SplitKeyValue(c.line, key, value), c.result) << c.line;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

// The number is read as far as its digits go and is 0 without any, so a result of 1 does not mean
// the value was numeric. Numbers beyond 32 bits stop at the nearest limit instead of wrapping.
TEST(IniFileSplit, KeyInt)
{
    struct Case {
        const char* line;
        int result;
        const char* key;
        int32_t value;
    } cases[] = {
        {"a=12", 1, "a", 12},          {"a=abc", 1, "a", 0},
        {"a=-7", 1, "a", -7},          {"a=12abc", 1, "a", 12},
        {"a=", 1, "a", 0},             {"a=+3", 1, "a", 3},
        {"a=99999999999", 1, "a", INT32_MAX}, {"a=-99999999999", 1, "a", INT32_MIN},
        {"设备ID起始位=300", 1, "设备ID起始位", 300}, {" ", -1, "", 0},
    };
    for (const Case& c : cases) {
        std::string key = "old";
        int32_t value = 99;
        EXPECT_EQ(CIniFile::SplitKeyInt(c.line, key, value), c.result) << c.line;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(IniFileSplit, PairsAndLists)
{
    // Both strings are reused from call to call, so a part left unwritten would show the text of
    // the call before.
    std::string first, second;
    int32_t number;
    EXPECT_EQ(CIniFile::SplitPair("SarnC_IN1,SarnS_IN1", ",", first, second), 1);
    EXPECT_EQ(first, "SarnC_IN1");
    EXPECT_EQ(second, "SarnS_IN1");
    // Empty items are skipped before and between the parts, and the third item is dropped.
    CIniFile::SplitPair(",,a,,b,c", ",", first, second);
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b");
    CIniFile::SplitPair("a", ",", first, second);
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "");
    EXPECT_EQ(CIniFile::SplitPair("", ",", first, second), -1);
    EXPECT_EQ(CIniFile::SplitPairInt("x,42", ",", first, number), 1);
    EXPECT_EQ(first, "x");
    EXPECT_EQ(number, 42);
    CIniFile::SplitPairInt("x,abc", ",", first, number);
    EXPECT_EQ(number, 0);

    // Empty items vanish from the list, and a blank ends it: "a b,c" gives just "a".
    struct Case {
        const char* text;
        int result;
        std::vector<std::string> items;
    } cases[] = {
        {"1,2,250,CAN1", 1, {"1", "2", "250", "CAN1"}},
        {"a,,b,", 1, {"a", "b"}},
        {",a", 1, {"a"}},
        {"a b,c", 1, {"a"}},
        {"", -1, {}},
    };
    for (const Case& c : cases) {
        // The preset item must disappear, which shows that the list is replaced and not appended
        // to, also for an empty text.
        std::vector<std::string> items{"old"};
        EXPECT_EQ(CIniFile::SplitList(c.text, ",", items), c.result) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }
    std::vector<std::string> items;
    // The 199-byte limit applies to the whole text: 150 letters and the comma use 151 bytes, which
    // leaves 48 for the second item.
    CIniFile::SplitList(std::string(150, 'a') + "," + std::string(100, 'b'), ",", items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].size(), 199u - 151u);
}

// The limit counts bytes, and a character that would fit by half is left out: "a中" cut at 2 keeps
// just the "a".
TEST(IniFileSplit, CutKeepsDoubleByteCharactersWhole)
{
    EXPECT_EQ(CIniFile::Cut("ab", 5), "ab");
    EXPECT_EQ(CIniFile::Cut("中文", 3), "中");
    EXPECT_EQ(CIniFile::Cut("a中", 2), "a");
    EXPECT_EQ(CIniFile::Cut("abc", 0), "");
}

TEST(IniFile, ReadsAllSectionsAtConstruction)
{
    CIniFile ini("full.ini");
    EXPECT_EQ(ini.FileName(), ".//full.ini");
    // The lines below index the sections, so the test has to stop here if there are none.
    ASSERT_TRUE(ini.HasSections());
    EXPECT_EQ(ini.SectionName(0), "测试开关");
    ASSERT_EQ(ini.SectionLines(0).size(), 21u);
    EXPECT_EQ(ini.SectionLines(0)[0], "设备信息测试=ENABLE");
    EXPECT_EQ(ini.SectionName(ini.SectionCount() - 1), "AFE电流采样检测项目");
}

TEST(IniFile, FileWithoutSectionsPrintsErr110)
{
    // Both names must end in the same message and an empty section list.
    for (const char* name : {"nosection.ini", "no_such_plan.ini"}) {
        // The object is created inside the callback because the constructor does the reading and
        // printing.
        std::string printed = Printed([&] {
            CIniFile ini(name);
            EXPECT_FALSE(ini.HasSections());
            EXPECT_EQ(ini.SectionCount(), 0u);
        });
        EXPECT_EQ(printed, kErr110) << name;
    }
}

TEST(IniFile, ListsBeyondThePlannedBuffersAreReadWhole)
{
    // 1200 lines of 48 bytes are beyond the 56321 bytes planned for one section; 200 names of 91 bytes
    // beyond the 16897 planned for the names.
    std::string text = "[big]\r\n";
    // Each line has 47 characters, 48 bytes with one ending byte, so 1200 of them need 57600.
    for (int i = 0; i < 1200; i++) {
        char line[80];
        snprintf(line, sizeof line, "key%04d=value_with_some_length_%016d\r\n", i, i);
        text += line;
    }
    // A name is 80 + 5 = 85 characters long, so 200 names with one ending byte each need 17200
    // bytes.
    const std::string filler(80, 'n');
    for (int i = 0; i < 200; i++) {
        char line[128];
        snprintf(line, sizeof line, "[%s_%04d]\r\nk=v\r\n", filler.c_str(), i);
        text += line;
    }
    WritePlanFile("big.ini", text);
    CIniFile ini("big.ini");
    ASSERT_EQ(ini.SectionCount(), 201u);
    EXPECT_EQ(ini.SectionName(200), filler + "_0199");
    ASSERT_EQ(ini.SectionLines(0).size(), 1200u);
    EXPECT_EQ(ini.SectionLines(0)[1199], "key1199=value_with_some_length_0000000000001199");
    // The last section still has its single line, so nothing is lost or merged at the end of the
    // file.
    EXPECT_EQ(ini.SectionLines(200).size(), 1u);
}

// The steps share one file and build on each other: what is written first is read back, then
// deleted, then read as missing.
TEST(IniFile, SingleKeys)
{
    // Keys left by an earlier run would otherwise answer the reads below.
    RemovePlanFile("single.ini");
    CIniFile ini;
    ini.SetFileName("single.ini");
    EXPECT_TRUE(ini.WriteString("S", "text", "abc"));
    EXPECT_TRUE(ini.WriteInt("S", "number", -42));
    std::string value;
    // The result is the length of the value, so a deleted key gives 0 and an empty string.
    EXPECT_EQ(ini.GetString("S", "text", value), 3);
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(ini.GetInt("S", "number"), -42);
    // A missing key reads as 0, which a caller cannot tell from a stored 0.
    EXPECT_EQ(ini.GetInt("S", "missing"), 0);
    EXPECT_TRUE(ini.DeleteKey("S", "text"));
    EXPECT_EQ(ini.GetString("S", "text", value), 0);
    EXPECT_EQ(value, "");
    EXPECT_TRUE(ini.DeleteSection("S"));
    EXPECT_EQ(ini.GetInt("S", "number"), 0);

    // A text read is limited to 259 characters, so 41 of these 300 are dropped and the returned
    // length is that of the shortened value.
    WritePlanFile("single.ini", "[S]\nlong=" + std::string(300, 'x') + "\n");
    CIniFile reread;
    reread.SetFileName("single.ini");
    EXPECT_EQ(reread.GetString("S", "long", value), 259);
    EXPECT_EQ(value, std::string(259, 'x'));
}

}  // namespace
