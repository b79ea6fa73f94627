#include "pelloran/customer/customerpage.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CCustomerPage, CSkinDialog)

BEGIN_MESSAGE_MAP(CCustomerPage, CSkinDialog)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCustomerPage::CCustomerPage(UINT templateId, const char* picture, int staticPoints, int bottomMargin,
                             bool customerKeys)
    : CSkinDialog(templateId, (CWnd*)NULL), m_engine(nullptr), m_pageWidth(0), m_pageHeight(0), m_picture(picture),
      m_staticPoints(staticPoints), m_bottomMargin(bottomMargin), m_customerKeys(customerKeys),
      m_childrenPainted(0, 0)
{
    m_folder[0] = 0;
    m_backgroundColor = 0xF9F1EA;
}

CCustomerPage::~CCustomerPage()
{
    if (m_hWnd)
        DestroyWindow();
}

void CCustomerPage::Keep(CChannelManager* engine, const char* folder, size_t folderLimit, const char* title)
{
    m_engine = engine;
    if (folderLimit >= sizeof m_folder)
        folderLimit = sizeof m_folder - 1;
    const size_t n = folder ? strnlen(folder, folderLimit) : 0;
    memcpy(m_folder, folder ? folder : "", n);
    m_folder[n] = 0;
    m_title = title ? title : "";
}

void CCustomerPage::MakePointFont(CFont& font, int points, const char* face)
{
    if (!font.m_hObject)
        font.CreatePointFont(points * 10, face);
}

BOOL CCustomerPage::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    CRect area(0, 0, 0, 0);
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&area);
    m_pageWidth = area.Width();
    m_pageHeight = area.Height() - m_bottomMargin;
    m_size = CSize(m_pageWidth, m_pageHeight);
    MoveWindow(0, 0, m_pageWidth, m_pageHeight, TRUE);
    // Relative to the current folder, as the program's pictures are; a missing picture leaves the plain
    // background colour.
    std::string path = std::string(".\\res\\page-bk\\") + m_picture;
    m_background.LoadFromFile(path.c_str());
    MakePointFont(m_staticFont, m_staticPoints);
    return TRUE;
}

void CCustomerPage::OnDrawClient(CDC* dc, int cx, int cy)
{
    if (!m_background.IsNull())
        m_background.DrawNinePart(dc->m_hDC, 0, 0, cx, cy, 2, 86, 4, 4);
}

void CCustomerPage::OnPaint()
{
    CSkinDialog::OnPaint();
    // The transparent texts and the group boxes copy the back buffer under themselves when they paint. A
    // child that painted before the page's first paint, or before the device window gave the page its
    // final size (the buffer is drawn again at each new size), holds a stale picture: paint them again.
    CRect client;
    GetClientRect(&client);
    if (client.Size() == m_childrenPainted)
        return;
    m_childrenPainted = client.Size();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            ::RedrawWindow(child, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

BOOL CCustomerPage::PreTranslateMessage(MSG* msg)
{
    if (m_customerKeys && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}

HBRUSH CCustomerPage::PageCtlColor(CDC*, CWnd*, UINT, HBRUSH)
{
    return NULL;
}

HBRUSH CCustomerPage::TransparentText(CDC* dc, CWnd* wnd, HFONT font, COLORREF colour)
{
    // The back buffer under the control first: a static repainted with a new text must not keep the old one.
    if (m_backDC && wnd && wnd->m_hWnd) {
        CRect rc;
        wnd->GetWindowRect(&rc);
        ScreenToClient(&rc);
        ::BitBlt(dc->m_hDC, 0, 0, rc.Width(), rc.Height(), m_backDC, rc.left, rc.top, SRCCOPY);
    }
    if (font)
        dc->SelectObject(CFont::FromHandle(font));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

HBRUSH CCustomerPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH base = CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
    if (HBRUSH own = PageCtlColor(dc, wnd, ctlColor, base))
        return own;
    if (ctlColor == CTLCOLOR_STATIC)
        return TransparentText(dc, wnd, m_staticFont, RGB(0, 0, 0));
    return base;
}
