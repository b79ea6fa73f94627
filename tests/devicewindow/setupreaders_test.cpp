// The device window set-up's small readers and rules: the system folder, the main page title, the storage
// limit, the page order check, the page rights and the tool-bar layout.
#include <gtest/gtest.h>

#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/pagerights.h"
#include "pelloran/devicewindow/systemfiles.h"
#include "pelloran/devicewindow/toolbuttons.h"
#include "pelloran/shell/userrights.h"
#include "pelloran/sources/tabdisplaytable.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

TEST(SystemFolder, IsTheFirstTwoPartsOfTheMainPath)
{
    // The result takes the first two parts, joins them with forward slashes and puts "./" in
    // front. Leading and doubled backslashes add no empty parts, and a path with fewer than two
    // parts gives an empty string.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"Systems\\DemoPack\\MainConfig.txt", "./Systems/DemoPack"},
        {"A\\B\\C", "./A/B"},
        {"\\\\A\\\\B\\C", "./A/B"},
        {"A\\B", "./A/B"},
        {"Main.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, CSystemFiles::SystemFolder(c.path)) << c.path;
    EXPECT_EQ("./A/B/ButtonConfig.txt", CSystemFiles::SystemFile("A\\B\\C", "ButtonConfig.txt"));
    EXPECT_EQ("", CSystemFiles::SystemFile("C", "ButtonConfig.txt"));
    // The full path would have 94 + 1 + 17 = 112 characters, over the limit of 99, and the result
    // is empty rather than cut short.
    EXPECT_EQ("", CSystemFiles::SystemFile(("A\\" + std::string(90, 'b') + "\\C").c_str(), "displayConfig.txt", 99));
}

TEST(MainPageTitle, IsFieldOneOfTheLastTitledTnLine)
{
    TempDir dir;
    const std::string path = dir.File("displayConfig.txt");
    // A title counts only when a separator follows it; an unfinished one leaves the earlier title
    // in place. A ";TN" with no separator at all ends the reading, so the good line after it has
    // no effect.
    const struct {
        const char* text;
        const char* title;
    } cases[] = {
        {";TN,总览,\r\n", "总览"},
        {";TN,总览\r\n", "kept"},
        {";TN,一,\r\n;TN,二,\r\n", "二"},
        {";TN,一,\r\n;TN,二\r\n", "一"},
        {";TN\r\n;TN,二,\r\n", "kept"},
        {"@x,\r\n", "kept"},
        {";TN\xA3\xAC全角\xA3\xAC\r\n", "全角"},
    };
    for (const auto& c : cases) {
        WriteFile(path, c.text);
        std::string title = "kept";
        CSystemFiles::ReadMainPageTitle(path.c_str(), title);
        EXPECT_EQ(c.title, title) << c.text;
    }
    std::string title = "kept";
    CSystemFiles::ReadMainPageTitle(dir.File("none").c_str(), title);
    EXPECT_EQ("kept", title);
}

TEST(StorageCapacity, IsGibibytesOfTheLastCompleteLine)
{
    TempDir dir;
    const std::string path = dir.File("main.txt");
    // The number also needs a closing separator and is multiplied by 1073741824. Lines between #if
    // 0 and #endif count too, as the reader does not evaluate directives. One literal is split
    // after \xAC because the digit 1 would otherwise be taken into the hex escape.
    const struct {
        const char* text;
        uint64_t limit;
    } cases[] = {
        {";存储容量,2,\r\n", 2147483648ull},
        {";存储容量,2\r\n", 7},
        {";存储容量\xA3\xAC" "1\xA3\xAC\r\n", 1073741824ull},
        {";存储容量,1,\r\n;存储容量,3,\r\n", 3221225472ull},
        {";存储容量,5000,\r\n", 5000ull * 1073741824ull},
        {";存储容量\r\n;存储容量,3,\r\n", 7},
        {";存储容量,0,\r\n", 0},
        {"#if 0\r\n;存储容量,4,\r\n#endif\r\n", 4294967296ull},
    };
    for (const auto& c : cases) {
        WriteFile(path, c.text);
        // 7 is no whole number of gibibytes, so a limit left untouched cannot be mistaken for one
        // that was read.
        uint64_t limit = 7;
        CSystemFiles::ReadStorageCapacity(path.c_str(), limit);
        EXPECT_EQ(c.limit, limit) << c.text;
    }
}

TEST(PageOrder, ARepeatedKindIsADuplicate)
{
    // Any order of the five kinds is accepted, as a and b show; c repeats a kind at the end and d
    // at the start, so both ends of the comparison are covered.
    const uint8_t a[5] = {0, 1, 2, 3, 4}, b[5] = {4, 3, 2, 1, 0}, c[5] = {0, 1, 2, 3, 3}, d[5] = {0, 0, 2, 3, 4};
    EXPECT_FALSE(CSystemFiles::HasDuplicatePageOrder(a));
    EXPECT_FALSE(CSystemFiles::HasDuplicatePageOrder(b));
    EXPECT_TRUE(CSystemFiles::HasDuplicatePageOrder(c));
    EXPECT_TRUE(CSystemFiles::HasDuplicatePageOrder(d));
}

TEST(PageRights, TabPagesNeedTheRightAndTheShownFlag)
{
    UserRights user;
    user.TabRightsLow = 0xFFFFFFFF;
    // Bits 0 and 1 of the high word grant tabs 32 and 33. Tab 34 is shown but not granted, and tab
    // 32 is granted but not shown, so neither is selected.
    user.TabRightsHigh = 0x00000003;
    user.DisplayPageRights = 0xFF;
    user.ControlPageRights = 0x25;
    TabDisplayTable tabs;
    tabs.tabs[1].shown = 1;
    tabs.tabs[4].shown = 1;
    tabs.tabs[33].shown = 1;
    tabs.tabs[34].shown = 1;
    const PageRights r = PageRights::From(user, tabs);
    // Rights beyond the existing pages are masked off: 0xFF becomes 0x1F, and 0x25 loses bit 5 and
    // becomes 0x05.
    EXPECT_EQ(0x1F, r.Display);
    EXPECT_EQ(0x05, r.Control);
    EXPECT_EQ((std::vector<uint8_t>{1, 4, 33}), r.SelectedTabs(70));
    // The argument is the number of tabs to look at: with 3, tabs 4 and 33 are out of range.
    EXPECT_EQ((std::vector<uint8_t>{1}), r.SelectedTabs(3));
}

TEST(ToolButtons, FewerThanTwoBitsShowAllThirteen)
{
    // 0xE000 has three bits set, but all lie above bit 12, the last button, so it counts as an
    // empty mask.
    for (uint16_t mask : {0x0000, 0x0004, 0xE000}) {
        const auto buttons = CToolButtons::Layout(mask, true);
        ASSERT_EQ(13u, buttons.size());
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(i, buttons[i].Bit);
            EXPECT_EQ(i, buttons[i].Position);
        }
        EXPECT_STREQ("   QueryAlarm", buttons[2].Text);
        EXPECT_EQ(ID_TOOL_SIMULATE_MASTER, buttons[8].CommandId);
        EXPECT_EQ(IDI_TOOL_SAVE, buttons[9].IconId);
        EXPECT_EQ(IDI_TOOL_SAVE, buttons[11].IconId);
    }
}

TEST(ToolButtons, AMaskShowsItsButtonsInBitOrder)
{
    // 0x0105 has bits 0, 2 and 8, which take the positions 0, 1 and 2.
    const auto buttons = CToolButtons::Layout(0x0105, false);
    ASSERT_EQ(3u, buttons.size());
    EXPECT_EQ(0, buttons[0].Bit);
    EXPECT_EQ(2, buttons[1].Bit);
    EXPECT_EQ(8, buttons[2].Bit);
    EXPECT_EQ(2, buttons[2].Position);
    EXPECT_STREQ("报警查询", buttons[1].Text);
    EXPECT_STREQ("      停止模拟主控", buttons[2].Text);
    // The leading spaces depend on the layout: this caption has four here and three when all
    // thirteen buttons are shown.
    EXPECT_STREQ("    QueryAlarm", CToolButtons::Layout(0x0105, true)[1].Text);
    EXPECT_EQ(0, CToolButtons::PositionOf(0x0105, 0));
    EXPECT_EQ(2, CToolButtons::PositionOf(0x0105, 8));
    // Bit 1 is not in the mask, so its button has no position and the result is -1.
    EXPECT_EQ(-1, CToolButtons::PositionOf(0x0105, 1));
}

}  // namespace
