// Whole-file reads, replacing writes (no half files, no temporaries left), and the line reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "pelloran/shell/settingsfile.h"
#include "tests/shell/shelltest.h"

using namespace shelltest;

namespace {

// The same path is written twice, first with 3 bytes over 100 and then with none. A null pointer
// is allowed when the size is 0, and the result is an existing empty file, not a deleted one.
TEST(SettingsFile, WriteReplacesTheWholeFileAndLeavesNoTemporary)
{
    TempFolder dir;
    std::string path = dir.File("lastset.bin");
    WriteBytes(path, std::vector<uint8_t>(100, 0xEE));
    const uint8_t fresh[3] = {1, 2, 3};
    ASSERT_TRUE(SettingsFile::WriteAtomic(path, fresh, 3));
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), ReadBytes(path)) << "shorter data leaves no old tail";
    ASSERT_TRUE(SettingsFile::WriteAtomic(path, nullptr, 0));
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(ReadBytes(path).empty());
    // The listing is taken after both writes, so a temporary left by either one would show as a
    // second name.
    EXPECT_EQ(std::vector<std::string>({"lastset.bin"}), dir.Names());
}

TEST(SettingsFile, FailedWriteKeepsTheOldFileAndRemovesItsTemporary)
{
    TempFolder dir;
    // The target is a folder with a file in it: the move cannot succeed.
    std::string target = dir.File("userrecord.bin");
    std::filesystem::create_directory(target);
    WriteBytes(target + "/inside", {7});
    const uint8_t data[2] = {1, 2};
    EXPECT_FALSE(SettingsFile::WriteAtomic(target, data, 2));
    EXPECT_EQ(std::vector<std::string>({"userrecord.bin"}), dir.Names());
    EXPECT_EQ(std::vector<uint8_t>({7}), ReadBytes(target + "/inside"));
    // A folder that does not exist: nothing is created.
    EXPECT_FALSE(SettingsFile::WriteAtomic(dir.File("missing/gobalpara"), data, 2));
}

TEST(SettingsFile, ReadMissingAndBounded)
{
    TempFolder dir;
    // The 9 is there so that a vector left alone by the failed read does not pass the emptiness
    // check below.
    std::vector<uint8_t> out{9};
    EXPECT_FALSE(SettingsFile::Read(dir.File("none"), out));
    EXPECT_TRUE(out.empty());
    WriteBytes(dir.File("f"), std::vector<uint8_t>(10000, 5));
    // The limit cuts the read short and still counts as success: 12 of the 10000 bytes come back.
    ASSERT_TRUE(SettingsFile::Read(dir.File("f"), out, 12));
    EXPECT_EQ(12u, out.size());
    ASSERT_TRUE(SettingsFile::Read(dir.File("f"), out));
    EXPECT_EQ(10000u, out.size());
}

TEST(SettingsFile, NextLineReadsAsFgetsWithABuffer)
{
    const std::string text = "abc\nabcdefgh\n\nend";
    struct Expect {
        size_t max;
        std::vector<std::string> lines;
    } cases[] = {
        {299, {"abc\n", "abcdefgh\n", "\n", "end"}},
        {4, {"abc\n", "abcd", "efgh", "\n", "\n", "end"}},
        {3, {"abc", "\n", "abc", "def", "gh\n", "\n", "end"}},
    };
    // The limit counts the newline: with 4, "abc\n" comes whole, but "abcdefgh\n" comes as "abcd",
    // "efgh" and a lone newline. With 3, even "abc" is parted from its newline.
    for (const Expect& e : cases) {
        std::vector<std::string> got;
        size_t pos = 0;
        std::string line;
        while (SettingsFile::NextLine(text.data(), text.size(), pos, e.max, line))
            got.push_back(line);
        EXPECT_EQ(e.lines, got) << "max " << e.max;
    }
}

TEST(SettingsFile, JoinKeepsBareNamesInTheWorkingFolder)
{
    // An empty folder gets no separator, since "/gobalpara" would name a file in the root.
    EXPECT_EQ("gobalpara", SettingsFile::Join("", "gobalpara"));
    EXPECT_EQ("d/gobalpara", SettingsFile::Join("d", "gobalpara"));
    EXPECT_EQ("d/gobalpara", SettingsFile::Join("d/", "gobalpara"));
    EXPECT_EQ("c:\\p\\gobalpara", SettingsFile::Join("c:\\p\\", "gobalpara"));
    ShellPaths product = ShellPaths::Product("C:\\Pelloran");
    // The last-set file stays a bare name and so follows the current folder, while the
    // installation settings sit under the folder given to Product.
    EXPECT_EQ("lastset.bin", product.Work(ShellPaths::kLastSet));
    EXPECT_EQ("c:/idnum.txt", product.CounterFile);
    EXPECT_EQ("C:\\Pelloran/Pelloran.ini", product.Program(ShellPaths::kInstallSettings));
}

}  // namespace
