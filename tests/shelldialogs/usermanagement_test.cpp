// The two user-management windows, modeless as the login opens them, driven by messages: adding needs the
// administrator, the table holds at most 50 users, a password change rewrites every record hashed, rights
// changes and deletions need the administrator's password, and each window opens only once.
#include <gtest/gtest.h>

#include "pelloran/shell/addnewuserdlg.h"
#include "pelloran/shell/globalpararecord.h"
#include "skinui/rendermanager.h"
#include "tests/shelldialogs/dialogdriver.h"
#include "pelloran/shell/login.h"
#include "pelloran/shell/modifyuserpwdlg.h"
#include "pelloran/shell/passwordhash.h"
#include "pelloran/resource.h"
#include "tests/shell/shelltest.h"
#include "pelloran/shell/usertable.h"

using namespace dialogtest;
using namespace shelltest;

namespace {

// Operates the add-user and modify-user windows by messages and judges them by the user file they
// leave on disk and the messages recorded. The windows are modeless, so a test fills the edits,
// clicks and looks at the file at once; this relies on a click being fully handled before Click
// returns. Only the test that goes through the login needs a DialogDriver, because DoModal blocks
// there.
class UserManagementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetApp(m_folder.Path());
        // The administrator has no record in the user file: his password is checked against this
        // setting, so "root-Pw1" works even while the file does not exist.
        App().Settings.SetAdminPasswordHash(PasswordHash::MakeText("root-Pw1"));
    }
    std::string UserFile() const { return m_folder.File("userrecord.bin"); }
    // Loads the file anew at each call, so the checks see what was really written and not what a
    // window holds in memory.
    UserTable Users() const
    {
        UserTable t;
        t.Load(UserFile());
        return t;
    }
    // A window as the login makes it (it deletes itself when destroyed).
    template <class Dlg>
    Dlg* Open(UINT templateId)
    {
        // Nobody deletes the object by hand: destroying the window ends it. The tests therefore
        // keep the HWND and do not touch `dlg` after DestroyWindow.
        Dlg* dlg = new Dlg();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(dlg->Create(templateId));
        return dlg;
    }
    // Builds the file directly, without the windows, so that the records start in the old plain
    // form: "user0" with "pw0", "user1" with "pw1" and so on. The rights keep their defaults,
    // which a later test relies on being 0.
    void AddPlainUsers(int count)
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i) {
            UserRecord r;
            r.SetName(("user" + std::to_string(i)).c_str());
            r.PasswordForm = UserRecord::PlainForm;
            snprintf((char*)r.Password, sizeof r.Password, "pw%d", i);
            uint8_t b[UserRecord::kSize];
            r.Serialize(b);
            bytes.insert(bytes.end(), b, b + UserRecord::kSize);
        }
        WriteBytes(UserFile(), bytes);
    }
    void FillAdd(HWND h, const char* adminPw, const char* name)
    {
        SetText(h, IDC_ADD_ADMIN_NAME, "Admin");
        SetText(h, IDC_ADD_ADMIN_PASSWORD, adminPw);
        SetText(h, IDC_ADD_NAME, name);
        SetText(h, IDC_ADD_PASSWORD, "newpw");
        // The rights are hexadecimal texts of different shapes: "1ff" is too wide for its byte and
        // ends as 0xFF, "0x3" carries a prefix, "ffffffff" fills all 32 bits, and "zz" has no
        // hexadecimal digit and gives 0.
        SetText(h, IDC_ADD_DISPLAY, "1ff");
        SetText(h, IDC_ADD_CONTROL, "0x3");
        SetText(h, IDC_ADD_TAB_LOW, "ffffffff");
        SetText(h, IDC_ADD_TAB_HIGH, "zz");
        SetText(h, IDC_ADD_OTHER, "2");
        ::CheckDlgButton(h, IDC_HIDE_CONFIG, BST_CHECKED);
    }

    TempFolder m_folder;
    os::RecordingSink m_messages;
};

