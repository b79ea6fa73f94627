// Dialogs: the modal loop (ended by posted clicks and keys, through PreTranslateMessage), modeless
// dialogs, DDX_Control binding a control to its class, DDX_Text and validation.
#include <gtest/gtest.h>

#include <string>

#include "framework/framework.h"
#include "tests/framework/testresource.h"
#include "tests/framework/testutil.h"

namespace {

// An edit control class that counts what reaches it.
class CCountingEdit : public CEdit {
public:
    int m_probes = 0;
    int m_changes = 0;

protected:
    // The distinctive result lets a sender see that the answer came from this class and not from
    // the standard edit control.
    afx_msg LRESULT OnProbe(WPARAM, LPARAM)
    {
        ++m_probes;
        return 55;
    }
    afx_msg void OnChangeReflected() { ++m_changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
    ON_MESSAGE(WM_APP + 7, &CCountingEdit::OnProbe)
    ON_CONTROL_REFLECT(EN_CHANGE, &CCountingEdit::OnChangeReflected)
END_MESSAGE_MAP()

// The modal test dialog; what it posts to itself in OnInitDialog decides how it ends.
class CModalDlg : public CDialog {
public:
    // Each value selects one way for the modal loop to end: a button click, Escape, Escape ignored
    // and then a click, a quit message, or destruction of the window without EndDialog.
    enum Script { ClickFinish, EscapeKey, EscapeSwallowedThenFinish, PostQuit, DestroyItself };
    explicit CModalDlg(Script script) : CDialog(IDD_TEST_MODAL), m_script(script) {}

    CCountingEdit m_edit;
    int m_finishClicks = 0;
    int m_escapesSeen = 0;
    bool m_initialised = false;
    CString m_caption;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_EDIT, m_edit);
    }
    BOOL OnInitDialog() override
    {
        // Must come first: it runs the data exchange that binds m_edit, and the Escape scripts
        // below post through that member.
        CDialog::OnInitDialog();
        m_initialised = true;
        GetWindowText(m_caption);
        HWND finish = ::GetDlgItem(m_hWnd, IDC_FINISH);
        // The scripts post their messages, so these wait in the queue until OnInitDialog has
        // returned and the modal loop fetches them.
        switch (m_script) {
        case ClickFinish:
            ::PostMessageA(finish, BM_CLICK, 0, 0);
            break;
        case EscapeKey:
        case EscapeSwallowedThenFinish:
            m_edit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            // The click is queued behind the key, so the dialog can only return IDC_FINISH if the
            // swallowed Escape left it open.
            if (m_script == EscapeSwallowedThenFinish)
                ::PostMessageA(finish, BM_CLICK, 0, 0);
            break;
        case PostQuit:
            ::PostQuitMessage(3);
            break;
        case DestroyItself:
            // Going through a message puts the DestroyWindow call inside the running loop instead
            // of the middle of initialisation.
            PostMessage(WM_APP + 9);
            break;
        }
        return TRUE;
    }
    // Returning TRUE marks the message as handled, so it is not dispatched any further. Escape is
    // counted before that decision, and every other message goes to the base class, where dialog
    // keys are processed.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            ++m_escapesSeen;
            if (m_script == EscapeSwallowedThenFinish)
                return TRUE;  // as the skinned dialogs do: Escape never closes them
        }
        return CDialog::PreTranslateMessage(msg);
    }
    afx_msg void OnFinish()
    {
        ++m_finishClicks;
        // The value given here becomes the result of DoModal.
        EndDialog(IDC_FINISH);
    }
    afx_msg LRESULT OnDestroyMe(WPARAM, LPARAM)
    {
        // No EndDialog call comes before this, so DoModal has no result from the dialog and
        // reports IDABORT.
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    Script m_script;
};

BEGIN_MESSAGE_MAP(CModalDlg, CDialog)
    ON_BN_CLICKED(IDC_FINISH, &CModalDlg::OnFinish)
    ON_MESSAGE(WM_APP + 9, &CModalDlg::OnDestroyMe)
END_MESSAGE_MAP()

TEST(DialogTest, ModalDialogEndedByAPostedClickReturnsItsId)
{
    CModalDlg dlg(CModalDlg::ClickFinish);
    EXPECT_EQ(dlg.DoModal(), IDC_FINISH);
    EXPECT_TRUE(dlg.m_initialised);
    EXPECT_EQ(dlg.m_finishClicks, 1);
    EXPECT_EQ(dlg.m_caption, "模态测试");
    EXPECT_EQ(dlg.m_hWnd, nullptr);       // destroyed before DoModal returned
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);  // and its bound controls unbound

    // The same object runs again.
    EXPECT_EQ(dlg.DoModal(), IDC_FINISH);
    // The counter is never reset between runs, so the second click brings it to 2.
    EXPECT_EQ(dlg.m_finishClicks, 2);
}

