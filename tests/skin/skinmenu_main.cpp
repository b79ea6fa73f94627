// The skinned menu and tool bar tests, or with --show a small skinned dialog with a tool bar and its popup
// menu open, for a look (it stays until closed; --seconds N closes it after N seconds).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "skinui/rendermanager.h"
#include "skinui/skindialog.h"
#include "skinui/skinmenu.h"
#include "skinui/skintoolbar.h"
#include "tests/skin/skintestres.h"

namespace {

// Ids run on from 101 to kExit at 108. The bar and the menus share them, so a button and a menu
// entry for the same action carry the same id.
enum { kOpen = 101, kSave, kChart, kRecord, kExport, kExportCsv, kExportXls, kExit, kToolBarId = 300 };
const UINT kShowMenu = 1;  // timer

// OnInitDialog builds the bar and both menus and starts a timer; when it fires, WindowProc opens
// m_menu below the split button, and PressKeys, on a second timer, walks it to the sub-menu.
class CShowDialog : public CSkinDialog {
public:
    CShowDialog() : CSkinDialog(IDD_SKIN_PLAIN)
    {
        // The width 420 is repeated in the bar's rectangle in OnInitDialog, and the bar's top at y
        // 30 meets the caption's height in OnDrawClient, so change them together.
        m_size = CSize(420, 260);
        m_roundCorner = CSize(4, 4);
    }
    // Zero means no time limit. WindowProc reads it when the menu timer fires.
    int m_seconds = 0;

protected:
    BOOL OnInitDialog() override
    {
        CSkinDialog::OnInitDialog();
        ::SetWindowTextA(m_hWnd, "Skinned menu and tool bar");
        // Not topmost (the test template is), so that the menus open above it.
        ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 60, 60, 0, 0, SWP_NOSIZE);
        CRenderManager* render = CRenderManager::GetInstance();
        RECT two = {2, 2, 2, 2}, four = {4, 4, 4, 4};
        m_bar.Create(0, CRect(0, 30, 420, 66), this, kToolBarId);
        ::SendMessageA(m_bar.m_hWnd, WM_SETFONT, (WPARAM)render->GetDefaultFont(), FALSE);
        m_bar.SetBackImage("res\\ToolBar\\toolbar_back.png", &two);
        m_bar.SetItemOrigin(6, 3);
        struct {
            int id;
            DWORD style;
            const char* text;
            const char* icon;
            int width;
        } const items[] = {{kOpen, 0, "打开", "res\\ToolBar\\tb_open.png", 64},
                           {kSave, 0, "保存", "res\\ToolBar\\tb_save.png", 64},
                           {0, TBITEM_SEPARATOR, "", NULL, 6},
                           {kChart, TBITEM_CHECK, "曲线", "res\\ToolBar\\tb_chart.png", 64},
                           {kRecord, TBITEM_CHECK, "记录", NULL, 52},
                           {kExport, TBITEM_DROPDOWN, "导出", NULL, 66}};
        // The table's order fixes the indices used later. The separator counts too, so kChart is
        // item 3 (checked below) and kExport is item 5 (where the menu opens).
        for (const auto& item : items) {
            const int i = m_bar.AddItem(item.id, item.style);
            // The split button's 66 pixels are 50 for the main part and 16 for the arrow; plain
            // items pass 0 for both.
            m_bar.SetItemSize(i, item.width, 30, item.style & TBITEM_DROPDOWN ? 50 : 0,
                              item.style & TBITEM_DROPDOWN ? 16 : 0);
            m_bar.SetItemSpacing(i, 2);
            m_bar.SetItemText(i, item.text);
            if (item.icon)
                m_bar.SetItemIconImage(i, item.icon);
            if (item.style & TBITEM_SEPARATOR) {
                m_bar.SetItemSepImage(i, "res\\ToolBar\\tb_sep.png");
                continue;
            }
            m_bar.SetItemBackImage(i, NULL, "res\\ToolBar\\tb_hover.png", "res\\ToolBar\\tb_down.png", &four);
            m_bar.SetItemLeftImage(i, "res\\ToolBar\\tb_hover.png", "res\\ToolBar\\tb_down.png", &four);
            m_bar.SetItemRightImage(i, "res\\ToolBar\\tb_hover.png", "res\\ToolBar\\tb_down.png", &four);
            m_bar.SetItemArrowImage(i, "res\\ToolBar\\tb_arrow.png");
        }
        m_bar.SetItemCheck(3, TRUE);

        // The sub-menu is made first because m_menu takes its handle: with MF_POPUP the first
        // argument is a menu handle, not a command id.
        m_sub.CreatePopupMenu();
        m_sub.SetStripImage("res\\Menu\\menu_strip.png", &two);
        m_sub.SetItemBkImage("res\\Menu\\menu_item.png", &two);
        m_sub.SetHoverImage("res\\Menu\\menu_hover.png", &four);
        m_sub.AppendMenu(kExportCsv, "CSV 文件", NULL, NULL, MF_STRING);
        m_sub.AppendMenu(kExportXls, "Excel 工作簿", NULL, NULL, MF_STRING);

