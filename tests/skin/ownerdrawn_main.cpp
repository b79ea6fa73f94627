// The owner-drawn control tests, or with --show a window that shows every owner-drawn control for a look
// (it stays until closed; --seconds N closes it after N seconds).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/skin/ownerdrawntest.h"
#include "pelloran/controls/listctrlcl.h"
#include "skinui/mybutton.h"
#include "skinui/mygroupbox.h"
#include "skinui/mygroupbox_plain.h"
#include "pelloran/controls/mytabcontrol.h"
#include "pelloran/controls/xpgroupbox.h"

namespace {

// The window owns one or more of each skinned control as members, so the control objects live as
// long as the window object. main chooses between two modes: with --show it calls Show, which
// keeps the window on its stack and pumps messages until a quit or its own timer arrives;
// otherwise Google Test runs the tests linked in. WindowProc paints the backdrop and turns
// WM_CLOSE into the quit that ends Show's loop.
class CShowcase : public CWnd {
public:
    BOOL Open()
    {
        if (!CreateEx(0, NULL, "Owner-drawn controls", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN,
                      40, 40, 760, 470, NULL, NULL))
            return FALSE;
        // Stock objects belong to the system, so this font needs no DeleteObject and outlives the
        // controls that get it.
        CFont* gui = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));

        m_tab.Create(WS_CHILD | WS_VISIBLE | TCS_FIXEDWIDTH, CRect(10, 10, 740, 60), this, 279);
        m_tab.SetFont(gui);
        m_tab.SetItemSize(CSize(96, 26));
        const char* pages[] = {"主页面", "显示页面", "参数页面", "单体电压与温度显示", "TAB1"};
        for (int i = 0; i < 5; ++i)
            m_tab.InsertItem(i, pages[i]);
        // Index 1 is the second page, so the selected tab is drawn with an unselected neighbour on
        // either side.
        m_tab.SetCurSel(1);

        m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 70, 370, 250), this, 300);
        m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        m_list.SetRowHeight(22);
        m_list.SetHeaderBkColor(255, 255, 255, 8);
        m_list.SetRowTextColor(0, RGB(0, 0, 255));
        m_list.SetFontHW(18, 6);
        const char* titles[] = {"模块", "单体1", "单体2", "单体3"};
        for (int c = 0; c < 4; ++c)
            m_list.InsertColumn(c, titles[c], LVCFMT_CENTER, c == 0 ? 72 : 90);
        const char* volts[5][3] = {{"3.312", "3.305", "3.298"}, {"3.401", "3.288", "3.310"},
                                   {"3.299", "3.301", "3.140"}, {"3.306", "3.309", "3.311"},
                                   {"3.300", "3.302", "3.297"}};
        for (int r = 0; r < 5; ++r) {
            CString name;
            name.Format("M%d", r + 1);
            m_list.InsertItem(r, name);
            // Column 0 already holds the name from InsertItem, so value c goes to column c + 1:
            // volts[1][0], "3.401", lands in row 1, column 1.
            for (int c = 0; c < 3; ++c)
                m_list.SetItemText(r, c + 1, volts[r][c]);
        }
        m_list.SetItemBkColor(1, 1, RGB(255, 80, 80));   // highest cell
        m_list.SetItemBkColor(3, 2, RGB(90, 200, 90));   // lowest cell
        m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);

        m_xp.Create("数据源选择", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(390, 70, 740, 160), this, 3601);
        m_xp.SetFont(gui);
        m_xp.SetStyle(1).SetBackgroundColor(RGB(255, 255, 204), RGB(255, 255, 255)).SetFontBold(TRUE).SetAlignment(1)
            .SetTitleTextColor(RGB(16, 140, 231));
        m_xpFrame.Create("系统配置", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(390, 170, 740, 250), this, 3602);
        m_xpFrame.SetFont(gui);
        m_xpFrame.SetBorderColor(RGB(0, 120, 200)).SetTitleTextColor(RGB(0, 0, 160));

        m_group.Create("单体电压", WS_CHILD | WS_VISIBLE, CRect(10, 265, 370, 420), this, 3388);
        m_group.SetFont(gui);
        m_plain.Create("告警信息", WS_CHILD | WS_VISIBLE, CRect(390, 265, 740, 420), this, 3389);

        // Both buttons are children of this window, not of m_group, although their rectangles lie
        // inside its frame (10 to 370 across, 265 to 420 down).
        m_ok.Create("确  定", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(40, 310, 160, 345), this, IDOK);
        m_cancel.Create("取  消", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(200, 310, 320, 345), this, IDCANCEL);
        m_ok.SetFont(gui);
        m_cancel.SetFont(gui);
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            // A gradient the group frames' captions must blend with.
            RECT r;
            ::GetClientRect(m_hWnd, &r);
            // TRIVERTEX channels are 16 bits wide with the usual 8-bit value in the high byte: the
            // top is RGB(224, 232, 248), the bottom RGB(176, 200, 224).
            TRIVERTEX v[2] = {{0, 0, 0xE000, 0xE800, 0xF800, 0}, {r.right, r.bottom, 0xB000, 0xC800, 0xE000, 0}};
            GRADIENT_RECT g = {0, 1};
            ::GradientFill((HDC)wParam, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
            // A nonzero result tells Windows the background is done, so no class brush is filled
            // over the gradient.
            return TRUE;
        }
        // The quit is only posted here; the message still goes on to the base class.
        if (message == WM_CLOSE)
            ::PostQuitMessage(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    MyTabControl m_tab;
    CListCtrlCl m_list;
    CXPGroupBox m_xp, m_xpFrame;
    CMyGroupBox m_group;
    MyGroupBox m_plain;
    MyButton m_ok, m_cancel;
};

int Show(int seconds)
{
    CShowcase window;
    if (!window.Open())
        return 1;
    // A timer without a window posts WM_TIMER with a null hwnd, which the loop below tells apart
    // from the controls' own timers.
    if (seconds > 0)
        ::SetTimer(NULL, 0, (UINT)seconds * 1000, NULL);
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 for an error, so "> 0" ends the loop on both.
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (msg.message == WM_TIMER && !msg.hwnd)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--show") == 0) {
            // --seconds counts only directly after --show and with a value behind it. "--show
            // --seconds 5" gives 5; "--show --seconds" gives 0, which sets no timer, as does text
            // that atoi cannot read.
            const bool timed = i + 2 < argc && strcmp(argv[i + 1], "--seconds") == 0;
            const int seconds = timed ? atoi(argv[i + 2]) : 0;
            return Show(seconds);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
