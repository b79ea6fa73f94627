// The view manager's two readers: what a display and an alarm configuration fill, and each refusal's
// message with its file and line.
#include <gtest/gtest.h>

#include <string>

#include "os/messagesink.h"
#include "pelloran/pages/viewexpression.h"
#include "pelloran/pages/viewmanager.h"
#include "tests/pages/pagestest.h"

using namespace pagestest;
using enginetest::Engine;

namespace {

const std::string kComma2 = "\xA3\xAC";  // the full-width comma in GBK

// Both readers are driven through one file path and one view, so a second Display or Alarm in the
// same test loads over what the first left. Tests that need a clean start make their own
// CViewManager.
class ViewConfig : public ::testing::Test {
protected:
    uint32_t Display(const std::string& text)
    {
        enginetest::WriteFile(path, text);
        return view.LoadDisplayConfig(path.c_str(), &e.m);
    }
    uint32_t Alarm(const std::string& text)
    {
        enginetest::WriteFile(path, text);
        return view.LoadAlarmConfig(path.c_str(), &e.m);
    }
    // Joins the recorded messages with "|" so that a failed check prints what the reader actually
    // reported.
    std::string Messages() const
    {
        std::string all;
        for (const os::RecordingSink::Message& m : sink.Messages())
            all += m.text + "|";
        return all;
    }