        m_menu.CreatePopupMenu();
        m_menu.SetStripImage("res\\Menu\\menu_strip.png", &two);
        m_menu.SetItemBkImage("res\\Menu\\menu_item.png", &two);
        m_menu.SetHoverImage("res\\Menu\\menu_hover.png", &four);
        m_menu.SetSeparatorImage("res\\Menu\\menu_separator.png", NULL);
        m_menu.SetCheckImage("res\\Menu\\menu_check.png");
        m_menu.SetArrowImage("res\\Menu\\menu_arrow.png");
        m_menu.AppendMenu(kOpen, "打开配置(&O)", "res\\ToolBar\\tb_open.png", NULL, MF_STRING);
        m_menu.AppendMenu(kSave, "保存记录", "res\\ToolBar\\tb_save.png", NULL, MF_STRING);
        m_menu.AppendMenu(kChart, "实时曲线", NULL, NULL, MF_STRING | MF_CHECKED);
        m_menu.AppendSeparator();
        m_menu.AppendMenu((UINT_PTR)m_sub.m_hMenu, "导出", NULL, NULL, MF_POPUP);
        m_menu.AppendSeparator();
        m_menu.AppendMenu(kRecord, "数据记录 (禁用)", NULL, NULL, MF_STRING | MF_GRAYED);
        m_menu.AppendMenu(kExit, "退出", NULL, NULL, MF_STRING);
        // The menu opens once the dialog is up on the screen (a window shown later would cover it).
        ::SetTimer(m_hWnd, kShowMenu, 700, NULL);
        return TRUE;
    }
    void OnDrawClient(CDC* dc, int cx, int cy) override
    {
        CRenderManager* render = CRenderManager::GetInstance();
        RECT caption = {0, 0, cx, 30};
        render->FillSolidRect(dc->m_hDC, &caption, RGB(47, 116, 196));
        RECT text = {10, 0, cx, 30};
        render->DrawText(dc->m_hDC, &text, "皮肤菜单与工具栏", 0xFFFFFFFF, render->GetDefaultFont(),
                         DT_SINGLELINE | DT_VCENTER);
        // Drawn last, or the caption's fill would cover the frame's upper part.
        RECT frame = {0, 0, cx, cy};
        render->DrawRect(dc->m_hDC, &frame, 1, RGB(31, 93, 158));
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The timer is stopped before the menu opens: tracking runs its own message loop, where a
        // second WM_TIMER would come back here and try to open the menu again.
        if (message == WM_TIMER && wParam == kShowMenu) {
            ::KillTimer(m_hWnd, kShowMenu);
            // The bar's first item under the mouse, the menu open below the split button with the export
            // sub-menu open (down to it, right opens it).
            ::SendMessageA(m_bar.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 15));
            RECT item;
            m_bar.GetItemRectByIndex(5, &item);
            POINT at = {item.left, item.bottom};
            ::ClientToScreen(m_bar.m_hWnd, &at);
            // Five ticks of 200 ms make a second. With 3 seconds the count starts at 15 and the
            // menu closes on the 16th tick, when it drops below zero; -1 means no limit.
            s_closeTicks = m_seconds > 0 ? m_seconds * 5 : -1;
            ::SetTimer(NULL, 0, 200, PressKeys);
            // Returns once the menu has closed. With a time limit the program then ends too;
            // without one the dialog stays up.
            m_menu.TrackPopupMenu(at.x, at.y, this);
            if (m_seconds > 0)
                ::PostQuitMessage(0);
            return 0;
        }
        // The dialog is not destroyed here: the quit message ends the loop in Show, which destroys
        // it afterwards.
        if (message == WM_CLOSE) {
            ::PostQuitMessage(0);
            return 0;
        }
        return CSkinDialog::WindowProc(message, wParam, lParam);
    }
    static BOOL CALLBACK FindMenu(HWND hWnd, LPARAM found)
    {
        char name[16] = "";
        ::GetClassNameA(hWnd, name, sizeof name);
        // "#32768" is the system's window class for popup menus. Returning TRUE goes on to the
        // next window, FALSE ends the search with this one.
        if (lstrcmpA(name, "#32768") != 0 || !::IsWindowVisible(hWnd))
            return TRUE;
        *(HWND*)found = hWnd;
        return FALSE;
    }
    // Keys for the open menu, one per tick (200 ms); with --seconds the menu closes when the time is up.
    static void CALLBACK PressKeys(HWND, UINT, UINT_PTR id, DWORD)
    {
        // Four downs pass open, save and chart and reach the export entry, since the separator is
        // skipped; right then opens its sub-menu.
        static const UINT keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT};
        // Moves on only when a menu was found, so ticks before it is open lose no key. It is not
        // reset, so the keys are played once per run.
        static int next = 0;
        if (s_closeTicks >= 0 && --s_closeTicks < 0) {
            ::KillTimer(NULL, id);
            ::EndMenu();
            return;
        }
        HWND menu = NULL;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindMenu, (LPARAM)&menu);
        if (menu && next < 5)
            ::PostMessageA(menu, WM_KEYDOWN, keys[next++], 0);
    }
    // Static because a timer procedure gets no object pointer.
    static int s_closeTicks;

private:
    CSkinToolBar m_bar;
    CSkinMenu m_menu;
    CSkinMenu m_sub;
};

int CShowDialog::s_closeTicks = -1;

int Show(int seconds)
{
    CShowDialog dialog;
    dialog.m_seconds = seconds;
    if (!dialog.Create(IDD_SKIN_PLAIN))
        return 1;
    dialog.ShowWindow(SW_SHOW);
    MSG msg;
    // GetMessage gives 0 for the quit message and -1 for an error; both end the loop.
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    dialog.DestroyWindow();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--show") == 0) {
            // --seconds must follow --show directly and have a value: "--show --seconds 5" has
            // argc 4, and 1 + 2 < 4 holds. Without the value, or with text that atoi turns into 0,
            // the dialog has no time limit.
            const bool timed = i + 2 < argc && strcmp(argv[i + 1], "--seconds") == 0;
            return Show(timed ? atoi(argv[i + 2]) : 0);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