TEST(DialogTest, TheModalLoopPassesKeysThroughPreTranslateMessage)
{
    CModalDlg escape(CModalDlg::EscapeKey);
    EXPECT_EQ(escape.DoModal(), IDCANCEL);  // the dialog manager turned Escape into IDCANCEL
    EXPECT_EQ(escape.m_escapesSeen, 1);

    CModalDlg swallowed(CModalDlg::EscapeSwallowedThenFinish);
    EXPECT_EQ(swallowed.DoModal(), IDC_FINISH);
    EXPECT_EQ(swallowed.m_escapesSeen, 1);
}

TEST(DialogTest, ModalLoopEndsOnQuitAndOnDestruction)
{
    CModalDlg quit(CModalDlg::PostQuit);
    EXPECT_EQ(quit.DoModal(), -1);
    MSG msg;
    // Taking the message out also matters for the next dialog, whose loop would otherwise end on
    // this quit.
    ASSERT_TRUE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));  // passed on to the outer loop
    EXPECT_EQ(msg.wParam, 3u);

    CModalDlg destroyed(CModalDlg::DestroyItself);
    EXPECT_EQ(destroyed.DoModal(), IDABORT);
}

TEST(DialogTest, MissingTemplateFails)
{
    CDialog dlg(4321);
    // Failure has to show as -1, which differs from the button ids a dialog normally ends with.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(4321));
}

// A modeless dialog with every kind of exchange.
class CDataDlg : public CDialog {
public:
    CDataDlg() : CDialog(IDD_TEST_DDX) {}

    // The starting values differ from what empty controls would show, so finding them in the
    // dialog after Create proves that the first exchange wrote them.
    CString m_text = "初始";
    int m_number = -12;
    double m_real = 2.5;
    BYTE m_byte = 200;
    int m_check = BST_CHECKED;
    CCountingEdit m_textEdit;

    class COwnerButton : public CButton {
    public:
        int m_draws = 0;
        void DrawItem(LPDRAWITEMSTRUCT dis) override
        {
            ++m_draws;
            // The DC belongs to the sender of WM_DRAWITEM; FromHandle only wraps it, so nothing is
            // released here.
            CDC* dc = CDC::FromHandle(dis->hDC);
            dc->FillSolidRect(&dis->rcItem, RGB(0, 128, 0));
        }
    } m_ownerButton;

protected:
    // Serves both directions, as dx decides whether members fill the controls or are read from
    // them. The controls are bound first, so m_textEdit is already attached when the texts are
    // exchanged.
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_TEXT, m_textEdit);
        DDX_Control(dx, IDC_OWNERDRAW, m_ownerButton);
        DDX_Text(dx, IDC_TEXT, m_text);
        DDX_Text(dx, IDC_NUMBER, m_number);
        DDX_Text(dx, IDC_REAL, m_real);
        DDX_Text(dx, IDC_BYTE, m_byte);
        DDX_Check(dx, IDC_CHECK, m_check);
    }
};

TEST(DialogTest, DdxControlRoutesTheControlsMessagesToItsClass)
{
    CDataDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DDX));
    HWND edit = ::GetDlgItem(dlg.m_hWnd, IDC_TEXT);
    EXPECT_EQ(dlg.m_textEdit.m_hWnd, edit);
    // The lookup returns the bound member itself, not a temporary wrapper for the handle.
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEXT), &dlg.m_textEdit);
    // Sent to the raw handle, so the 55 can only come back if the window procedure leads to the
    // message map of CCountingEdit.
    EXPECT_EQ(::SendMessageA(edit, WM_APP + 7, 0, 0), 55);
    EXPECT_EQ(dlg.m_textEdit.m_probes, 1);

    // Filling the field during Create may already have raised EN_CHANGE, so only the increase is
    // checked.
    const int before = dlg.m_textEdit.m_changes;
    ::SetWindowTextA(edit, "改变");  // EN_CHANGE goes to the dialog, which reflects it to the edit's class
    EXPECT_EQ(dlg.m_textEdit.m_changes, before + 1);

    // The owner-drawn button of the template paints through its class (the parent's WM_DRAWITEM, reflected).
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    // Pumps messages until the first draw, with a time limit so that a button that never paints
    // fails the test instead of hanging it.
    fwtest::PumpUntil([&] { return dlg.m_ownerButton.m_draws > 0; }, 3000);
    EXPECT_GT(dlg.m_ownerButton.m_draws, 0);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_textEdit.m_hWnd, nullptr);
}

