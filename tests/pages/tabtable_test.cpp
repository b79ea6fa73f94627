// "TabPageControl.txt" as the tab display window writes it, and as every loader reads it back; the main
// channel configuration and the file are only read.
#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <string>

#include "pelloran/sources/tabdisplaytable.h"
#include "tests/engine/testutil.h"

using enginetest::ReadFile;
using enginetest::TempDir;
using enginetest::WriteFile;

namespace {

// "@显示位控制" in GBK, as the file holds it in both builds.
const std::string kKey = "@\xCF\xD4\xCA\xBE\xCE\xBB\xBF\xD8\xD6\xC6";

// tabCount keeps the number asked for, even above kTabs, while the loop stops at the end of the
// array. That lets a test describe 70 tabs without writing past the table.
TabDisplayTable Table(int tabs, int lists)
{
    TabDisplayTable t;
    t.tabCount = (uint8_t)tabs;
    for (int i = 0; i < tabs && i < TabDisplayTable::kTabs; ++i)
        t.tabs[i].listCount = (uint8_t)lists;
    return t;
}

TEST(TabTableFile, TheWriterPutsTabWordsThenOneListWordPerTab)
{
    // Tabs 0 and 2 set bits 0 and 2, giving 5 in the first word. Lists 0 and 1 of tab 0 give 3.
    // Tab 1 is hidden, but its list 0 is still written as 1, so hiding a tab does not lose its
    // list settings.
    TabDisplayTable t = Table(3, 2);
    t.tabs[0].shown = 1;
    t.tabs[2].shown = 1;
    t.tabs[0].lists[0].shown = 1;
    t.tabs[0].lists[1].shown = 1;
    t.tabs[1].lists[0].shown = 1;
    EXPECT_EQ(kKey + ":00000005,00000000,00000003,00000001,00000000,", t.DisplayBitText());
}

TEST(TabTableFile, TabsFrom32OnGoToTheSecondWord)
{
    TabDisplayTable t = Table(40, 0);
    // Tab 33 becomes bit 33 - 32 = 1 of the second word, hence 00000002. Only the start of the
    // text is compared, since 40 list words follow it.
    t.tabs[33].shown = 1;
    std::string text = t.DisplayBitText();
    EXPECT_EQ(0u, text.find(kKey + ":00000000,00000002,"));
}

TEST(TabTableFile, ListsThirtyTwoApartShareABit)
{
    TempDir dir;
    std::string file = dir.File("TabPageControl.txt");
    // A tab has one 32-bit word for its lists, so list 35 lands on bit 35 - 32 = 3 and is saved as
    // 8. Reading bit 3 back switches on both 3 and 35: list 3, hidden before the save, comes back
    // shown.
    TabDisplayTable t = Table(1, 36);
    t.tabs[0].shown = 1;
    t.tabs[0].lists[35].shown = 1;  // list 3 hidden
    ASSERT_TRUE(t.SaveDisplayBitConfig(file.c_str()));
    EXPECT_EQ(kKey + ":00000001,00000000,00000008,", ReadFile(file));
    // The file holds flags but no counts, so the table that reads it is given the same tab and
    // list counts beforehand.
    TabDisplayTable back = Table(1, 36);
    back.LoadDisplayBitConfig(file.c_str());
    EXPECT_EQ(1, back.tabs[0].lists[3].shown);
    EXPECT_EQ(1, back.tabs[0].lists[35].shown);
    EXPECT_EQ(0, back.tabs[0].lists[4].shown);
}

TEST(TabTableFile, ReadingTheEdgeCaseLine)
{
    TempDir dir;
    std::string file = dir.File("TabPageControl.txt");
    // Two tab words, then list words for tabs 0 and 1 only. The 5 shows tabs 0 and 2, the 3 shows
    // lists 0 and 1 of tab 0, and tab 2 has no word at all. A short line is accepted, not refused.
    WriteFile(file, kKey + ":00000005,00000000,00000003,00000001,");
    TabDisplayTable t = Table(3, 4);
    t.LoadDisplayBitConfig(file.c_str());
    EXPECT_EQ(1, t.tabs[0].shown);
    EXPECT_EQ(0, t.tabs[1].shown);
    EXPECT_EQ(1, t.tabs[2].shown);
    EXPECT_EQ(0, t.tabs[3].shown);
    EXPECT_EQ(1, t.tabs[0].lists[1].shown);
    EXPECT_EQ(0, t.tabs[0].lists[2].shown);
    EXPECT_EQ(1, t.tabs[1].lists[0].shown);
    EXPECT_EQ(0, t.tabs[1].lists[1].shown);
    EXPECT_EQ(0, t.tabs[2].lists[0].shown) << "a missing word hides every list";
}

TEST(TabTableFile, TabsFrom64OnAreInNeitherTableNorFile)
{
    TabDisplayTable t = Table(70, 1);
    for (int i = 0; i < TabDisplayTable::kTabs; ++i) {
        t.tabs[i].shown = 1;
        t.tabs[i].lists[0].shown = 1;
    }
    std::string text = t.DisplayBitText();
    // A word takes nine characters, eight hexadecimal digits and a comma, and the 1 is the colon
    // after the key. 66 words make 594 characters; a 65th list word would make the text longer.
    EXPECT_EQ(kKey.size() + 1 + 9 * (2 + 64), text.size()) << "two tab words and 64 list words";
    EXPECT_EQ(0u, text.find(kKey + ":FFFFFFFF,FFFFFFFF,"));
}

TEST(TabTableFile, SaveReplacesTheFileWholeAndLeavesNothingBeside)
{
    TempDir dir;
    std::string file = dir.File("TabPageControl.txt");
    // The old text is longer than the 39 bytes of the new line, so writing over it without cutting
    // the file would leave a tail that the comparison finds.
    WriteFile(file, "old content that is longer than the new one, and more, and more, and more");
    TabDisplayTable t = Table(1, 1);
    ASSERT_TRUE(t.SaveDisplayBitConfig(file.c_str()));
    EXPECT_EQ(kKey + ":00000000,00000000,00000000,", ReadFile(file));
    int entries = 0;
    // Counting the files in the folder catches a temporary file left behind by the save.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        entries += entry.is_regular_file();
    EXPECT_EQ(1, entries);
    EXPECT_FALSE(t.SaveDisplayBitConfig(dir.File("no/such/folder/TabPageControl.txt").c_str()));
}

#ifndef _WIN32
TEST(TabTableFile, ReadOnlyFilesAreRead)
{
    // Root passes the permission checks, so a loader that opens the files for writing would
    // succeed and the test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    TempDir dir;
    std::string main = dir.File("MainConfig.txt");
    std::string file = dir.File("TabPageControl.txt");
    WriteFile(main, ";TAB,1,Pack,\n;CH,Pack,1810F4XX,1,1800F4XX,RECV,1000,G,B,0,0,12,ENABLE,\n");
    WriteFile(file, kKey + ":00000001,00000000,00000001,");
    // The permissions are narrowed only after both files have been written. From here on, opening
    // either one with write access fails for an ordinary user.
    std::filesystem::permissions(main, std::filesystem::perms::owner_read);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    TabDisplayTable t;
    t.tabCount = 1;
    EXPECT_TRUE(t.ReadTabConfig(main.c_str()));
    t.LoadDisplayBitConfig(file.c_str());
    EXPECT_STREQ("Pack", t.tabs[0].name);
    EXPECT_EQ(1, t.tabs[0].shown);
    EXPECT_EQ(1, t.tabs[0].lists[0].shown);
}
#endif

}  // namespace
