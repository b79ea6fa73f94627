// The flash-history parse configuration: counting, parsing into the app and field tables, skipped blocks,
// byte order, and the refusals that keep the configuration loaded before.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pelloran/tools/rtdsparseconfig.h"
#include "tests/shell/shelltest.h"

namespace {

// Each test writes a small configuration text into a temporary folder and hands its path to
// CRtdsParseConfig, whose two static counters scan a file without an object, while Load fills the
// app and field tables of one. The apps point into the one shared field table through firstField
// and lastField, both inclusive, so the checks compare indexes. A config object loads twice where
// the effect of the second Load matters: the byte order starting afresh, or the tables surviving a
// refusal. After a refusal LastProblem and LastLine say what was wrong and where.
class ParseConfigTest : public ::testing::Test {
protected:
    // The default name is the same on each call, so a test that needs two files side by side must
    // pass another name, as the refusal test does with good.txt.
    std::string Write(const std::string& text, const char* name = "cfg.txt")
    {
        std::string path = m_folder.File(name);
        shelltest::WriteText(path, text);
        return path;
    }
    shelltest::TempFolder m_folder;
};

// GBK full-width comma, as the configuration files hold it.
const std::string FW = "\xA3\xAC";

// Adjacent literals join before any + runs, so the text up to @Temp is one literal to which FW is
// appended; FW must stay defined above, since the globals of one file are initialised in order.
// The Temp line mixes ASCII and full-width commas and still has six separators. The Cell line
// carries text after its third separator, which the parser has to tolerate.
const std::string kTwoApps =
    "#define BIG_ENDIAN\n"
    "// history of the pack\n"
    ";RTDS_APP:Pack," "3," "4,\n"
    "@Volt,TYPE_UINT16,2,0.001,0,1,\n"
    "@Temp" + FW + "TYPE_INT8" + FW + "1,1,-40" + FW + "2,\n"
    "@Code,TYPE_CHAR,4,1,0,4,\n"
    "@end\n"
    ";RTDS_APP:Cell,7,2,extra text\n"
    "@Soc,TYPE_UINT32,3,0.1,0.5,1,\n"
    "@end\n";

TEST_F(ParseConfigTest, TwoAppsFillBothTablesInFileOrder)
{
    std::string path = Write(kTwoApps);
    // The counters must agree with the table sizes checked after Load.
    EXPECT_EQ(CRtdsParseConfig::CountConfigApps(path.c_str()), 2);
    EXPECT_EQ(CRtdsParseConfig::CountConfigData(path.c_str()), 4u);
    CRtdsParseConfig config;
    ASSERT_TRUE(config.Load(path.c_str()));
    EXPECT_TRUE(config.Loaded());
    EXPECT_FALSE(config.LittleEndian());
    ASSERT_EQ(config.Apps().size(), 2u);
    ASSERT_EQ(config.Fields().size(), 4u);

    const RTDSAPPINFO& pack = config.Apps()[0];
    EXPECT_STREQ(pack.name, "Pack");
    EXPECT_EQ(pack.appId, 3);
    EXPECT_EQ(pack.ticksPerItem, 4);
    EXPECT_EQ(pack.firstField, 0u);
    // Index of the last field, not one past it: Pack owns 0 to 2, and Cell both starts and ends at
    // 3.
    EXPECT_EQ(pack.lastField, 2u);
    // The item length is not part of the text; it stays 0 until the device's storage information
    // supplies it.
    EXPECT_EQ(pack.itemLength, 0);
    const RTDSAPPINFO& cell = config.Apps()[1];
    EXPECT_STREQ(cell.name, "Cell");
    EXPECT_EQ(cell.appId, 7);
    EXPECT_EQ(cell.ticksPerItem, 2);
    EXPECT_EQ(cell.firstField, 3u);
    EXPECT_EQ(cell.lastField, 3u);

    struct Expect { const char* name; uint32_t type; uint16_t size; double factor, offset; uint8_t step, countdown; };
    // The countdown is the app's ticks divided by the field's step: Volt 4 / 1 = 4, Temp 4 / 2 =
    // 2, Code 4 / 4 = 1, Soc 2 / 1 = 2.
    const Expect fields[] = {
        {"Volt", RTDS_TYPE_UINT16, 2, 0.001, 0, 1, 4},
        {"Temp", RTDS_TYPE_INT8, 1, 1, -40, 2, 2},
        {"Code", RTDS_TYPE_CHAR, 4, 1, 0, 4, 1},
        {"Soc", RTDS_TYPE_UINT32, 3, 0.1, 0.5, 1, 2},
    };
    for (size_t i = 0; i < 4; ++i) {
        const RTDSDATAINFO& f = config.Fields()[i];
        EXPECT_STREQ(f.name, fields[i].name);
        EXPECT_EQ(f.type, fields[i].type) << i;
        EXPECT_EQ(f.size, fields[i].size) << i;
        EXPECT_DOUBLE_EQ(f.factor, fields[i].factor) << i;
        EXPECT_DOUBLE_EQ(f.offset, fields[i].offset) << i;
        EXPECT_EQ(f.step, fields[i].step) << i;
        EXPECT_EQ(f.countdown, fields[i].countdown) << i;
        EXPECT_TRUE(f.values.empty());
    }
    // 7 + 4 × 2 + 2 × 1 + 1 × 4; 7 + 2 × 3
    EXPECT_EQ(config.LayoutLength(0), 21u);
    // The layout counts the size written in the file, 3 for Soc, and not the 4 bytes that a UINT32
    // slot takes in the value array.
    EXPECT_EQ(config.LayoutLength(1), 13u);
    // An index past the last app gives length 0.
    EXPECT_EQ(config.LayoutLength(2), 0u);
}

// The results are those of a depth that #if 0 raises and #endif lowers, with lines counted at
// depth 0 only. A stray #endif takes it to -1, so A is muted, and the next #if 0 brings it back to
// 0, so B counts. In the nested case the depth runs 1, 2, 1 before A and reaches 0 at the second
// active #endif.
TEST_F(ParseConfigTest, SkippedBlocksNestAndAStrayEndifMutesUntilTheNextIf0)
{
    struct Case { const char* what; std::string text; uint8_t apps; uint32_t fields; };
    const Case cases[] = {
        {"only inside a block", "#if 0\n;RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,\n@end\n#endif\n", 0, 0},
        {"nested blocks need two endifs",
         "#if 0\n#if 0\n#endif\n;RTDS_APP:A,1,1,\n#endif\n;RTDS_APP:B,1,1,\n@y,TYPE_UINT8,1,1,0,1,\n@end\n", 1, 1},
        {"stray endif mutes, a later if 0 restores",
         "#endif\n;RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,\n#if 0\n;RTDS_APP:B,1,1,\n@y,TYPE_UINT8,1,1,0,1,\n", 1, 1},
        {"the end line is no field", ";RTDS_APP:A,1,1,\n@end\n", 1, 0},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.text);
        EXPECT_EQ(CRtdsParseConfig::CountConfigApps(path.c_str()), c.apps) << c.what;
        // The @end line begins with @ as field lines do, but the last case shows that it adds
        // nothing to the field count.
        EXPECT_EQ(CRtdsParseConfig::CountConfigData(path.c_str()), c.fields) << c.what;
    }
}

