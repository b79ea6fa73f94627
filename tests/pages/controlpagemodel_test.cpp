// The control page without its window: layout of the groups, the refresh of following groups, the
// detection, and the set with every refusal, the confirmation, the writes and the result check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/controlpagemodel.h"
#include "pelloran/pages/infolog.h"
#include "pelloran/pages/pagemessage.h"
#include "tests/pages/pagestest.h"

using namespace pagestest;
using enginetest::Engine;

namespace {

// Tab 2 of the page tests' configuration: SetLimits (data), Limits (status), an enable channel.
std::string ControlTable()
{
    // Appended without a separator, so Configuration() has to end with a line break. Enable
    // carries two signals so that a set can show that writing Switch also clears its neighbour
    // Other.
    return Configuration() + ";CH,Enable,1824F4XX,137,1800F4XX,SEND,200,S,B,2,4,2,DISABLE,\r\n"
                             "@Switch,HEX,,8,UINT8,1,0,0,FALSE,,\r\n"
                             "@Other,HEX,,8,UINT8,1,0,7,FALSE,,\r\n"
                             "@end\r\n";
}

// GoogleTest builds a new fixture for each test, so the engine, the parsed groups and the page
// start fresh. The rule list and the log folders are program-wide and outlive it, which is why
// SetUp() and TearDown() reset them.
class ControlPage : public ::testing::Test {
protected:
    // Each step feeds the next: Parse() reads the groups against the engine's channels,
    // LoadEnableList() adds the link from a data channel to its status channel, Init() hands both
    // to the page, and Layout() places the frames. The default link pairs SetLimits with Limits;
    // without it OnGroupRead() refuses.
    void Load(const std::string& config, const std::string& links = "@SetLimits,Limits,DISABLE,\n")
    {
        std::string path = e.dir.File("ControlConfig_1.txt");
        enginetest::WriteFile(path, config);
        std::string linkPath = e.dir.File("connectChannl.txt");
        enginetest::WriteFile(linkPath, links);
        control.Parse(path.c_str(), &e.m);
        control.LoadEnableList(linkPath.c_str());
        page.Init(&control, &e.m, nullptr, false);
        // This local hides the recorder of the same name: what Layout() reports is dropped here
        // and does not turn up in Told().
        std::vector<std::string> messages;
        page.Layout(1366, 700, &messages);
    }
    void SetUp() override
    {
        ParameterRuleList.clear();
        CInfoLog::SetFolders({e.dir.Path() + "/"});
        // With the send flags cleared, a 1 in a later check comes from the page's own work and not
        // from the configuration.
        for (uint32_t c = 0; c < e.m.channelCount; ++c)
            e.m.channels[c].sendEnable = 0;
    }
    void TearDown() override { CInfoLog::SetFolders({}); }
    // The group following -> frozen, as the detection ends on a complete status channel.
    void Freeze(int g)
    {
        // OnGroupRead() sets valid to 0, so the complete report has to be simulated after it; set
        // before, the flag would be wiped and the tick would not end the detection. An ASSERT that
        // fails here leaves this helper, not the calling test.
        ASSERT_TRUE(page.OnGroupRead(g));
        Ch(e, "Limits").valid = 1;
        ASSERT_TRUE(page.OnDetectionTick());
        ASSERT_EQ(CControlPageModel::FROZEN, page.GroupAt(g).update_);
    }
    std::vector<std::string> Told() const
    {
        std::vector<std::string> texts;
        for (const auto& m : messages.Entries)
            texts.push_back(m.text);
        return texts;
    }

