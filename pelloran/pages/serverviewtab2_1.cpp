/*
 * Fills a fixed pool of template controls with one configuration's rows. The view and engine must
 * be set before the window is created, because OnInitDialog passes both to the model, lets it lay
 * out the page and applies the result. Later refreshes change the model's state first; Apply then
 * brings the controls from m_shown to that state. A hidden page still refreshes its model but
 * leaves its controls alone until it is shown.
 */
#include "pelloran/pages/serverviewtab2_1.h"

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagecontrolview.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/shell/shelllook.h"

IMPLEMENT_DYNAMIC(ServerViewTab2_1, CSkinDialog)

BEGIN_MESSAGE_MAP(ServerViewTab2_1, CSkinDialog)
    ON_WM_CTLCOLOR()
    ON_WM_SHOWWINDOW()
    ON_WM_PAINT()
END_MESSAGE_MAP()

ServerViewTab2_1::ServerViewTab2_1(CWnd* parent)
    : CSkinDialog(IDD, parent), m_view(NULL), m_engine(NULL), m_background(NULL), m_labels(), m_values()
{
    m_size = CSize(1300, 602);
}

ServerViewTab2_1::~ServerViewTab2_1()
{
    ShellLook::ReleasePicture(m_background);
}

// Keeps the pointer, so the view has to outlive the page's use of it; the title is copied here and
// does not follow later changes of view->title.
void ServerViewTab2_1::SetViewManager(int, CViewManager* view)
{
    m_view = view;
    m_title = view ? view->title : std::string();
}

void ServerViewTab2_1::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    for (int i = 0; i < CDisplayPageModel::kFrames; ++i)
        DDX_Control(dx, IDC_DISPLAY_GROUP0 + i, m_frames[i]);
}

BOOL ServerViewTab2_1::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // The 25 added here cancels the 25 taken off below: without a parent the height stays 602 + 25
    // - 25 = 602.
    CRect area(0, 0, m_size.cx, m_size.cy + 25);
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&area);
    m_size = CSize(area.Width(), area.Height() - 25);
    // MoveWindow expects parent coordinates, so the screen position is converted to keep the
    // page's top-left corner where it is.
    CRect own;
    GetWindowRect(&own);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&own);
    MoveWindow(own.left, own.top, m_size.cx, m_size.cy);
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-displaypage.jpg");
    for (CPageFrame& frame : m_frames)
        frame.SetBackDC(GetBackDC());
    for (int i = 0; i < CDisplayPageModel::kRows; ++i) {
        m_labels[i] = GetDlgItem(IDC_DISPLAY_LABEL0 + i);
        m_values[i] = GetDlgItem(IDC_DISPLAY_VALUE0 + i);
    }

    // Measured after MoveWindow, so the model lays out for the final size.
    CRect client;
    GetClientRect(&client);
    m_model.Init(m_view, m_engine, client.Width(), client.Height());
    std::vector<std::string> messages;
    m_model.Layout(&messages);
    // The record of what is shown must be set before the first Apply, which compares against it.
    m_shown = CDisplayPageModel::State();
    for (PageControl& v : m_shown.values)
        v.text = "---";
    Apply();
    // Layout's messages wait until the controls have been placed.
    for (const std::string& m : messages)
        PageMessage::Show(m_hWnd, m.c_str(), CCommonFunc::MessageCaption());
    m_buttons.Create(this, GetBackDC(), m_title);
    return TRUE;
}

void ServerViewTab2_1::Apply()
{
    const CDisplayPageModel::State& want = m_model.GetState();
    for (int i = 0; i < CDisplayPageModel::kFrames; ++i)
        CPageControlView::Apply(&m_frames[i], want.frames[i], m_shown.frames[i], true);
    for (int i = 0; i < CDisplayPageModel::kRows; ++i) {
        CPageControlView::Apply(m_labels[i], want.labels[i], m_shown.labels[i], true);
        CPageControlView::Apply(m_values[i], want.values[i], m_shown.values[i], true);
    }
}

void ServerViewTab2_1::RefreshDisplayPage()
{
    if (!m_hWnd)
        return;
    m_model.Refresh();
    if (IsWindowVisible())
        Apply();
}

// WM_SHOWWINDOW arrives before the window counts as visible, so this calls Apply directly instead
// of going through the visibility test in RefreshDisplayPage.
void ServerViewTab2_1::OnShowWindow(BOOL show, UINT status)
{
    CSkinDialog::OnShowWindow(show, status);
    if (show)
        Apply();
}

BOOL ServerViewTab2_1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && m_buttons.OnCommand(this, LOWORD(wParam), m_engine))
        return TRUE;
    return CSkinDialog::OnCommand(wParam, lParam);
}

void ServerViewTab2_1::OnPaint()
{
    CSkinDialog::OnPaint();
    // Child controls draw over the back buffer, which holds the background only after the first
    // paint, so they are repainted once.
    if (!m_painted) {
        m_painted = true;
        CPageControlView::RepaintChildren(this);
    }
}

void ServerViewTab2_1::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH ServerViewTab2_1::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor != CTLCOLOR_STATIC || !wnd)
        return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
    COLORREF colour = RGB(0, 0, 0);
    const int id = wnd->GetDlgCtrlID();
    if (m_view && id >= IDC_DISPLAY_VALUE0 && id < IDC_DISPLAY_VALUE0 + CDisplayPageModel::kRows) {
        const int row = id - IDC_DISPLAY_VALUE0;
        // Several items may map to one row: the last one with a nonzero colour wins, and a colour
        // of 0 leaves the text black.
        for (uint32_t k = 0; k < m_view->ItemBound(); ++k)
            if (m_model.RowOfItem(k) == row && m_view->items[k].colour)
                colour = m_view->items[k].colour;
    }
    return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, colour);
}

BOOL ServerViewTab2_1::PreTranslateMessage(MSG* msg)
{
    // Swallowed here so that the dialog's default handling does not turn Enter and Escape into
    // IDOK and IDCANCEL.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}
