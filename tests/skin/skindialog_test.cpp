// The skinned dialog: frameless window of the description's size, background and back buffer, round
// corners, sizing hit test, anchored layout on resize, maximise and restore, and Escape swallowed.
#include <gtest/gtest.h>

#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skintestres.h"

using namespace skintest;

namespace {

// The skin fields are set in the constructor because the window takes its size and region from
// them while it is created. Tests that need other values change them before OpenAt.
class CPlainDlg : public CSkinDialog {
public:
    CPlainDlg() : CSkinDialog(IDD_SKIN_PLAIN)
    {
        m_size = CSize(300, 200);
        m_roundCorner = CSize(4, 4);
        m_resizing = true;
        m_minInfo = CSize(120, 80);
    }
    int m_draws = 0;
    CSize m_drawSize;

protected:
    // The hook receives the client size along with the device context. Recording both the calls
    // and the size lets a test tell that painting ran and covered the whole client area.
    void OnDrawClient(CDC* dc, int cx, int cy) override
    {
        ++m_draws;
        m_drawSize = CSize(cx, cy);
        dc->FillSolidRect(0, 0, 20, 20, RGB(10, 200, 30));  // a mark in the back buffer
    }
};

// A dialog from a description file.
class CDescribedDlg : public CSkinDialog {
public:
    explicit CDescribedDlg(LPCSTR file) : CSkinDialog(IDD_SKIN_PLAIN, file) {}
};

// Opens a modeless dialog that the caller must destroy. It is moved without resizing, so the size
// from the description stays, and shown without taking the activation. UpdateWindow paints at
// once, which the pixel checks need because no message loop runs here.
bool OpenAt(CDialog& dlg, UINT id)
{
    if (!dlg.Create(id))
        return false;
    dlg.SetWindowPos(NULL, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    dlg.UpdateWindow();
    return true;
}

// The same pixels (the system may split a region into other rectangles).
bool SameArea(const CRgn& a, const CRgn& b)
{
    CRgn difference;
    // CombineRgn writes into an existing region, so an empty one has to be created first.
    difference.CreateRectRgn(0, 0, 0, 0);
    // XOR keeps the pixels that lie in exactly one of the regions. An empty result therefore means
    // equal areas, and an ERROR result counts as unequal.
    return difference.CombineRgn(&a, &b, RGN_XOR) == NULLREGION;
}

// Measures the outer window, frame included, so comparing it with the client size reveals any
// border.
CSize WindowSize(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

TEST(SkinDialogTest, TheWholeWindowIsClientAreaOfTheDescriptionSize)
{
    CPlainDlg dlg;
    ASSERT_TRUE(OpenAt(dlg, IDD_SKIN_PLAIN));
    EXPECT_EQ(WindowSize(dlg.m_hWnd), CSize(300, 200));
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(300, 200));  // no caption, no border
    EXPECT_EQ(dlg.GetBackDC() != NULL, true);

    // Background 0xF9F1EA with the drawing hook's mark; the same in the back buffer.
    EXPECT_EQ(Hex(ClientPixel(dlg.m_hWnd, 150, 100)), Hex(RGB(234, 241, 249)));
    // (5, 5) lies inside the 20 by 20 mark, while (150, 100) lies outside it and shows the plain
    // background.
    EXPECT_EQ(Hex(ClientPixel(dlg.m_hWnd, 5, 5)), Hex(RGB(10, 200, 30)));
    EXPECT_EQ(Hex(::GetPixel(dlg.GetBackDC(), 150, 100)), Hex(RGB(234, 241, 249)));
    EXPECT_GT(dlg.m_draws, 0);
    EXPECT_EQ(dlg.m_drawSize, CSize(300, 200));

    EXPECT_EQ(dlg.SendMessage(WM_ERASEBKGND, (WPARAM)::GetDC(dlg.m_hWnd)), TRUE);
    EXPECT_EQ(dlg.SendMessage(0x00AE), 133);  // themed caption drawing is refused
    EXPECT_EQ(dlg.SendMessage(WM_NCACTIVATE, TRUE), TRUE);
    dlg.DestroyWindow();
}

TEST(SkinDialogTest, RoundCornersCutTheWindowRegion)
{
    CPlainDlg dlg;
    ASSERT_TRUE(OpenAt(dlg, IDD_SKIN_PLAIN));
    CRgn region, expected;
    // GetWindowRgn copies into a region that must already exist.
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(dlg.m_hWnd, region), ERROR);
    // CreateRoundRectRgn leaves out the right and bottom edges, so a 300 by 200 window needs the
    // bounds 301 and 201.
    expected.CreateRoundRectRgn(0, 0, 301, 201, 4, 4);
    EXPECT_TRUE(SameArea(region, expected));
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_TRUE(region.PtInRegion(150, 0));

    dlg.SetWindowPos(NULL, 0, 0, 360, 240, SWP_NOMOVE | SWP_NOZORDER);  // follows the size
    ::GetWindowRgn(dlg.m_hWnd, region);
    CRgn resized;
    resized.CreateRoundRectRgn(0, 0, 361, 241, 4, 4);
    EXPECT_TRUE(SameArea(region, resized));
    dlg.DestroyWindow();

    CPlainDlg square;
    // It must be set before opening, as the region is applied during creation. With a zero width
    // no region is set at all, and GetWindowRgn reports that as ERROR.
    square.m_roundCorner = CSize(0, 4);  // both sizes are needed
    ASSERT_TRUE(OpenAt(square, IDD_SKIN_PLAIN));
    EXPECT_EQ(::GetWindowRgn(square.m_hWnd, region), ERROR);
    square.DestroyWindow();
}

TEST(SkinDialogTest, SizingBordersWhenResizing)
{
    CPlainDlg dlg;
    ASSERT_TRUE(OpenAt(dlg, IDD_SKIN_PLAIN));
    CRect w;
    dlg.GetWindowRect(&w);
    // Points are in screen coordinates, as WM_NCHITTEST expects. A point 3 pixels in still hits
    // the border and one 5 pixels in does not. Corners are where two borders overlap: (3, 3) is
    // the top left corner, but (3, 5) is just the left border.
    struct Case {
        int x, y;
        LRESULT hit;
    } const cases[] = {
        {w.left + 2, w.top + 100, HTLEFT},         {w.right - 2, w.top + 100, HTRIGHT},
        {w.left + 100, w.top + 2, HTTOP},          {w.left + 100, w.bottom - 2, HTBOTTOM},
        {w.left + 2, w.top + 2, HTTOPLEFT},        {w.right - 2, w.top + 2, HTTOPRIGHT},
        {w.left + 2, w.bottom - 2, HTBOTTOMLEFT},  {w.right - 2, w.bottom - 2, HTBOTTOMRIGHT},
        {w.left + 5, w.top + 100, HTCLIENT},       {w.left + 100, w.top + 100, HTCLIENT},
        {w.left + 3, w.top + 5, HTLEFT},           {w.left + 3, w.top + 3, HTTOPLEFT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x - w.left << "," << c.y - w.top;
    // The flag is read at each hit test, so clearing it on an open window takes effect at once.
    dlg.m_resizing = false;
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 2, w.top + 100)), HTCLIENT);
    dlg.DestroyWindow();
}

