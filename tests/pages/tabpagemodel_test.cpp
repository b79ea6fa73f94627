// The TAB page without its window: which channels it places and where, what a refresh shows (with link
// rows), and what finishing an edit writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/tabpagemodel.h"
#include "pelloran/sources/tabdisplaytable.h"
#include "tests/pages/pagestest.h"

using namespace pagestest;
using enginetest::Engine;

namespace {

// Builds one ";CH" line of the main configuration. The command number goes into the id as 10 +
// command, so command 1 gives 1811F4XX; tests pass different numbers to keep the channels of one
// configuration apart. The caller must append the signal lines and the closing "@end".
std::string Channel(const std::string& name, const char* direction, int tab, int list, int rows, int command = 1)
{
    return ";CH," + name + ",18" + std::to_string(10 + command) + "F4XX," + std::to_string(command) + ",1800F4XX," +
           direction + ",1000,S,B," + std::to_string(tab) + "," + std::to_string(list) + "," + std::to_string(rows) +
           ",ENABLE,\r\n";
}

std::string Signal(const std::string& name, const char* type = "UINT16", const char* factor = "1",
                   const char* format = "DEC")
{
    // Copied into a std::string because == on two const char pointers would compare addresses, not
    // the type names. A type that is neither 8 nor 32 bits wide falls through to "16" on the next
    // line.
    std::string t = type;
    const char* bits = t == "UINT8" || t == "INT8" ? "8" : t == "UINT32" || t == "INT32" ? "32" : "16";
    return "@" + name + "," + format + ",," + bits + "," + type + "," + factor + ",0,0,TRUE,,\r\n";
}

// A display table that hides nothing: three tabs are counted, and 40 lists are switched on in each
// entry of the table, so a test only has to clear the one flag it is about.
TabDisplayTable AllShown()
{
    TabDisplayTable t;
    t.tabCount = 3;
    for (auto& tab : t.tabs) {
        tab.shown = 1;
        tab.listCount = 40;
        for (auto& l : tab.lists)
            l.shown = 1;
    }
    return t;
}

TEST(TabPageLayout, ListsStackInColumnsOfAFifthOfThePage)
{
    // The expected heights follow 48 + 16 per row: 208 for the 10 rows of A and 528 for the 30
    // rows of B. Together they need 736 of the 600 available, so B has to open a second column.
    // "Other" lies on tab 1 and must not show up among the places of tab 0.
    Engine e(Channel("A", "RECV", 0, 0, 10, 1) + Signal("a") + "@end\r\n" + Channel("B", "RECV", 0, 1, 30, 2) +
             Signal("b") + "@end\r\n" + Channel("Other", "RECV", 1, 0, 1, 3) + Signal("o") + "@end\r\n");
    CTabPageModel page;
    page.Init(0, &e.m);
    TabDisplayTable table = AllShown();
    std::vector<std::string> messages;
    ASSERT_TRUE(page.Layout(&table, 1000, 600, &messages));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(2u, page.Places().size());
    // Five columns with four gaps of 10 between them: (1000 - 40) / 5 = 192, so the second column
    // starts at 192 + 10 = 202.
    const int u = (1000 - 40) / 5;
    EXPECT_EQ(PageRect(0, 0, u, 20), page.Places()[0].check);
    EXPECT_EQ(PageRect(0, 20, u, 208 - 20), page.Places()[0].listRect);
    EXPECT_EQ(PageRect(u + 10, 0, u, 20), page.Places()[1].check) << "528 does not fit below 208 in 600";
    EXPECT_EQ("A", page.Places()[0].name);
    int name, value, unit;
    CTabPageModel::ColumnWidths(u, &name, &value, &unit);
    // The three widths share 192 - 20 = 172 in whole pixels: 86, 57 and 28. Integer division loses
    // one pixel, so they add up to 171; don't expect the exact sum.
    EXPECT_EQ((u - 20) / 2, name);
    EXPECT_EQ((u - 20) / 3, value);
    EXPECT_EQ((u - 20) / 6, unit);
}

TEST(TabPageLayout, ListsThatDoNotFitAreReported)
{
    // 40 rows need 48 + 16 * 40 = 688, more than a whole column of 600, so no new column can help
    // and Layout returns false. "After" would fit by itself, which shows that placing ends at the
    // first list that is too high.
    Engine e(Channel("Tall", "RECV", 0, 3, 40, 1) + Signal("a") + "@end\r\n" + Channel("After", "RECV", 0, 4, 1, 2) +
             Signal("b") + "@end\r\n");
    CTabPageModel page;
    page.Init(0, &e.m);
    TabDisplayTable table = AllShown();
    std::vector<std::string> messages;
    EXPECT_FALSE(page.Layout(&table, 1000, 600, &messages));
    EXPECT_EQ((std::vector<std::string>{"Tab0, List3设置太高"}), messages);
    EXPECT_TRUE(page.Places().empty()) << "no list after the one that is too high";

    std::string many;
    // Twenty rows take 368 of the 400 available, so no column holds two lists and eight columns
    // are needed. At width 300 a column is (300 - 40) / 5 = 52 wide, and the eighth ends at 7 * 62
    // + 52 = 486, far beyond the right edge.
    for (int i = 0; i < 8; ++i)
        many += Channel("C" + std::to_string(i), "RECV", 2, i, 20, i + 1) + Signal("s" + std::to_string(i)) + "@end\r\n";
    Engine wide(many);
    CTabPageModel narrow;
    narrow.Init(2, &wide.m);
    messages.clear();
    // Running out of width is only a warning: Layout still returns true and fills the message
    // list. Callers therefore have to look at the messages even after success.
    ASSERT_TRUE(narrow.Layout(&table, 300, 400, &messages));
    EXPECT_EQ(8u, narrow.Places().size()) << "lists beyond the right edge are still made";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("Tab2 list太多，画不下啦", messages[0]);
}

TEST(TabPageLayout, HiddenListsFurtherTabsAndSecondChannelsOfAListAreLeftOut)
{
    // "Beyond" asks for list 40 while the table counts 40 lists, so the last usable index is 39.
    // "Twin" claims list 0 again after "Shown", and the channel that comes first in the
    // configuration keeps the place.
    Engine e(Channel("Shown", "RECV", 0, 0, 2, 1) + Signal("a") + "@end\r\n" + Channel("Hidden", "RECV", 0, 1, 2, 2) +
             Signal("b") + "@end\r\n" + Channel("Beyond", "RECV", 0, 40, 2, 3) + Signal("c") + "@end\r\n" +
             Channel("Twin", "RECV", 0, 0, 2, 4) + Signal("d") + "@end\r\n");
    TabDisplayTable table = AllShown();
    table.tabs[0].lists[1].shown = 0;
    CTabPageModel page;
    page.Init(0, &e.m);
    std::vector<std::string> messages;
    ASSERT_TRUE(page.Layout(&table, 1000, 600, &messages));
    ASSERT_EQ(1u, page.Places().size());
    EXPECT_EQ("Shown", page.Places()[0].name);

    CTabPageModel empty;
    // Tab 1 is shown but has no channel in this configuration. Such a page is laid out
    // successfully with no places, so an empty result is not an error.
    empty.Init(1, &e.m);
    ASSERT_TRUE(empty.Layout(&table, 1000, 600, &messages));
    EXPECT_TRUE(empty.Places().empty());
}

// One page with three lists whose index is also their index in shown and in the edit: 0 is the
// RECV channel "Read", 1 the SEND channel "Write", 2 the RECV channel "Short". The tests call
// Begin, take Shown() as the untouched edit, change cells in it and hand it to Apply.
class TabPageEdit : public ::testing::Test {
protected:
    TabPageEdit()
        : e(Channel("Read", "RECV", 0, 0, 3, 1) + Signal("r1") + Signal("r2", "UINT32", "0.001") + "@end\r\n" +
            Channel("Write", "SEND", 0, 1, 3, 2) + Signal("w1") + Signal("w2", "UINT32", "0.001") +
            Signal("w3", "UINT8", "1", "HEX") + "@end\r\n" + Channel("Short", "RECV", 0, 2, 2, 3) + Signal("s1") +
            "@end\r\n")
    {
        table = AllShown();
        // The send switches start at 0 whatever the load left there, so a 1 seen later was put
        // there by the test or by Apply.
        for (uint32_t c = 0; c < e.m.channelCount; ++c)
            e.m.channels[c].sendEnable = 0;
        page.Init(0, &e.m);
        std::vector<std::string> messages;
        page.Layout(&table, 1000, 600, &messages);
        // The rule list is global and outlives a test. It is cleared here and again in the
        // destructor, otherwise a rule left by one test could refuse the writes of another.
        ParameterRuleList.clear();
    }
    ~TabPageEdit() override { ParameterRuleList.clear(); }
    // Turns the refreshed state into the edit a user would hand back without touching anything.
    // Only ticks and texts are carried over; linkedRows stays behind, so the page must remember by
    // itself which rows were linked.
    std::vector<CTabPageModel::EditedList> Shown()
    {
        std::vector<CTabPageModel::EditedList> out;
        for (const CTabPageModel::ListState& s : shown) {
            CTabPageModel::EditedList l;
            l.checked = s.checked;
            l.texts = s.texts;
            out.push_back(l);
        }
        return out;
    }
    // Refresh has to come first because BeginEdit takes the texts it produced as the starting
    // point from which Apply tells changed cells from untouched ones.
    void Begin(const std::vector<ChannelLink>& links = {})
    {
        page.Refresh(links, &shown);
        page.BeginEdit(shown);
    }

