// The Flash host: a description's "Flash" element hosts the player by its class id through the framework's
// ActiveX container. The player here is our stand-in (flashtestcontrol.dll), registered in this test's Wine
// prefix under the player's class id for the run, and removed around the cases without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skinui/flashcontrol.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "tests/skin/flashtest.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skintestres.h"

using namespace skintest;

namespace {

// A described dialog that records the commands its controls send.
class CFlashDlg : public CSkinDialog {
public:
    explicit CFlashDlg(LPCSTR file) : CSkinDialog(IDD_SKIN_PLAIN, file) {}
    // Whole wParam values, so a search for a bare id finds just those commands whose high word,
    // the notification code, is zero, as it is for a button click.
    std::vector<WPARAM> m_commands;
    // Picks the first Flash control by its runtime type, and gives null when the dialog kept none,
    // which the test without the player relies on.
    CFlashControl* Flash() const
    {
        for (ISkinControl* control : GetControls())
            if (CFlashControl* flash = dynamic_cast<CFlashControl*>(control))
                return flash;
        return nullptr;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back(wParam);
        return CSkinDialog::OnCommand(wParam, lParam);
    }
};

// Puts the attributes into the element as they stand. The window is 400 by 300, and distances from
// the right or bottom edge count from that; the button gives each dialog a second control that
// needs no player.
std::string Description(const std::string& flashAttributes)
{
    return "<Window size=\"400,300\" bkcolor=\"#F3EBE2\" Resizing=\"true\">\n"
           "  <Flash id=\"1201\" " + flashAttributes + "/>\n"
           "  <Button id=\"1202\" text=\"OK\" pos=\"3,3,96,40,16,12\"/>\n"
           "</Window>\n";
}

// Each test gets a fresh FlashTestPlayer, but the DLL behind it stays loaded, so its record
// carries over and SetUp has to clear it. A failed assertion in SetUp keeps the test body from
// running.
class FlashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_player.Load());
        ASSERT_EQ(S_OK, m_player.Register());
        m_player.Clear();
    }
    // The dialog of a description, open at the tests' place.
    std::unique_ptr<CFlashDlg> Open(const std::string& flashAttributes)
    {
        m_file.reset(new TempFile("flash", ".xml", Description(flashAttributes)));
        std::unique_ptr<CFlashDlg> dlg(new CFlashDlg(m_file->path.c_str()));
        if (!dlg->Create(IDD_SKIN_PLAIN))
            return nullptr;
        dlg->SetWindowPos(NULL, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        dlg->ShowWindow(SW_SHOWNOACTIVATE);
        dlg->UpdateWindow();
        return dlg;
    }
    // The RECT is passed as two points, its corners, which are turned from screen to parent client
    // coordinates in one call.
    static CRect RectInParent(HWND window)
    {
        CRect rc;
        ::GetWindowRect(window, &rc);
        ::MapWindowPoints(NULL, ::GetParent(window), (LPPOINT)&rc, 2);
        return rc;
    }

    FlashTestPlayer m_player;
    std::unique_ptr<TempFile> m_file;
};

TEST_F(FlashTest, ThePathLoadsTheMovieFromTheProgramFolderWhateverTheCurrentFolder)
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ::SetCurrentDirectoryA(temp);
    // The dialog is built while the temporary folder is current, and the old folder is put back
    // before the first assertion, since a failed ASSERT returns at once and would leave later
    // tests in the wrong folder.
    auto dlg = Open("path=\"movies\\intro.swf\" transparent=\"true\" pos=\"0,0,20,30,220,180\"");
    ::SetCurrentDirectoryA(previous);
    ASSERT_TRUE(dlg);
    CFlashControl* flash = dlg->Flash();
    ASSERT_NE(nullptr, flash);
    EXPECT_EQ(m_player.LastWindow(), flash->m_hWnd) << "the control stands for the player's own window";
    // One line per call in the order made: the load with a zero and the full path, the play
    // without arguments, then the window mode. A different order of calls fails the comparison as
    // well as a missing one.
    EXPECT_EQ("142 method I4:0 BSTR:" + ProgramDir() + "\\movies\\intro.swf\n"
              "112 method\n"
              "133 put BSTR:Transparent\n",
              m_player.Calls());
    EXPECT_EQ(1201, ::GetDlgCtrlID(flash->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(flash->m_hWnd));
    EXPECT_EQ(CRect(20, 30, 220, 180), RectInParent(flash->m_hWnd)) << "pos moves the window at once";
    dlg->DestroyWindow();
}