// The byte order define is honoured even where app and field lines are skipped. One object loads
// both files, so the second, which names no order, shows that Load resets the flag instead of
// keeping the earlier true.
TEST_F(ParseConfigTest, LittleEndianCountsEvenInsideASkippedBlockAndEachLoadStartsBigEndian)
{
    CRtdsParseConfig config;
    ASSERT_TRUE(config.Load(Write("#if 0\n#define LITTLE_ENDIAN\n#endif\n;RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,\n"
                                  "@end\n").c_str()));
    EXPECT_TRUE(config.LittleEndian());
    ASSERT_TRUE(config.Load(Write(";RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,\n@end\n").c_str()));
    EXPECT_FALSE(config.LittleEndian());
}

// Odd values here do not make Load fail. A keyword that does not match exactly, even by one
// trailing blank, leaves the type at UINT8 while the size stays as written. Size 260 is 0x104,
// whose low byte is 4.
TEST_F(ParseConfigTest, FieldValuesReadAsTheFormatSays)
{
    struct Case { const char* line; uint32_t type; uint16_t size; double factor; };
    const Case cases[] = {
        {"@a,TYPE_INT16,2,0.1,0,1,", RTDS_TYPE_INT16, 2, 0.1},
        {"@a,TYPE_INT16 ,2,1,0,1,", RTDS_TYPE_UINT8, 2, 1},   // a blank after the keyword
        {"@a,INT16,2,1,0,1,", RTDS_TYPE_UINT8, 2, 1},         // not a keyword
        {"@a,TYPE_INT32,260,1,0,1,", RTDS_TYPE_INT32, 4, 1},  // size keeps its low 8 bits
        {"@a,TYPE_UINT8,1,x,0,1,", RTDS_TYPE_UINT8, 1, 0},    // no number: 0
    };
    for (const Case& c : cases) {
        CRtdsParseConfig config;
        // Ticks 4 with step 1 satisfy the step checks, so only the value under test decides the
        // result.
        ASSERT_TRUE(config.Load(Write(std::string(";RTDS_APP:A,1,4,\n") + c.line + "\n@end\n").c_str())) << c.line;
        const RTDSDATAINFO& f = config.Fields()[0];
        EXPECT_EQ(f.type, c.type) << c.line;
        EXPECT_EQ(f.size, c.size) << c.line;
        EXPECT_DOUBLE_EQ(f.factor, c.factor) << c.line;
    }
}

