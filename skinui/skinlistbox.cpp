/*
 * Keeps a record of index, width and height beside each string added to a native owner-drawn list,
 * and paints the items and the frame from pictures. Adding a string makes the native list ask for
 * a height at once, and MeasureItem answers from the newest record, so the record has to exist
 * before the native call. Mouse movement only updates the hover index and invalidates; DrawItem
 * later picks the picture from that index and the item's selection state. Descriptions reach the
 * same setters and AddString through SetAttribute and OnChildElement, once the window exists.
 */
#include "skinui/skinlistbox.h"

#include <cstring>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"
#include "skinui/xmlnode.h"

IMPLEMENT_DYNAMIC(CSkinListBox, CListBox)

BEGIN_MESSAGE_MAP(CSkinListBox, CListBox)
    ON_WM_NCPAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE
const DWORD kListStyle = 0x50210060;

}  // namespace

CSkinListBox::CSkinListBox()
    : m_hoverIndex(0), m_itemHeight(20), m_backImage(NULL), m_hoverImage(NULL), m_selectImage(NULL)
{
}

CSkinListBox::~CSkinListBox()
{
    // The window goes while the whole object is still there, so WM_DESTROY gives the pictures back.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinListBox::Create(CWnd* parent)
{
    if (!CListBox::Create(kListStyle, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    CWnd::SetFont(CFont::FromHandle(CRenderManager::GetInstance()->GetDefaultFont()), TRUE);
    // Set only after the window exists. SetAttribute tests it, so "scrollimage" is ignored until
    // creation has succeeded.
    m_ownerWindow = this;
    return TRUE;
}

BOOL CSkinListBox::SetBackImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_backImage, path, insets);
}

BOOL CSkinListBox::SetHoverImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_hoverImage, path, insets);
}

BOOL CSkinListBox::SetSelectImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_selectImage, path, insets);
}

int CSkinListBox::AddString(LPCSTR text)
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    // The index is the record count before the push, so the first record gets 0. The width is 0
    // when there is no window yet.
    const tagListBoxItem item = {(int)m_items.size(), client.Width(), m_itemHeight};
    m_items.push_back(item);
    const int result = CListBox::AddString(text);
    // An item the list refused has no height to give: the next item must not be measured from its record.
    if (result < 0)
        m_items.pop_back();
    return result;
}

int CSkinListBox::SetItemHeight(int index, int height)
{
    // No record is ever given the index -1, so this case changes later items only: after
    // SetItemHeight(-1, 30), existing records keep 20 and the next one gets 30.
    if (index == -1)
        m_itemHeight = height;
    for (tagListBoxItem& item : m_items) {
        if (item.index == index) {
            item.height = height;
            break;
        }
    }
    return CListBox::SetItemHeight(index, (UINT)height);
}

int CSkinListBox::DeleteString(int index)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->index == index) {
            m_items.erase(it);
            // The loop must end here, because erasing invalidates the iterator.
            break;
        }
    }
    return CListBox::DeleteString((UINT)index);
}

bool CSkinListBox::IsSingleSel() const
{
    // Reads the style from the live window, so the window must exist. A list with LBS_NOSEL also
    // counts as single selection by this test.
    return (GetStyle() & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) == 0;
}

void CSkinListBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (!mis)
        return;
    // Each pass overwrites the one before, so the last record decides. Without records the values
    // offered by the caller stay.
    for (const tagListBoxItem& item : m_items) {
        mis->itemWidth = (UINT)item.width;
        mis->itemHeight = (UINT)item.height;
    }
}

void CSkinListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An empty list asks only for its focus rectangle (item -1): nothing is drawn.
    if (!dis || (int)dis->itemID < 0 || GetCount() <= 0)
        return;
    const CRect rc = dis->rcItem;
    // The item is composed in a bitmap of its own size with its origin at 0, 0, then copied into
    // place. An item at (0, 40, 200, 60) uses a 200 by 20 bitmap and is copied to y = 40.
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0)
        return;
    HDC target = dis->hDC;
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, w, h);
    // The old bitmap and font are kept so that they can be selected back before clean-up: a bitmap
    // cannot be deleted while it is selected into a device context.
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font ? (HGDIOBJ)m_font : ::GetStockObject(DEFAULT_GUI_FONT));

    CString text;
    GetText((int)dis->itemID, text);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    // These are edges, not a width: in an item 200 wide the text may run from x = 4 to x = 192.
    RECT textRect = {4, 0, w - 8, h};
    ::SetTextColor(dc, selected ? m_selectedTextColor : m_normalTextColor);
    const RECT all = {0, 0, w, h};
    // A new compatible bitmap has undefined content, so it is filled completely before a picture
    // or text goes on it.
    CRenderManager::GetInstance()->FillSolidRect(dc, &all, m_bkColor);
    if (selected) {
        // Selection wins over hover: a selected item under the mouse gets the select picture, and
        // without one just the background colour.
        if (HasPicture(m_selectImage))
            m_selectImage->DrawNinePart(dc, all);
    } else if ((int)dis->itemID == m_hoverIndex && HasPicture(m_hoverImage)) {
        m_hoverImage->DrawNinePart(dc, all);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, text, text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
    ::BitBlt(target, rc.left, rc.top, w, h, dc, 0, 0, SRCCOPY);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

int CSkinListBox::ItemAt(CPoint point) const
{
    // Scans the items from the top on each call, and OnMouseMove calls it for each movement, so
    // its cost grows with the length of the list.
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        RECT item;
        if (GetItemRect(i, &item) != LB_ERR && ::PtInRect(&item, point))
            return i;
    }
    return -1;
}