TEST_F(UserManagementTest, AddUserWithTheAdministratorsPassword)
{
    CAddNewUserDlg* dlg = Open<CAddNewUserDlg>(IDD_ADD_USER);
    HWND h = dlg->m_hWnd;
    FillAdd(h, "wrong", "carol");
    Click(h, IDC_ADD_BUTTON);
    // The refused attempt must not even create the file.
    EXPECT_FALSE(Exists(UserFile()));
    FillAdd(h, "root-Pw1", "carol");
    Click(h, IDC_ADD_BUTTON);
    ::DestroyWindow(h);
    UserTable t = Users();
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.At(0).NameText(), "carol");
    EXPECT_EQ(t.At(0).PasswordForm, UserRecord::HashedForm);
    EXPECT_TRUE(t.At(0).PasswordMatches("newpw"));
    EXPECT_EQ(t.At(0).Rights.DisplayPageRights, 0xFF);  // low byte of 0x1FF
    EXPECT_EQ(t.At(0).Rights.ControlPageRights, 0x03);
    EXPECT_EQ(t.At(0).Rights.TabRightsLow, 0xFFFFFFFFu);
    EXPECT_EQ(t.At(0).Rights.TabRightsHigh, 0u);
    EXPECT_EQ(t.At(0).Rights.OtherPageRights, 0x02);
    EXPECT_EQ(t.At(0).Rights.HideConfiguration, 1);
    auto m = m_messages.Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "管理员用户密码输入错误！");
    EXPECT_EQ(m[1].text, "新用户添加成功，重启生效！");
}

TEST_F(UserManagementTest, FiftyUsersAreTheLimit)
{
    // 49 records leave room for exactly one more, so the same window shows both sides of the
    // limit: the 50th user is taken, the 51st is not.
    AddPlainUsers(49);
    CAddNewUserDlg* dlg = Open<CAddNewUserDlg>(IDD_ADD_USER);
    HWND h = dlg->m_hWnd;
    FillAdd(h, "root-Pw1", "fiftieth");
    Click(h, IDC_ADD_BUTTON);
    ASSERT_EQ(Users().Count(), 50);
    // The bytes are kept, not just the count, so that a rewrite with the same 50 users would show
    // too.
    const std::vector<uint8_t> full = ReadBytes(UserFile());
    // Drops the message of the successful add; the single message expected below is then the
    // refusal's.
    m_messages.Clear();
    FillAdd(h, "root-Pw1", "fifty-first");
    Click(h, IDC_ADD_BUTTON);
    ::DestroyWindow(h);
    EXPECT_EQ(ReadBytes(UserFile()), full);  // refused, file untouched
    ASSERT_EQ(m_messages.Messages().size(), 1u);
}

TEST_F(UserManagementTest, PasswordChangeRewritesEveryPlainPasswordHashed)
{
    // Only user1 changes his password, but all three records start plain, so the other two show
    // what the rewrite does to bystanders.
    AddPlainUsers(3);
    CModifyUserPWDlg* dlg = Open<CModifyUserPWDlg>(IDD_MODIFY_USER);
    HWND h = dlg->m_hWnd;
    SetText(h, IDC_MOD_NAME, "user1");
    SetText(h, IDC_MOD_OLD_PASSWORD, "pw1");
    SetText(h, IDC_MOD_NEW_PASSWORD, "fresh");
    Click(h, IDC_MOD_CHANGE_PASSWORD);
    ::DestroyWindow(h);
    UserTable t = Users();
    ASSERT_EQ(t.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.At(i).PasswordForm, UserRecord::HashedForm) << i;
    // Hashing must not lock out the users who changed nothing: their old passwords still match.
    EXPECT_TRUE(t.At(0).PasswordMatches("pw0"));
    EXPECT_TRUE(t.At(1).PasswordMatches("fresh"));
    EXPECT_FALSE(t.At(1).PasswordMatches("pw1"));
    EXPECT_TRUE(t.At(2).PasswordMatches("pw2"));
    // No plain password text is left anywhere in the file.
    const std::string bytes = FileText(UserFile());
    // The search does not stop at zero bytes, so it covers every field of the binary records.
    EXPECT_EQ(bytes.find("pw0"), std::string::npos);
    EXPECT_EQ(bytes.find("pw2"), std::string::npos);
}

