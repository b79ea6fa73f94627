// The GIF, tree and rich edit tests, or with --show a small skinned dialog with a tree and a rich edit
// (text, a link, a still picture and an animated GIF) for a look; --seconds N closes it after N seconds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "skinui/gifpicture.h"
#include "skinui/rendermanager.h"
#include "skinui/skindialog.h"
#include "skinui/skinrichedit.h"
#include "skinui/skintreectrl.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skinrichtestres.h"

namespace {

// UTF-8, as descriptions are.
const char kDescription[] =
    u8"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    u8"<Window size=\"560,330\" bkcolor=\"#F3E9DF\">\n"
    u8"  <String text=\"树与富文本\" color=\"#603010\" pos=\"0,0,12,6,300,28\" id=\"1\"/>\n"
    u8"  <TreeCtrl id=\"500\" pos=\"0,0,12,34,200,318\"/>\n"
    u8"  <RichEdit id=\"501\" pos=\"0,0,212,34,548,318\" bkcolor=\"#FFFFFF\"/>\n"
    u8"</Window>\n";

// The dialog for --show. The description file gives it its controls, and this class puts the
// sample content into them.
class CShowDlg : public CSkinDialog {
public:
    explicit CShowDlg(LPCSTR file) : CSkinDialog(IDD_SKINRICH_SHOW, file) {}

    BOOL OnInitDialog() override
    {
        // The base call comes first, since the loops below go over the controls it leaves in
        // GetControls(). They pick the controls by class, so the order of elements in the
        // description does not matter.
        CSkinDialog::OnInitDialog();
        for (ISkinControl* control : GetControls()) {
            if (CSkinTreeCtrl* tree = dynamic_cast<CSkinTreeCtrl*>(control))
                FillTree(*tree);
            if (CSkinRichEdit* rich = dynamic_cast<CSkinRichEdit*>(control))
                FillRich(*rich);
        }
        // A second pass, so that the tree takes the focus after both controls are filled.
        for (ISkinControl* control : GetControls()) {
            if (CSkinTreeCtrl* tree = dynamic_cast<CSkinTreeCtrl*>(control))
                tree->SetFocus();
        }
        return FALSE;  // the focus is set
    }

private:
    static void FillTree(CSkinTreeCtrl& tree)
    {
        // FromHandle gives a wrapper that does not own the font, so nothing here deletes it. The
        // tree keeps only the handle, which must outlive it.
        tree.CWnd::SetFont(CFont::FromHandle(CRenderManager::GetInstance()->GetDefaultFont()));
        // Root items get their buttons only with TVS_LINESATROOT as well. TVS_SHOWSELALWAYS keeps
        // the selection visible while the rich edit has the focus.
        tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
        tree.SetSelectedTextColor(RGB(16, 48, 96));
        tree.SetExpandImage("res\\Tree\\tree_expand.png");
        const RECT insets = {3, 3, 3, 3};
        tree.SetHoverImage("res\\Tree\\tree_hover.png", &insets);
        tree.SetSelectImage("res\\Tree\\tree_select.png", &insets);
        HTREEITEM pack = tree.InsertItem("电池包 1");
        tree.SetItemImage(pack, "res\\Tree\\tree_folder.png");
        const char* cells[] = {"单体电压", "单体温度", "均衡状态"};
        // Remembers the first cell for the selection below; the later ones find it set and leave
        // it.
        HTREEITEM first = NULL;
        for (const char* cell : cells) {
            HTREEITEM item = tree.InsertItem(cell, pack);
            tree.SetItemImage(item, "res\\Tree\\tree_cell.png");
            if (!first)
                first = item;
        }
        HTREEITEM second = tree.InsertItem("电池包 2");
        tree.SetItemImage(second, "res\\Tree\\tree_folder.png");
        tree.SetItemImage(tree.InsertItem("告警信息", second), "res\\Tree\\tree_cell.png");
        // Has to follow the inserts, because an item without children does not expand. The second
        // pack stays closed.
        tree.Expand(pack, TVE_EXPAND);
        tree.SelectItem(first);
    }

    static void FillRich(CSkinRichEdit& rich)
    {
        rich.AppendText("系统启动完成。\r\n", RGB(0, 0, 0));
        rich.AppendText("单体电压过高告警！\r\n", RGB(220, 0, 0));
        // AppendText cuts the address out as a link run; the words around it stay plain in the
        // same colour.
        rich.AppendText("说明见 http://example.com/bms?id=7 。\r\n", RGB(0, 90, 160));
        rich.AppendText("图片：", RGB(0, 0, 0));
        CImage picture;
        // Without the picture file the demo goes on with just the text.
        if (SUCCEEDED(picture.Load((skintest::ProgramDir() + "\\res\\Demo\\picture.png").c_str())))
            rich.InsertBitmap((HBITMAP)picture);
        rich.AppendText("  动画：", RGB(0, 0, 0));
        // Depends on CGifPicture::Register() in main. If the class is not registered or the file
        // is missing, nothing is inserted.
        rich.InsertGif((skintest::ProgramDir() + "\\fixtures\\two.gif").c_str());
        rich.AppendText("\r\n", RGB(0, 0, 0));
        // Takes any selection away, so the content is shown without a highlighted part.
        rich.SetSel(-1, -1);
    }
};

int Show(int seconds)
{
    // Stays in scope for the whole run, so the description exists for as long as the dialog may
    // read it.
    skintest::TempFile description("show", ".xml", kDescription);
    CShowDlg dlg(description.path.c_str());
    if (!dlg.Create(IDD_SKINRICH_SHOW))
        return 1;
    dlg.SetWindowPos(NULL, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::IsWindow(dlg.m_hWnd)) {
        // Zero or less means no time limit. The unsigned difference stays right even when the tick
        // count wraps round to 0 in between.
        if (seconds > 0 && ::GetTickCount() - start > (DWORD)seconds * 1000)
            break;
        // With an empty queue the loop waits for input, but at most 50 ms, so the time limit is
        // looked at regularly without keeping the processor busy.
        if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            // MFC gets each message first, for dialog keys such as Tab; only those it does not
            // take are dispatched here.
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        } else {
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        }
    }
    // True only when the time ran out; a dialog closed by the user has already ended the loop.
    if (::IsWindow(dlg.m_hWnd))
        dlg.DestroyWindow();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ::OleInitialize(NULL);
    // Needs COM, so it stands after OleInitialize, and Revoke comes before OleUninitialize for the
    // same reason.
    CGifPicture::Register();
    int result = 0;
    // Only a first argument of --show opens the dialog; with anything else the arguments go to the
    // test library.
    if (argc > 1 && strcmp(argv[1], "--show") == 0) {
        // "--show --seconds 5" has four arguments and gives 5. Without a number the result is 0,
        // and the dialog stays until it is closed.
        const int seconds = argc > 3 && strcmp(argv[2], "--seconds") == 0 ? atoi(argv[3]) : 0;
        result = Show(seconds);
    } else {
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    CGifPicture::Revoke();
    ::OleUninitialize();
    // The exit code is nonzero if a test failed or the dialog could not be created.
    return result;
}
