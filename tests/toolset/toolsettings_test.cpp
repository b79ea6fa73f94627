// What the tool settings window writes and reads, without the window: the three files byte for byte for a
// set of choices, the page-order refusal that writes nothing, "lastset.bin" keeping the bytes it does not
// own (also when another writer changed them after the window opened), the messages of the English switch
// and of files that cannot be opened or written, and titles that never hold half a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelloran/shell/lastsetrecord.h"
#include "pelloran/tools/toolsettings.h"
#include "tests/shell/shelltest.h"
#include "tests/toolset/toolsetgolden.h"

using shelltest::FromHex;
using shelltest::ReadBytes;
using shelltest::TempFolder;
using shelltest::WriteBytes;
using toolsettest::GoldenToolbar;

namespace {

// The choices of GoldenToolbar(); both "lastset.bin" boxes, English on, hide time off, disable buttons on.
ToolSettingsForm Choices()
{
    ToolSettingsForm f;
    // Bits 0 to 12 are the thirteen boxes. The file keeps the low byte first, so 0x1FFF is stored
    // as FF 1F.
    f.ButtonMask = 0x1FFF;
    f.Resolution = 1;
    f.Layout = 2;
    f.Pack = 1;
    // The file has one byte for the count: 300 - 256 = 44, which is also what the form gets back
    // when the file is reopened.
    f.PageCount = "300";
    f.Titles[0] = "Cells";
    f.Titles[1] = "Pack";
    // Five different pages, because Save() refuses an order that names a page twice. Tests that
    // need a refusal change their own copy of the form.
    for (int i = 0; i < 5; ++i)
        f.PageOrder[i] = i;
    // These two boxes end up as bytes 19 and 20 of "lastset.bin", in this order.
    f.SaveModeFixed = true;
    f.AutoEnter = true;
    f.English = true;
    f.HideDateTime = false;
    f.DisableLauncherButtons = true;
    return f;
}

}  // namespace

TEST(ToolSettings, SavingWritesTheThreeFilesByteForByte)
{
    TempFolder folder;
    const ShellPaths paths = folder.Paths();
    // 24 bytes with zeros at 19 and 20, so that setting both boxes must change them. The AA BB CC
    // behind them shows that the tail is carried over and not cut off.
    const std::vector<uint8_t> lastSet = FromHex("02 01 01 03 01 00 00 00 E8 03 00 00 01 00 21 03 00 04 02 00 00 AA BB CC");
    WriteBytes(paths.Work(ShellPaths::kLastSet), lastSet);
    ToolbarParaRecord record;
    GlobalParaRecord flags;
    const std::vector<CToolSettings::Message> messages = CToolSettings::Save(paths, Choices(), record, flags, false);
    EXPECT_EQ(GoldenToolbar(), ReadBytes(paths.Work(ShellPaths::kToolbarPara)));
    std::vector<uint8_t> expectedLastSet = lastSet;
    // The expected file is built from the original bytes, so a change at any other index fails the
    // comparison.
    expectedLastSet[19] = 1;
    expectedLastSet[20] = 1;
    EXPECT_EQ(expectedLastSet, ReadBytes(paths.Work(ShellPaths::kLastSet))) << "the other 22 bytes as they were";
    // Three 32-bit values, low byte first: English 1, hide time 0, disable buttons 1.
    EXPECT_EQ(FromHex("01 00 00 00 00 00 00 00 01 00 00 00"), ReadBytes(paths.Work(ShellPaths::kGlobalPara)));
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("重启程序设置生效。", messages[0].Text);
    // The caller's flags are updated together with the file. They started at 0, so turning English
    // on is a change and gives the one restart message.
    EXPECT_EQ(1u, flags.EnglishDisplay);
    for (const std::string& name : folder.Names())
        EXPECT_EQ(std::string::npos, name.find(".tmp")) << "no temporary file left: " << name;
}

