// The profile functions: natively our own reader and writer, under Wine the platform's; the same cases
// hold for both, so the native form is checked against the real one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/sarntest/plantestutil.h"
#include "SarnTest/privateprofile.h"

namespace {

// Splits the form the list calls return: strings ended by one NUL each, with an empty string
// closing the list. An empty list is a NUL in the first byte.
std::vector<std::string> List(const char* buffer)
{
    std::vector<std::string> items;
    for (const char* p = buffer; *p; p += strlen(p) + 1)
        items.push_back(p);
    return items;
}

std::string UniqueFile(const char* tag, int index)
{
    return std::string("pp_") + tag + "_" + std::to_string(index) + ".ini";
}

// The platform looks for a bare file name in the Windows folder, so the working folder has to be
// named.
std::string Path(const std::string& name)
{
    return ".\\" + name;
}

struct SectionCase {
    const char* text;
    const char* section;
    std::vector<std::string> lines;
};

TEST(PrivateProfile, SectionLinesAsThePlatformGivesThem)
{
    // Blanks around a key and its value go, blanks inside a value stay, comment and empty lines
    // vanish, and lines without = or without a key are kept.
    const SectionCase cases[] = {
        {"[S]\r\na=1\r\nb = 2 \r\n", "S", {"a=1", "b=2"}},
        {"  [S]  \n  key  =  value with blank  \n", "S", {"key=value with blank"}},
        {"[S]\n;comment=1\nk=v\n", "S", {"k=v"}},
        {"[S]\nbare\nk=v\n", "S", {"bare", "k=v"}},
        {"[S]\n=x\nk=\n", "S", {"=x", "k="}},
        {"[S]\n\n\na=1\n\nb=2\n", "S", {"a=1", "b=2"}},
        {"[s]\na=1\n", "S", {"a=1"}},
        {"[测试开关]\n设备信息测试=ENABLE\n", "测试开关", {"设备信息测试=ENABLE"}},
        {"[S]\na=1\n[T]\nb=2\n", "T", {"b=2"}},
        {"[S]\na=1\n", "missing", {}},
        {"k=v\n[S]\n", "S", {}},
        // A UTF-8 file with its byte-order mark (测试, 键=值) is seen in the ANSI code page.
        {"\xEF\xBB\xBF[\xE6\xB5\x8B\xE8\xAF\x95]\r\n\xE9\x94\xAE=\xE5\x80\xBC\r\n", "测试", {"键=值"}},
    };
    int i = 0;
    for (const SectionCase& c : cases) {
        std::string name = UniqueFile("section", i++);
        WritePlanFile(name, c.text);
        char buffer[256];
        // Filled with x so that the end of the list is there only if the call wrote it.
        memset(buffer, 'x', sizeof buffer);
        uint32_t count = profile::ReadSection(c.section, buffer, sizeof buffer, Path(name).c_str());
        EXPECT_EQ(List(buffer), c.lines) << c.text;
        size_t expected = 0;
        // The two lines a=1 and b=2 give 2 * (3 + 1) = 8.
        for (const std::string& line : c.lines)
            expected += line.size() + 1;
        EXPECT_EQ(count, expected) << c.text;  // every NUL but the closing one
    }
}

TEST(PrivateProfile, SectionNamesInFileOrderWithoutTheNamelessPart)
{
    WritePlanFile("pp_names.ini", "x=1\n[A]\na=1\n[]\nn=1\n[通道信息]\n[B]\nb=1\n");
    char buffer[64];
    uint32_t count = profile::ReadSectionNames(buffer, sizeof buffer, ".\\pp_names.ini");
    EXPECT_EQ(List(buffer), (std::vector<std::string>{"A", "通道信息", "B"}));
    // A and B take 2 bytes each with their NUL; strlen counts the bytes of the Chinese name, not
    // its characters.
    EXPECT_EQ(count, 2u + strlen("通道信息") + 1 + 2);

    WritePlanFile("pp_nonames.ini", "x=1\n; nothing else\n");
    EXPECT_EQ(profile::ReadSectionNames(buffer, sizeof buffer, ".\\pp_nonames.ini"), 0u);
    EXPECT_EQ(buffer[0], '\0');
    // A missing file gives the same 0 as a file without sections.
    EXPECT_EQ(profile::ReadSectionNames(buffer, sizeof buffer, ".\\no_such_file.ini"), 0u);
}

TEST(PrivateProfile, ACutListEndsWithTwoNulsAndReportsSizeMinusTwo)
{
    WritePlanFile("pp_cut.ini", "[AAAA]\n[BBBB]\n[CCCC]\n");
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    // Size 8 leaves 6 for the list: AAAA, its NUL and one B, then the two closing NULs at 6 and 7.
    EXPECT_EQ(profile::ReadSectionNames(buffer, sizeof buffer, ".\\pp_cut.ini"), 6u);
    // The length is passed because the literal holds NULs; without it the expected string would
    // end at AAAA.
    EXPECT_EQ(std::string(buffer, 7), std::string("AAAA\0B\0", 7));

    WritePlanFile("pp_cutlines.ini", "[S]\nkey1=value1\nkey2=value2\n");
    char lines[16];
    memset(lines, 'x', sizeof lines);
    // 16 - 2 = 14: key1=value1 and its NUL take 12, the start of key2 the other 2.
    EXPECT_EQ(profile::ReadSection("S", lines, sizeof lines, ".\\pp_cutlines.ini"), 14u);
    EXPECT_EQ(std::string(lines, 11), std::string("key1=value1", 11));
    EXPECT_EQ(lines[14], '\0');
}

TEST(PrivateProfile, SingleValuesWithDefaultsAndQuotes)
{
    WritePlanFile("pp_values.ini", "[S]\nplain=abc\nquoted=\"a b\"\nnum=12\nneg=-5\nhex=0x10\n");
    const char* path = ".\\pp_values.ini";
    // Keys match in either case, enclosing quotes are dropped, and a default loses its trailing
    // blanks.
    struct Case {
        const char* key;
        const char* fallback;
        const char* value;
    } cases[] = {
        {"plain", "", "abc"}, {"PLAIN", "", "abc"}, {"quoted", "", "a b"},
        {"missing", "def", "def"}, {"missing", "def  ", "def"}, {"missing", "", ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        uint32_t n = profile::ReadString("S", c.key, c.fallback, buffer, sizeof buffer, path);
        EXPECT_STREQ(buffer, c.value) << c.key;
        EXPECT_EQ(n, strlen(c.value)) << c.key;
    }
    char small[4];
    // A single value is cut to size - 1, here 2, as it needs one closing NUL and not the two of a
    // list.
    EXPECT_EQ(profile::ReadString("S", "plain", "", small, 3, path), 2u);
    EXPECT_STREQ(small, "ab");

    EXPECT_EQ(profile::ReadInt("S", "num", 9, path), 12u);
    // ReadInt returns an unsigned number; the cast brings -5 back.
    EXPECT_EQ((int32_t)profile::ReadInt("S", "neg", 9, path), -5);
    EXPECT_EQ(profile::ReadInt("S", "hex", 9, path), 16u);
    EXPECT_EQ(profile::ReadInt("S", "missing", 9, path), 9u);
}

TEST(PrivateProfile, WritesChangeOnlyTheirLines)
{
    WritePlanFile("pp_write.ini", "; head\r\n[A]\r\nk=1\r\nother=2\r\n\r\n[B]\r\nx=1\r\n");
    const char* path = ".\\pp_write.ini";
    char buffer[64];

    EXPECT_TRUE(profile::WriteString("A", "k", "5", path));
    EXPECT_TRUE(profile::WriteString("A", "new", "6", path));
    EXPECT_TRUE(profile::WriteString("C", "c", "7", path));
    profile::ReadString("A", "k", "", buffer, sizeof buffer, path);
    EXPECT_STREQ(buffer, "5");
    profile::ReadString("A", "new", "", buffer, sizeof buffer, path);
    EXPECT_STREQ(buffer, "6");
    profile::ReadString("C", "c", "", buffer, sizeof buffer, path);
    EXPECT_STREQ(buffer, "7");
    profile::ReadSection("A", buffer, sizeof buffer, path);
    // The replaced key keeps its place and the new one goes to the end of its section.
    EXPECT_EQ(List(buffer), (std::vector<std::string>{"k=5", "other=2", "new=6"}));
    profile::ReadSection("B", buffer, sizeof buffer, path);
    EXPECT_EQ(List(buffer), (std::vector<std::string>{"x=1"}));
    EXPECT_NE(ReadPlanFile("pp_write.ini").find("; head"), std::string::npos);

    // A null value removes the key and leaves the rest of the section.
    EXPECT_TRUE(profile::WriteString("A", "other", nullptr, path));
    profile::ReadSection("A", buffer, sizeof buffer, path);
    EXPECT_EQ(List(buffer), (std::vector<std::string>{"k=5", "new=6"}));

    // A null key removes the whole section, as null text does for WriteSection.
    EXPECT_TRUE(profile::WriteString("B", nullptr, nullptr, path));
    EXPECT_TRUE(profile::WriteSection("C", nullptr, path));
    profile::ReadSectionNames(buffer, sizeof buffer, path);
    EXPECT_EQ(List(buffer), (std::vector<std::string>{"A"}));

    // The written-out last NUL and the literal's own one form the double end that closes the list.
    EXPECT_TRUE(profile::WriteSection("D", "p=1\0q=2\0", path));
    profile::ReadSection("D", buffer, sizeof buffer, path);
    EXPECT_EQ(List(buffer), (std::vector<std::string>{"p=1", "q=2"}));
}

TEST(PrivateProfile, WriteCreatesTheFileButNotItsFolder)
{
    // A file left by an earlier run would hide whether the write creates it.
    RemovePlanFile("pp_new.ini");
    EXPECT_TRUE(profile::WriteString("动态温度值", "RefTemp001", "-5", ".\\pp_new.ini"));
    char buffer[16];
    profile::ReadString("动态温度值", "RefTemp001", "", buffer, sizeof buffer, ".\\pp_new.ini");
    EXPECT_STREQ(buffer, "-5");
    EXPECT_FALSE(profile::WriteString("S", "k", "v", ".\\no_such_folder\\x.ini"));
}

}  // namespace