TEST(SkinDialogTest, TrackingSizesAndMaximiseToTheWorkArea)
{
    CPlainDlg dlg;
    // A zero leaves that direction without a limit of its own, so the height falls back to the
    // work area while the width stops at 700.
    dlg.m_maxInfo = CSize(700, 0);
    ASSERT_TRUE(OpenAt(dlg, IDD_SKIN_PLAIN));
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    MINMAXINFO info = {};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(info.ptMinTrackSize.x, 120);
    EXPECT_EQ(info.ptMinTrackSize.y, 80);
    EXPECT_EQ(info.ptMaxTrackSize.x, 700);
    EXPECT_EQ(info.ptMaxTrackSize.y, work.bottom - work.top);
    EXPECT_EQ(info.ptMaxPosition.x, work.left);
    dlg.DestroyWindow();

    CPlainDlg maximised;
    ASSERT_TRUE(OpenAt(maximised, IDD_SKIN_PLAIN));
    CRect before;
    maximised.GetWindowRect(&before);
    // The system command takes the path of a user's maximise, so the dialog's own handling is
    // included.
    maximised.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(maximised.IsZoomed());
    CRect client;
    maximised.GetClientRect(&client);
    // CWnd::ClientToScreen converts both corners of a rectangle, which makes it comparable with
    // the work area.
    maximised.ClientToScreen(&client);
    EXPECT_EQ(client, CRect(work));  // the client area covers the work area exactly

    maximised.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(maximised.IsZoomed());
    CRect after;
    maximised.GetWindowRect(&after);
    EXPECT_EQ(after, before);  // back where it was, not the work area
    maximised.DestroyWindow();

    CPlainDlg direct;
    ASSERT_TRUE(OpenAt(direct, IDD_SKIN_PLAIN));
    direct.MaximizeToWorkArea();
    CRect placed;
    direct.GetWindowRect(&placed);
    EXPECT_EQ(placed, CRect(work));
    direct.DestroyWindow();
}