TEST(ToolSettings, TheOtherBytesOfLastSetAreThoseTheFileHoldsAtTheSave)
{
    TempFolder folder;
    const ShellPaths paths = folder.Paths();
    // 0x11 is neither 0 nor 1, which shows that Open() passes bytes 19 and 20 on as they stand.
    WriteBytes(paths.Work(ShellPaths::kLastSet), std::vector<uint8_t>(24, 0x11));
    GlobalParaRecord flags;
    CToolSettings::Opened opened = CToolSettings::Open(paths, flags);
    EXPECT_EQ(0x11, opened.SaveModeFixed);
    EXPECT_EQ(0x11, opened.AutoEnter);
    // Another instance's launcher closes and writes its choices while the window is open.
    WriteBytes(paths.Work(ShellPaths::kLastSet), std::vector<uint8_t>(24, 0x22));
    ToolSettingsForm form = Choices();
    form.SaveModeFixed = false;
    form.AutoEnter = true;
    CToolSettings::Save(paths, form, opened.Toolbar, flags, false);
    // All 0x22 except the two boxes: Save() has to read the file again, since bytes remembered
    // from Open() would bring 0x11 back.
    std::vector<uint8_t> expected(24, 0x22);
    expected[19] = 0;
    expected[20] = 1;
    EXPECT_EQ(expected, ReadBytes(paths.Work(ShellPaths::kLastSet)));
    // Missing at the save: a file of only bytes 19 and 20.
    std::remove(paths.Work(ShellPaths::kLastSet).c_str());
    CToolSettings::Save(paths, form, opened.Toolbar, flags, false);
    // Without a file to keep bytes from, the full 24 bytes are still written, with zeros for
    // everything but the boxes. Byte 19 is 0 here because SaveModeFixed is off.
    std::vector<uint8_t> only(24, 0);
    only[20] = 1;
    EXPECT_EQ(only, ReadBytes(paths.Work(ShellPaths::kLastSet)));
}

TEST(ToolSettings, ADuplicatePageOrderWritesNothing)
{
    TempFolder folder;
    const ShellPaths paths = folder.Paths();
    ToolSettingsForm form = Choices();
    // The order is now 0, 1, 2, 3, 3.
    form.PageOrder[4] = 3;
    ToolbarParaRecord record;
    GlobalParaRecord flags;
    std::vector<CToolSettings::Message> messages = CToolSettings::Save(paths, form, record, flags, false);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("页面顺序存在相同选择", messages[0].Text);
    // The order has to be examined before the first write, and a refused save leaves the caller's
    // flags alone too.
    EXPECT_TRUE(folder.Names().empty()) << "no file at all";
    EXPECT_EQ(0u, flags.EnglishDisplay);
    // The last argument picks the language of this message: false gives Chinese, true English.
    messages = CToolSettings::Save(paths, form, record, flags, true);
    EXPECT_EQ("The same selection exists for page order.", messages[0].Text);
    // The fourth row repeats a page at the two ends, so comparing neighbours would not be enough.
    // In the last row two entries of -1 count as a repeat like any other equal pair.
    int pairs[][5] = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {0, 0, 2, 3, 4}, {0, 1, 2, 3, 0}, {-1, -1, 0, 1, 2}};
    const bool duplicate[] = {false, false, true, true, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(duplicate[i], CToolSettings::HasDuplicatePageOrder(pairs[i])) << i;
}