    // Declared before page, which is given a pointer to e.m: members are built in this order and
    // destroyed in reverse, so the engine outlives the page that reads it.
    Engine e;
    TabDisplayTable table;
    CTabPageModel page;
    std::vector<CTabPageModel::ListState> shown;
};

TEST_F(TabPageEdit, RefreshShowsValuesAndSendSwitches)
{
    Sig(e, "r1").value = 42;
    // With factor 0.001 the value is 1234.567, and the cell shows six significant digits, 1234.57.
    // The text is thus less exact than the raw value, which matters when an edit is stored.
    Sig(e, "r2").value = 1234567;
    Ch(e, "Write").sendEnable = 1;
    page.Refresh({}, &shown);
    ASSERT_EQ(3u, shown.size());
    EXPECT_FALSE(shown[0].checked);
    EXPECT_TRUE(shown[1].checked);
    EXPECT_EQ((std::vector<std::string>{"42", "1234.57"}), shown[0].texts);
}

TEST_F(TabPageEdit, ALinkedSendChannelShowsItsSourceByPosition)
{
    Sig(e, "s1").value = 7;
    Sig(e, "w1").value = 1;
    Sig(e, "w2").value = 2;
    page.Refresh({{"Short", "Write", false}}, &shown);
    EXPECT_EQ("1", shown[1].texts[0]) << "a disabled row changes nothing";
    // The row for "Nowhere" is enabled and names "Write", so the search ends there although a
    // usable row follows. The list falls back to its own value 1.
    page.Refresh({{"Nowhere", "Write", true}, {"Short", "Write", true}}, &shown);
    EXPECT_EQ("1", shown[1].texts[0]) << "the first enabled row decides, even when its source is missing";
    // Rows are matched by position, not by name: s1 replaces the text of w1. Row 1 has no partner
    // in "Short" and keeps its own 2 * 0.001 = 0.002, and linkedRows counts the single replaced
    // row.
    page.Refresh({{"Short", "Write", true}}, &shown);
    EXPECT_EQ("7", shown[1].texts[0]);
    EXPECT_EQ("0.002", shown[1].texts[1]) << "the source has one signal only";
    EXPECT_EQ(1u, shown[1].linkedRows);
}

TEST_F(TabPageEdit, OnlyChangedCellsAreWrittenAndEverySwitchFollowsItsBox)
{
    Sig(e, "w2").value = 1234567;  // shown 1234.57: left alone it must stay 1234567
    Begin();
    std::vector<CTabPageModel::EditedList> edit = Shown();
    edit[0].checked = true;  // a RECV channel's request switch
    edit[1].checked = true;
    edit[1].texts[0] = "300";
    std::string message;
    ASSERT_TRUE(page.Apply(edit, false, &message)) << message;
    EXPECT_EQ(300u, Sig(e, "w1").value & 0xFFFF);
    // Reading the shown 1234.57 back would give 1234570. The raw value survives only because Apply
    // skips cells whose text did not change.
    EXPECT_EQ(1234567u, Sig(e, "w2").value);
    EXPECT_EQ(1, Ch(e, "Read").sendEnable);
    EXPECT_EQ(1, Ch(e, "Write").sendEnable);

    // A second edit starts from the state just stored, with both boxes ticked, so that taking one
    // tick away is the only change.
    Begin();
    edit = Shown();
    edit[1].checked = false;
    ASSERT_TRUE(page.Apply(edit, false, &message));
    EXPECT_EQ(0, Ch(e, "Write").sendEnable) << "unticking stops the channel";
    EXPECT_EQ(1, Ch(e, "Read").sendEnable);
}

TEST_F(TabPageEdit, ARefusedCellStopsTheWholePageBeforeAnyWrite)
{
    Begin();
    std::vector<CTabPageModel::EditedList> edit = Shown();
    // Both ticks and the text "12" are acceptable by themselves. They are here so that a page
    // which wrote while it was still checking would be caught by the three zero checks below.
    edit[0].checked = true;
    edit[1].checked = true;
    edit[1].texts[0] = "12";
    edit[1].texts[2] = "1FF";  // HEX into UINT8
    std::string message;
    EXPECT_FALSE(page.Apply(edit, false, &message));
    EXPECT_EQ("数据：w3设置值无效.", message);
    EXPECT_EQ(0u, Sig(e, "w1").value & 0xFFFF);
    EXPECT_EQ(0, Ch(e, "Read").sendEnable) << "send-enable bytes wait for the check too";
    EXPECT_EQ(0, Ch(e, "Write").sendEnable);
    // The same edit is applied again without a new Begin: a refusal leaves the edit open. The
    // second argument only chooses the language of the message.
    EXPECT_FALSE(page.Apply(edit, true, &message));
    EXPECT_EQ("DATA：w3 Invalid setting value.", message);
}

TEST_F(TabPageEdit, ABrokenRuleIsReportedAndNothingIsWritten)
{
    PARARULEINFO rule = {};
    strcpy(rule.dataName, "w1");
    rule.rule = RULE_LESS;
    // 150 fits a UINT16 without trouble, so the rule "less than 100" is the only reason to refuse
    // it. The value 50 further down passes in the same edit, after two refusals.
    rule.unsignedValue = 100;
    ParameterRuleList.push_back(rule);
    Begin();
    std::vector<CTabPageModel::EditedList> edit = Shown();
    edit[1].texts[0] = "150";
    std::string message;
    EXPECT_FALSE(page.Apply(edit, false, &message));
    EXPECT_EQ("数据：w1设置值不符合规则.", message);
    EXPECT_EQ(0u, Sig(e, "w1").value & 0xFFFF);
    EXPECT_FALSE(page.Apply(edit, true, &message));
    EXPECT_EQ("DATA：w1Setting values does not meet the rules.", message);
    edit[1].texts[0] = "50";
    EXPECT_TRUE(page.Apply(edit, false, &message));
    EXPECT_EQ(50u, Sig(e, "w1").value & 0xFFFF);
}

TEST_F(TabPageEdit, LinkedRowsAreStoredAsShown)
{
    Sig(e, "s1").value = 9;
    Sig(e, "w1").value = 1;
    // The edit goes back untouched, yet w1 changes from 1 to 9. Linked rows are exempt from the
    // rule that unchanged cells are skipped, because their text came from another channel and not
    // from the signal itself.
    Begin({{"Short", "Write", true}});
    std::string message;
    ASSERT_TRUE(page.Apply(Shown(), false, &message)) << message;
    EXPECT_EQ(9u, Sig(e, "w1").value & 0xFFFF) << "the linked row's text is written into the SEND signal";
}

TEST_F(TabPageEdit, ListsHiddenAfterTheLayoutStayTheLayoutsOwn)
{
    Begin();
    // If Apply consulted the table again, "Write" would drop out and the indexes of the edit would
    // no longer fit the page. The list set is fixed by Layout until the next one.
    table.tabs[0].lists[1].shown = 0;  // a later Save hides the list
    std::vector<CTabPageModel::EditedList> edit = Shown();
    edit[1].checked = true;
    std::string message;
    ASSERT_TRUE(page.Apply(edit, false, &message));
    EXPECT_EQ(1, Ch(e, "Write").sendEnable) << "the page acts on the lists it built";
}

}  // namespace
