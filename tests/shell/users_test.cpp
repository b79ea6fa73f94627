// "userrecord.bin", "lastloginuser.bin", the installation settings, "Login.bin", the login and the
// user-management operations.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "pelloran/shell/installsettings.h"
#include "pelloran/shell/lastloginuser.h"
#include "pelloran/shell/loginskip.h"
#include "pelloran/shell/passwordhash.h"
#include "tests/shell/shelltest.h"
#include "pelloran/shell/useradmin.h"
#include "pelloran/shell/userlogin.h"
#include "pelloran/shell/usertable.h"

using namespace shelltest;

namespace {

// One 84-byte record laid out by hand from the table (plain password form).
std::vector<uint8_t> PlainRecordBytes(const char* name, const char* password, uint8_t display = 0x1F)
{
    // The zero fill ends both texts, which are copied without their terminator, and covers the
    // bytes not set below (77 to 79 and 83). A name must stay within 50 bytes and a password
    // within 20, or the copy runs into the next field.
    std::vector<uint8_t> b(84, 0);
    memcpy(&b[0], name, strlen(name));          // 0: Name
    memcpy(&b[50], password, strlen(password)); // 50: Password, plain text
    b[70] = display;                            // DisplayPageRights
    b[71] = 0x03;                               // ControlPageRights
    b[72] = 0xEF;                               // TabRightsLow 0x89ABCDEF, little-endian
    b[73] = 0xCD;
    b[74] = 0xAB;
    b[75] = 0x89;
    b[76] = 0x03;                               // TabRightsHigh 3
    b[80] = 0x05;                               // OtherPageRights
    b[81] = 0x01;                               // HideConfiguration
    b[82] = 0x00;                               // PasswordForm: plain
    return b;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Stores the hash and not the password itself, because a plain text in this setting is never
// accepted as the administrator's password.
InstallSettings AdminSettings(const char* adminPassword = "root-pw")
{
    InstallSettings s;
    s.SetAdminPasswordHash(PasswordHash::MakeText(adminPassword));
    return s;
}

TEST(UserRecord, GoldenBytesPlainAndHashed)
{
    UserTable table;
    std::vector<uint8_t> plain = PlainRecordBytes("operator", "pw123");
    table.Parse(plain.data(), plain.size());
    ASSERT_EQ(1, table.Count());
    const UserRecord& r = table.At(0);
    EXPECT_EQ("operator", r.NameText());
    EXPECT_EQ(0x1F, r.Rights.DisplayPageRights);
    EXPECT_EQ(0x89ABCDEFu, r.Rights.TabRightsLow);
    EXPECT_EQ(3u, r.Rights.TabRightsHigh);
    EXPECT_EQ(1, r.Rights.HideConfiguration);
    EXPECT_EQ(UserRecord::PlainForm, r.PasswordForm);
    EXPECT_TRUE(r.PasswordMatches("pw123"));
    // Writing the parsed table back must give the same 84 bytes, so a plain record that was only
    // read is not converted to the hashed form.
    EXPECT_EQ(plain, table.Serialize());

    // The hashed form: salt 01 02 03 04, then the first 16 bytes of PBKDF2-HMAC-SHA256("secret", salt, 10000).
    std::vector<uint8_t> hashed = PlainRecordBytes("operator", "");
    // 4 bytes of salt and 16 of hash fill bytes 50 to 69 completely. There is no room for a
    // closing zero, so this form cannot be handled as text.
    std::vector<uint8_t> field = FromHex("01020304 3b891888f4a3cc46815e6aa28d4692c4");
    memcpy(&hashed[50], field.data(), 20);
    hashed[82] = 1;
    TempFolder dir;
    table.Parse(hashed.data(), hashed.size());
    EXPECT_TRUE(table.At(0).PasswordMatches("secret"));
    ASSERT_TRUE(table.Save(dir.File("userrecord.bin")));
    EXPECT_EQ(hashed, ReadBytes(dir.File("userrecord.bin"))) << "a hashed record is written as it was";
}

TEST(UserTable, WholeRecordsOnlyAndAtMostFifty)
{
    // Sizes around the record borders: 83 is one byte short of a record, 100 leaves 16 bytes that
    // are ignored, 4200 is exactly 50 * 84, and 4284 holds a whole 51st record that is dropped.
    // Even an empty file loads successfully.
    struct Case {
        size_t size;
        int records;
    } cases[] = {{0, 0}, {83, 0}, {84, 1}, {100, 1}, {4200, 50}, {4201, 50}, {4284, 50}, {8400, 50}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        // Adds whole records until the size is reached or passed, then the resize cuts the last
        // one: for 100 bytes, two records make 168, and 16 bytes of the second remain.
        while (bytes.size() < c.size) {
            char name[16];
            snprintf(name, sizeof name, "u%zu", bytes.size() / 84);
            auto r = PlainRecordBytes(name, "p");
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        bytes.resize(c.size);
        TempFolder dir;
        WriteBytes(dir.File("userrecord.bin"), bytes);
        UserTable t;
        ASSERT_TRUE(t.Load(dir.File("userrecord.bin")));
        EXPECT_EQ(c.records, t.Count()) << c.size << " bytes";
        // The name carries the record's index, so "u49" in the last place shows that the first
        // fifty records are kept, in file order.
        if (c.records == 50) {
            EXPECT_EQ("u49", t.At(49).NameText());
        }
    }
}

TEST(UserTable, NamesAndPasswordsWithoutTheirZeroStayInTheirFields)
{
    // With no zero anywhere, a reader that looks for the end of the text would run from the name
    // into the password at 50, and from there into the rights at 70. Byte 82 is put back to 0
    // because 'N' there would not mean a plain password.
    std::vector<uint8_t> b(84, 'N');
    memset(&b[50], 'P', 20);
    b[82] = 0;
    UserTable t;
    t.Parse(b.data(), b.size());
    EXPECT_EQ(std::string(50, 'N'), t.At(0).NameText());
    EXPECT_TRUE(t.At(0).PasswordMatches(std::string(20, 'P').c_str()));
}

// Logs in against settings whose administrator password is "root-pw". The rights and user name of
// the last login stay in the members for the test to check, and m_messages collects what the login
// reports, although it is passed to no call.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override { m_settings = AdminSettings(); }
    bool Login(const UserTable& t, const char* name, const char* pw)
    {
        return UserLogin::Login(t, m_settings, name, pw, false, m_rights, m_user);
    }
    InstallSettings m_settings;
    UserRights m_rights;
    std::string m_user;
    os::RecordingSink m_messages;
};

TEST_F(LoginTest, AdministratorFromTheInstallationSettingEvenWithoutUserFile)
{
    TempFolder dir;
    UserTable t;
    // A missing file is reported by LoadUsers itself and leaves the table empty. The
    // administrator's login below still works, since it depends on the settings and not on the
    // table.
    EXPECT_FALSE(UserLogin::LoadUsers(t, dir.File("userrecord.bin"), false));
    ASSERT_EQ(1u, m_messages.Messages().size());
    EXPECT_EQ("用户记录文件缺失,无法登录！", m_messages.Messages()[0].text);
    EXPECT_EQ("提示", m_messages.Messages()[0].caption);
    ASSERT_TRUE(Login(t, "Admin", "root-pw"));
    EXPECT_EQ("Admin", m_user);
    EXPECT_EQ(0xFF, m_rights.DisplayPageRights);
    EXPECT_EQ(0xFFFFFFFFu, m_rights.TabRightsHigh);
    EXPECT_EQ(0, m_rights.HideConfiguration);
    // Cleared so that the count and index 0 below refer to the three failed logins and not to the
    // missing file.
    m_messages.Clear();
    // One character too many, one too few, and a name in the wrong case: the password is compared
    // whole and the name by case.
    EXPECT_FALSE(Login(t, "Admin", "root-pw2"));
    EXPECT_FALSE(Login(t, "Admin", "root-p"));
    EXPECT_FALSE(Login(t, "admin", "root-pw"));
    ASSERT_EQ(3u, m_messages.Messages().size());
    EXPECT_EQ("用户名或者密码输入错误，请从新输入！", m_messages.Messages()[0].text);
    EXPECT_EQ("错误提示", m_messages.Messages()[0].caption);
}

TEST_F(LoginTest, NoSettingMeansNoAdministratorLogin)
{
    // Each value is also typed in as the password, so a comparison with the stored text would let
    // it in. The empty password is tried too, as a missing setting must not match an empty input.
    for (const char* value : {"", "root-pw", "$pbkdf2-sha256$10000$zz"}) {
        InstallSettings s;
        s.SetAdminPasswordHash(value);  // missing, plain, malformed: none is a password
        UserTable t;
        EXPECT_FALSE(UserLogin::Login(t, s, "Admin", value, false, m_rights, m_user)) << value;
        EXPECT_FALSE(UserLogin::Login(t, s, "Admin", "", false, m_rights, m_user)) << value;
    }
}

TEST_F(LoginTest, RecordsByNameAndWholePassword)
{
    UserTable t;
    // The display rights differ in each record (1 to 4), so the value found after a login tells
    // which record was used.
    std::vector<uint8_t> bytes = Concat({PlainRecordBytes("Admin", "own", 0x01), PlainRecordBytes("op", "one", 0x02),
                                         PlainRecordBytes("op", "two", 0x03), PlainRecordBytes("blank", "", 0x04)});
    t.Parse(bytes.data(), bytes.size());
    ASSERT_TRUE(Login(t, "Admin", "own"));
    EXPECT_EQ(0x01, m_rights.DisplayPageRights) << "a record named Admin is an ordinary user";
    // The name Admin leads to two places. "own" fits the record and gives its rights, while
    // "root-pw" does not fit it but fits the installation setting and gives full rights.
    ASSERT_TRUE(Login(t, "Admin", "root-pw"));
    EXPECT_EQ(0xFF, m_rights.DisplayPageRights);
    // A wrong password in the first record named "op" does not end the search: "two" is found in
    // the second one.
    ASSERT_TRUE(Login(t, "op", "two"));
    EXPECT_EQ(0x03, m_rights.DisplayPageRights) << "the first record whose password matches";
    EXPECT_EQ("op", m_user);
    EXPECT_EQ(1, m_rights.HideConfiguration);
    EXPECT_TRUE(m_rights.HidesConfiguration());
    m_rights.HideConfiguration = 2;
    EXPECT_FALSE(m_rights.HidesConfiguration()) << "only 1 locks the launcher";
    EXPECT_FALSE(Login(t, "op", "on"));
    EXPECT_FALSE(Login(t, "op", "one1")) << "a password that only begins with the right one";
    EXPECT_FALSE(Login(t, "nobody", "one"));
    ASSERT_TRUE(Login(t, "blank", "请输入密码")) << "the placeholder counts as empty";
    EXPECT_EQ(0x04, m_rights.DisplayPageRights);
    ASSERT_TRUE(Login(t, "blank", "enter your password"));
    // Neither record named "op" has an empty password, so an empty input fails here although it
    // would fit "blank".
    EXPECT_FALSE(Login(t, "op", ""));
    // The names come in file order with duplicates kept, and the administrator of the settings
    // adds none: both Admin and op appear as often as in the file.
    std::vector<std::string> names = UserLogin::Names(t);
    EXPECT_EQ(std::vector<std::string>({"Admin", "Admin", "op", "op", "blank"}), names);
}

TEST_F(LoginTest, EnglishMessages)
{
    UserTable t;
    EXPECT_FALSE(UserLogin::Login(t, m_settings, "x", "y", true, m_rights, m_user));
    TempFolder dir;
    UserLogin::LoadUsers(t, dir.File("userrecord.bin"), true);
    ASSERT_EQ(2u, m_messages.Messages().size());
    EXPECT_EQ("usename or password input error，please input again！", m_messages.Messages()[0].text);
    EXPECT_EQ("tips", m_messages.Messages()[0].caption);
    EXPECT_EQ("The user record file is missing and cannot log in！", m_messages.Messages()[1].text);
}

// Runs the user operations on a real file in a private folder. The checks go through the disk:
// Table and CanLogin read the file again at every call, so they see what was saved and not what
// m_admin may hold in memory.
class UserAdminTest : public ::testing::Test {
protected:
    UserAdminTest() : m_settings(AdminSettings()), m_admin(m_dir.File("userrecord.bin"), m_settings, false, "Pelloran") {}
    std::string File() const { return m_dir.File("userrecord.bin"); }
    UserTable Table() const
    {
        UserTable t;
        // The result is not checked: after a failed load the test goes on with whatever the table
        // then holds, and its own expectations must catch that.
        t.Load(File());
        return t;
    }
    std::string LastMessage() const
    {
        auto m = m_messages.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    bool CanLogin(const char* name, const char* pw)
    {
        UserRights r;
        std::string user;
        os::RecordingSink quiet;
        return UserLogin::Login(Table(), m_settings, name, pw, false, r, user);
    }

    // Members are built in this order, and m_admin is given a path from m_dir and also m_settings,
    // so both must stay declared before it.
    TempFolder m_dir;
    InstallSettings m_settings;
    UserAdmin m_admin;
    os::RecordingSink m_messages;
};

TEST_F(UserAdminTest, AddNeedsTheAdministratorAndCreatesTheFile)
{
    // The texts are read as hex, with or without "0x". The two narrow fields and the wide ones
    // differ on overflow: "1ff" keeps its low byte, but "123456789" becomes 0xFFFFFFFF instead of
    // losing its top digit. Text that is no number, as "zz", gives 0.
    UserRights rights = UserRights::FromEdits("ff", "1ff", "0xFFFFFFFF", "123456789", "zz", true);
    EXPECT_EQ(0xFF, rights.DisplayPageRights);
    EXPECT_EQ(0xFF, rights.ControlPageRights) << "low byte of 0x1FF";
    EXPECT_EQ(0xFFFFFFFFu, rights.TabRightsHigh) << "beyond 32 bits";
    EXPECT_EQ(0, rights.OtherPageRights);
    EXPECT_EQ(1, rights.HideConfiguration);

    // Each refused call has just one wrong input, so its message shows which check failed: first
    // the name, by its case only, then the password.
    EXPECT_FALSE(m_admin.AddUser("admin", "root-pw", "op", "pw", rights));
    EXPECT_EQ("管理员用户名输入错误！", LastMessage());
    EXPECT_FALSE(m_admin.AddUser("Admin", "root-pw!", "op", "pw", rights));
    EXPECT_EQ("管理员用户密码输入错误！", LastMessage());
    // Neither refusal may create the file; the first accepted user does.
    EXPECT_FALSE(Exists(File()));
    ASSERT_TRUE(m_admin.AddUser("Admin", "root-pw", "op", "pw", rights));
    EXPECT_EQ("新用户添加成功，重启生效！", LastMessage());
    EXPECT_EQ("提示", m_messages.Messages().back().caption);
    std::vector<uint8_t> bytes = ReadBytes(File());
    ASSERT_EQ(84u, bytes.size());
    EXPECT_EQ(1, bytes[82]) << "stored hashed";
    EXPECT_EQ(0, bytes[83]);
    EXPECT_TRUE(CanLogin("op", "pw"));
    // A name already in the file is refused even with another password, so AddUser creates no
    // second record of a name, although a file may contain one.
    EXPECT_FALSE(m_admin.AddUser("Admin", "root-pw", "op", "other", rights));
    EXPECT_EQ("该用户名已存在，请重新输入！", LastMessage());
    ASSERT_TRUE(m_admin.AddUser("Admin", "root-pw", "Admin", "mine", rights)) << "checked against the file only";
    EXPECT_TRUE(CanLogin("Admin", "mine"));
}

TEST_F(UserAdminTest, TooLongPasswordsAndNamesAreRefusedNeverCut)
{
    UserRights rights;
    // The limit is the 20-byte field less a closing zero, so 19 characters are the longest
    // password. It holds for new passwords even though they are stored hashed.
    ASSERT_TRUE(m_admin.AddUser("Admin", "root-pw", "u", "1234567890123456789", rights));  // 19 fit
    EXPECT_TRUE(CanLogin("u", "1234567890123456789"));
    EXPECT_FALSE(CanLogin("u", "123456789")) << "not cut to 9";
    // Taken after the one accepted user, so the comparison below covers all three refusals
    // together.
    std::vector<uint8_t> before = ReadBytes(File());
    EXPECT_FALSE(m_admin.AddUser("Admin", "root-pw", "v", "12345678901234567890", rights));
    EXPECT_EQ("密码太长（最多19个字符），请重新输入！", LastMessage());
    EXPECT_FALSE(m_admin.AddUser("Admin", "root-pw", std::string(50, 'n').c_str(), "p", rights));
    EXPECT_EQ("用户名太长（最多49个字符），请重新输入！", LastMessage());
    // The old password is right here, so the length of the new one is the only reason left for the
    // refusal.
    EXPECT_FALSE(m_admin.ChangePassword("u", "1234567890123456789", "12345678901234567890"));
    EXPECT_EQ("密码太长（最多19个字符），请重新输入！", LastMessage());
    EXPECT_EQ(before, ReadBytes(File())) << "nothing written";
    EXPECT_TRUE(CanLogin("u", "1234567890123456789"));
}

TEST_F(UserAdminTest, FiftyUsersAtMost)
{
    std::vector<uint8_t> bytes;
    // 49 records are written directly to the file, which leaves exactly one free place: the next
    // user is accepted and the one after it refused.
    for (int i = 0; i < 49; ++i) {
        auto r = PlainRecordBytes(("user" + std::to_string(i)).c_str(), "p");
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    WriteBytes(File(), bytes);
    UserRights rights;
    ASSERT_TRUE(m_admin.AddUser("Admin", "root-pw", "fiftieth", "p50", rights));
    EXPECT_EQ(50 * 84u, ReadBytes(File()).size());
    std::vector<uint8_t> full = ReadBytes(File());
    EXPECT_FALSE(m_admin.AddUser("Admin", "root-pw", "fifty-first", "p", rights));
    EXPECT_EQ("用户数已达上限（50个），无法添加新用户！", LastMessage());
    EXPECT_EQ(full, ReadBytes(File())) << "the file is not touched";
    EXPECT_TRUE(CanLogin("fiftieth", "p50"));
    // The first record was written with a plain password and must still log in after the whole
    // file was saved again for the fiftieth user.
    EXPECT_TRUE(CanLogin("user0", "p"));
}

TEST_F(UserAdminTest, PlainPasswordsAreAcceptedAndRewrittenHashed)
{
    WriteBytes(File(), Concat({PlainRecordBytes("alice", "a1"), PlainRecordBytes("bob", "b2")}));
    EXPECT_TRUE(CanLogin("alice", "a1"));
    EXPECT_TRUE(CanLogin("bob", "b2"));
    // Only alice's password is changed, but saving converts bob's record as well, which the bytes
    // from 84 on show.
    ASSERT_TRUE(m_admin.ChangePassword("alice", "a1", "a-new"));
    EXPECT_EQ("修改成功，重启程序生效！", LastMessage());
    std::vector<uint8_t> bytes = ReadBytes(File());
    ASSERT_EQ(168u, bytes.size());
    EXPECT_EQ(1, bytes[82]);
    EXPECT_EQ(1, bytes[84 + 82]) << "every record is rewritten hashed";
    // Bob's password field starts at 84 + 50 = 134. His password with its zero is what a plain
    // record would hold there.
    EXPECT_NE(0, memcmp(&bytes[84 + 50], "b2\0", 3)) << "the plain text is gone";
    EXPECT_EQ(0x1F, bytes[84 + 70]) << "rights kept";
    EXPECT_TRUE(CanLogin("alice", "a-new"));
    EXPECT_FALSE(CanLogin("alice", "a1"));
    EXPECT_TRUE(CanLogin("bob", "b2"));
}

TEST_F(UserAdminTest, ChangePasswordFailures)
{
    WriteBytes(File(), Concat({PlainRecordBytes("op", "one"), PlainRecordBytes("op", "two")}));
    // Unlike the login, which has one message for both mistakes, changing a password says whether
    // the name or the old password was wrong.
    EXPECT_FALSE(m_admin.ChangePassword("nobody", "x", "y"));
    EXPECT_EQ("用户名不存在！", LastMessage());
    EXPECT_FALSE(m_admin.ChangePassword("op", "three", "y"));
    EXPECT_EQ("旧密码输入错误！", LastMessage());
    ASSERT_TRUE(m_admin.ChangePassword("op", "two", "2"));  // the record whose old password matches
    EXPECT_TRUE(CanLogin("op", "one"));
    EXPECT_TRUE(CanLogin("op", "2"));
}

TEST_F(UserAdminTest, RightsChangeAndDeletionNeedTheAdministratorPassword)
{
    // Two records share the name "op" and differ in their display rights, 1 and 2, so the checks
    // can tell which one an operation took. A record named Admin stands between them.
    WriteBytes(File(), Concat({PlainRecordBytes("op", "mine", 0x01), PlainRecordBytes("Admin", "x"),
                               PlainRecordBytes("op", "second", 0x02)}));
    UserRights raised = UserRights::All();
    EXPECT_FALSE(m_admin.ChangeRights("op", "mine", raised)) << "the user's own password is not enough";
    EXPECT_EQ("管理员密码输入错误.", LastMessage());
    EXPECT_EQ("Pelloran", m_messages.Messages().back().caption);
    EXPECT_EQ(0x01, Table().At(0).Rights.DisplayPageRights);
    EXPECT_FALSE(m_admin.ChangeRights("nobody", "root-pw", raised));
    EXPECT_EQ("用户名不存在,请仔细核对.", LastMessage());
    // Refused although the password is right and the file has a record of that name: the name
    // itself is protected, from a change of rights here and from deletion below.
    EXPECT_FALSE(m_admin.ChangeRights("Admin", "root-pw", raised));
    EXPECT_EQ("Admin权限无法修改.", LastMessage());
    // No user password is given, so records of the same name cannot be told apart and the first
    // one is changed. ChangePassword differs: there the old password picks the record.
    ASSERT_TRUE(m_admin.ChangeRights("op", "root-pw", raised));
    EXPECT_EQ("修改成功，重启程序生效.", LastMessage());
    EXPECT_EQ(0xFF, Table().At(0).Rights.DisplayPageRights) << "the first record of the name";
    EXPECT_EQ(0x02, Table().At(2).Rights.DisplayPageRights);

    EXPECT_FALSE(m_admin.DeleteUser("op", "mine"));
    EXPECT_EQ("管理员密码输入错误.", LastMessage());
    EXPECT_FALSE(m_admin.DeleteUser("Admin", "root-pw"));
    EXPECT_EQ("Admin权限无法修改.", LastMessage());
    ASSERT_TRUE(m_admin.DeleteUser("op", "root-pw"));
    EXPECT_EQ("用户删除成功,重启程序生效.", LastMessage());
    UserTable t = Table();
    // The first "op" is gone, so Admin moves from index 1 to 0 and the second "op" from 2 to 1.
    ASSERT_EQ(2, t.Count());
    EXPECT_EQ("Admin", t.At(0).NameText());
    EXPECT_TRUE(t.At(1).PasswordMatches("second")) << "later records move up";
}

TEST_F(UserAdminTest, DeletingTheLastUserLeavesAnEmptyFile)
{
    WriteBytes(File(), PlainRecordBytes("only", "p"));
    ASSERT_TRUE(m_admin.DeleteUser("only", "root-pw"));
    // The file is kept with no bytes in it. An empty file still loads as a table without users, so
    // the second deletion reports an unknown name and not a missing file.
    EXPECT_TRUE(Exists(File()));
    EXPECT_TRUE(ReadBytes(File()).empty());
    EXPECT_FALSE(m_admin.DeleteUser("only", "root-pw"));
    EXPECT_EQ("用户名不存在,请仔细核对.", LastMessage());
    EXPECT_EQ(std::vector<std::string>({"userrecord.bin"}), m_dir.Names()) << "no temporary left";
}

TEST(LastLoginUser, FiftyBytesAndItsMalformedForms)
{
    TempFolder dir;
    std::string path = dir.File("lastloginuser.bin");
    EXPECT_EQ("", LastLoginUser::Load(path));
    ASSERT_TRUE(LastLoginUser::Save(path, "op"));
    std::vector<uint8_t> want(50, 0);
    want[0] = 'o';
    want[1] = 'p';
    EXPECT_EQ(want, ReadBytes(path));
    EXPECT_EQ("op", LastLoginUser::Load(path));
    // 50 characters would leave no room for the closing zero, so the name is refused, and the file
    // keeps the earlier one.
    EXPECT_FALSE(LastLoginUser::Save(path, std::string(50, 'x')));
    EXPECT_EQ("op", LastLoginUser::Load(path));
    WriteBytes(path, {'a', 'b'});
    EXPECT_EQ("ab", LastLoginUser::Load(path)) << "short file";
    // Of the 60 bytes only the 50-byte field counts, and its last byte is kept for the zero, which
    // leaves 49 characters.
    WriteBytes(path, std::vector<uint8_t>(60, 'z'));
    EXPECT_EQ(std::string(49, 'z'), LastLoginUser::Load(path)) << "no zero: never past the field";
}

TEST(InstallSettings, ParsesItsLines)
{
    std::string admin = PasswordHash::MakeText("root");
    std::string skip = PasswordHash::MakeText("SKIPLOGN");
    // Mixes what the parser must pass over or trim: comments with ';' and '#', a section line, an
    // unknown key, a line without '=', spaces around key and value, and both kinds of line end.
    std::string text = "; comment\r\n[Pelloran]\r\n  AdminPasswordHash = " + admin + "  \r\n# other\r\nUnknown=1\n"
                       "LoginSkipHash=" + skip + "\nbroken line\n";
    InstallSettings s;
    s.Parse(text.data(), text.size());
    EXPECT_EQ(admin, s.AdminPasswordHash());
    EXPECT_EQ(skip, s.LoginSkipHash());
    EXPECT_TRUE(s.AdminPasswordMatches("root"));
    EXPECT_FALSE(s.AdminPasswordMatches("root "));
    EXPECT_TRUE(s.LoginSkipMatches("SKIPLOGN"));

    TempFolder dir;
    WriteText(dir.File("Pelloran.ini"), s.Format());
    InstallSettings back;
    ASSERT_TRUE(back.Load(dir.File("Pelloran.ini")));
    EXPECT_EQ(admin, back.AdminPasswordHash());
    EXPECT_EQ(skip, back.LoginSkipHash());
    // A failed load must also clear the object: the hash loaded just before is gone, so old
    // settings do not stay in force.
    EXPECT_FALSE(back.Load(dir.File("none.ini")));
    EXPECT_EQ("", back.AdminPasswordHash());
}

TEST(LoginSkip, NineBytesOfLoginBinAgainstTheSetting)
{
    const std::string text = "\xB2\xE2\xCA\xD4\xB5\xC7\xC2\xBC";  // four GBK characters, 8 bytes
    InstallSettings s;
    s.SetLoginSkipHash(PasswordHash::MakeText(text.c_str()));
    TempFolder dir;
    std::string path = dir.File("Login.bin");
    struct Case {
        std::string content;
        bool skip;
    } cases[] = {
        {text, true},
        {text + std::string(1, '\0'), true},
        {text + std::string(1, '\0') + "rest", true},
        {text + "\n", false},  // the ninth byte takes part
        {text.substr(0, 6), false},
        {"", false},
    };
    // Up to nine bytes are compared as text. The 8 bytes alone and the 8 bytes with a zero both
    // match, and after that zero "rest" does not matter. A newline as the ninth byte makes a
    // different text, and 6 bytes are too few.
    for (const Case& c : cases) {
        WriteText(path, c.content);
        EXPECT_EQ(c.skip, LoginSkip::Check(path, s)) << c.content.size() << " bytes";
    }
    WriteText(path, text);
    EXPECT_FALSE(LoginSkip::Check(dir.File("missing.bin"), s));
    EXPECT_FALSE(LoginSkip::Check(path, InstallSettings())) << "no setting, no skip";
    InstallSettings plain;
    // The setting now equals the file's content byte for byte, so a direct comparison of the two
    // would wrongly allow the skip.
    plain.SetLoginSkipHash(text);
    EXPECT_FALSE(LoginSkip::Check(path, plain)) << "only the hashed form is a setting";
}

TEST(LoginSkip, SkipGoesToTheMessageLog)
{
    TempFolder dir;
    std::string log = dir.File("MsgLog.csv");
    // The line already in the log shows that LogSkip appends; the new entry is looked for after
    // its line end.
    WriteText(log, "\"2018-03-07 09:05:03 earlier\"\r\n");
    ASSERT_TRUE(LoginSkip::LogSkip(log));
    std::vector<uint8_t> b = ReadBytes(log);
    std::string text(b.begin(), b.end());
    size_t second = text.find("\r\n") + 2;
    std::string line = text.substr(second);
    // The time is the current one, so only its shape is checked: the quote is at 0, the date at 1
    // to 10, the time at 12 to 19 and the blank before the text at 20.
    ASSERT_GE(line.size(), 24u);
    EXPECT_EQ('"', line[0]);
    EXPECT_EQ('-', line[5]);
    EXPECT_EQ(':', line[14]);
    EXPECT_EQ(' ', line[20]);
    EXPECT_EQ(" login skipped by Login.bin, user Admin\"\r\n", line.substr(20));
}

TEST(LoginSkip, AMomentWithoutALocalTimeIsLoggedWithAZeroDate)
{
    TempFolder dir;
    std::string log = dir.File("MsgLog.csv");
    // Past what a 64-bit C library converts; before 1970 for Windows' 32-bit one.
    const time_t unconvertible = sizeof(time_t) > 4 ? std::numeric_limits<time_t>::max() : (time_t)-1;
    // There is no log in the folder yet, so this also shows that the file is created. The time is
    // replaced by zeros of the same width and the entry is still written.
    ASSERT_TRUE(LoginSkip::LogSkip(log, unconvertible));
    std::vector<uint8_t> b = ReadBytes(log);
    EXPECT_EQ("\"0000-00-00 00:00:00 login skipped by Login.bin, user Admin\"\r\n", std::string(b.begin(), b.end()));
}

}  // namespace
