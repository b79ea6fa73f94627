/*
 * Builds the tab display window: it fills the program-wide TabDisplay table from the two files,
 * then makes one page per strip tab to show and edit it. SetPaths must be called before the dialog
 * is created, because OnInitDialog reads both paths. The table must be loaded before the pages are
 * made, since each page copies its names and flags into controls while it is being created. Strip
 * tabs and m_pages share one index, which ShowPage relies on when the selection changes.
 */
#include "pelloran/pages/tabconfigdlg.h"

#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/pages/tabconfiglayout.h"
#include "pelloran/pages/tabconfigview.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"

IMPLEMENT_DYNAMIC(CTabConfigDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CTabConfigDlg, CSkinDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TABCONFIG_STRIP, &CTabConfigDlg::OnTabSelChange)
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTabConfigDlg::CTabConfigDlg(CWnd* parent) : CSkinDialog(IDD, parent), m_background(NULL)
{
    m_size = CSize(1275, 726);
    m_roundCorner = CSize(4, 4);
}

CTabConfigDlg::~CTabConfigDlg()
{
    // When the dialog closes normally, the page windows go down with the strip that is their
    // parent; what is left to free here are the C++ objects.
    for (CTabConfigView* page : m_pages)
        delete page;
    ShellLook::ReleasePicture(m_background);
}

void CTabConfigDlg::SetPaths(const char* mainConfigPath, const char* tabFilePath)
{
    std::string main = mainConfigPath ? mainConfigPath : "";
    std::string tab = tabFilePath ? tabFilePath : "";
    m_mainPath = main.size() < 256 ? main : std::string();
    m_tabPath = tab.size() < 256 ? tab : std::string();
}

void CTabConfigDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TABCONFIG_STRIP, m_strip);
}

// A failure is reported here in the chosen language. OnInitDialog ignores the result, so the
// window still opens after the message.
bool CTabConfigDlg::LoadTabNames(const char* path)
{
    if (PelloranApp().TabDisplay.ReadTabConfig(path))
        return true;
    const bool english = GlobalPara().English();
    PageMessage::Show(m_hWnd, english ? "Failed to open master configuration file！" : "主配置文件打开失败！",
                      english ? "tips" : "错误提示");
    return false;
}

void CTabConfigDlg::LoadTabMasks(const char* path)
{
    PelloranApp().TabDisplay.LoadDisplayBitConfig(path);
}

BOOL CTabConfigDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    int width, height;
    // The size set in the constructor is replaced by one that depends on the screen, before
    // anything is placed by the client area.
    CTabConfigLayout::WindowSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), &width, &height);
    m_size = CSize(width, height);
    MoveWindow(0, 0, width, height);
    CenterWindow();
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-TabConfig.jpg");
    m_caption.Create(this, GetBackDC());
    if (CWnd* minimize = GetDlgItem(IDC_TABCONFIG_MINIMIZE))
        minimize->ShowWindow(SW_HIDE);

    TabDisplayTable& table = PelloranApp().TabDisplay;
    const uint8_t tabCount = GetTabCount(m_mainPath.c_str());
    // The table is shared by the whole program, so it is cleared before the new tab count is set;
    // the other way round the count would be at risk of being wiped.
    table.Clear();
    table.tabCount = tabCount;
    LoadTabNames(m_mainPath.c_str());
    LoadTabMasks(m_tabPath.c_str());

    CRect client;
    GetClientRect(&client);
    m_strip.MoveWindow(0, 25, client.Width() - 1, client.Height() - 1);
    m_stripFont.CreateFont(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "微软雅黑");
    m_strip.SetFont((HFONT)m_stripFont.m_hObject);
    m_strip.SetNormalTextColor(RGB(255, 255, 255));
    CRect area;
    m_strip.GetClientRect(&area);
    // The 45 pixels taken off the top are the height of the strip's tabs set by SetItemSize below,
    // so the pages start under them.
    area.DeflateRect(1, 45, 1, 0);
    for (const CTabConfigLayout::Strip& s : CTabConfigLayout::Strips(tabCount)) {
        // The page is appended only at the end of the loop, so m_pages.size() is here the index
        // this page will get.
        const int index = m_strip.AddItem((int)m_pages.size(), 0);
        m_strip.SetItemText(index, s.label.c_str());
        CTabConfigView* page = new CTabConfigView;
        // The range has to be set before Create, because the page's OnInitDialog uses it to choose
        // its tabs.
        page->SetRange(s.count, s.first, m_tabPath.c_str());
        page->Create(CTabConfigView::IDD, &m_strip);
        page->MoveWindow(area.left, area.top, area.Width(), area.Height());
        // Every page starts hidden; ShowPage(0) after the loop reveals the first. With a tab count
        // of 0 there are no pages and that call does nothing.
        page->ShowWindow(SW_HIDE);
        m_pages.push_back(page);
    }
    m_strip.SetItemSize(CSize(120, 45));
    static const RECT kInsets = {2, 2, 2, 2};
    m_strip.SetBackImage("Res\\TabCtrl\\back.png", &kInsets);
    m_strip.SetItemsImage(NULL, "Res\\TabCtrl\\Hoven.png", "Res\\TabCtrl\\down.png", &kInsets);
    m_strip.SetCurSel(0);
    ShowPage(0);

    m_titleFont.CreatePointFont(120, "微软雅黑");
    SetDlgItemText(IDC_TABCONFIG_TITLE,
                   GlobalPara().English() ? "Tab Interface display configuration" : "Tab界面显示配置");
    if (CWnd* title = GetDlgItem(IDC_TABCONFIG_TITLE))
        title->SetFont(&m_titleFont);
    m_caption.Layout(client.Width(), 40);
    RedrawWindow();
    return TRUE;
}

void CTabConfigDlg::ShowPage(int index)
{
    for (int i = 0; i < (int)m_pages.size(); ++i)
        m_pages[i]->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
}

void CTabConfigDlg::OnTabSelChange(NMHDR*, LRESULT* result)
{
    ShowPage(m_strip.GetCurSel());
    *result = 0;
}

void CTabConfigDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Windows is told that the press was on the caption, so the dialog can be dragged by its bare
    // client area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

void CTabConfigDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CTabConfigDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd) {
        // The font is selected into the DC at each paint request, before the text is drawn
        // transparently in white over the dialog's back buffer.
        if (wnd->GetDlgCtrlID() == IDC_TABCONFIG_TITLE)
            dc->SelectObject(&m_titleFont);
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(255, 255, 255));
    }
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}
