// "gobalpara", "toolbarpara.bin" and "lastset.bin": bytes as the tables lay them out (expected bytes are
// written out here by offset), and their missing, short and longer forms.
#include <gtest/gtest.h>

#include <cstring>

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/lastsetrecord.h"
#include "tests/shell/shelltest.h"
#include "pelloran/shell/toolbarpararecord.h"

using namespace shelltest;

namespace {

TEST(GlobalParaRecord, GoldenBytes)
{
    const std::vector<uint8_t> golden = FromHex(
        "01 00 00 00"    // 0: English display
        "44 33 22 11"    // 4: hide date and time (any u32, little-endian)
        "00 00 00 00");  // 8: disable launcher buttons
    TempFolder dir;
    GlobalParaRecord r;
    r.EnglishDisplay = 1;
    r.HideDateTime = 0x11223344;
    ASSERT_TRUE(r.Save(dir.File("gobalpara")));
    EXPECT_EQ(golden, ReadBytes(dir.File("gobalpara")));

    GlobalParaRecord back;
    ASSERT_TRUE(back.Load(dir.File("gobalpara")));
    EXPECT_EQ(1u, back.EnglishDisplay);
    EXPECT_EQ(0x11223344u, back.HideDateTime);
    EXPECT_EQ(0u, back.DisableLauncherButtons);
    EXPECT_TRUE(back.English());
    EXPECT_FALSE(back.DateTimeHidden()) << "a flag is set only when it is exactly 1";
}

TEST(GlobalParaRecord, MissingShortAndLongFiles)
{
    TempFolder dir;
    GlobalParaRecord r;
    r.EnglishDisplay = 1;  // a value loaded before: a missing or short file keeps it
    EXPECT_FALSE(r.Load(dir.File("gobalpara")));
    EXPECT_EQ(1u, r.EnglishDisplay);
    WriteBytes(dir.File("gobalpara"), FromHex("00000000 01000000 010000"));  // 11 bytes
    EXPECT_FALSE(r.Load(dir.File("gobalpara")));
    EXPECT_EQ(1u, r.EnglishDisplay);
    EXPECT_EQ(0u, r.HideDateTime) << "no half record is taken";
    WriteBytes(dir.File("gobalpara"), FromHex("00000000 01000000 01000000 ffffffff"));
    EXPECT_TRUE(r.Load(dir.File("gobalpara")));
    EXPECT_EQ(0u, r.EnglishDisplay);
    EXPECT_EQ(1u, r.HideDateTime);
    EXPECT_EQ(1u, r.DisableLauncherButtons);
}

std::vector<uint8_t> ToolbarGolden()
{
    std::vector<uint8_t> b(112, 0);
    b[0] = 0xFF;  // mask 0x1FFF, low byte first
    b[1] = 0x1F;
    b[2] = 1;     // 1280x800
    b[3] = 3;     // customer layout 3
    b[4] = 2;     // two customer pages
    memcpy(&b[5], "Pack", 4);                           // title 1 at 5
    memcpy(&b[25], "ABCDEFGHIJKLMNOPQRS", 19);          // title 2 at 25: 19 bytes, zero in the last byte
    memcpy(&b[85], "Last", 4);                          // title 5 at 85
    b[105] = 2;   // PACK3
    b[106] = 4;   // page order: TAB, display, control, master, custom
    b[107] = 3;
    b[108] = 2;
    b[109] = 1;
    b[110] = 0;
    b[111] = 0xAB;  // not used, kept as read
    return b;
}

TEST(ToolbarParaRecord, GoldenBytes)
{
    TempFolder dir;
    ToolbarParaRecord r;
    r.ButtonMask = 0x1FFF;
    r.ScreenSize = 1;
    r.CustomerLayout = 3;
    r.CustomPageCount = 2;
    ASSERT_TRUE(r.SetTitle(0, "Pack"));
    ASSERT_TRUE(r.SetTitle(1, "ABCDEFGHIJKLMNOPQRS"));
    ASSERT_TRUE(r.SetTitle(4, "Last"));
    r.PackSelection = 2;
    const uint8_t order[5] = {4, 3, 2, 1, 0};
    memcpy(r.PageOrder, order, 5);
    r.Unused = 0xAB;
    ASSERT_TRUE(r.Save(dir.File("toolbarpara.bin")));
    EXPECT_EQ(ToolbarGolden(), ReadBytes(dir.File("toolbarpara.bin")));

    ToolbarParaRecord back;
    ASSERT_TRUE(back.Load(dir.File("toolbarpara.bin")));
    EXPECT_EQ(0x1FFF, back.ButtonMask);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRS", back.Title(1));
    EXPECT_EQ("", back.Title(2));
    EXPECT_EQ(0xAB, back.Unused);
    uint8_t effective[5];
    back.EffectivePageOrder(effective);
    EXPECT_EQ(0, memcmp(order, effective, 5));
    int w, h;
    back.WindowSize(w, h);
    EXPECT_EQ(1280, w);
    EXPECT_EQ(760, h);
}

TEST(ToolbarParaRecord, TitlesThatDoNotFitAreRefused)
{
    ToolbarParaRecord r;
    ASSERT_TRUE(r.SetTitle(0, "keep"));
    EXPECT_FALSE(r.SetTitle(0, "ABCDEFGHIJKLMNOPQRST"));  // 20 bytes
    EXPECT_EQ("keep", r.Title(0));
    EXPECT_FALSE(r.SetTitle(5, "x"));
    // A title field without its zero (a foreign file) is read up to the field's end only.
    std::vector<uint8_t> b = ToolbarGolden();
    memset(&b[5], 'Z', 20);
    ASSERT_TRUE(r.Parse(b.data(), b.size()));
    EXPECT_EQ(std::string(20, 'Z'), r.Title(0));
}

TEST(ToolbarParaRecord, PageOrderFallsBackWhenNotAPermutation)
{
    struct Case {
        uint8_t stored[5];
        uint8_t used[5];
    } cases[] = {
        {{0, 1, 2, 3, 3}, {0, 1, 2, 3, 4}},  // two equal
        {{1, 0, 3, 2, 4}, {1, 0, 3, 2, 4}},
        {{5, 0, 1, 2, 3}, {0, 1, 2, 3, 4}},  // not a page kind
        {{255, 255, 255, 255, 255}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        ToolbarParaRecord r;
        memcpy(r.PageOrder, c.stored, 5);
        uint8_t used[5];
        r.EffectivePageOrder(used);
        EXPECT_EQ(0, memcmp(c.used, used, 5)) << (int)c.stored[0] << (int)c.stored[4];
    }
}

TEST(ToolbarParaRecord, MissingAndShortFilesGiveAnAllZeroRecord)
{
    TempFolder dir;
    ToolbarParaRecord r;
    r.ButtonMask = 7;
    EXPECT_FALSE(r.Load(dir.File("toolbarpara.bin")));
    EXPECT_EQ(0, r.ButtonMask);
    std::vector<uint8_t> shortFile = ToolbarGolden();
    shortFile.resize(111);
    WriteBytes(dir.File("toolbarpara.bin"), shortFile);
    EXPECT_FALSE(r.Load(dir.File("toolbarpara.bin")));
    EXPECT_EQ(0, r.ButtonMask);
    EXPECT_EQ(0, r.CustomerLayout);
}

std::vector<uint8_t> LastSetGolden()
{
    std::vector<uint8_t> b(24, 0);
    b[0] = 1;     // serial port
    b[1] = 4;     // COM list selection
    b[2] = 1;     // CAN2
    b[3] = 7;     // system 7
    b[4] = 1;     // only one device
    b[8] = 0xE8;  // save cycle 1000 ms, little-endian
    b[9] = 0x03;
    b[12] = 1;    // EN_CRC
    b[13] = 1;    // address in hexadecimal
    b[14] = 0x1F; // device address
    b[15] = 3;    // generic xls
    b[16] = 5;    // device index
    b[17] = 2;    // CANalyst-II
    b[18] = 9;    // 5kbps
    b[19] = 1;    // save mode fixed
    b[20] = 1;    // enter automatically
    return b;
}

LastSetRecord LastSetSample()
{
    LastSetRecord r;
    r.Source = 1;
    r.ComPortIndex = 4;
    r.CanChannel = 1;
    r.SystemIndex = 7;
    r.OnlyOneDevice = 1;
    r.SaveCycleMs = 1000;
    r.EnCrc = 1;
    r.AddressHex = 1;
    r.DeviceAddress = 0x1F;
    r.SaveMode = 3;
    r.DeviceIndex = 5;
    r.AdapterType = 2;
    r.BitRate = 9;
    r.SaveModeFixed = 1;
    r.AutoEnter = 1;
    return r;
}

TEST(LastSetRecord, GoldenBytesBothWays)
{
    TempFolder dir;
    ASSERT_TRUE(LastSetSample().Save(dir.File("lastset.bin")));
    EXPECT_EQ(LastSetGolden(), ReadBytes(dir.File("lastset.bin")));
    LastSetRecord back;
    ASSERT_TRUE(back.Load(dir.File("lastset.bin")));
    uint8_t bytes[24];
    back.Serialize(bytes);
    EXPECT_EQ(LastSetGolden(), std::vector<uint8_t>(bytes, bytes + 24));
    EXPECT_EQ(1000u, back.SaveCycleMs);
}

TEST(LastSetRecord, MissingAndShortFilesGiveAnAllZeroRecord)
{
    TempFolder dir;
    LastSetRecord r = LastSetSample();
    EXPECT_FALSE(r.Load(dir.File("lastset.bin")));
    uint8_t bytes[24];
    r.Serialize(bytes);
    EXPECT_EQ(std::vector<uint8_t>(24, 0), std::vector<uint8_t>(bytes, bytes + 24));
    std::vector<uint8_t> shortFile = LastSetGolden();
    shortFile.resize(23);
    WriteBytes(dir.File("lastset.bin"), shortFile);
    r = LastSetSample();
    EXPECT_FALSE(r.Load(dir.File("lastset.bin")));
    EXPECT_EQ(0, r.Source);
}

TEST(LastSetRecord, LauncherSaveKeepsTheToolSettingsBytes)
{
    TempFolder dir;
    std::string path = dir.File("lastset.bin");
    // The tool settings window set bytes 19 and 20 while the launcher ran with other values in memory.
    ASSERT_TRUE(LastSetRecord::SaveToolBytes(path, 1, 0));
    EXPECT_EQ(FromHex("0000000000000000 0000000000000000 000000 0100 000000"), ReadBytes(path));
    LastSetRecord launcher = LastSetSample();  // holds 19 = 1, 20 = 1
    launcher.SaveModeFixed = 0;
    ASSERT_TRUE(launcher.SaveKeepingToolBytes(path));
    std::vector<uint8_t> want = LastSetGolden();
    want[19] = 1;
    want[20] = 0;
    EXPECT_EQ(want, ReadBytes(path));
    // The tool settings window changes only its two bytes.
    ASSERT_TRUE(LastSetRecord::SaveToolBytes(path, 0, 1));
    want[19] = 0;
    want[20] = 1;
    EXPECT_EQ(want, ReadBytes(path));
    // With no file the launcher writes what it holds.
    TempFolder other;
    LastSetRecord fresh = LastSetSample();
    ASSERT_TRUE(fresh.SaveKeepingToolBytes(other.File("lastset.bin")));
    EXPECT_EQ(LastSetGolden(), ReadBytes(other.File("lastset.bin")));
}

TEST(LastSetRecord, CanChannelAndAddressTexts)
{
    LastSetRecord r;
    for (int stored : {0, 1, 2, 5, 255}) {
        r.CanChannel = (uint8_t)stored;
        EXPECT_EQ(stored <= 1 ? stored : 0, r.CanChannelSelection()) << stored;
    }
    struct Case {
        const char* text;
        uint8_t hex;
        uint8_t address;
    } cases[] = {
        {"0X1F", 1, 0x1F}, {"0x1f", 1, 0x1F}, {"31", 0, 31}, {"300", 0, 44},
        {"0x1FF", 1, 0x1F},  // only 4 characters are read
        {"", 0, 0},         {"abc", 0, 0},    {"0x", 1, 0},
    };
    for (const Case& c : cases) {
        r.SetAddressFromText(c.text);
        EXPECT_EQ(c.hex, r.AddressHex) << c.text;
        EXPECT_EQ(c.address, r.DeviceAddress) << c.text;
    }
    r.AddressHex = 1;
    r.DeviceAddress = 0x1F;
    EXPECT_EQ("0x1F", r.AddressText(0));
    EXPECT_EQ("0x21", r.AddressText(2));
    r.AddressHex = 0;
    r.DeviceAddress = 255;
    EXPECT_EQ("255", r.AddressText(0));
    EXPECT_EQ("256", r.AddressText(1)) << "row i shows the address plus i";
}

}  // namespace
