// The login dialog run modally and driven by messages: the right pair logs in and remembers the user, a
// wrong password or an unknown name says so and keeps the dialog open, the administrator's password comes
// from the installation setting, old plain passwords still log in, and a cancelled start touches no file.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/shelldialogs/dialogdriver.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/lastloginuser.h"
#include "pelloran/shell/login.h"
#include "pelloran/shell/passwordhash.h"
#include "pelloran/resource.h"
#include "tests/shell/shelltest.h"
#include "pelloran/shell/usertable.h"

using namespace dialogtest;
using namespace shelltest;

namespace {

const char* const kLoginTitle = "用户登录";

UserRecord MakeUser(const char* name, const char* password, uint8_t display, bool plain = false)
{
    UserRecord r;
    r.SetName(name);
    if (plain) {
        r.PasswordForm = UserRecord::PlainForm;
        memset(r.Password, 0, sizeof r.Password);
        memcpy(r.Password, password, strlen(password));
    } else {
        r.SetPassword(password);
    }
    r.Rights.DisplayPageRights = display;
    r.Rights.ControlPageRights = 0x03;
    r.Rights.TabRightsLow = 0x10;
    r.Rights.HideConfiguration = 1;
    return r;
}

void WriteUsers(const std::string& path, const std::vector<UserRecord>& users)
{
    std::vector<uint8_t> bytes;
    for (const UserRecord& u : users) {
        uint8_t b[UserRecord::kSize];
        u.Serialize(b);
        bytes.insert(bytes.end(), b, b + UserRecord::kSize);
    }
    WriteBytes(path, bytes);
}

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetApp(m_folder.Path());
        App().Settings.SetAdminPasswordHash(PasswordHash::MakeText("root-Pw1"));
        WriteUsers(m_folder.File("userrecord.bin"),
                   {MakeUser("alice", "alicepw", 0x1F), MakeUser("bob", "plainpw", 0x05, true)});
    }

    // Runs the login; `typeAndPress` types into the open dialog. Returns DoModal's result.
    INT_PTR RunLogin(const char* name, const char* password, bool thenClose)
    {
        CLogin login;
        DialogDriver driver;
        driver.Add([&] {
            HWND dlg = FindTitle(kLoginTitle);
            if (!dlg)
                return false;
            m_comboNames.clear();
            HWND combo = ::GetDlgItem(dlg, IDC_LOGIN_USER);
            const int count = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; ++i) {
                char item[64] = {};
                ::SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)item);
                m_comboNames.push_back(item);
            }
            m_shownName = GetText(dlg, IDC_LOGIN_USER);
            m_buttonText = GetText(dlg, IDC_LOGIN_BUTTON);
            m_shownPassword = GetText(dlg, IDC_LOGIN_PASSWORD);
            SetText(dlg, IDC_LOGIN_USER, name);
            if (password)  // null: nothing typed, the grey default text stays
                SetText(dlg, IDC_LOGIN_PASSWORD, password);
            Click(dlg, IDC_LOGIN_BUTTON);
            return true;
        });
        if (thenClose)
            driver.Add([&] {
                HWND dlg = FindTitle(kLoginTitle);
                m_stillOpen = dlg != NULL;
                if (dlg)
                    ::PostMessageA(dlg, WM_CLOSE, 0, 0);
                return true;
            });
        return login.DoModal();
    }

    TempFolder m_folder;
    os::RecordingSink m_messages;
    std::vector<std::string> m_comboNames;
    std::string m_shownName;
    std::string m_shownPassword;
    std::string m_buttonText;
    bool m_stillOpen = false;
};

