// The list box, progress bar and slider tests, or with --show a skinned dialog made from a description with
// these controls for a look (it stays until closed; --seconds N closes it after N seconds).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "skinui/skindialog.h"
#include "skinui/skinlistbox.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skintestres.h"

namespace {

// UTF-8, as description files are; pictures from res\ beside the program.
const char kDescription[] =
    u8"<Window size=\"480,300\" bkcolor=\"#F3EBE2\">\n"
    "  <Font name=\"宋体\" size=\"14\" default=\"true\"/>\n"
    "  <Font name=\"宋体\" size=\"18\" bold=\"true\"/>\n"
    "  <Font name=\"宋体\" size=\"14\"/>\n"
    "  <String id=\"1\" text=\"皮肤控件：列表框、进度条、滑块\" font=\"1\" color=\"#7A4A1D\" pos=\"0,0,16,10,460,40\"/>\n"
    "  <String id=\"2\" text=\"信号列表\" font=\"2\" color=\"#333333\" pos=\"0,0,16,46,200,66\"/>\n"
    "  <String id=\"3\" text=\"充电进度 65%\" font=\"2\" color=\"#333333\" pos=\"0,0,220,46,460,66\"/>\n"
    "  <String id=\"4\" text=\"均衡电流\" font=\"2\" color=\"#333333\" pos=\"0,0,220,120,460,140\"/>\n"
    "  <String id=\"5\" text=\"已禁用\" font=\"2\" color=\"#888888\" pos=\"0,0,220,190,460,210\"/>\n"
    "  <ListBox id=\"1101\" pos=\"0,0,16,70,196,280\" bkcolor=\"#FBFDFF\" fontselcolor=\"#FFFFFF\">\n"
    "    <bknormalimage value=\"res\\ListBox\\listbox_bk.png\" ninepart=\"4,4,4,4\"/>\n"
    "    <selectimage value=\"res\\ListBox\\listbox_select.png\" ninepart=\"3,3,3,3\"/>\n"
    "    <hovenimage value=\"res\\ListBox\\listbox_hover.png\" ninepart=\"3,3,3,3\"/>\n"
    "    <item text=\"总电压 52.1 V\"/><item text=\"电流 -3.2 A\"/><item text=\"最高温度 31 ℃\"/>\n"
    "    <item text=\"SOC 80 %\"/><item text=\"绝缘电阻 2000 kΩ\"/><item text=\"Cell max 3.412 V\"/>\n"
    "  </ListBox>\n"
    "  <Progress id=\"1102\" trans=\"true\" pos=\"0,0,220,74,422,90\" bkimage=\"res\\Progress\\progress_bk.png\"\n"
    "            stepimage=\"res\\Progress\\progress_step.png\" floatimage=\"res\\Progress\\progress_float.png\"\n"
    "            range=\"0,100\" value=\"65\"/>\n"
    "  <Slider id=\"1103\" trans=\"true\" pos=\"0,0,220,144,420,166\" bkimage=\"res\\Slider\\slider_bk.png\" range=\"0,100\"\n"
    "          traceimage=\"res\\Slider\\slider_trace.png\" buttonimage=\"res\\Slider\\slider_button.png\" value=\"40\"/>\n"
    "  <Slider id=\"1104\" trans=\"true\" pos=\"0,0,220,214,420,236\" bkimage=\"res\\Slider\\slider_bk.png\"\n"
    "          disimage=\"res\\Slider\\slider_disabled.png\" thumimage=\"res\\Slider\\slider_thumb.png\"\n"
    "          value=\"70\" enable=\"false\"/>\n"
    "</Window>\n";

// Puts the list box into a state worth looking at, one row selected and another drawn as hovered,
// without anyone touching the mouse.
class CShowDlg : public CSkinDialog {
public:
    explicit CShowDlg(LPCSTR file) : CSkinDialog(IDD_SKIN_PLAIN, file) {}
    BOOL OnInitDialog() override
    {
        // Must run before the loop below, which needs the controls made from the description to
        // exist.
        CSkinDialog::OnInitDialog();
        SetWindowText("Skin list box, progress bar and slider");
        for (ISkinControl* control : GetControls()) {
            // The cast gives null for the progress bar and the sliders, so only the list box is
            // touched.
            if (CSkinListBox* list = dynamic_cast<CSkinListBox*>(control)) {
                // Indexes count from 0: this selects the third of the six items, and the hover
                // below goes to the fifth, so the two pictures don't cover each other.
                list->SetCurSel(2);
                RECT item;
                list->GetItemRect(4, &item);  // the item last under the mouse
                // Item rectangle and message both use client coordinates; the middle of the row is
                // aimed at, so a row from 80 to 100 gets y 90.
                list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, (item.top + item.bottom) / 2));
            }
        }
        return TRUE;
    }
};

int Show(int seconds)
{
    // Declared before the dialog and so destroyed after it: the path handed over as a bare pointer
    // stays valid for the dialog's whole life.
    skintest::TempFile file("show", ".xml", kDescription);
    CShowDlg dlg(file.path.c_str());
    if (!dlg.Create(IDD_SKIN_PLAIN))
        return 1;
    dlg.SetWindowPos(NULL, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    // A timer without a window posts WM_TIMER to the thread's queue with a null hwnd, which the
    // loop tests for. With 0 or less no timer is set and the dialog stays until closed.
    if (seconds > 0)
        ::SetTimer(NULL, 0, (UINT)seconds * 1000, NULL);
    MSG msg;
    // The window is checked before each wait, since GetMessage could block forever once the dialog
    // is gone. "> 0" ends the loop on WM_QUIT (0) and on an error (-1) alike.
    while (::IsWindow(dlg.m_hWnd) && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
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
            // "--seconds" counts only directly after "--show" and with a value behind it: "--show
            // --seconds 5" gives 5, while "--show --seconds" fails the bound (3 < 3) and runs
            // untimed. Text that is no number becomes 0, untimed too.
            const bool timed = i + 2 < argc && strcmp(argv[i + 1], "--seconds") == 0;
            return Show(timed ? atoi(argv[i + 2]) : 0);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
