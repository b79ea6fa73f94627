// The Flash host tests, or with --show a skinned dialog with the stand-in player for a look: it grows from
// 400 x 300 to 560 x 400 after 3 seconds (the player follows its anchors), and stays until closed
// (--seconds N closes it after N seconds). The stand-in is registered while the program runs.
#include <gtest/gtest.h>

#include "skinui/skindialog.h"
#include "tests/skin/flashtest.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skintestres.h"

namespace {

const char kDescription[] =
    u8"<Window size=\"400,300\" bkcolor=\"#F3EBE2\" Resizing=\"true\">\n"
    "  <Font name=\"宋体\" size=\"16\" default=\"true\"/>\n"
    "  <String id=\"1\" text=\"Flash 控件（测试播放器）\" color=\"#7A4A1D\" pos=\"0,1,16,10,16,34\"/>\n"
    "  <Flash id=\"1201\" path=\"movies\\intro.swf\" transparent=\"true\" pos=\"0,3,16,40,16,16\"/>\n"
    "</Window>\n";

int Show(int seconds)
{
    FlashTestPlayer player;
    if (!player.Load() || player.Register() != S_OK)
        return 1;
    skintest::TempFile file("flashshow", ".xml", kDescription);
    CSkinDialog dlg(IDD_SKIN_PLAIN, file.path.c_str());
    if (!dlg.Create(IDD_SKIN_PLAIN))
        return 1;
    dlg.SetWindowText("FlashDemo");
    dlg.SetWindowPos(NULL, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    const UINT_PTR grow = ::SetTimer(NULL, 0, 3000, NULL);
    const UINT_PTR end = seconds > 0 ? ::SetTimer(NULL, 0, (UINT)seconds * 1000, NULL) : 0;
    MSG msg;
    while (::IsWindow(dlg.m_hWnd) && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == grow) {
            ::KillTimer(NULL, grow);
            dlg.SetWindowPos(NULL, 0, 0, 560, 400, SWP_NOMOVE | SWP_NOZORDER);
            continue;
        }
        if (msg.message == WM_TIMER && !msg.hwnd && end && msg.wParam == end)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::IsWindow(dlg.m_hWnd))
        dlg.DestroyWindow();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return skintest::ShowOrRunTests(argc, argv, Show);
}