// 300 is 0x12C, and its low byte 0x2C is 44. The empty app is the first one, so its inclusive last
// index is 0 - 1 and wraps; FieldCount must still give 0.
TEST_F(ParseConfigTest, TicksKeepTheirLowEightBitsAndAnAppWithoutFieldsHasAnEmptyRange)
{
    CRtdsParseConfig config;
    ASSERT_TRUE(config.Load(Write(";RTDS_APP:Empty,1,300,\n@end\n;RTDS_APP:B,2,2,\n@x,TYPE_UINT8,1,1,0,2,\n@end\n")
                                .c_str()));
    EXPECT_EQ(config.Apps()[0].ticksPerItem, 44);
    EXPECT_EQ(config.Apps()[0].FieldCount(), 0u);
    EXPECT_EQ(config.Apps()[1].FieldCount(), 1u);
    // Without fields only the 7 fixed bytes remain, the same 7 that begin the sum for a filled
    // app.
    EXPECT_EQ(config.LayoutLength(0), 7u);
}

// The table has one record per app line, 2 here, but the parser moves on to the next record only
// at @end. B therefore lands in record 0 over A, and record 1 stays blank. Field x has already
// taken index 0, so B starts at 1 and x belongs to no app.
TEST_F(ParseConfigTest, ASecondAppLineWithoutEndOverwritesTheFirstAndTheOtherRecordStaysEmpty)
{
    CRtdsParseConfig config;
    ASSERT_TRUE(config.Load(Write(";RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,\n;RTDS_APP:B,2,1,\n@y,TYPE_UINT8,1,1,0,1,\n"
                                  "@end\n").c_str()));
    ASSERT_EQ(config.Apps().size(), 2u);
    EXPECT_STREQ(config.Apps()[0].name, "B");
    EXPECT_EQ(config.Apps()[0].firstField, 1u);
    EXPECT_EQ(config.Apps()[0].FieldCount(), 1u);
    EXPECT_STREQ(config.Apps()[1].name, "");
    EXPECT_EQ(config.Apps()[1].FieldCount(), 0u);
}

// With no @end, the end of the file closes the range, so both fields still belong to A.
TEST_F(ParseConfigTest, AnAppOpenAtTheEndOfTheFileEndsThere)
{
    CRtdsParseConfig config;
    ASSERT_TRUE(config.Load(Write(";RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,\n@y,TYPE_UINT8,1,1,0,1,\n").c_str()));
    EXPECT_EQ(config.Apps()[0].FieldCount(), 2u);
}

