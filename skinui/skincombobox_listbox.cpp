/*
 * Draws and watches the drop list of a skinned combo box. Hiding is sent to the window in m_owner,
 * so the box has reacted before the handler returns, while a right-button release is posted and
 * handled later; with no owner nothing is forwarded. Pictures come from the render manager through
 * Fetch and go back in OnDestroy. Rows are composed in a memory bitmap by DrawItem and copied in
 * one step, and the frame goes on the window DC after the native non-client painting.
 */
#include "skinui/skincombobox_listbox.h"

#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "skinui/skincombobox_edit.h"

BEGIN_MESSAGE_MAP(CSkinComboBox_ListBox, CListBox)
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_RBUTTONUP()
    ON_WM_NCPAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The held picture is released before the new one is requested, so a path that yields nothing
// leaves the field NULL rather than keeping the old picture.
BOOL Fetch(CImageEx*& field, LPCSTR path, const RECT* insets)
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(field);
    field = render->GetImage(path);
    if (field && insets)
        field->SetNinePart(insets);
    return field != NULL;
}

}  // namespace

CSkinComboBox_ListBox::CSkinComboBox_ListBox() : m_owner(NULL), m_itemImage(NULL), m_selectImage(NULL) {}

CSkinComboBox_ListBox::~CSkinComboBox_ListBox() {}

BOOL CSkinComboBox_ListBox::SetItemImage(LPCSTR path, const RECT* insets)
{
    return Fetch(m_itemImage, path, insets);
}

BOOL CSkinComboBox_ListBox::SetSelectImage(LPCSTR path, const RECT* insets)
{
    return Fetch(m_selectImage, path, insets);
}

void CSkinComboBox_ListBox::DrawListFrame()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetWindowRect(&rc);
    // A window DC has its origin at the window's own corner: a list at (300, 200)-(420, 320) is
    // framed as (0, 0)-(120, 120).
    rc.OffsetRect(-rc.left, -rc.top);
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc)
        dc = ::GetDC(m_hWnd);
    if (!dc)
        return;
    CRenderManager::GetInstance()->DrawRect(dc, &rc, 1, m_frameColor);
    ::ReleaseDC(m_hWnd, dc);
}

int CSkinComboBox_ListBox::ItemAt(CPoint point) const
{
    if (!m_owner)
        return -1;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        RECT item;
        // PtInRect leaves out the bottom edge, so neighbours never both match: with rows 0-16 and
        // 16-32, y = 16 belongs to the second.
        if (GetItemRect(i, &item) != LB_ERR && ::PtInRect(&item, point))
            return i;
    }
    return -1;
}

void CSkinComboBox_ListBox::OnShowWindow(BOOL show, UINT status)
{
    Default();
    // Hiding through ShowWindow normally raises both this message and WM_WINDOWPOSCHANGED, so the
    // owner can be told twice and must accept the repeat.
    if (!show && ::IsWindow(m_owner))
        ::SendMessageA(m_owner, WM_SKINCOMBO_LISTHIDDEN, 0, 0);
}

void CSkinComboBox_ListBox::OnWindowPosChanged(WINDOWPOS* pos)
{
    Default();
    // The box hides its list by moving it hidden as well as by ShowWindow: both end the box's pushed state.
    if (pos && (pos->flags & SWP_HIDEWINDOW) && ::IsWindow(m_owner))
        ::SendMessageA(m_owner, WM_SKINCOMBO_LISTHIDDEN, 0, 0);
}

void CSkinComboBox_ListBox::OnRButtonUp(UINT flags, CPoint point)
{
    // A miss travels as -1 cast to WPARAM, so the receiver has to cast it back to int before
    // comparing.
    const int index = ItemAt(point);
    if (m_owner)
        ::PostMessageA(m_owner, WM_SKINCOMBO_LISTRBUTTONUP, (WPARAM)index, 0);
    CListBox::OnRButtonUp(flags, point);
}

void CSkinComboBox_ListBox::OnNcPaint()
{
    // The native border first, then the frame over it, so the frame stays whenever the list repaints.
    Default();
    DrawListFrame();
}

void CSkinComboBox_ListBox::OnDestroy()
{
    CListBox::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_itemImage);
    render->ReleaseImage(m_selectImage);
}

void CSkinComboBox_ListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An empty list can ask for drawing with itemID -1, for the focus only; there is no row to
    // paint then.
    if (!dis || (int)dis->itemID < 0)
        return;
    CRect rc = dis->rcItem;
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0)
        return;
    HDC target = dis->hDC;
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, w, h);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font ? (HGDIOBJ)m_font : ::GetStockObject(DEFAULT_GUI_FONT));

    CString text;
    const int length = (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, dis->itemID, 0);
    if (length > 0) {
        const int n = (int)::SendMessageA(m_hWnd, LB_GETTEXT, dis->itemID, (LPARAM)text.GetBuffer(length));
        // LB_GETTEXT returns a negative value on failure, which becomes an empty string here
        // instead of a bad length.
        text.ReleaseBuffer(n > 0 ? n : 0);
    }
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    RECT textRect = {4, 0, w - 8, h};
    ::SetTextColor(dc, selected ? m_selectedTextColor : m_normalTextColor);
    const RECT all = {0, 0, w, h};
    CRenderManager* render = CRenderManager::GetInstance();
    render->FillSolidRect(dc, &all, selected ? RGB(10, 36, 106) : RGB(255, 255, 255));
    int copyW = w, copyH = h;
    if (selected && m_selectImage && !m_selectImage->IsNull()) {
        // With a select picture only the inside of the row is copied. A 100 x 20 row at (0, 40)
        // gives a 98 x 18 copy at (1, 41), and the pixel-wide ring around it is left as it was on
        // the target.
        rc.DeflateRect(1, 1);
        copyW = rc.Width();
        copyH = rc.Height();
        const RECT inner = {0, 0, copyW, copyH};
        m_selectImage->DrawNinePart(dc, inner);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, text, text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
    ::BitBlt(target, rc.left, rc.top, copyW, copyH, dc, 0, 0, SRCCOPY);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}