TEST_F(UserManagementTest, RightsAndDeletionNeedTheAdministratorsPassword)
{
    AddPlainUsers(2);
    CModifyUserPWDlg* dlg = Open<CModifyUserPWDlg>(IDD_MODIFY_USER);
    HWND h = dlg->m_hWnd;
    EXPECT_EQ(GetText(h, IDC_STATIC_3626), "管理员密码：");
    // The user's own password does not raise his rights.
    SetText(h, IDC_MOD_RIGHTS_NAME, "user0");
    SetText(h, IDC_MOD_RIGHTS_PASSWORD, "pw0");
    SetText(h, IDC_MOD_DISPLAY, "ff");
    Click(h, IDC_MOD_CHANGE_RIGHTS);
    // The records were written with rights 0, so 0 here means that the click changed nothing.
    EXPECT_EQ(Users().At(0).Rights.DisplayPageRights, 0);
    // Only the password is typed again. The name and "ff" must have stayed in their edits after
    // the refusal, or this click could not give user0 the value 0xFF.
    SetText(h, IDC_MOD_RIGHTS_PASSWORD, "root-Pw1");
    Click(h, IDC_MOD_CHANGE_RIGHTS);
    EXPECT_EQ(Users().At(0).Rights.DisplayPageRights, 0xFF);

    SetText(h, IDC_MOD_DELETE_NAME, "user0");
    SetText(h, IDC_MOD_DELETE_PASSWORD, "pw0");
    Click(h, IDC_MOD_DELETE);
    EXPECT_EQ(Users().Count(), 2);
    // A refused deletion keeps the name, so the retry needs only the right password.
    EXPECT_EQ(GetText(h, IDC_MOD_DELETE_NAME), "user0");
    SetText(h, IDC_MOD_DELETE_PASSWORD, "root-Pw1");
    Click(h, IDC_MOD_DELETE);
    ::DestroyWindow(h);
    UserTable t = Users();
    ASSERT_EQ(t.Count(), 1);
    // The record behind the deleted one has moved up to index 0.
    EXPECT_EQ(t.At(0).NameText(), "user1");
}

TEST_F(UserManagementTest, TheLoginOpensEachWindowOnlyOnce)
{
    CLogin login;
    DialogDriver driver;
    // -1 tells a step that never ran from a count of no windows.
    int addWindows = -1, modifyWindows = -1;
    driver.Add([&] {
        HWND dlg = FindTitle("用户登录");
        if (!dlg)
            return false;
        // The second click of each pair comes while the first window is still open; it must not
        // make another.
        Click(dlg, IDC_LOGIN_ADD_USER);
        Click(dlg, IDC_LOGIN_ADD_USER);
        Click(dlg, IDC_LOGIN_MODIFY_USER);
        Click(dlg, IDC_LOGIN_MODIFY_USER);
        auto count = [](const char* title) {
            int n = 0;
            HWND w = NULL;
            // Each search resumes after the window found last and returns null at the end. With no
            // parent given it goes through the top-level windows of the whole desktop.
            while ((w = ::FindWindowExA(NULL, w, NULL, title)) != NULL)
                ++n;
            return n;
        };
        // Counted before the windows are destroyed. The step runs on the thread that made them,
        // the only one from which DestroyWindow works.
        addWindows = count(CAddNewUserDlg::Title(false));
        modifyWindows = count(CModifyUserPWDlg::Title(false));
        ::DestroyWindow(::FindWindowA(NULL, CAddNewUserDlg::Title(false)));
        ::DestroyWindow(::FindWindowA(NULL, CModifyUserPWDlg::Title(false)));
        ::PostMessageA(dlg, WM_CLOSE, 0, 0);
        return true;
    });
    EXPECT_EQ(login.DoModal(), IDCANCEL);
    EXPECT_EQ(addWindows, 1);
    EXPECT_EQ(modifyWindows, 1);
}