TEST_F(LoginTest, RightPasswordLogsInWithTheRecordsRightsAndIsRemembered)
{
    ASSERT_EQ(RunLogin("alice", "alicepw", false), IDOK);
    EXPECT_EQ(std::string((LPCSTR)App().UserName), "alice");
    EXPECT_EQ(App().Rights.DisplayPageRights, 0x1F);
    EXPECT_EQ(App().Rights.ControlPageRights, 0x03);
    EXPECT_EQ(App().Rights.TabRightsLow, 0x10u);
    EXPECT_EQ(App().Rights.HideConfiguration, 1);
    EXPECT_EQ(LastLoginUser::Load(m_folder.File("lastloginuser.bin")), "alice");
    EXPECT_TRUE(m_messages.Messages().empty());
    // "Admin" first, then the file's names (the box sorts them).
    EXPECT_EQ(m_comboNames, (std::vector<std::string>{"Admin", "alice", "bob"}));
    EXPECT_EQ(m_buttonText, "登  录");
}

TEST_F(LoginTest, WrongPasswordOrUnknownUserIsRefusedAndTheDialogStaysOpen)
{
    struct Case {
        const char* name;
        const char* password;
    } cases[] = {{"alice", "wrong"}, {"alice", "alicepw2"}, {"nobody", "alicepw"}, {"Admin", "alicepw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.password);
        m_messages.Clear();
        EXPECT_EQ(RunLogin(c.name, c.password, true), IDCANCEL);
        EXPECT_TRUE(m_stillOpen);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_EQ(m_messages.Messages()[0].text, "用户名或者密码输入错误，请从新输入！");
        EXPECT_EQ(m_messages.Messages()[0].caption, "错误提示");
        EXPECT_FALSE(Exists(m_folder.File("lastloginuser.bin")));
        EXPECT_EQ(std::string((LPCSTR)App().UserName), "");
    }
}

TEST_F(LoginTest, AdministratorPasswordComesFromTheInstallationSetting)
{
    std::filesystem::remove(m_folder.File("userrecord.bin"));
    ASSERT_EQ(RunLogin("Admin", "root-Pw1", false), IDOK);
    EXPECT_EQ(std::string((LPCSTR)App().UserName), "Admin");
    EXPECT_EQ(App().Rights.DisplayPageRights, 0xFF);
    EXPECT_EQ(App().Rights.TabRightsHigh, 0xFFFFFFFFu);
    EXPECT_EQ(App().Rights.HideConfiguration, 0);
    // The missing user file was reported once, in Chinese.
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, "用户记录文件缺失,无法登录！");
}

TEST_F(LoginTest, WithoutTheInstallationSettingNobodyLogsInAsAdministrator)
{
    App().Settings = InstallSettings();
    EXPECT_EQ(RunLogin("Admin", "", true), IDCANCEL);
    EXPECT_TRUE(m_stillOpen);
    EXPECT_EQ(std::string((LPCSTR)App().UserName), "");
}

TEST_F(LoginTest, OldPlainPasswordLogsInAndTheLastUserIsShownNextTime)
{
    ASSERT_EQ(RunLogin("bob", "plainpw", false), IDOK);
    EXPECT_EQ(App().Rights.DisplayPageRights, 0x05);
    EXPECT_EQ(RunLogin("bob", "wrong", true), IDCANCEL);
    EXPECT_EQ(m_shownName, "bob");
}

TEST_F(LoginTest, NothingTypedTriesTheEmptyPassword)
{
    WriteUsers(m_folder.File("userrecord.bin"), {MakeUser("alice", "alicepw", 0x1F), MakeUser("carol", "", 0x07)});
    EXPECT_EQ(RunLogin("alice", nullptr, true), IDCANCEL);  // the default text is no password of alice's
    EXPECT_EQ(m_shownPassword, "请输入密码");                // shown in grey while the edit is empty
    ASSERT_EQ(RunLogin("carol", nullptr, false), IDOK);
    EXPECT_EQ(std::string((LPCSTR)App().UserName), "carol");
    EXPECT_EQ(App().Rights.DisplayPageRights, 0x07);
}

TEST_F(LoginTest, EnglishFlagGivesEnglishTexts)
{
    GlobalParaRecord english;
    english.EnglishDisplay = 1;
    ASSERT_TRUE(english.Save(m_folder.File("gobalpara")));
    EXPECT_EQ(RunLogin("x", "y", true), IDCANCEL);
    EXPECT_EQ(m_buttonText, "Login");
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].caption, "tips");
}

