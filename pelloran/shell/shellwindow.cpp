/*
 * Gives derived dialogs their common background, title, caption buttons and way of closing. A
 * derived window calls OpenLook first, styles its buttons with LookOfButton and ends with
 * FinishLook. Cancel and close both lead through DestroyWindow to PostNcDestroy, where the object
 * deletes itself, so it must be created with new and not be used after that.
 */
#include "pelloran/shell/shellwindow.h"

#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"

IMPLEMENT_DYNAMIC(CShellWindow, CSkinDialog)

BEGIN_MESSAGE_MAP(CShellWindow, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_BTN_MINIMIZE, &CShellWindow::OnMinimize)
END_MESSAGE_MAP()

CShellWindow::CShellWindow(UINT templateId, CWnd* parent, TitleText title, bool titleDrawn)
    : CSkinDialog(templateId, parent), m_background(NULL), m_title(title), m_titleDrawn(titleDrawn)
{
}

CShellWindow::~CShellWindow()
{
    ShellLook::ReleasePicture(m_background);
}

void CShellWindow::OpenLook(const char* picture)
{
    m_background = ShellLook::LoadPicture(picture);
    m_caption.Create(this, GetBackDC());
}

void CShellWindow::LookOfButton(CSkinButton& button, HFONT font)
{
    button.SetBackImage("res\\Button\\login_btn_normal.png", "res\\Button\\login_btn_highlight.png",
                        "res\\Button\\login_btn_down.png", "res\\Button\\login_btn_focus.png");
    button.SetFont(font);
    button.SetParentBackDC(GetBackDC());
}

void CShellWindow::FinishLook()
{
    SetWindowText(m_title(GlobalPara().English()));
    CRect client;
    GetClientRect(&client);
    m_caption.Layout(client.Width(), 29);
}

void CShellWindow::OnCancel()
{
    // The base dialog's EndDialog only hides a modeless window; DestroyWindow really ends it and
    // so lets the object be freed.
    DestroyWindow();
}

void CShellWindow::OnClose()
{
    DestroyWindow();
}

void CShellWindow::PostNcDestroy()
{
    delete this;
}

void CShellWindow::OnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CShellWindow::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
    // The title function is asked at each paint, so the drawn title follows the language setting,
    // while the window text keeps what FinishLook set.
    if (m_titleDrawn)
        ShellLook::DrawTitle(dc, m_title(GlobalPara().English()));
}

HBRUSH CShellWindow::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The brush that comes back is hollow, so the background just copied under the text is not
    // painted over.
    if (ctlColor == CTLCOLOR_STATIC && wnd)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);  // skinned children colour themselves
}

void CShellWindow::OnLButtonDown(UINT flags, CPoint point)
{
    // Reporting the press as one on a caption makes Windows run its own move loop, which drags
    // this captionless window.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

void CShellWindow::OnSize(UINT type, int cx, int cy)
{
    CSkinDialog::OnSize(type, cx, cy);
    m_caption.Layout(cx, 29);
}