TEST_F(FlashTest, OnlyTransparentTrueSetsTheWindowMode)
{
    // Near misses in case, spelling and trailing space. With no path given there is no load or
    // play to expect either, so the whole record must be empty.
    const char* values[] = {"false", "TRUE", "", "1", "true "};
    for (const char* value : values) {
        m_player.Clear();
        auto dlg = Open(std::string("transparent=\"") + value + "\"");
        ASSERT_TRUE(dlg);
        ASSERT_NE(nullptr, dlg->Flash());
        EXPECT_EQ("", m_player.Calls()) << "\"" << value << "\"";
        dlg->DestroyWindow();
    }
}

TEST_F(FlashTest, AMoviePathLongerThan259CharactersIsRefusedAndTheElementStays)
{
    const std::string folder = ProgramDir() + "\\";
    // The limit applies to the joined path: with a folder of 20 characters, backslash included,
    // 239 letters make exactly 259 and load, and one more makes 260 and is refused.
    const std::string fits(259 - folder.size(), 'm');
    auto dlg = Open("path=\"" + fits + "\"");
    ASSERT_TRUE(dlg);
    EXPECT_EQ("142 method I4:0 BSTR:" + folder + fits + "\n112 method\n", m_player.Calls());
    dlg->DestroyWindow();

    m_player.Clear();
    dlg = Open("path=\"" + fits + "m\" pos=\"0,0,10,10,110,60\"");
    ASSERT_TRUE(dlg);
    EXPECT_EQ("", m_player.Calls()) << "no load, no play";
    ASSERT_NE(nullptr, dlg->Flash()) << "the element stays, an empty player";
    EXPECT_EQ(CRect(10, 10, 110, 60), RectInParent(dlg->Flash()->m_hWnd));
    dlg->DestroyWindow();
}