// The windows have no frame: their title stands in the header band of their picture, the white close and
// minimise glyphs show on that band, and no button text is cut, in either language.
TEST_F(UserManagementTest, TitleCaptionButtonsAndWholeButtonTextsInBothLanguages)
{
    struct Window {
        UINT templateId;
        std::vector<int> buttons;
    } const windows[] = {
        {IDD_ADD_USER, {IDC_ADD_BUTTON}},
        {IDD_MODIFY_USER, {IDC_MOD_CHANGE_PASSWORD, IDC_MOD_CHANGE_RIGHTS, IDC_MOD_DELETE}},
    };
    // The band is a middle blue (not the black of a buffer never painted).
    auto band = [](COLORREF c) { return GetRValue(c) < 80 && GetBValue(c) > 140 && GetBValue(c) < 220; };
    // The band's red is below 60; the title's (smoothed) white text is far above it.
    auto light = [](COLORREF c) { return GetRValue(c) > 150; };
    for (bool english : {false, true}) {
        // Set before the window is made, so that it is built in the language under test.
        GlobalPara().EnglishDisplay = english ? 1 : 0;
        for (const Window& w : windows) {
            // Open needs the class at compile time, so the template id picks between two calls;
            // the casts give both branches one common type.
            CSkinDialog* dlg = w.templateId == IDD_ADD_USER ? (CSkinDialog*)Open<CAddNewUserDlg>(w.templateId)
                                                            : (CSkinDialog*)Open<CModifyUserPWDlg>(w.templateId);
            HWND h = dlg->m_hWnd;
            ::ShowWindow(h, SW_SHOWNOACTIVATE);
            ::RedrawWindow(h, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            const std::string what = std::to_string(w.templateId) + (english ? " en" : " zh");
            // The pixels are read from the window's off-screen buffer, so other windows lying over
            // it on the screen do not matter. The forced redraw above has to come first, to fill
            // that buffer.
            HDC back = dlg->GetBackDC();
            ASSERT_NE((HDC)NULL, back) << what;
            RECT client;
            ::GetClientRect(h, &client);
            // The band under the caption buttons and the title.
            EXPECT_TRUE(band(::GetPixel(back, client.right - 20, 10))) << what;
            EXPECT_TRUE(band(::GetPixel(back, client.right / 2, 40))) << what;
            // The title's light text in the band's top left.
            int whites = 0;
            // The area has 20 rows of 108 pixels, 2160 in all; more than 20 light ones are enough
            // to prove a text without depending on its exact shape.
            for (int y = 6; y < 26; ++y)
                for (int x = 12; x < 120; ++x)
                    whites += light(::GetPixel(back, x, y));
            EXPECT_GT(whites, 20) << what;
            for (int id : w.buttons) {
                HWND button = ::GetDlgItem(h, id);
                ASSERT_NE((HWND)NULL, button) << what << " " << id;
                char text[64];
                ::GetWindowTextA(button, text, sizeof text);
                // Text is measured with the font selected into the DC, so the buttons' own font
                // goes in first, and the old one goes back before the DC is released.
                HDC dc = ::GetDC(button);
                // The font the windows give their skinned buttons.
                HGDIOBJ old = ::SelectObject(dc, CRenderManager::GetInstance()->GetFont(2));
                SIZE size;
                ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
                ::SelectObject(dc, old);
                ::ReleaseDC(button, dc);
                RECT rc;
                ::GetClientRect(button, &rc);
                // Leaves more than 8 pixels beside the text: one 72 wide needs a button at least
                // 81 wide.
                EXPECT_LT(size.cx + 8, rc.right) << what << " \"" << text << "\"";
            }
            dlg->DestroyWindow();
        }
    }
    // The flag belongs to the whole program and outlives the fixture, while the other tests here
    // expect Chinese texts.
    GlobalPara().EnglishDisplay = 0;
}

}  // namespace