TEST_F(LoginTest, CancelledStartEndsWithNoFileTouched)
{
    GlobalParaRecord flags;
    ASSERT_TRUE(flags.Save(m_folder.File("gobalpara")));
    namespace fs = std::filesystem;
    auto snapshot = [&] {
        std::vector<std::string> state;
        for (const std::string& name : m_folder.Names())
            state.push_back(name + ":" + FileText(m_folder.File(name.c_str())) + ":" +
                            std::to_string(fs::last_write_time(m_folder.File(name.c_str())).time_since_epoch().count()));
        return state;
    };
    const auto before = snapshot();
    DialogDriver driver;
    bool sawLogin = false;
    driver.Add([&] {
        HWND dlg = FindTitle(kLoginTitle);
        if (!dlg)
            return false;
        sawLogin = true;
        ::PostMessageA(dlg, WM_CLOSE, 0, 0);
        return true;
    });
    App().RunShell(m_folder.Paths());
    EXPECT_TRUE(sawLogin);
    EXPECT_EQ(snapshot(), before);  // no launcher ran: no counter, no "lastset.bin", no last user
    EXPECT_EQ(std::string((LPCSTR)App().UserName), "");
}

}  // namespace

namespace {

// The start sequence with the installation's login skip: no login dialog, every right, user "Admin", the
// skip logged, then the launcher; a "Login.bin" whose text ends in a line feed does not skip.
TEST(StartSequence, LoginSkipFromTheInstallationSettingRunsTheLauncherDirectly)
{
    TempFolder folder;
    os::RecordingSink messages;
    ResetApp(folder.Path());
    InstallSettings settings;
    settings.SetAdminPasswordHash(PasswordHash::MakeText("root-Pw1"));
    settings.SetLoginSkipHash(PasswordHash::MakeText("SKIPTEXT"));
    WriteText(folder.File("Pelloran.ini"), settings.Format());
    WriteText(folder.File("Login.bin"), "SKIPTEXT");
    bool sawLogin = false;
    std::string launcherTitle;
    DialogDriver driver;
    driver.Add([&] {
        if (FindTitle("用户登录")) {
            sawLogin = true;
            ::PostMessageA(FindTitle("用户登录"), WM_CLOSE, 0, 0);
            return true;
        }
        HWND launcher = FindTitle("Ondaro_0");
        if (!launcher)
            return false;
        launcherTitle = "Ondaro_0";
        ::PostMessageA(launcher, WM_CLOSE, 0, 0);
        return true;
    });
    App().RunShell(folder.Paths());
    EXPECT_FALSE(sawLogin);
    EXPECT_EQ(launcherTitle, "Ondaro_0");
    EXPECT_EQ(std::string((LPCSTR)App().UserName), "Admin");
    EXPECT_EQ(App().Rights.TabRightsLow, 0xFFFFFFFFu);
    EXPECT_EQ(std::string((LPCSTR)App().ProductTitle), "欢迎使用Ondaro");
    EXPECT_TRUE(Exists(folder.File("MsgLog.csv")));
    EXPECT_TRUE(Exists(folder.File("lastset.bin")));

    // The launcher was the main window: its end posted the program's quit, which this test does not want.
    MSG quit;
    ::PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);

    // The ninth byte takes part: the text followed by a line feed asks for the login.
    ResetApp(folder.Path());
    WriteText(folder.File("Login.bin"), "SKIPTEXT\n");
    sawLogin = false;
    DialogDriver second;
    second.Add([&] {
        HWND login = FindTitle("用户登录");
        if (!login)
            return false;
        sawLogin = true;
        ::PostMessageA(login, WM_CLOSE, 0, 0);
        return true;
    });
    App().RunShell(folder.Paths());
    EXPECT_TRUE(sawLogin);
}

}  // namespace