    // Declared first and so destroyed last: control and page are given &e.m, and "Info.log" lies
    // in e.dir.
    Engine e{ControlTable()};
    CControlManager control;
    CControlPageModel page;
    PageMessage::Recorder messages{PageMessage::ANSWER_YES};
    os::RecordingSink configMessages;
};

// The GP fields are caption, data channel, item count, enable channel, enable signal, enable value
// 90, box width 80 and question. The doubled backslashes put the characters \r\n into the file,
// and the hyphen takes the place of a comma, which would end the field; the operator reads
// "Over,Under" on a second line. An item gives caption, data channel, data signal, initial text
// and status signal.
const char kGroup[] = ";TN,Limits,\n"
                      ";GP,Limits,SetLimits,2,Enable,Switch,90,80,Set the limits?\\r\\nOver-Under,\n"
                      "@Over,SetLimits,OverVoltageSet,3.650,OverVoltage,\n"
                      "@Under,SetLimits,UnderVoltageSet,2.800,UnderVoltage,\n"
                      "@end\n";

TEST_F(ControlPage, GroupsAreLaidOutInColumnsOfFrames)
{
    Load(";TN,T,\n;GP,One,SetLimits,1,,,,100,,\n@a,SetLimits,OverVoltageSet,0,OverVoltage,\n@end\n"
         ";GP,Narrow,SetLimits,1,,,,40,,\n@b,SetLimits,OverVoltageSet,0,OverVoltage,\n@end\n"
         ";GP,Five,SetLimits,5,,,,,,\n@c,SetLimits,OverVoltageSet,0,OverVoltage,\n@d,SetLimits,OverVoltageSet,0,OverVoltage,\n"
         "@e,SetLimits,OverVoltageSet,0,OverVoltage,\n@f,SetLimits,OverVoltageSet,0,OverVoltage,\n"
         "@g,SetLimits,OverVoltageSet,0,OverVoltage,\n@end\n");
    EXPECT_EQ(PageRect(5, 10, 261, 104), page.GroupAt(0).frame) << "one item, width 100: max(231, 220) + 30";
    EXPECT_EQ(422, page.GroupAt(1).frame.w) << "width 40 counts as 60: 2 x 191 + 40";
    // Five items at two per row take three rows: 3 x 29 + 75 = 162 pixels.
    EXPECT_EQ(3 * 29 + 75, page.GroupAt(2).frame.h);
    EXPECT_EQ(page.GroupAt(2).frame.y + 30 + 3 * 29, page.GroupAt(2).update.y);
    EXPECT_EQ(PageRect(20, 40 + 29 + 70, 130, 24), page.BoxAt(1).label) << "the second group below the first";
    // Boxes are numbered on across the groups: 0 and 1 belong to the two groups of one item, so
    // box 3 is item 1 of Five. That index is odd, which puts it in the right half at x = 352; y =
    // 235 is 3 above its row at 238.
    EXPECT_EQ(PageRect(20 + 191 + 141, 40 + 29 + 70 + 29 + 70 - 3, 60, 24), page.BoxAt(3).value)
        << "odd items in the right half";
}

TEST_F(ControlPage, AGroupThatDoesNotFitIsReportedAndHidden)
{
    std::string many = ";TN,T,\n";
    // Six items take three rows, so a frame is 162 high, as for Five above. Ten of them need 1620
    // pixels against a page height of 700, and the further columns run out of width.
    for (int g = 0; g < 11; ++g)
        many += ";GP,G,SetLimits,6,,,,200,,\n"
                "@a,SetLimits,OverVoltageSet,0,OverVoltage,\n@a,SetLimits,OverVoltageSet,0,OverVoltage,\n"
                "@a,SetLimits,OverVoltageSet,0,OverVoltage,\n@a,SetLimits,OverVoltageSet,0,OverVoltage,\n"
                "@a,SetLimits,OverVoltageSet,0,OverVoltage,\n@a,SetLimits,OverVoltageSet,0,OverVoltage,\n@end\n";
    // Load() would drop the layout messages, so its steps are repeated with a list that is kept.
    // The link file is left out, as the layout does without it.
    std::string path = e.dir.File("many.txt");
    enginetest::WriteFile(path, many);
    control.Parse(path.c_str(), &e.m);
    page.Init(&control, &e.m, nullptr, false);
    std::vector<std::string> messages;
    page.Layout(1366, 700, &messages);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("控制页面宽度不够，放不下了", messages[0]);
    EXPECT_EQ(10, page.GroupCount()) << "an eleventh group is never shown";
    // The tenth group is counted although it found no place, so GroupCount() alone does not tell
    // what is visible.
    EXPECT_FALSE(page.GroupAt(9).placed);
}

TEST_F(ControlPage, FollowingGroupsShowTheStatusChannel)
{
    Load(kGroup);
    EXPECT_EQ("3.650", page.BoxText(0)) << "the initial text";
    // Raw 3700 at 0.001 per step is shown as 3.700.
    Sig(e, "OverVoltage").value = 3700;
    page.Refresh();
    EXPECT_EQ("3.700", page.BoxText(0));
    Freeze(0);
    Sig(e, "OverVoltage").value = 3800;
    page.Refresh();
    EXPECT_EQ("3.700", page.BoxText(0)) << "a frozen group keeps its boxes";
}

TEST_F(ControlPage, ADetectionWaitsForACompleteReportOrGivesUpAtTheEleventhTick)
{
    Load(kGroup);
    // Set beforehand so that the 0 checked below has to come from OnGroupRead().
    Ch(e, "Limits").valid = 1;
    ASSERT_TRUE(page.OnGroupRead(0));
    EXPECT_EQ(0, Ch(e, "Limits").valid) << "a fresh report is awaited";
    EXPECT_EQ("数据检测中...", page.UpdateCaption(0));
    EXPECT_FALSE(page.OnGroupRead(0));
    EXPECT_EQ((std::vector<std::string>{"数据检测中，请稍候."}), Told());
    // valid stays 0, so ten ticks pass without a result. The eleventh returns true although
    // nothing arrived: true means that the detection has ended, and update_ tells whether it ended
    // FROZEN or FOLLOWING.
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_FALSE(page.OnDetectionTick()) << tick;
    EXPECT_TRUE(page.OnDetectionTick());
    EXPECT_EQ("10s未收全通道数据.", Told().back());
    EXPECT_EQ(CControlPageModel::FOLLOWING, page.GroupAt(0).update_);
}

TEST_F(ControlPage, EachRefusalOfASet)
{
    // The checks run in order: group not frozen, status channel incomplete, text not a number,
    // value against a rule. Each step below removes the cause of the refusal before it, else the
    // earlier message would come again.
    Load(kGroup);
    page.SetParameters(0);
    EXPECT_EQ("请先停止更新数据显示，在修改参数进行设置！", Told().back());
    Freeze(0);
    Ch(e, "Limits").valid = 0;
    page.SetParameters(0);
    EXPECT_EQ("通道数据未收全", Told().back());
    Ch(e, "Limits").valid = 1;
    page.BoxText(0) = "3.7x";
    page.SetParameters(0);
    EXPECT_EQ("数据：OverVoltageSet设置值无效.", Told().back());
    PARARULEINFO rule = {};
    strcpy(rule.dataName, "OverVoltageSet");
    // 3.7 is not less than 3, and neither is its raw value 3700, so the rule refuses it.
    rule.rule = RULE_LESS;
    rule.unsignedValue = 3;
    ParameterRuleList.push_back(rule);
    page.BoxText(0) = "3.7";
    page.SetParameters(0);
    EXPECT_EQ("数据：OverVoltageSet设置值不符合规则.", Told().back());
    EXPECT_EQ(0, Ch(e, "SetLimits").sendEnable) << "nothing was sent";
    EXPECT_EQ(0, Ch(e, "Enable").sendEnable);

    // LoadEnableList() is not called for this manager, so SetLimits has no status channel to read.
    CControlManager unlinked;
    std::string path = e.dir.File("ControlConfig_1.txt");
    unlinked.Parse(path.c_str(), &e.m);
    CControlPageModel other;
    other.Init(&unlinked, &e.m, nullptr, false);
    std::vector<std::string> messages;
    other.Layout(1366, 700, &messages);
    EXPECT_FALSE(other.OnGroupRead(0));
    EXPECT_EQ("获取状态通道名失败，请检查绑定通道配置文件！", Told().back());
}

TEST_F(ControlPage, AnsweringNoLogsTheAnswerAndFollowsTheDeviceAgain)
{
    Load(kGroup);
    Freeze(0);
    messages.Answer = PageMessage::ANSWER_NO;
    page.SetParameters(0);
    ASSERT_EQ(PageMessage::YES_NO, messages.Entries.back().buttons);
    EXPECT_EQ("Set the limits?\r\nOver,Under", messages.Entries.back().text);
    EXPECT_EQ("提示", messages.Entries.back().caption);
    // Following again means that the next Refresh() may replace what the operator typed.
    EXPECT_EQ(CControlPageModel::FOLLOWING, page.GroupAt(0).update_);
    EXPECT_EQ(0, Ch(e, "SetLimits").sendEnable);
    const std::string log = enginetest::ReadFile(e.dir.File("Info.log"));
    EXPECT_NE(std::string::npos, log.find(" 已点击“否”按钮(Set the limits?\r\nOver,Under)\r\n\r\n"));
}

TEST_F(ControlPage, ASetSwitchesTheEnableOnWritesTheBoxesAndEndsWhenTheDeviceReports)
{
    Load(kGroup);
    Sig(e, "Other").value = 7;
    Freeze(0);
    page.BoxText(0) = "3.700";
    page.BoxText(1) = "2.750";
    page.SetParameters(0);
    EXPECT_EQ("设置中...", page.SetCaption(0));
    EXPECT_EQ(1, Ch(e, "Enable").sendEnable);
    EXPECT_EQ(90u, Sig(e, "Switch").value & 0xFF);
    EXPECT_EQ(0u, Sig(e, "Other").value & 0xFF) << "the enable channel's other signals are cleared";
    EXPECT_EQ(1, Ch(e, "SetLimits").sendEnable);
    EXPECT_EQ(1, Ch(e, "Limits").sendEnable) << "the status channel is requested";
    EXPECT_EQ(3700u, Sig(e, "OverVoltageSet").value & 0xFFFF);
    EXPECT_EQ(2750u, Sig(e, "UnderVoltageSet").value & 0xFFFF);
    // The status signals do not hold the typed values yet, so this check leaves the set pending.
    // Once both agree, the next check ends it.
    page.CheckSetResult();
    EXPECT_TRUE(page.GroupAt(0).setting);
    Sig(e, "OverVoltage").value = 3700;
    Sig(e, "UnderVoltage").value = 2750;
    page.CheckSetResult();
    EXPECT_EQ("设置成功", Told().back());
    EXPECT_EQ(CControlPageModel::FOLLOWING, page.GroupAt(0).update_);
    EXPECT_EQ(0, Ch(e, "Enable").sendEnable);
    EXPECT_EQ(0u, Sig(e, "Switch").value & 0xFF);
    EXPECT_EQ(0, Ch(e, "SetLimits").sendEnable);
    EXPECT_EQ(1, Ch(e, "Limits").sendEnable) << "left requesting";
}

TEST_F(ControlPage, ASetWithoutAnswerFailsAtTheSixteenthCheckAndASecondSetEndsTheFirst)
{
    // The group Again shares the Enable channel and Switch with group 0 but uses 51, so the value
    // in Switch tells which group wrote last.
    Load(std::string(kGroup) + ";GP,Again,SetLimits,1,Enable,Switch,51,80,,\n"
                               "@Over,SetLimits,OverVoltageSet,3.650,OverVoltage,\n@end\n");
    Freeze(0);
    page.BoxText(0) = "3.700";
    page.SetParameters(0);
    for (int tick = 0; tick < 15; ++tick)
        page.CheckSetResult();
    EXPECT_TRUE(page.GroupAt(0).setting);
    page.CheckSetResult();
    EXPECT_EQ("设置不成功", Told().back());
    EXPECT_EQ(CControlPageModel::FROZEN, page.GroupAt(0).update_) << "the operator's values stay";
    EXPECT_EQ(0, Ch(e, "SetLimits").sendEnable);

    page.SetParameters(0);
    ASSERT_TRUE(page.GroupAt(0).setting);
    Freeze(1);
    // Drops the question of group 0's second set, so that the list below holds just what setting
    // group 1 causes.
    messages.Entries.clear();
    page.SetParameters(1);
    EXPECT_EQ((std::vector<std::string>{"设置不成功"}), Told()) << "group 1 has no confirmation text";
    EXPECT_FALSE(page.GroupAt(0).setting);
    EXPECT_EQ("设置参数", page.SetCaption(0));
    EXPECT_TRUE(page.GroupAt(1).setting);
    // The order counts: ending group 0's set writes 0 to Switch, so group 1 has to write its 51
    // afterwards.
    EXPECT_EQ(51u, Sig(e, "Switch").value & 0xFF) << "the second group's enable value after the first switched off";
}

}  // namespace
