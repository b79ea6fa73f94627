// The launcher's loaders of TabDisplayTable: names and list counts from the main channel configuration,
// shown flags from "TabPageControl.txt".
#include <gtest/gtest.h>

#include <cstring>

#include "pelloran/sources/sourcemessage.h"
#include "tests/sources/sourcestest.h"
#include "pelloran/sources/tabdisplaytable.h"

using namespace sourcestest;

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// "@显示位控制" in GBK, as the files are.
const std::string kDisplayBits = "@\xCF\xD4\xCA\xBE\xCE\xBB\xBF\xD8\xD6\xC6";

// The two numbers after "B" are the zero-based tab and list that the channel belongs to.
std::string ChLine(const char* name, int tab, int list)
{
    char line[200];
    snprintf(line, sizeof line, ";CH,%s,1810F4XX,1,1800F4XX,RECV,1000,G,B,%d,%d,12,ENABLE,\n", name, tab, list);
    return line;
}

}  // namespace

TEST(TabDisplayTable, NamesAndListCountsFromTabAndChannelLines)
{
    TempFolder dir;
    std::string main = dir.File("MainConfig.txt");
    // A list count is the highest list index used plus one: "Cells" in list 3 of tab 1 gives 4,
    // though only lists 2 and 3 are named. Tab 70 and list 45 are out of range and must leave the
    // table unchanged.
    WriteText(main, ";TAB,4,Overview,X,Cells\xA3\xACTemps\n"
                    "#if 0\n" + ChLine("Hidden", 1, 2) + "#endif\n" + ChLine("Pack", 0, 0) + ChLine("Cells", 1, 3) +
                        ChLine("TooFarTab", 70, 0) + ChLine("TooFarList", 0, 45) +
                        ChLine("AVeryLongChannelNameThatGoesOnAndOnBeyondFortyNineCharacters", 2, 39));
    TabDisplayTable table;
    // Set beforehand to show that the one-character "X" does not overwrite it.
    strcpy(table.tabs[1].name, "Kept");
    table.LoadTabConfig(main.c_str());
    EXPECT_STREQ("Overview", table.tabs[0].name);
    EXPECT_STREQ("Kept", table.tabs[1].name) << "a one-character name keeps the old one";
    EXPECT_STREQ("Cells", table.tabs[2].name) << "the full-width comma separates too";
    EXPECT_STREQ("", table.tabs[3].name) << "text after the last separator is no field";
    EXPECT_EQ(1, table.tabs[0].listCount);
    EXPECT_STREQ("Pack", table.tabs[0].lists[0].name);
    EXPECT_EQ(4, table.tabs[1].listCount);
    EXPECT_STREQ("Cells", table.tabs[1].lists[3].name);
    EXPECT_STREQ("Hidden", table.tabs[1].lists[2].name) << "lines inside #if 0 count";
    EXPECT_EQ(40, table.tabs[2].listCount);
    // The longer name is cut to 49 characters.
    EXPECT_EQ(49u, strlen(table.tabs[2].lists[39].name));
    EXPECT_EQ(0, table.tabs[63].listCount);

    SourceMessage::Recorder messages;
    TabDisplayTable missing;
    missing.LoadTabConfig(dir.File("none.txt").c_str());
    ASSERT_EQ(1u, messages.Entries.size());
}

TEST(TabDisplayTable, ShownFlagsFromTheLastDisplayBitLine)
{
    TempFolder dir;
    std::string file = dir.File("TabPageControl.txt");
    TabDisplayTable table;
    // More than 32 tabs, so their flags need two words.
    table.tabCount = 34;
    for (int t = 0; t < 34; t++)
        table.tabs[t].listCount = 40;
    // The words are hexadecimal. In the last line FFFFFFFF shows tabs 0 to 31 and 3 (bits 0 and 1)
    // shows tabs 32 and 33; the list words follow, 2 for tab 0 and 0 for tab 1. Had the first line
    // counted, only tab 0 would be shown.
    WriteText(file, kDisplayBits + ":1,0,FFFFFFFF\n" + kDisplayBits + ":FFFFFFFF,3,2,0\r\n");
    table.LoadDisplayBitConfig(file.c_str());
    for (int t = 0; t < 34; t++)
        EXPECT_EQ(1, table.tabs[t].shown) << t;
    EXPECT_EQ(0, table.tabs[34].shown);
    // Tab 0's word is 2: list 1 and list 33 (bit 33 mod 32) are shown.
    EXPECT_EQ(0, table.tabs[0].lists[0].shown);
    EXPECT_EQ(1, table.tabs[0].lists[1].shown);
    EXPECT_EQ(1, table.tabs[0].lists[33].shown);
    // A missing word counts as 0.
    EXPECT_EQ(0, table.tabs[5].lists[1].shown);

    // A missing file leaves the flags as they were instead of clearing them.
    TabDisplayTable untouched;
    untouched.tabs[0].shown = 1;
    untouched.LoadDisplayBitConfig(dir.File("none.txt").c_str());
    EXPECT_EQ(1, untouched.tabs[0].shown);
}

TEST(TabDisplayTable, SystemFilesLieInTheFolderOfTheFirstTwoPathParts)
{
    // Backslashes become slashes and only the first two parts are kept, so folder B in the second
    // case is dropped along with the file name.
    EXPECT_EQ("./Systems/DemoPack/TabPageControl.txt",
              TabDisplayTable::SystemFile("Systems\\DemoPack\\MainConfig.txt", "TabPageControl.txt"));
    EXPECT_EQ("./Systems/A/x", TabDisplayTable::SystemFile("Systems\\A\\B\\C.txt", "x"));
}