TEST(ToolSettings, TheEnglishSwitchSpeaksOnlyWhenItChanges)
{
    struct Case {
        uint32_t before;
        bool english;
        // The restart message is in the language in use before the switch. All cases pass false as
        // the last argument of Save(), so that argument does not decide it.
        const char* message;  // null: none
    } cases[] = {{0, true, "重启程序设置生效。"}, {1, false, "Restart program Settings to take effect。"},
                 {0, false, nullptr}, {1, true, nullptr}};
    for (const Case& c : cases) {
        TempFolder folder;
        ToolSettingsForm form = Choices();
        form.English = c.english;
        ToolbarParaRecord record;
        GlobalParaRecord flags;
        // Save() compares the form with this value to see whether the switch changed, so it must
        // be set before the call.
        flags.EnglishDisplay = c.before;
        const std::vector<CToolSettings::Message> messages = CToolSettings::Save(folder.Paths(), form, record, flags, false);
        if (c.message) {
            // An assertion that ends the test, because messages[0] must not be read from an empty
            // list.
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(c.message, messages[0].Text);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_EQ(c.english ? 1u : 0u, flags.EnglishDisplay);
    }
}

TEST(ToolSettings, AnUnwritableGobalparaIsSaidAfterTheOtherTwoAreWritten)
{
    TempFolder folder;
    const ShellPaths paths = folder.Paths();
    std::filesystem::create_directory(paths.Work(ShellPaths::kGlobalPara));  // a folder cannot be written as a file
    ToolbarParaRecord record;
    GlobalParaRecord flags;
    const std::vector<CToolSettings::Message> messages = CToolSettings::Save(paths, Choices(), record, flags, false);
    // English changes from 0 to 1 here as well, but the failure is the single message: no restart
    // is announced for a switch that was not stored.
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("File open failed:gobalpara", messages[0].Text);
    EXPECT_EQ(GoldenToolbar(), ReadBytes(paths.Work(ShellPaths::kToolbarPara)));
    EXPECT_EQ(24u, ReadBytes(paths.Work(ShellPaths::kLastSet)).size());
    EXPECT_EQ(0u, flags.EnglishDisplay) << "the flags stay as they were";
}

TEST(ToolSettings, OpeningWithoutToolbarParaStartsFromZerosAndSaysSo)
{
    TempFolder folder;
    const ShellPaths paths = folder.Paths();
    // The middle value, 2, is the hide time flag. It is neither off nor on as written by Save(),
    // and it reads as not hidden.
    WriteBytes(paths.Work(ShellPaths::kGlobalPara), FromHex("01 00 00 00 02 00 00 00 01 00 00 00"));
    GlobalParaRecord flags;
    CToolSettings::Opened opened = CToolSettings::Open(paths, flags);
    EXPECT_TRUE(opened.ToolbarMissing);
    EXPECT_EQ(0, opened.Toolbar.ButtonMask);
    EXPECT_TRUE(opened.FlagsRead);
    EXPECT_TRUE(flags.English());
    EXPECT_FALSE(flags.DateTimeHidden()) << "only exactly 1 counts";
    EXPECT_EQ("工具栏参数文件打开失败！", CToolSettings::ToolbarFileMessage(false).Text);
    EXPECT_EQ("Failed to open toolbar parameter file！", CToolSettings::ToolbarFileMessage(true).Text);
    // The same folder is opened again, now with the file in place, so the missing mark must be
    // cleared by the new result.
    WriteBytes(paths.Work(ShellPaths::kToolbarPara), GoldenToolbar());
    opened = CToolSettings::Open(paths, flags);
    EXPECT_FALSE(opened.ToolbarMissing);
    const ToolSettingsForm form = CToolSettings::FormOf(opened.Toolbar);
    EXPECT_EQ(0x1FFF, form.ButtonMask);
    EXPECT_EQ("44", form.PageCount);
    EXPECT_EQ("Cells", form.Titles[0]);
    EXPECT_EQ(4, form.PageOrder[4]);
}

TEST(ToolSettings, TitlesHoldAtMost19BytesOfWholeCharacters)
{
    const std::string nineteen(19, 'a');
    EXPECT_EQ(nineteen, CToolSettings::FitTitle(nineteen + "bc"));
    EXPECT_EQ("", CToolSettings::FitTitle(""));
    // Ten GBK characters are 20 bytes: nine fit (18), the tenth is left out whole.
    std::string chinese;
    for (int i = 0; i < 10; ++i)
        chinese += "\xB5\xE7";  // "电"
    EXPECT_EQ(chinese.substr(0, 18), CToolSettings::FitTitle(chinese));
    // The leading single byte moves every pair to an odd offset. The cut must therefore follow the
    // characters from the start; cutting at an even length would give 18 bytes here.
    EXPECT_EQ("a" + chinese.substr(0, 18), CToolSettings::FitTitle("a" + chinese)) << "19 bytes exactly";
    TempFolder folder;
    ToolSettingsForm form = Choices();
    form.Titles[2] = nineteen;
    ToolbarParaRecord record;
    GlobalParaRecord flags;
    CToolSettings::Save(folder.Paths(), form, record, flags, false);
    const std::vector<uint8_t> bytes = ReadBytes(folder.Paths().Work(ShellPaths::kToolbarPara));
    // Titles lie 20 bytes apart from offset 5, so Titles[2] starts at 5 + 2 * 20 = 45. Its last
    // letter is at 63 and the zero at 64.
    EXPECT_EQ('a', bytes[45 + 18]);
    EXPECT_EQ(0, bytes[45 + 19]) << "a title of exactly 19 bytes ends in its zero";
}
