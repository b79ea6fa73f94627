// "password.bin": the reader's rules, the writer's lines, plain to hashed, the setting window's checks and
// the page unlock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "pelloran/shell/pagepasswordsetting.h"
#include "pelloran/shell/pagepasswordtable.h"
#include "pelloran/shell/pageunlocktable.h"
#include "pelloran/shell/passwordhash.h"
#include "tests/shell/shelltest.h"

using namespace shelltest;

namespace {

TEST(PagePasswordTable, ReaderRules)
{
    // The rows with a number out of range watch page 0, because that is where a line without
    // digits lands: a bad number must not end up there as well.
    struct Case {
        const char* text;
        int page;
        const char* stored;  // expected entry of `page`
    } cases[] = {
        {"@password3:abc\n", 3, "abc"},
        {"@password3:abc\r\n", 3, "abc"},
        {"@password3:abc", 3, "keep"},                 // last line without line end
        {"@password3:abc:def\n", 3, "keep"},           // a second colon follows the stored form
        {"@password2:\n", 2, ""},                      // no password
        {"@passwordx:abc\n", 0, "abc"},                // no digits: page 0
        {"@password:abc\n", 0, "abc"},
        {"@password49:z\n", 49, "z"},
        {"@password60:abc\n", 0, "keep"},              // out of range: skipped
        {"@password-1:abc\n", 0, "keep"},
        {"@password99999999999999999999:abc\n", 0, "keep"},
        {"#password3:abc\n", 3, "keep"},
        {" @password3:abc\n", 3, "keep"},
        {"@password3abc\n", 3, "keep"},                // no colon
        {"@password3:123456789012\n", 3, "123456789"}, // an old plain password is cut to 9
    };
    std::string preset;  // every page holds "keep" (an old plain entry) before the line is read
    for (int p = 0; p < PagePasswordTable::kPages; ++p)
        preset += "@password" + std::to_string(p) + ":keep\n";
    for (const Case& c : cases) {
        PagePasswordTable t;
        t.Read(preset.data(), preset.size());
        // The second Read adds to the table and does not clear it, so a refused line shows as
        // "keep" still standing.
        t.Read(c.text, strlen(c.text));
        EXPECT_EQ(c.stored, t.StoredForm(c.page)) << c.text;
    }
}

TEST(PagePasswordTable, LongLinesAreReadInPiecesOf299)
{
    // The line has 11 + 300 characters before its LF. The first piece takes 299 of them and is
    // refused for want of a line end. The second is the remaining 12 'a' and the LF, which does
    // not begin with "@password". The third piece is page 5's line, read as usual.
    std::string line = "@password4:" + std::string(300, 'a') + "\n@password5:five\n";
    PagePasswordTable t;
    t.Read(line.data(), line.size());
    EXPECT_FALSE(t.HasPassword(4)) << "its first piece has no line end";
    EXPECT_EQ("five", t.StoredForm(5));
}

TEST(PagePasswordTable, WriterHashesEveryPasswordAndWritesPageCountLines)
{
    TempFolder dir;
    std::string path = dir.File("password.bin");
    // Page 0 has no password, pages 1 and 2 have old plain ones, and page 7 lies past the count of
    // 3 given to Write.
    WriteText(path, "@password0:\n@password1:old\n@password2:two\n@password7:seven\n");
    PagePasswordTable t;
    ASSERT_TRUE(t.Load(path));
    // A plain entry matches as it stands, before any hashing.
    EXPECT_TRUE(t.Matches(1, "old"));
    ASSERT_TRUE(t.Write(path, 3));
    std::vector<uint8_t> b = ReadBytes(path);
    std::string text(b.begin(), b.end());
    // Three lines "@password%d:%s\n", LF only.
    size_t l1 = text.find('\n'), l2 = text.find('\n', l1 + 1), l3 = text.find('\n', l2 + 1);
    ASSERT_NE(std::string::npos, l3);
    // The third LF is the last byte, so nothing follows the third line.
    EXPECT_EQ(text.size(), l3 + 1);
    // A page without a password still gets its line, with nothing after the colon; no hash of an
    // empty password is written.
    EXPECT_EQ("@password0:", text.substr(0, l1));
    EXPECT_EQ("@password1:", text.substr(l1 + 1, 11));
    EXPECT_TRUE(PasswordHash::IsHashText(text.substr(l1 + 12, l2 - l1 - 12)));
    // Hex digits stop at 'f', so "old" cannot turn up in a hash by chance.
    EXPECT_EQ(std::string::npos, text.find("old"));
    EXPECT_EQ(std::string::npos, text.find('\r'));
    EXPECT_EQ(std::string::npos, text.find("@password7")) << "only the pages of the count";
    // A new table, so what matches below can only have come from the file.
    PagePasswordTable back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_TRUE(back.Matches(1, "old"));
    EXPECT_TRUE(back.Matches(2, "two"));
    EXPECT_FALSE(back.Matches(2, "tw"));
    EXPECT_FALSE(back.HasPassword(0));
    EXPECT_FALSE(back.HasPassword(7));
    EXPECT_FALSE(t.Write(path, 0)) << "nothing to write";
    EXPECT_TRUE(back.Write(path, 200)) << "a count past 50 writes the 50 pages there are";
    b = ReadBytes(path);
    // Each line ends in one LF, so counting them counts the pages written.
    EXPECT_EQ(50, std::count(b.begin(), b.end(), '\n'));
}

TEST(PagePasswordTable, PasswordsWithColonsReadBack)
{
    // Stored plain, "a:b" would put a second colon in the line and the reader would refuse it. The
    // hash text has no colon, so the password survives the round trip.
    PagePasswordTable t;
    ASSERT_TRUE(t.SetPassword(1, "a:b"));
    // A count of 2 covers pages 0 and 1, just enough to include the page that was set.
    std::string text = t.Format(2);
    PagePasswordTable back;
    back.Read(text.data(), text.size());
    EXPECT_TRUE(back.Matches(1, "a:b"));
}

// The sink is a member, so it is there before a test body runs and collects the messages of every
// setting object made in it.
class PagePasswordSettingTest : public ::testing::Test {
protected:
    // Gives the newest message, or an empty text when there is none yet, since back() on an empty
    // list is undefined.
    std::string Last() const { return m_messages.Messages().empty() ? "" : m_messages.Messages().back().text; }
    TempFolder m_dir;
    os::RecordingSink m_messages;
};

TEST_F(PagePasswordSettingTest, ChecksThePageTheOldPasswordAndTheLength)
{
    PagePasswordSetting s(m_dir.File("password.bin"), false);
    // Three pages are numbered 0 to 2, which makes "3" the first one out of range.
    s.SetPageCount(3);
    s.Open();  // no file: every page's old password is empty
    EXPECT_FALSE(s.Change("3", "", "x"));
    EXPECT_EQ("页面号超出范围，设置失败！", Last());
    EXPECT_FALSE(s.Change("-1", "", "x"));
    // Page 1 has no password yet, so only an empty old password is accepted; any other text is
    // wrong.
    EXPECT_FALSE(s.Change("1", "guess", "x"));
    EXPECT_EQ("原密码输入错误，设置失败！", Last());
    // Ten characters, one over the limit. The limit equals the 9 to which the reader cuts an old
    // plain password.
    EXPECT_FALSE(s.Change("1", "", "1234567890"));
    EXPECT_EQ("密码太长（最多9个字符），设置失败！", Last());
    // None of the refused changes may have created the file.
    EXPECT_FALSE(Exists(m_dir.File("password.bin")));
    ASSERT_TRUE(s.Change("1", "", "123456789"));
    EXPECT_EQ("password set succeed,Restart the application is valid！", Last());
    EXPECT_EQ("tips", m_messages.Messages().back().caption);
    ASSERT_TRUE(s.Change("abc", "", "zero")) << "no digits: page 0";
    // A second object reads the file afresh, which shows that both changes were written and not
    // just kept in memory.
    PagePasswordSetting again(m_dir.File("password.bin"), true);
    again.SetPageCount(3);
    again.Open();
    EXPECT_TRUE(again.Table().Matches(1, "123456789"));
    EXPECT_TRUE(again.Table().Matches(0, "zero"));
    EXPECT_FALSE(again.Change("1", "12345678", "x"));
    EXPECT_EQ("Old password input error.Failed to set！", Last());
    ASSERT_TRUE(again.Change("1", "123456789", "")) << "an empty new password removes it";
    // Reading the file again shows that the removal was written too.
    again.Open();
    EXPECT_FALSE(again.Table().HasPassword(1));
}

TEST_F(PagePasswordSettingTest, FailedWriteSaysSoAndKeepsTheFile)
{
    // The file's place is taken by a folder: the write cannot succeed.
    std::string path = m_dir.File("password.bin");
    std::filesystem::create_directory(path);
    // Open cannot read the folder either, so page 0 has no old password. The change therefore
    // passes its checks and gets as far as the write.
    PagePasswordSetting s(path, false);
    s.SetPageCount(2);
    s.Open();
    EXPECT_FALSE(s.Change("0", "", "x"));
    EXPECT_EQ("Password writer failed.", Last());
    EXPECT_FALSE(s.Table().HasPassword(0)) << "the table stays what the file holds";
}

TEST(PageUnlockTable, OnlyProtectedLockedPagesAsk)
{
    TempFolder dir;
    // Pages 0 and 2 are listed without a password; 4 to 49 are not listed at all and count as
    // having none.
    WriteText(dir.File("password.bin"), "@password0:\n@password1:one\n@password2:\n@password3:three\n");
    PagePasswordTable pages;
    ASSERT_TRUE(pages.Load(dir.File("password.bin")));
    PageUnlockTable unlock;
    // This call alone opens the pages without a password; NeedsPrompt then asks for pages that
    // have one and are still locked.
    unlock.UnlockPagesWithoutPassword(pages);
    EXPECT_TRUE(unlock.IsUnlocked(0));
    EXPECT_TRUE(unlock.IsUnlocked(2));
    EXPECT_TRUE(unlock.IsUnlocked(49));
    // Page 50 is one past the last and reads as locked.
    EXPECT_FALSE(unlock.IsUnlocked(50));
    EXPECT_FALSE(unlock.NeedsPrompt(0, pages));
    EXPECT_TRUE(unlock.NeedsPrompt(1, pages));
    EXPECT_TRUE(unlock.NeedsPrompt(3, pages));

    os::RecordingSink messages;
    // The caller passes the stored form in, as the unlock table holds no passwords. A mere
    // beginning of the password must fail and leave the page locked.
    EXPECT_FALSE(unlock.TryUnlock(1, pages.StoredForm(1), "on"));
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("密码错误，请重新输入！", messages.Messages()[0].text);
    EXPECT_EQ("错误提示", messages.Messages()[0].caption);
    EXPECT_FALSE(unlock.IsUnlocked(1));
    EXPECT_TRUE(unlock.TryUnlock(1, pages.StoredForm(1), "one"));
    // The mark for an unlocked page is the value 10 in that page's word.
    EXPECT_EQ(10u, unlock.Words[1]);
    EXPECT_FALSE(unlock.NeedsPrompt(1, pages)) << "unlocked for the rest of the run";
    // Each page is unlocked by itself: page 3 still asks after page 1 was opened.
    EXPECT_TRUE(unlock.NeedsPrompt(3, pages));

    // A hashed entry unlocks the same way; a page beyond the table is never unlocked.
    PagePasswordTable hashed;
    hashed.SetPassword(5, "five");
    EXPECT_TRUE(unlock.TryUnlock(5, hashed.StoredForm(5), "five"));
    EXPECT_TRUE(unlock.IsUnlocked(5));
    // Both numbers lie outside 0 to 49 and must be ignored.
    unlock.Unlock(64);
    unlock.Unlock(-1);
    EXPECT_FALSE(unlock.IsUnlocked(64));
}

TEST(PageUnlockTable, NoFileMeansNoPageUnlocked)
{
    TempFolder dir;
    PagePasswordTable pages;
    os::RecordingSink messages;
    EXPECT_FALSE(pages.LoadForDeviceWindow(dir.File("password.bin")));
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("passwordfile open fialure", messages.Messages()[0].text);
    EXPECT_EQ("tips", messages.Messages()[0].caption);
    // The device window marks pages only after a successful read; without the file it marks none, so it
    // cannot leave its first tab.
    PageUnlockTable unlock;
    // A new table starts with its pages locked, even those without a password, until they are
    // marked.
    EXPECT_FALSE(unlock.IsUnlocked(0));
    WriteText(dir.File("password.bin"), "@password1:x\n");
    EXPECT_TRUE(pages.LoadForDeviceWindow(dir.File("password.bin")));
    // The count is still 1: a successful read shows no message.
    EXPECT_EQ(1u, messages.Messages().size());
}

}  // namespace
