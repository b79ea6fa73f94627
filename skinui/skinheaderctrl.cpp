/*
 * Paints the column header from pictures and overrides the few native behaviours that set its
 * height and let dividers be dragged. A left press records the column under the mouse and asks for
 * a repaint, the release clears the flag, and painting reads both to place the pressed picture.
 * Notifications the header sends to its parent come back through OnChildNotify first, which is
 * where a locked divider is refused. The pictures are held from the setters until the window is
 * destroyed.
 */
#include "skinui/skinheaderctrl.h"

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"

IMPLEMENT_DYNAMIC(CSkinHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CSkinHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(HDM_LAYOUT, &CSkinHeaderCtrl::OnLayout)
END_MESSAGE_MAP()

namespace {

const UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;  // 0x8025
const UINT kLeft = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;                 // 0x8024

}  // namespace

CSkinHeaderCtrl::CSkinHeaderCtrl()
    : m_lockCount(0), m_pressedColumn(-1), m_pressed(false), m_backImage(NULL), m_pressImage(NULL), m_gridImage(NULL)
{
}

CSkinHeaderCtrl::~CSkinHeaderCtrl() {}

BOOL CSkinHeaderCtrl::SetBackImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_backImage, path, insets);
}

BOOL CSkinHeaderCtrl::SetPressImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_pressImage, path, insets);
}

BOOL CSkinHeaderCtrl::SetGridImage(LPCSTR path)
{
    return FetchPicture(m_gridImage, path, NULL);
}

BOOL CSkinHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The list passes its header's notifications here first: refuse the drag of a locked divider.
    if (message == WM_NOTIFY && lParam) {
        // Reading the code is valid for any WM_NOTIFY, since each notification structure begins
        // with NMHDR; iItem is read only once the code shows a header structure. With a lock count
        // of 2, columns 0 and 1 refuse the drag and column 2 allows it.
        const NMHEADERA* header = (const NMHEADERA*)lParam;
        if ((header->hdr.code == HDN_BEGINTRACKA || header->hdr.code == HDN_BEGINTRACKW) &&
            header->iItem < m_lockCount) {
            if (result)
                *result = 1;
            return TRUE;
        }
    }
    return CHeaderCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CSkinHeaderCtrl::Redraw()
{
    ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_FRAME);
}

void CSkinHeaderCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemoryDC dc(&paint, client, FALSE);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_normalTextColor);
    HGDIOBJ oldFont = m_font ? dc.SelectObject((HGDIOBJ)m_font) : NULL;

    if (HasPicture(m_backImage))
        m_backImage->DrawNinePart(dc.m_hDC, client);
    else
        CRenderManager::GetInstance()->FillSolidRect(dc.m_hDC, &client, m_bkColor);  // the off-screen bitmap starts black
    CRect pressed;
    // GetItemRect fails for an index that is no longer a column, so a stale pressed column draws
    // nothing.
    if (m_pressed && HasPicture(m_pressImage) && GetItemRect(m_pressedColumn, &pressed))
        m_pressImage->DrawNinePart(dc.m_hDC, pressed);

    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        // The buffer holds 63 characters and the terminator; a longer title is cut, and a failed
        // GetItem leaves the text empty.
        char text[64] = "";
        HDITEMA item = {};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        GetItem(i, &item);
        CRect r;
        if (!GetItemRect(i, &r))
            continue;
        if (HasPicture(m_gridImage)) {
            const int w = m_gridImage->GetWidth(), h = m_gridImage->GetHeight();
            // The separator ends exactly at the column's right edge. A picture 20 high in the 28
            // pixel header is drawn at y = 4.
            m_gridImage->Draw(dc.m_hDC, r.right - w, (r.Height() - h) / 2);
        }
        r.DeflateRect(3, 1, 3, 1);
        ::DrawTextA(dc.m_hDC, text, -1, &r, i == 0 ? kLeft : kCentred);
    }
    if (oldFont)
        dc.SelectObject(oldFont);
}

BOOL CSkinHeaderCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because OnPaint covers the whole client area and a
    // separate erase would flicker.
    return TRUE;
}

void CSkinHeaderCtrl::OnDestroy()
{
    CHeaderCtrl::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_backImage);
    render->ReleaseImage(m_pressImage);
    render->ReleaseImage(m_gridImage);
}

void CSkinHeaderCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // A press outside all columns leaves the recorded column and the flag as they were.
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CRect r;
        if (GetItemRect(i, &r) && r.PtInRect(point)) {
            m_pressedColumn = i;
            m_pressed = true;
            break;
        }
    }
    Redraw();
    CHeaderCtrl::OnLButtonDown(flags, point);
}

void CSkinHeaderCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    m_pressed = false;
    Redraw();
    CHeaderCtrl::OnLButtonUp(flags, point);
}

LRESULT CSkinHeaderCtrl::OnLayout(WPARAM, LPARAM lParam)
{
    // The native layout must run first, as it fills in both structures; only then are the heights
    // replaced. The header gets a height of 28 and the rows start at y = 28, so the two values
    // must stay equal.
    const LRESULT result = Default();
    HDLAYOUT* layout = (HDLAYOUT*)lParam;
    if (layout && layout->pwpos)
        layout->pwpos->cy = kHeight;
    if (layout && layout->prc)
        layout->prc->top = kHeight;
    return result;
}