TEST(DialogTest, DdxTextFillsAndReadsBack)
{
    CDataDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DDX));
    CString text;
    dlg.GetDlgItemText(IDC_TEXT, text);
    EXPECT_EQ(text, "初始");
    dlg.GetDlgItemText(IDC_NUMBER, text);
    EXPECT_EQ(text, "-12");
    dlg.GetDlgItemText(IDC_REAL, text);
    EXPECT_EQ(text, "2.5");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), (UINT)BST_CHECKED);

    dlg.SetDlgItemText(IDC_TEXT, "电池包 1");
    // The surrounding spaces must be accepted, and the value is the largest a 32-bit int can hold.
    dlg.SetDlgItemText(IDC_NUMBER, " 2147483647 ");
    dlg.SetDlgItemText(IDC_REAL, "-0.125");
    dlg.SetDlgItemText(IDC_BYTE, "255");
    dlg.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_text, "电池包 1");
    EXPECT_EQ(dlg.m_number, 2147483647);
    EXPECT_DOUBLE_EQ(dlg.m_real, -0.125);
    EXPECT_EQ(dlg.m_byte, 255);
    EXPECT_EQ(dlg.m_check, BST_UNCHECKED);
    dlg.DestroyWindow();
}

TEST(DialogTest, DdxTextRefusesValuesThatAreNotNumbers)
{
    // The refused inputs cover trailing letters, an empty field, overflow of int, both sides of
    // the BYTE range 0 to 255, and a second decimal point.
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {IDC_NUMBER, "12abc"},
        {IDC_NUMBER, ""},
        {IDC_NUMBER, "2147483648"},  // one past the largest int
        {IDC_BYTE, "256"},
        {IDC_BYTE, "-1"},
        {IDC_REAL, "1.5.2"},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case keeps the other fields valid, so only the field under test
        // can be refused.
        CDataDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_TEST_DDX));
        dlg.ShowWindow(SW_SHOW);
        dlg.SetDlgItemText(c.id, c.text);
        // Set after Create, so the control still shows -12. The 99 survives only if a refused
        // field leaves its member alone; a partial parse of "12abc" would show up as 12.
        dlg.m_number = 99;
        std::string shown;
        // UpdateData blocks in a message box when it refuses a value, so the watcher has to exist
        // before the call. Its callback saves the box's text and presses the default button, which
        // lets UpdateData return.
        fwtest::MessageBoxWatcher watcher([&](HWND box) {
            char buffer[128] = "";
            ::GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
            shown = buffer;
            fwtest::MessageBoxWatcher::PressDefault(box);
        });
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
        EXPECT_EQ(watcher.Seen(), 1) << c.text;
        EXPECT_FALSE(shown.empty()) << c.text;
        // In the other cases the number field is valid and is exchanged before the faulty one, so
        // 99 may already have been replaced by -12.
        if (c.id == IDC_NUMBER) {
            EXPECT_EQ(dlg.m_number, 99) << c.text;  // left as it was
        }
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, c.id)) << c.text;  // on the faulty field
        dlg.DestroyWindow();
    }
}

class CToolDlg : public CDialog {
public:
    // The flag lives with the caller, because the dialog deletes itself and none of its members
    // can be read afterwards. It must outlive the dialog.
    explicit CToolDlg(bool* deleted) : m_deleted(deleted) {}
    ~CToolDlg() override { *m_deleted = true; }

protected:
    // Called as the last step of the window's destruction. The object must come from new, and
    // nothing may touch it after this.
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST(DialogTest, ModelessDialogHidesOnOkAndDeletesItselfWhenDestroyed)
{
    bool deleted = false;
    CToolDlg* tool = new CToolDlg(&deleted);
    ASSERT_TRUE(tool->Create(IDD_TEST_MODELESS));
    // Copied now, since tool dangles once the window is destroyed; the checks below use only the
    // handle and the flag.
    HWND hWnd = tool->m_hWnd;
    tool->ShowWindow(SW_SHOW);
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hWnd, IDOK));
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_FALSE(::IsWindowVisible(hWnd));  // ended: hidden, not destroyed
    EXPECT_FALSE(deleted);
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(deleted);
}

}  // namespace
