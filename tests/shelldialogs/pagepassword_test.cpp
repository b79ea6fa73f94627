// Page passwords: the prompt unlocks its page only with the right password (plain or hashed stored form),
// and the setting window, with masked edits, checks the old password and rewrites "password.bin".
#include <gtest/gtest.h>

#include "tests/shelldialogs/dialogdriver.h"
#include "pelloran/shell/pagepasswordtable.h"
#include "pelloran/shell/password.h"
#include "pelloran/shell/passwordhash.h"
#include "pelloran/shell/passwordset.h"
#include "pelloran/resource.h"
#include "tests/shell/shelltest.h"

using namespace dialogtest;
using namespace shelltest;

namespace {

// Sends texts and clicks to the page-password prompt and the setting window, then reads the unlock
// flags, the file and the recorded messages. The prompt is modal, so Prompt queues all its steps
// before DoModal, which runs them from its own message loop. The setting window is modeless and
// needs no driver: the test body fills and clicks it directly.
class PagePasswordTest : public ::testing::Test {
protected:
    void SetUp() override { ResetApp(m_folder.Path()); }

    // Runs the prompt for `page`, types each text in turn and presses OK. Returns DoModal's result.
    INT_PTR Prompt(const std::string& stored, unsigned char page, std::vector<const char*> typed)
    {
        CPassword prompt;
        prompt.SetPassword(stored, page);
        DialogDriver driver;
        // `text` is captured by value because the loop variable is gone by the time the step runs;
        // the other locals live until DoModal returns.
        for (const char* text : typed)
            driver.Add([&, text] {
                HWND dlg = FindTitle(" 密码输入框");
                if (!dlg)
                    return false;
                SetText(dlg, IDC_PW_EDIT, text);
                Click(dlg, IDC_PW_OK);
                return true;
            });
        // After refused texts the prompt is still open, and without this cancel DoModal would
        // never return. The window may already be gone after an accepted text, hence the test for
        // null.
        driver.Add([&] {
            HWND dlg = FindTitle(" 密码输入框");
            if (dlg)
                Click(dlg, IDC_PW_CANCEL);
            return true;
        });
        return prompt.DoModal();
    }

    TempFolder m_folder;
    os::RecordingSink m_messages;
};

TEST_F(PagePasswordTest, RightPasswordUnlocksOnlyItsPage)
{
    struct Case {
        std::string stored;
        const char* name;
    } cases[] = {{"abc123", "plain"}, {PasswordHash::MakeText("abc123"), "hashed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the unlock left by the plain pass, so that the hashed pass starts with page 3
        // locked.
        ResetApp(m_folder.Path());
        m_messages.Clear();
        // One text is shorter and one longer than "abc123", so a comparison of only the common
        // beginning would be caught.
        EXPECT_EQ(Prompt(c.stored, 3, {"abc", "abc1234"}), IDCANCEL);
        EXPECT_FALSE(App().PageUnlock.IsUnlocked(3));
        ASSERT_EQ(m_messages.Messages().size(), 2u);
        EXPECT_EQ(m_messages.Messages()[0].text, "密码错误，请重新输入！");
        EXPECT_EQ(Prompt(c.stored, 3, {"wrong", "abc123"}), IDOK);
        EXPECT_TRUE(App().PageUnlock.IsUnlocked(3));
        EXPECT_EQ(App().PageUnlock.Words[3], 10u);
        EXPECT_FALSE(App().PageUnlock.IsUnlocked(2));
    }
}

TEST_F(PagePasswordTest, SettingWindowUsesMaskedEditsAndRewritesTheFile)
{
    WriteText(m_folder.File("password.bin"), "@password0:\n@password1:old9\n");
    CPasswordSet* dlg = new CPasswordSet();
    // Three pages against two lines in the file: the rewrite has to add a line for page 2.
    dlg->SetPageCount(3);
    ASSERT_TRUE(dlg->Create(IDD_PASSWORD_SET));
    HWND h = dlg->m_hWnd;
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(h, IDC_PWSET_OLD), GWL_STYLE) & ES_PASSWORD);
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(h, IDC_PWSET_NEW), GWL_STYLE) & ES_PASSWORD);
    SetText(h, IDC_PWSET_PAGE, "1");
    SetText(h, IDC_PWSET_OLD, "bad");
    SetText(h, IDC_PWSET_NEW, "n3w");
    Click(h, IDC_PWSET_BUTTON);
    // A wrong old password must leave the file as it was, byte for byte.
    EXPECT_EQ(FileText(m_folder.File("password.bin")), "@password0:\n@password1:old9\n");
    SetText(h, IDC_PWSET_OLD, "old9");
    Click(h, IDC_PWSET_BUTTON);
    ::DestroyWindow(h);
    PagePasswordTable table;
    FILE* f = fopen(m_folder.File("password.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    const std::string text = FileText(m_folder.File("password.bin"));
    EXPECT_EQ(text.find("old9"), std::string::npos);
    // The 12 characters are the whole first line with its line feed, so page 0 still comes first
    // and still has no password.
    EXPECT_EQ(text.compare(0, 12, "@password0:\n"), 0);
    EXPECT_NE(text.find("@password2:\n"), std::string::npos);
    auto m = m_messages.Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "原密码输入错误，设置失败！");
    EXPECT_EQ(m[1].text, "password set succeed,Restart the application is valid！");
}

}  // namespace