void CSkinListBox::OnMouseMove(UINT flags, CPoint point)
{
    const int index = ItemAt(point);
    // A point below the items gives -1 and keeps the last hover item. The whole list is
    // invalidated because both the old and the new item change; painting happens later, so it sees
    // the new index although that is set afterwards.
    if (index >= 0 && index != m_hoverIndex) {
        Invalidate(FALSE);
        m_hoverIndex = index;
    }
    CListBox::OnMouseMove(flags, point);
}

void CSkinListBox::OnRButtonUp(UINT flags, CPoint point)
{
    const bool single = IsSingleSel();
    // Deselecting all is for lists of several selections: some list boxes take it as clearing the one
    // selection of a single-selection list, which a click below the items must keep.
    if (!single)
        CListBox::SetSel(-1, FALSE);
    const int index = ItemAt(point);
    if (index >= 0) {
        if (single)
            SetCurSel(index);
        else
            CListBox::SetSel(index, TRUE);
    }
    HWND parent = ::GetParent(m_hWnd);
    // Posted, not sent, so the parent handles it after this handler has finished and the selection
    // is settled. With code 0 and lParam 0 it has the form of a menu command, so the parent can
    // tell the list only by its id.
    if (parent)
        ::PostMessageA(parent, WM_COMMAND, (WPARAM)::GetDlgCtrlID(m_hWnd), 0);
    CListBox::OnRButtonUp(flags, point);
}

void CSkinListBox::OnNcPaint()
{
    if (!HasPicture(m_backImage)) {
        Default();
        return;
    }
    CRect rc;
    GetWindowRect(&rc);
    // A window DC has its origin at the window's top left corner, so the screen rectangle is moved
    // there: (100, 50, 300, 250) becomes (0, 0, 200, 200).
    rc.OffsetRect(-rc.left, -rc.top);
    HDC windowDC = ::GetWindowDC(m_hWnd);
    if (!windowDC)
        return;
    {
        // The inner block ends the life of this object before the window DC it was made from is
        // released.
        CMemoryDC dc(CDC::FromHandle(windowDC), rc, FALSE);
        DrawParentBack(m_hWnd, dc.m_hDC);
        m_backImage->DrawNinePart(dc.m_hDC, rc);
    }
    ::ReleaseDC(m_hWnd, windowDC);
}

void CSkinListBox::OnDestroy()
{
    CListBox::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_backImage);
    render->ReleaseImage(m_hoverImage);
    render->ReleaseImage(m_selectImage);
    ReleaseScrollImage();
}

void CSkinListBox::SetAttribute(LPCSTR name, LPCSTR value)
{
    // The base handles the common attributes first, even when the checks below then return early.
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    if (strcmp(name, "scrollimage") == 0)
        SetScrollImage(this, value);
}

void CSkinListBox::OnChildElement(CXmlNode* node)
{
    if (!node)
        return;
    const char* element = node->GetName();
    const int count = node->GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const char* name = node->GetAttributeName(i);
        const char* value = node->GetAttributeValue(i);
        // The element is tested again for each attribute, so their order matters: "ninepart" goes
        // to whatever picture the member holds at that moment. Unknown elements and attributes are
        // passed over.
        const bool isValue = strcmp(name, "value") == 0;
        const bool isNinePart = strcmp(name, "ninepart") == 0;
        if (strcmp(element, "bknormalimage") == 0) {
            if (isValue)
                SetBackImage(value, NULL);
            else if (isNinePart)
                ApplyNinePart(m_backImage, value);
        } else if (strcmp(element, "selectimage") == 0) {
            if (isValue)
                SetSelectImage(value, NULL);
            else if (isNinePart)
                ApplyNinePart(m_selectImage, value);
        } else if (strcmp(element, "hovenimage") == 0) {
            if (isValue)
                SetHoverImage(value, NULL);
            else if (isNinePart)
                ApplyNinePart(m_hoverImage, value);
        } else if (strcmp(element, "item") == 0) {
            // Goes through this class's AddString, so the item gets a record with the item height
            // in force at this point.
            if (strcmp(name, "text") == 0)
                AddString(value);
        }
    }
}