TEST(SkinDialogTest, AnchoredControlsKeepTheirDistancesWhenResized)
{
    // In the 300 by 200 window, button 500 has both corners tied to the bottom right: 300 - 90 =
    // 210 and 200 - 40 = 160. Button 501 has its right edge tied, so it stretches, and 502 is
    // fixed at the top left.
    TempFile file("dialog", ".xml",
                  "<Window size=\"300,200\" bkcolor=\"#102030\">"
                  "<Button id=\"500\" pos=\"3,3,90,40,10,10\" text=\"OK\"/>"
                  "<Button id=\"501\" pos=\"0,1,10,10,10,30\" trans=\"true\"/>"
                  "<Button id=\"502\" pos=\"0,0,10,50,60,70\"/>"
                  "</Window>");
    CDescribedDlg dlg(file.path.c_str());
    ASSERT_TRUE(OpenAt(dlg, IDD_SKIN_PLAIN));
    ASSERT_EQ(dlg.GetControls().size(), 3u);
    CWnd* corner = dlg.GetDlgItem(500);
    CWnd* stretched = dlg.GetDlgItem(501);
    CWnd* pinned = dlg.GetDlgItem(502);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(stretched, nullptr);
    ASSERT_NE(pinned, nullptr);
    // Window rectangles come in screen coordinates, so they are converted to the dialog's client
    // area, where the anchors are measured.
    auto rectOf = [&](CWnd* control) {
        CRect rc;
        control->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    };
    EXPECT_EQ(rectOf(corner), CRect(210, 160, 290, 190));
    EXPECT_EQ(rectOf(stretched), CRect(10, 10, 290, 30));
    EXPECT_EQ(rectOf(pinned), CRect(10, 50, 60, 70));
    // One size is larger and one smaller than the start. At 500 by 320 button 500 must lie at
    // (410, 280, 490, 310), and at 260 by 150 at (170, 110, 250, 140).
    for (const CSize size : {CSize(500, 320), CSize(260, 150)}) {
        dlg.SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(rectOf(corner), CRect(size.cx - 90, size.cy - 40, size.cx - 10, size.cy - 10));
        EXPECT_EQ(rectOf(stretched), CRect(10, 10, size.cx - 10, 30));
        EXPECT_EQ(rectOf(pinned), CRect(10, 50, 60, 70));
    }
    // Transparent controls get the back buffer at each layout; a description without "bkcolor" paints black,
    // this one its own colour.
    ISkinControl* transparent = dlg.GetControls()[1];
    EXPECT_TRUE(transparent->IsTransparent());
    // This runs after two resizes, so the control must hold the dialog's current buffer and not
    // one from an earlier layout.
    EXPECT_EQ(transparent->GetParentBackDC(), dlg.GetBackDC());
    EXPECT_FALSE(dlg.GetControls()[0]->IsTransparent());
    // Painting has to finish before the pixel is read. At 260 by 150 the point (100, 100) is clear
    // of all three buttons, so it shows the background.
    dlg.UpdateWindow();
    EXPECT_EQ(Hex(ClientPixel(dlg.m_hWnd, 100, 100)), Hex(RGB(0x30, 0x20, 0x10)));
    dlg.DestroyWindow();

    TempFile black("black", ".xml", "<Window size=\"100,80\"/>");
    CDescribedDlg plain(black.path.c_str());
    ASSERT_TRUE(OpenAt(plain, IDD_SKIN_PLAIN));
    EXPECT_EQ(WindowSize(plain.m_hWnd), CSize(100, 80));
    EXPECT_EQ(Hex(ClientPixel(plain.m_hWnd, 50, 40)), Hex(RGB(0, 0, 0)));
    plain.DestroyWindow();

    CDescribedDlg framed(NULL);  // no description: the default frame
    EXPECT_TRUE(framed.m_defaultFrame);
}

// Escape posted to a control of the running modal dialog never closes it.
class CEscapeDlg : public CSkinDialog {
public:
    CEscapeDlg() : CSkinDialog(IDD_SKIN_MODAL) { m_size = CSize(200, 120); }
    // Counts the Escape key presses that reach PreTranslateMessage; m_swallowed counts those for
    // which the base class returned TRUE.
    int m_escapes = 0;
    int m_swallowed = 0;

protected:
    BOOL OnInitDialog() override
    {
        // The base class goes first so that its own setup is complete before the test queues any
        // messages.
        CSkinDialog::OnInitDialog();
        // The keys are posted to the edit control because posted messages pass through the modal
        // loop and so through PreTranslateMessage. Sent messages would bypass it.
        HWND edit = ::GetDlgItem(m_hWnd, IDC_SKIN_EDIT);
        ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        // Posted messages are retrieved in order, so this one arrives after both Escapes and ends
        // the dialog when they have been handled.
        PostMessage(WM_APP + 3);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The base class decides and its answer is returned unchanged, so the counting does not
        // affect the behaviour under test.
        const BOOL result = CSkinDialog::PreTranslateMessage(msg);
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            ++m_escapes;
            m_swallowed += result ? 1 : 0;
        }
        return result;
    }
    afx_msg LRESULT OnFinish(WPARAM, LPARAM)
    {
        EndDialog(77);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEscapeDlg, CSkinDialog)
    ON_MESSAGE(WM_APP + 3, &CEscapeDlg::OnFinish)
END_MESSAGE_MAP()

TEST(SkinDialogTest, EscapeIsSwallowed)
{
    CEscapeDlg dlg;
    // Had Escape closed the dialog, DoModal would return IDCANCEL; 77 can come just from OnFinish.
    EXPECT_EQ(dlg.DoModal(), 77);  // not IDCANCEL
    // Both presses must have been seen, otherwise the result above would prove nothing about
    // Escape.
    EXPECT_EQ(dlg.m_escapes, 2);
    EXPECT_EQ(dlg.m_swallowed, 2);
}

}  // namespace