TEST_F(FlashTest, TheDialogLayoutMovesThePlayerOnResize)
{
    // Left-top corner from the left and top, right-bottom corner from the right and bottom edges.
    auto dlg = Open("pos=\"0,3,20,30,20,60\"");
    ASSERT_TRUE(dlg);
    HWND player = dlg->Flash()->m_hWnd;
    // From the 400 by 300 window the right-bottom corner is 400 - 20 = 380 and 300 - 60 = 240; at
    // 500 by 360 it is 480 and 300. The left-top corner stays at 20, 30.
    EXPECT_EQ(CRect(20, 30, 380, 240), RectInParent(player));
    dlg->SetWindowPos(NULL, 0, 0, 500, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    EXPECT_EQ(CRect(20, 30, 480, 300), RectInParent(player));
    CRect client;
    ::GetClientRect(player, &client);
    EXPECT_EQ(CSize(460, 270), client.Size());
    dlg->DestroyWindow();
}

TEST_F(FlashTest, WithoutThePlayerTheElementIsDroppedAndTheDialogWorks)
{
    ASSERT_EQ(S_OK, m_player.Unregister());
    CFlashControl lone;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    EXPECT_FALSE(lone.Create(&parent));
    EXPECT_EQ(NULL, lone.m_hWnd);
    parent.DestroyWindow();

    auto dlg = Open("path=\"movies\\intro.swf\" transparent=\"true\" pos=\"0,0,20,30,220,180\"");
    // The dialog is already built, so registering again cannot bring the element back. The record
    // and the object count can be read all along, since the DLL stays loaded whatever the registry
    // says.
    ASSERT_EQ(S_OK, m_player.Register());
    ASSERT_TRUE(dlg);
    EXPECT_EQ(nullptr, dlg->Flash());
    ASSERT_EQ(1u, dlg->GetControls().size()) << "the button alone";
    CWnd* button = dlg->GetDlgItem(1202);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(button->IsWindowVisible());
    EXPECT_EQ("", m_player.Calls());
    EXPECT_EQ(0, m_player.Objects());
    // The rest of the dialog works: its button's click reaches it.
    button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpPending();
    EXPECT_NE(dlg->m_commands.end(), std::find(dlg->m_commands.begin(), dlg->m_commands.end(), (WPARAM)1202));
    dlg->DestroyWindow();
}

struct RecordingHook : IFlashPaintHook {
    std::vector<CSize> draws;
    void Draw(CDC* dc, int cx, int cy) override
    {
        draws.push_back(CSize(cx, cy));
        dc->FillSolidRect(0, 0, cx, cy, RGB(200, 30, 40));
    }
};

TEST_F(FlashTest, ThePaintHookSwallowsTheRightButtonReportsTheLeftAndPaints)
{
    auto dlg = Open("pos=\"0,0,20,30,220,180\"");
    ASSERT_TRUE(dlg);
    CFlashControl* flash = dlg->Flash();
    // The control draws through this pointer later, so the hook must outlive the window: it is
    // declared after dlg and goes before it, which is why DestroyWindow is called at the end of
    // the test.
    RecordingHook hook;
    EXPECT_TRUE(flash->SetPaintHook(&hook));
    EXPECT_TRUE(flash->SetPaintHook(&hook)) << "a second time only changes the hook";
    m_player.Clear();

    EXPECT_EQ(0, flash->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)));
    EXPECT_EQ("", m_player.Calls()) << "the player never sees the right button";

    dlg->m_commands.clear();
    flash->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ("lbutton\n", m_player.Calls()) << "the left button goes on to the player";
    // The command is posted, not sent, so it arrives only once the queue is pumped.
    PumpPending();
    EXPECT_NE(dlg->m_commands.end(), std::find(dlg->m_commands.begin(), dlg->m_commands.end(), (WPARAM)1201))
        << "and is posted to the parent as a command of the control's id";

    hook.draws.clear();
    flash->Invalidate();
    flash->UpdateWindow();
    ASSERT_FALSE(hook.draws.empty());
    // 220 - 20 by 180 - 30; the pixel read next is the middle of that area.
    EXPECT_EQ(CSize(200, 150), hook.draws.back());
    EXPECT_TRUE(Near(ClientPixel(flash->m_hWnd, 100, 75), RGB(200, 30, 40), 8)) << "what the hook drew is shown";
    EXPECT_EQ(1, flash->SendMessage(WM_ERASEBKGND, (WPARAM)::GetDC(flash->m_hWnd)));
    // A message the hook does not name goes on (here to the system's handling under the player).
    flash->SendMessage(WM_SETTEXT, 0, (LPARAM) "player");
    char text[16] = "";
    ::GetWindowTextA(flash->m_hWnd, text, sizeof text);
    EXPECT_STREQ("player", text);
    dlg->DestroyWindow();
}

TEST_F(FlashTest, ClosingTheDialogReleasesThePlayer)
{
    {
        auto dlg = Open("path=\"a.swf\" pos=\"0,0,20,30,220,180\"");
        ASSERT_TRUE(dlg);
        ASSERT_NE(nullptr, dlg->Flash());
        EXPECT_EQ(1, m_player.Objects());
        EXPECT_GT(m_player.References(), 0);
        RecordingHook hook;
        dlg->Flash()->SetPaintHook(&hook);  // also with the hook in the chain
        dlg->SendMessage(WM_CLOSE);
        dlg->DestroyWindow();
        // The dialog object is still alive here, so the release comes from the window's end and
        // not from a destructor.
        EXPECT_EQ(0, m_player.Objects()) << "released when the window ended";
    }
    EXPECT_EQ(0, m_player.Objects());
    EXPECT_EQ(0, m_player.References());

    // And when the control object goes first, with its window still up.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    {
        CFlashControl flash;
        ASSERT_TRUE(flash.Create(&parent));
        EXPECT_EQ(1, m_player.Objects());
    }
    EXPECT_EQ(0, m_player.Objects());
    EXPECT_EQ(0, m_player.References());
    parent.DestroyWindow();
}

// Runs without the fixture: making the object by name needs neither the player nor a window. The
// class has to be known to MFC's runtime class list for FromName to find it.
TEST(FlashControl, IsMadeByItsClassName)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("CFlashControl");
    ASSERT_NE(nullptr, cls);
    CObject* object = cls->CreateObject();
    EXPECT_NE(nullptr, dynamic_cast<CFlashControl*>(object));
    delete object;
}

}  // namespace