// A refused Load must leave the apps, the fields and even the decoded values as they were. The
// reported line counts from 1; 0 goes with a problem of the whole file, such as having no active
// app.
TEST_F(ParseConfigTest, ABrokenFileIsRefusedAtItsLineAndThePreviousConfigurationStaysWhole)
{
    const std::string longApp(50, 'n'), longField(52, 'f');
    struct Case { const char* what; std::string text; CRtdsParseConfig::Problem problem; int line; };
    // An app line with two separators or a field line with seven is refused. The step must divide
    // the ticks: 4 % 3 is 1, and a step of 8 fails as well because 4 % 8 is 4. Order matters too:
    // a field or an @end is refused while no app is open, as in the last three cases.
    const Case cases[] = {
        {"nothing active", "#if 0\n;RTDS_APP:A,1,1,\n#endif\n", CRtdsParseConfig::PROBLEM_EMPTY, 0},
        {"app line with two separators", ";RTDS_APP:A,1,1\n", CRtdsParseConfig::PROBLEM_APP_SEPARATORS, 1},
        {"field line with seven", ";RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,2,\n",
         CRtdsParseConfig::PROBLEM_FIELD_SEPARATORS, 2},
        {"short app line", ";RTDS_APP,1,1,\n", CRtdsParseConfig::PROBLEM_SHORT_APP_LINE, 1},
        {"app name of 50", ";RTDS_APP:" + longApp + ",1,1,\n", CRtdsParseConfig::PROBLEM_LONG_NAME, 1},
        {"field name of 52", ";RTDS_APP:A,1,1,\n@" + longField + ",TYPE_UINT8,1,1,0,1,\n",
         CRtdsParseConfig::PROBLEM_LONG_NAME, 2},
        {"step 0", ";RTDS_APP:A,1,4,\n@x,TYPE_UINT8,1,1,0,0,\n", CRtdsParseConfig::PROBLEM_STEP_ZERO, 2},
        {"ticks not a multiple", ";RTDS_APP:A,1,4,\n@x,TYPE_UINT8,1,1,0,3,\n", CRtdsParseConfig::PROBLEM_STEP_TICKS, 2},
        {"step above ticks", ";RTDS_APP:A,1,4,\n@x,TYPE_UINT8,1,1,0,8,\n", CRtdsParseConfig::PROBLEM_STEP_TICKS, 2},
        {"field before any app", "@x,TYPE_UINT8,1,1,0,1,\n;RTDS_APP:A,1,1,\n@end\n",
         CRtdsParseConfig::PROBLEM_FIELD_OUTSIDE_APP, 1},
        {"field after the end", ";RTDS_APP:A,1,1,\n@end\n@x,TYPE_UINT8,1,1,0,1,\n",
         CRtdsParseConfig::PROBLEM_FIELD_OUTSIDE_APP, 3},
        {"more ends than apps", ";RTDS_APP:A,1,1,\n@x,TYPE_UINT8,1,1,0,1,\n@end\n@end\n;RTDS_APP:B,1,1,\n@end\n",
         CRtdsParseConfig::PROBLEM_END_OUTSIDE_APP, 4},
    };
    for (const Case& c : cases) {
        CRtdsParseConfig config;
        // The good file has its own name because cfg.txt is about to receive the broken text. A
        // new object per case keeps the problem of one case from being mistaken for that of the
        // next.
        ASSERT_TRUE(config.Load(Write(kTwoApps, "good.txt").c_str()));
        // Parsing leaves the value arrays empty, so finding these six bytes again shows that the
        // field table was kept and not rebuilt.
        config.Fields()[0].values.assign(6, 1);  // decoded values of the loaded file
        std::string path = Write(c.text);
        EXPECT_FALSE(config.Load(path.c_str())) << c.what;
        EXPECT_EQ(config.LastProblem(), c.problem) << c.what;
        EXPECT_EQ(config.LastLine(), c.line) << c.what;
        EXPECT_TRUE(config.Loaded());
        ASSERT_EQ(config.Apps().size(), 2u) << c.what;
        EXPECT_STREQ(config.Apps()[1].name, "Cell");
        EXPECT_EQ(config.Fields().size(), 4u);
        EXPECT_EQ(config.Fields()[0].values.size(), 6u);
        std::string text = CRtdsParseConfig::ProblemText(config.LastProblem(), path.c_str(), config.LastLine(), false);
        // With start 0, rfind can match only at position 0, so this checks that the text begins
        // with the phrase.
        EXPECT_EQ(text.rfind("配置文件错误:读取app数目，data数目.", 0), 0u) << text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
    }
}

// Both counters answer 0 for such a file, the same as for one with nothing active; Load tells the
// two apart by PROBLEM_CANNOT_OPEN and PROBLEM_EMPTY.
TEST_F(ParseConfigTest, AFileThatDoesNotOpenCountsNothingAndLoadsNothing)
{
    std::string path = m_folder.File("missing.txt");
    EXPECT_EQ(CRtdsParseConfig::CountConfigApps(path.c_str()), 0);
    EXPECT_EQ(CRtdsParseConfig::CountConfigData(path.c_str()), 0u);
    CRtdsParseConfig config;
    EXPECT_FALSE(config.Load(path.c_str()));
    EXPECT_EQ(config.LastProblem(), CRtdsParseConfig::PROBLEM_CANNOT_OPEN);
    EXPECT_FALSE(config.Loaded());
}

// The text before @ is 3 + 296 = 299 bytes, the longest piece read at once, so the cut falls right
// before @x. The counter takes that field although no app is open yet, which Load would refuse.
TEST_F(ParseConfigTest, ALineOfMoreThan299BytesIsReadAsTwoLines)
{
    // The second piece begins with "@": a field line of its own.
    std::string text = "// " + std::string(296, 'c') + "@x,TYPE_UINT8,1,1,0,1,\n;RTDS_APP:A,1,1,\n@end\n";
    std::string path = Write(text);
    EXPECT_EQ(CRtdsParseConfig::CountConfigData(path.c_str()), 1u);
}

}  // namespace