    Engine e{Configuration()};
    // Needs e.dir, so it has to stay below e: members are initialised in the order of their
    // declaration.
    std::string path = e.dir.File("display.txt");
    CViewManager view;
    os::RecordingSink sink;
};

TEST_F(ViewConfig, ADisplayConfigurationFillsTheRecords)
{
    // The text mixes both kinds of comma and puts a plain comment line between the keyed ones;
    // neither disturbs the reading. @Sum names no channel and no signal, because its value comes
    // from the expression.
    EXPECT_EQ(1u, Display(";TN,First,\n"
                          ";TN,Main page,\n"
                          ";图片是否显示:,否,\n"
                          ";RTC是否显示:,是,\n"
                          ";开机设置RTC:,是,\n"
                          ";RTC时间设置:,RtcSet,RtcSetTime,RtcRead,RtcReadTime,\n"
                          "-->SOC,Pack,Soc,%,0.1,\n"
                          "a comment line\n"
                          ";GP,Pack,2,100,\n"
                          "@Volts,Pack,Voltage,0.1,,255-0-0,\n"
                          "@Sum,,,1," + std::string("-Voltage+Current") + ",0-0-255,\n"
                          "@end\n"
                          ";GP" + kComma2 + "Cells" + kComma2 + "1,\n"
                          "@Cell 1,Cells" + kComma2 + "Cell1,0.001,,\n"
                          "@end\n"));
    EXPECT_TRUE(sink.Messages().empty()) << Messages();
    // Two title lines are given, and the later one wins.
    EXPECT_EQ("Main page", view.title);
    EXPECT_EQ(0u, view.pictureShown);
    EXPECT_EQ(1u, view.rtcShown);
    EXPECT_EQ(1u, view.setRtcAtStart);
    EXPECT_STREQ("RtcSet", view.rtcSetLine.setChannel);
    EXPECT_STREQ("RtcReadTime", view.rtcSetLine.readSignal);
    EXPECT_STREQ("Soc", view.arrows[0].signal);
    EXPECT_DOUBLE_EQ(0.1, view.arrows[0].factor);
    EXPECT_EQ(2u, view.groupLineCount);
    EXPECT_EQ(5u, view.dataLineCount) << "the @end lines count too";
    EXPECT_STREQ("Pack", view.groups[0].name);
    EXPECT_EQ(100u, view.groups[0].valueWidth);
    // firstItem and lastItem are inclusive indexes into one item table shared by the groups: 0 to
    // 1 for the first group, 2 to 2 for the second. The second group line has no width field,
    // which gives width 0.
    EXPECT_EQ(0u, view.groups[0].firstItem);
    EXPECT_EQ(1u, view.groups[0].lastItem);
    EXPECT_EQ(2u, view.groups[1].firstItem);
    EXPECT_EQ(2u, view.groups[1].lastItem);
    EXPECT_EQ(0u, view.groups[1].valueWidth);
    // The colour is packed with red in the lowest byte: 255-0-0 is 255, and 0-0-255 is 255 * 65536
    // = 16711680.
    EXPECT_EQ(255u, view.items[0].colour);
    EXPECT_EQ(16711680u, view.items[1].colour);
    EXPECT_STREQ("-Voltage+Current", view.items[1].expression);
    EXPECT_STREQ("Cells", view.items[2].channel);
}

TEST_F(ViewConfig, OptionsNeedTheirSecondSeparator)
{
    // A field counts only when a separator closes it, so the answer on this line is not read. The
    // load still succeeds without a message, which makes a forgotten comma easy to overlook.
    EXPECT_EQ(1u, Display(";图片是否显示:,否\n"));
    EXPECT_EQ(1u, view.pictureShown) << "no field 1 without a trailing separator";
    EXPECT_EQ(1u, Display(";图片是否显示:,否,\n"));
    EXPECT_EQ(0u, view.pictureShown);
}

TEST_F(ViewConfig, AMissingFileLoadsNothingQuietly)
{
    // The return value is 0 here just as for a refused file. Only the missing message tells the
    // two apart.
    EXPECT_EQ(0u, view.LoadDisplayConfig(e.dir.File("none.txt").c_str(), &e.m));
    EXPECT_EQ(0u, view.LoadAlarmConfig(e.dir.File("none.txt").c_str(), &e.m));
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(0u, view.groupLineCount);
    EXPECT_EQ(0u, view.dataLineCount);
    EXPECT_EQ(0u, view.alarmGroupCount);
}

TEST_F(ViewConfig, AKeyedLineWithoutSeparatorEndsTheLoadSilently)
{
    for (const char* text : {";GP\n", "@x\n", ";TN\n", ";RTC时间设置:\n", "-->x\n"}) {
        // A new manager for each text, so that nothing read from one line can influence the next.
        // All of them return 0 without a message, unlike the wrong comma counts, which are
        // reported.
        CViewManager fresh;
        enginetest::WriteFile(path, text);
        EXPECT_EQ(0u, fresh.LoadDisplayConfig(path.c_str(), &e.m)) << text;
    }
    EXPECT_TRUE(sink.Messages().empty()) << Messages();
}

struct Refusal {
    std::string text;
    std::string message;  // with FILE for the path
};

// Replaces the first FILE in the expected message with the real path, which is known only at run
// time. The message is taken by value because it is changed in place; without FILE it comes back
// as it was.
std::string WithPath(std::string message, const std::string& path)
{
    size_t at = message.find("FILE");
    return at == std::string::npos ? message : message.replace(at, 4, path);
}

TEST_F(ViewConfig, EachDisplayRefusalNamesFileAndLine)
{
    std::string many;
    for (int i = 0; i < 21; ++i)
        many += ";GP,G,1,\n@a,Pack,Voltage,1,,\n@end\n";
    std::string manyArrows;
    for (int i = 0; i < 6; ++i)
        manyArrows += "-->A,Pack,Voltage,x,1,\n";
    std::string manyItems = ";GP,Big,0,\n";
    for (int i = 0; i < 501; ++i)
        manyItems += "@a,Pack,Voltage,1,,\n";
    std::string twenty = "A";
    // Twenty operators, one more than the limit of 19 that the message names.
    for (int i = 0; i < 20; ++i)
        twenty += "+A";
    const Refusal cases[] = {
        {"\n;GP,a,1,2,3,\n", "文件：FILE，第2行,多了一个逗号"},
        {";GP,a,\n", "文件：FILE，第1行,缺少一个逗号"},
        {"@a,b,c,d,e,f,g,\n", "文件：FILE，第1行,多了一个逗号"},
        {"@a,b,c,d,\n", "文件：FILE，第1行,缺少一个逗号"},
        {"@a,,,,,,,,,,,,,,,,\n", "文件：FILE，第1行,缺少一个逗号"},  // 16 separators count as one
        {";RTC时间设置:,a,b,c,d,e,\n", "文件：FILE，第1行多了一个逗号！"},
        {"-->a,b,c,\n", "文件：FILE，第1行缺少一个逗号！"},
        {"@Volts,Nowhere,Voltage,1,,\n", "文件：FILE,第1行\n数据来源通道名：Nowhere 在主配置文件中找不到！"},
        {"@Volts,Pack,Cell1,1,,\n", "文件：FILE,第1行\n数据名称：Cell1 不在数据来源通道：Pack 中！"},
        {"@Sum,,,1,Voltage*Nobody,\n", "文件：FILE,第1行\n数据名称：Nobody 在主配置文件中找不到！"},
        {"-->A,Pack,Cell1,x,1,\n", "文件：FILE,第1行\n数据名称：Cell1 不在数据来源通道：Pack 中！"},
        {";RTC时间设置:,None,x,RtcRead,RtcReadTime,\n", "文件：FILE,第1行\n数据来源通道名：None 在主配置文件中找不到！"},
        {";GP,G,2,\n@a,Pack,Voltage,1,,\n@b,Pack,Voltage,1,,\n@c,Pack,Voltage,1,,\n@end\n",
         "文件：FILE\n视图组：1 数据个数：2 与实际配置的数据个数：3 不相等！"},
        {";图片是否显示:,maybe,\n",
         "文件：FILE，第1行,\n图片是否显示配置错误。\n请参考（;图片是否显示:,是,）\n（;图片是否显示:,否,）"},
        {";RTC是否显示:,1,\n", "文件：FILE，第1行,\nRTC是否显示配置错误。\n请参考（;RTC是否显示:,是,）\n（;RTC是否显示:,否,）"},
        {";开机设置RTC:,x,\n", "文件：FILE，第1行,\n开机设置RTC配置错误。\n请参考（;开机设置RTC:,是,）\n（;开机设置RTC:,否,）"},
        {";条形码扫描支持:,x,\n",
         "文件：FILE，第1行,\n条形码扫描支持配置错误。\n请参考（;条形码扫描支持:,是,）\n（;条形码扫描支持:,否,）"},
        // Beyond the tables and fields.
        {many, "文件：FILE，第61行\n视图组数目超过20个，其后的配置无法读取"},
        {manyArrows, "文件：FILE，第6行\n箭头数目超过5个，其后的配置无法读取"},
        {manyItems, "文件：FILE，第502行\n数据数目超过500个，其后的配置无法读取"},
        {"@" + std::string(50, 'L') + ",Pack,Voltage,1,,\n",
         "文件：FILE，第1行\n数据描述：" + std::string(50, 'L') + " 超过49个字符"},
        {"@S,,,1," + std::string(200, 'E') + ",\n", "文件：FILE，第1行\n表达式：" + std::string(200, 'E') + " 超过199个字符"},
        {"@S,,,1," + twenty + ",\n", "文件：FILE，第1行\n表达式：" + twenty + " 的运算符超过19个"},
        {"@S,,,1,Voltage++Current,\n", "文件：FILE，第1行\n表达式：Voltage++Current 缺少运算数据"},
        {"@S,,,1,Voltage+,\n", "文件：FILE，第1行\n表达式：Voltage+ 缺少运算数据"},
        {"@S,,,1,Voltage+" + std::string(50, 'N') + ",\n",
         "文件：FILE，第1行\n数据名称：" + std::string(50, 'N') + " 超过49个字符"},
    };
    for (const Refusal& c : cases) {
        // Counts would carry over from the case before, hence a new manager and an emptied sink
        // for each case.
        CViewManager fresh;
        sink.Clear();
        enginetest::WriteFile(path, c.text);
        EXPECT_EQ(0u, fresh.LoadDisplayConfig(path.c_str(), &e.m)) << c.text.substr(0, 60);
        // Exactly one message: reading ends at the first refusal. This has to be an ASSERT because
        // the next line takes element 0. The texts are cut to 60 characters since some run to
        // hundreds of lines.
        ASSERT_EQ(1u, sink.Messages().size()) << c.text.substr(0, 60) << " " << Messages();
        EXPECT_EQ(WithPath(c.message, path), sink.Messages()[0].text);
        EXPECT_EQ("错误提示", sink.Messages()[0].caption);
    }
}

TEST_F(ViewConfig, TheTablesAreNeverWrittenBeyondTheirEnds)
{
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += ";GP,G,1,\n@a,Pack,Voltage,1,,\n@end\n";
    EXPECT_EQ(0u, Display(many));
    // groupLineCount counts the group lines of the whole file, 30, even though the table has room
    // for 20. Loops over groups must therefore stop at GroupBound() and not at the line count.
    EXPECT_EQ(30u, view.groupLineCount);
    EXPECT_EQ(20u, view.GroupBound());
    EXPECT_EQ(20u, view.groupsRead);
}

TEST_F(ViewConfig, LongNamesOfTheRtcArrowAndGroupLinesAreNotStored)
{
    // At 49 characters these names are dropped whole, not cut, and the load still succeeds. The
    // other fields of the line are kept, as the signal of the arrow shows. Item descriptions
    // behave differently: they are refused, and only above 49.
    std::string longName(49, 'x');
    EXPECT_EQ(1u, Display(";GP," + longName + ",0,\n@end\n-->" + longName + ",Pack,Voltage," + longName + ",2,\n"));
    EXPECT_STREQ("", view.groups[0].name);
    EXPECT_STREQ("", view.arrows[0].name);
    EXPECT_STREQ("Voltage", view.arrows[0].signal);
    EXPECT_STREQ("", view.arrows[0].text);
}

TEST_F(ViewConfig, AnAlarmConfigurationFillsGroupsAndAlarms)
{
    // Nine digits do not fit 32 bits, and the mask becomes FFFFFFFF instead of losing its front
    // digit. "SOME" is no known mode but is accepted and stored as ALARM_MODE_OTHER. The arrange
    // line may stand after the groups.
    EXPECT_EQ(1u, Alarm(";ALARMTYPE,Warnings,2,ALL,\n"
                        "@1A,Over voltage,Alarm,TRUE,\n"
                        "@ffff,Any,Alarm,FALSE,\n"
                        "@end\n"
                        ";ALARMTYPE" + kComma2 + "Faults,1,PART,\n"
                        "@123456789,All bits,Alarm,TRUE,\n"
                        "@end\n"
                        ";ALARMTYPE,Odd,0,SOME,\n"
                        "@end\n"
                        "自动补充排列,是,\n"));
    EXPECT_TRUE(sink.Messages().empty()) << Messages();
    EXPECT_EQ(3u, view.alarmGroupCount);
    EXPECT_EQ(1u, view.autoArrange);
    EXPECT_EQ(ALARM_MODE_ALL, view.alarmGroups[0].mode);
    EXPECT_EQ(ALARM_MODE_PART, view.alarmGroups[1].mode);
    EXPECT_EQ(ALARM_MODE_OTHER, view.alarmGroups[2].mode);
    // Like the items, alarms sit in one table and the group indexes are inclusive: 0 to 1, then 2.
    EXPECT_EQ(0, view.alarmGroups[0].firstAlarm);
    EXPECT_EQ(1, view.alarmGroups[0].lastAlarm);
    EXPECT_EQ(2, view.alarmGroups[1].firstAlarm);
    EXPECT_EQ(26u, view.alarms[0].mask);
    EXPECT_EQ(65535u, view.alarms[1].mask);
    EXPECT_EQ(0xFFFFFFFFu, view.alarms[2].mask);
    EXPECT_EQ(1, view.alarms[0].save);
    EXPECT_EQ(0, view.alarms[1].save);
    uint32_t begin, end;
    // GroupAlarms turns the inclusive pair into a begin and an end that is one past the last.
    // Inclusive indexes are awkward for a group without alarms; here begin equals end, and a loop
    // simply does not run.
    CViewManager::GroupAlarms(view.alarmGroups[2], &begin, &end);
    EXPECT_EQ(begin, end) << "an empty group has no alarms";
}

TEST_F(ViewConfig, EachAlarmRefusalNamesFileAndLine)
{
    std::string manyAlarms = ";ALARMTYPE,G,101,ALL,\n";
    for (int i = 0; i < 101; ++i)
        manyAlarms += "@1,a,Alarm,TRUE,\n";
    std::string manyGroups;
    for (int i = 0; i < 21; ++i)
        manyGroups += ";ALARMTYPE,G,0,ALL,\n@end\n";
    // Several texts have an alarm line with no group before it, so the checks of its fields do not
    // depend on a group. An empty data source is looked up like a name and reported as not found.
    const Refusal cases[] = {
        {";ALARMTYPE,a,1,ALL,x,\n", "文件：FILE，第1行多了一个逗号！"},
        {";ALARMTYPE,a,1,\n", "文件：FILE，第1行缺少一个逗号！"},
        {"@1,a,Alarm,\n", "文件：FILE，第1行缺少一个逗号！"},
        {"@1,a,Nobody,TRUE,\n", "文件：FILE,第1行\n数据来源：Nobody 在主配置文件中找不到！"},
        {"@1,a,,TRUE,\n", "文件：FILE,第1行\n数据来源： 在主配置文件中找不到！"},
        {"@1,a,Alarm,YES,\n", "文件：FILE，第1行\n报警保存标示：YES 无法识别\n请参考:TRUE，FALSE"},
        {";ALARMTYPE,a,2,ALL,\n@1,a,Alarm,TRUE,\n@end\n", "文件：FILE\n报警组：1 报警个数：2 与实际配置的报警个数：1 不相等！"},
        {"@0x1,a,Alarm,TRUE,\n", "文件：FILE，第1行\n报警掩码：0x1 不是十六进制数"},
        {"@1G,a,Alarm,TRUE,\n", "文件：FILE，第1行\n报警掩码：1G 不是十六进制数"},
        {manyAlarms, "文件：FILE，第102行\n报警数目超过100个，其后的配置无法读取"},
        {manyGroups, "文件：FILE，第41行\n报警组数目超过20个，其后的配置无法读取"},
        {"@1," + std::string(50, 'n') + ",Alarm,TRUE,\n", "文件：FILE，第1行\n报警名称：" + std::string(50, 'n') + " 超过49个字符"},
    };
    for (const Refusal& c : cases) {
        CViewManager fresh;
        sink.Clear();
        enginetest::WriteFile(path, c.text);
        EXPECT_EQ(0u, fresh.LoadAlarmConfig(path.c_str(), &e.m)) << c.text.substr(0, 60);
        ASSERT_EQ(1u, sink.Messages().size()) << c.text.substr(0, 60) << " " << Messages();
        EXPECT_EQ(WithPath(c.message, path), sink.Messages()[0].text);
    }
}

TEST_F(ViewConfig, AnArrangeLineWithoutItsCommasIsReportedAndReadingGoesOn)
{
    // In contrast to the refusals, this message does not end the load: the result is 1, the switch
    // stays 0 and the group on the next line is read.
    EXPECT_EQ(1u, Alarm("自动补充排列,\n;ALARMTYPE,G,0,ALL,\n@end\n"));
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ(WithPath("文件：FILE，第1行缺少逗号！", path), sink.Messages()[0].text);
    EXPECT_EQ(0, view.autoArrange);
    EXPECT_EQ(1u, view.alarmGroupsRead);
}

TEST(ViewMasks, HexadecimalMasks)
{
    // Characters that are no hexadecimal digits are skipped and only clear the flag: "1 2" gives
    // 0x12 and "0x10" gives 0x010. The number alone does not reveal a bad text, so a caller has to
    // check valid. An empty text is a valid 0.
    struct Case {
        const char* text;
        uint32_t value;
        bool valid;
    } cases[] = {
        {"1A", 26, true}, {"ffff", 65535, true}, {"123456789", 0xFFFFFFFF, true}, {"", 0, true},
        {"FFFFFFFF", 0xFFFFFFFF, true}, {"0x10", 0x010, false}, {"1 2", 0x12, false}, {"g", 0, false},
    };
    for (const Case& c : cases) {
        // Left unset on purpose of the check: HexToNumber has to write the flag for good texts as
        // well as bad ones.
        bool valid;
        EXPECT_EQ(c.value, CViewManager::HexToNumber(c.text, &valid)) << c.text;
        EXPECT_EQ(c.valid, valid) << c.text;
    }
}

TEST(ViewExpressions, LeftToRightWithoutPrecedence)
{
    // A+B*C with 1, 2, 3 is (1 + 2) * 3 = 9, not 7. Division by 0 leaves the left side, 7, and so
    // does 7 % 0.5. Results have three decimals unless those would all be zero: 12.0004 is shown
    // as "12", 14.5 - 2 as "12.500".
    struct Case {
        const char* text;
        std::vector<double> values;
        const char* shown;
    } cases[] = {
        {"A+B*C", {1, 2, 3}, "9"},
        {"A/B", {7, 0}, "7"},
        {"A%B", {7, 0.5}, "7"},
        {"A&B", {6, 3}, "2"},
        {"A|B", {6, 3}, "7"},
        {"A%B", {7, 4}, "3"},
        {"A&B", {6, -1}, "6"},
        {"A-B", {14.5, 2}, "12.500"},
        {"A", {12.0004}, "12"},
        {"A", {-2.5}, "-2.500"},
        {"A", {-2.0004}, "-2"},
        {"-A+B", {2, 3}, "5"},  // a leading operator is skipped
        {"A/B", {1, 3}, "0.333"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> operands;
        std::string operators;
        CViewExpression::Split(c.text, &operands, &operators);
        // Evaluate needs one value for each operand, so a wrong split has to stop the test before
        // the values are combined. In "-A+B" the skipped minus leaves two operands and the result
        // 5, not 1.
        ASSERT_EQ(c.values.size(), operands.size()) << c.text;
        EXPECT_EQ(c.shown, CViewExpression::Format(CViewExpression::Evaluate(c.values, operators))) << c.text;
    }
    std::vector<std::string> operands;
    std::string operators;
    // Two operators in a row give an empty operand between them and are not merged. The display
    // reader refuses such an expression as lacking an operand.
    CViewExpression::Split("A++B", &operands, &operators);
    EXPECT_EQ((std::vector<std::string>{"A", "", "B"}), operands);
    EXPECT_EQ("++", operators);
}

}  // namespace
