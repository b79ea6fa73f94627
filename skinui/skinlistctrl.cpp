/*
 * Draws a report-style list row by row from pictures, with its own check boxes, a picture per row,
 * a chosen row height and editing of cells in place. The list takes over the native header as soon
 * as that exists, and column counts and cell rectangles are then read from it. Check states live
 * in the native state image bits, which insertion sets, drawing reads and a click toggles. A click
 * in an editable list puts one shared edit control over the cell; when that control loses the
 * focus, its text is written back to the remembered row and column. Row height is applied by
 * making the list measure itself again, which leads back to MeasureItem.
 */
#include "skinui/skinlistctrl.h"

#include <cstring>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"
#include "skinui/xmlnode.h"

IMPLEMENT_DYNAMIC(CSkinListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CSkinListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
    ON_MESSAGE(WM_EDIT_LOSTFOCUS, &CSkinListCtrl::OnEditLostFocus)
END_MESSAGE_MAP()

namespace {

const UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;  // 0x8025
const UINT kLeft = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;                 // 0x8024
// LVS_OWNERDRAWFIXED is what makes the list ask for MeasureItem and DrawItem; it takes effect in
// the LVS_REPORT view.
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ALIGNLEFT | LVS_OWNERDRAWFIXED |
                         LVS_REPORT;  // 0x50810C01
// Has no WS_VISIBLE: the editor stays hidden until it has been placed over a cell.
const DWORD kEditorStyle = WS_CHILD | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL | ES_CENTER;  // 0x40801081

}  // namespace

CSkinListCtrl::CSkinListCtrl()
    : m_itemHeight(0), m_hoverRow(0), m_hoverImage(NULL), m_selectImage(NULL), m_checkedImage(NULL),
      m_uncheckedImage(NULL), m_editable(false), m_editedRow(-1), m_editedColumn(-1), m_systemHeight(0), m_heightForced(false)
{
    m_bkColor = RGB(255, 255, 255);
}

CSkinListCtrl::~CSkinListCtrl()
{
    // The window goes while the whole object is still there: the editor's last loss of focus comes back to
    // this list, which must still have its members.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinListCtrl::Create(CWnd* parent)
{
    if (!CListCtrl::Create(kListStyle, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    CWnd::SetFont(CFont::FromHandle(CRenderManager::GetInstance()->GetDefaultFont()), TRUE);
    m_ownerWindow = this;
    return TRUE;
}

void CSkinListCtrl::PreSubclassWindow()
{
    // Serves a list attached to an existing window, whose header is already there. For a window
    // being created this runs too early to find one, and OnCreate tries again.
    CListCtrl::PreSubclassWindow();
    HookHeader();
}

int CSkinListCtrl::OnCreate(LPCREATESTRUCTA cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    // The base call above lets the native control process WM_CREATE, so the header can be found
    // now.
    HookHeader();
    return 0;
}

void CSkinListCtrl::HookHeader()
{
    // Makes repeated calls harmless: a header already taken over must not be subclassed twice.
    if (m_header.m_hWnd)
        return;
    HWND header = GetHeaderWnd();
    if (header && m_header.SubclassWindow(header))
        SetItemHeight(m_itemHeight);  // lays the list out again, now with the header's fixed height
}

int CSkinListCtrl::HeaderColumnCount() const
{
    // Falls back to the native header while the subclassing has not happened. A list without a
    // header counts as having no columns, so nothing is drawn in its cells.
    HWND header = m_header.m_hWnd ? m_header.m_hWnd : GetHeaderWnd();
    return header ? (int)::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 0;
}

bool CSkinListCtrl::IsChecked(int row) const
{
    // Bits 12 to 15 of the state hold a one-based state image number: 1 is unchecked and 2 is
    // checked. A state of 0x2000 shifted by 12 gives 2, so the row is checked; a row with no state
    // image gives 0 and counts as unchecked.
    return ((GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) & 0xF) == 2;
}

LRESULT CSkinListCtrl::SetItemHeight(int height)
{
    m_itemHeight = height;
    // The height is kept even without a window; HookHeader applies it once the header is there.
    if (!m_hWnd)
        return 0;
    // The list view measures its rows again when its size changes: tell it the size it has.
    CRect rc;
    GetWindowRect(&rc);
    // The window does not move or change size. The position stays zero, which SWP_NOMOVE tells the
    // list to ignore.
    WINDOWPOS pos = {};
    pos.hwnd = m_hWnd;
    pos.cx = rc.Width();
    pos.cy = rc.Height();
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    return SendMessage(WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
}

BOOL CSkinListCtrl::SetHoverImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_hoverImage, path, insets);
}

BOOL CSkinListCtrl::SetSelectImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_selectImage, path, insets);
}

BOOL CSkinListCtrl::SetCheckImage(LPCSTR checkedPath, LPCSTR uncheckedPath)
{
    // Both pictures are fetched before the results are combined, so a failure of the first does
    // not skip the second. DrawCell needs both before it draws a box.
    const BOOL checked = FetchPicture(m_checkedImage, checkedPath, NULL);
    const BOOL unchecked = FetchPicture(m_uncheckedImage, uncheckedPath, NULL);
    return checked && unchecked;
}

BOOL CSkinListCtrl::SetItemImage(int row, LPCSTR path)
{
    // One entry per row number, whatever became of its picture: a replacement that failed must not hide a
    // later one behind an empty entry.
    for (tagItemImage& entry : m_itemImages) {
        if (entry.row == row)
            return FetchPicture(entry.image, path, NULL);
    }
    // A new entry is made only when there is a picture. The entry is tied to the row number, not
    // to the item, so it does not move along when rows are inserted or removed above it.
    CImageEx* image = CRenderManager::GetInstance()->GetImage(path);
    if (!image)
        return FALSE;
    m_itemImages.push_back({image, row});
    return TRUE;
}

int CSkinListCtrl::InsertItem(int index, LPCSTR text)
{
    const int row = CListCtrl::InsertItem(index, text);
    // SetCheck gives the row the "unchecked" state image, as a newly inserted row has none. It
    // uses the returned row, since the list may place the item elsewhere: index 100 in a list of 3
    // rows gives row 3. The other insert methods do the same.
    if (row >= 0)
        SetCheck(row, FALSE);
    return row;
}

int CSkinListCtrl::InsertItem(int index, LPCSTR text, int image)
{
    const int row = CListCtrl::InsertItem(index, text, image);
    if (row >= 0)
        SetCheck(row, FALSE);
    return row;
}

int CSkinListCtrl::InsertItemEx(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM data)
{
    const int row = CListCtrl::InsertItem(mask, index, text, state, stateMask, image, data);
    if (row >= 0)
        SetCheck(row, FALSE);
    return row;
}

int CSkinListCtrl::InsertItem(const LVITEMA* item)
{
    const int row = CListCtrl::InsertItem(item);
    if (row >= 0)
        SetCheck(row, FALSE);
    return row;
}

DWORD CSkinListCtrl::SetExtendedStyle(DWORD style)
{
    // The style is filtered out because this class draws the boxes and toggles them in
    // OnLButtonDown; native check boxes would handle the same clicks.
    return CListCtrl::SetExtendedStyle(style & ~(DWORD)LVS_EX_CHECKBOXES);
}

BOOL CSkinListCtrl::GetCellRect(int row, int column, int area, LPRECT rect)
{
    // Column 0 must be a real header column too, so a list without columns gives FALSE here and
    // leaves the caller's rectangle untouched.
    if (!rect || row < 0 || row >= GetItemCount() || column < 0 || column >= HeaderColumnCount())
        return FALSE;
    CRect cell(0, 0, 0, 0);
    const BOOL result = GetSubItemRect(row, column, area, &cell);
    if (column == 0) {
        // The native rectangle of column 0 spans the whole row; keep it to header column 0 (moved with the
        // horizontal scrolling, which the native left edge follows).
        CRect first;
        HWND header = m_header.m_hWnd ? m_header.m_hWnd : GetHeaderWnd();
        if (header && ::SendMessageA(header, HDM_GETITEMRECT, 0, (LPARAM)&first)) {
            // With header column 0 at 0 to 100 and the list scrolled right by 30, the native left
            // edge is -30, so the cell becomes -30 to 70. If the header gives no rectangle, the
            // native one stays.
            const int shift = cell.left;
            cell.left = first.left + shift;
            cell.right = first.right + shift;
        }
    }
    *rect = cell;
    return result;
}

void CSkinListCtrl::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    // Both attributes need the window's owner to be set, so they have no effect before Create has
    // succeeded.
    if (strcmp(name, "scrollimage") == 0)
        SetScrollImage(this, value);
    else if (strcmp(name, "itemheight") == 0)
        SetItemHeight(ParseInt(value));
}

void CSkinListCtrl::OnChildElement(CXmlNode* node)
{
    if (!node)
        return;
    const char* element = node->GetName();
    CRenderManager* render = CRenderManager::GetInstance();
    const int count = node->GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const char* name = node->GetAttributeName(i);
        const char* value = node->GetAttributeValue(i);
        const bool isValue = strcmp(name, "value") == 0;
        const bool isNinePart = strcmp(name, "ninepart") == 0;
        if (strcmp(element, "headbkimage") == 0) {
            if (isValue)
                m_header.SetBackImage(value, NULL);
            else if (isNinePart)
                ApplyNinePart(m_header.GetBackImage(), value);
        } else if (strcmp(element, "headpressimage") == 0) {
            if (isValue)
                m_header.SetPressImage(value, NULL);
            else if (isNinePart)
                ApplyNinePart(m_header.GetPressImage(), value);
        } else if (strcmp(element, "headgirdimage") == 0) {
            if (isValue)
                m_header.SetGridImage(value);
        } else if (strcmp(element, "hovenimage") == 0) {
            if (isValue)
                SetHoverImage(value, NULL);
            else if (isNinePart)
                ApplyNinePart(m_hoverImage, value);
        } else if (strcmp(element, "selectimage") == 0) {
            if (isValue)
                SetSelectImage(value, NULL);
            else if (isNinePart)
                ApplyNinePart(m_selectImage, value);
        } else if (strcmp(element, "checkimage") == 0) {
            if (strcmp(name, "value1") == 0) {
                // The held picture is given back before the member is overwritten, as the member
                // is the list's only reference to it. "value1" is the checked picture and "value2"
                // the unchecked one.
                render->ReleaseImage(m_checkedImage);
                m_checkedImage = render->GetImage(value);
            } else if (strcmp(name, "value2") == 0) {
                render->ReleaseImage(m_uncheckedImage);
                m_uncheckedImage = render->GetImage(value);
            }
        }
    }
}

void CSkinListCtrl::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (m_itemHeight >= 1) {
        // The offered height is saved only on the first forced measurement. If the list offers 17
        // and 30 is wanted, 17 is kept; when a later call offers 30, the flag stops it from
        // replacing the 17. After SetItemHeight(0), the 17 is handed back and the flag cleared.
        if (!m_heightForced)
            m_systemHeight = (int)mis->itemHeight;
        m_heightForced = true;
        mis->itemHeight = (UINT)m_itemHeight;
        return;
    }
    // Some list views offer the height they were last given rather than their own: hand back the one they
    // offered before a height was forced on them.
    if (m_heightForced && m_systemHeight >= 1)
        mis->itemHeight = (UINT)m_systemHeight;
    m_heightForced = false;
}

void CSkinListCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    const CRect row(dis->rcItem);
    const int index = (int)dis->itemID;
    CMemoryDC dc(CDC::FromHandle(dis->hDC), row, FALSE);
    // The clip box limits the work to the columns that need painting.
    CRect clip;
    dc.GetClipBox(&clip);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_normalTextColor);
    HGDIOBJ oldFont = m_font ? dc.SelectObject((HGDIOBJ)m_font) : NULL;
    CRenderManager::GetInstance()->FillSolidRect(dc.m_hDC, &row, m_bkColor);

    // The hover picture is for unselected rows only; a selected row under the mouse shows the
    // select picture.
    if (!(dis->itemState & ODS_SELECTED)) {
        if (index == m_hoverRow && HasPicture(m_hoverImage))
            m_hoverImage->DrawNinePart(dc.m_hDC, row);
    } else if (HasPicture(m_selectImage)) {
        m_selectImage->DrawNinePart(dc.m_hDC, row);
    }

    const int columns = HeaderColumnCount();
    for (int i = 0; i < columns; ++i) {
        CRect cell(0, 0, 0, 0);
        GetCellRect(index, i, LVIR_BOUNDS, &cell);
        // Takes the columns to run left to right in index order, so the first one past the clip
        // ends the loop. With a clip of 0 to 300, a cell starting at 320 stops it, while one
        // ending at -10 is merely skipped, since later cells may be visible.
        if (cell.left > clip.right)
            break;
        if (cell.right >= clip.left)
            DrawCell(&dc, index, i, cell);
    }
    if (oldFont)
        dc.SelectObject(oldFont);
}

void CSkinListCtrl::DrawCell(CDC* dc, int row, int column, CRect r)
{
    char text[256];
    // The text is cut at 255 characters plus the terminator.
    GetItemText(row, column, text, sizeof text);
    // The rectangle is a copy, so the steps below can use its left edge as a running position. In
    // a cell at 0 with a check picture and a row picture each 16 wide, the box is drawn at 7, the
    // row picture at 31, and the text starts at 53.
    r.left += 5;
    if (column == 0) {
        if (HasPicture(m_checkedImage) && HasPicture(m_uncheckedImage)) {
            CImageEx* box = IsChecked(row) ? m_checkedImage : m_uncheckedImage;
            box->Draw(dc->m_hDC, r.left + 2, r.top + (r.Height() - box->GetHeight()) / 2);
            // The step uses the checked picture's width in both states, so the text does not shift
            // when the box is toggled.
            r.left += m_checkedImage->GetWidth() + 8;
        }
        for (const tagItemImage& entry : m_itemImages) {
            if (entry.row != row)
                continue;
            if (HasPicture(entry.image)) {
                entry.image->Draw(dc->m_hDC, r.left + 2, r.top + (r.Height() - entry.image->GetHeight()) / 2);
                r.left += entry.image->GetWidth() + 8;
            }
            // SetItemImage keeps one entry per row number, so the search can end here even if the
            // entry has no picture.
            break;
        }
    }
    ::DrawTextA(dc->m_hDC, text, -1, &r, column == 0 ? kLeft : kCentred);
}

BOOL CSkinListCtrl::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CMemoryDC memory(dc, client, FALSE);
    CRenderManager::GetInstance()->FillSolidRect(memory.m_hDC, &client, m_bkColor);
    // Tells Windows that erasing is done. The area below the last row is not covered by DrawItem
    // and keeps the colour filled here.
    return TRUE;
}

void CSkinListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CRect bounds;
        // The bounds span the whole row, so hovering over any column counts. Over no row, the last
        // hover row stays; a change invalidates the whole list, as two rows look different.
        if (GetItemRect(i, &bounds, LVIR_BOUNDS) && bounds.PtInRect(point)) {
            if (i != m_hoverRow) {
                m_hoverRow = i;
                Invalidate(FALSE);
            }
            break;
        }
    }
    CListCtrl::OnMouseMove(flags, point);
}

void CSkinListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (HasPicture(m_checkedImage)) {
        const int w = m_checkedImage->GetWidth(), h = m_checkedImage->GetHeight();
        const int count = GetItemCount();
        for (int i = 0; i < count; ++i) {
            CRect bounds;
            if (!GetItemRect(i, &bounds, LVIR_BOUNDS))
                continue;
            // Centres the box vertically in the same way as DrawCell, so the two must be changed
            // together. For a row from 40 to 60 and a picture 16 by 16, the box is 42 to 58 high
            // and starts 5 pixels from the row's left edge.
            const int top = bounds.top + (bounds.Height() - h) / 2;
            const CRect box(bounds.left + 5, top, bounds.left + 5 + w, top + h);
            if (box.PtInRect(point)) {
                SetCheck(i, !IsChecked(i));
                // Clicking the box also selects and focuses the row; the selection mark below
                // makes it the starting point of a later range selection.
                SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                SetSelectionMark(i);
                Invalidate(FALSE);
                break;
            }
        }
    }
    // A focus change here ends an edit that is open (the editor commits as it loses the focus).
    CListCtrl::OnLButtonDown(flags, point);
    if (!m_editable)
        return;

    LVHITTESTINFO hit = {};
    hit.pt = point;
    // Done after the native handling, which may have scrolled the list or closed an earlier edit.
    // Closing one resets the row and column, so the new cell may be stored only after that.
    SubItemHitTest(&hit);
    // Right of the last column a row is hit without a cell: there is nothing to edit there.
    if (hit.iItem < 0 || hit.iSubItem < 0)
        return;
    m_editedRow = hit.iItem;
    m_editedColumn = hit.iSubItem;
    CRect label(0, 0, 0, 0);
    GetCellRect(m_editedRow, m_editedColumn, LVIR_LABEL, &label);
    // The editor is created at the first edit and then hidden and reused, so its font is set up
    // just once. The font is a member because the window keeps only its handle and does not own
    // it.
    if (!m_editor.m_hWnd) {
        if (!m_editor.Create(kEditorStyle, CRect(0, 0, 0, 0), this, kEditorId)) {
            // Without an editor no edit is open, and -1 is the mark for that.
            m_editedRow = m_editedColumn = -1;
            return;
        }
        m_editor.ShowWindow(SW_HIDE);
        m_editorFont.CreateStockObject(DEFAULT_GUI_FONT);
        m_editor.SetFont(&m_editorFont, TRUE);
    }
    // The text is read fresh from the list, placed in the editor and then fully selected, so that
    // typing replaces it.
    const CString text = GetItemText(m_editedRow, m_editedColumn);
    m_editor.MoveWindow(&label, TRUE);
    m_editor.ShowWindow(SW_SHOW);
    m_editor.SetWindowText(text);
    m_editor.SetFocus();
    m_editor.SetSel(0, -1);
}

LRESULT CSkinListCtrl::OnEditLostFocus(WPARAM, LPARAM)
{
    // Only an open edit writes back (a stray message, or one after the edit was written, changes nothing).
    if (m_editedRow < 0 || !m_editor.m_hWnd)
        return 0;
    CString text;
    m_editor.GetWindowText(text);
    // Writes to the cell remembered when the edit began, not to the one now under the mouse.
    SetItemText(m_editedRow, m_editedColumn, text);
    m_editor.ShowWindow(SW_HIDE);
    // Marks the edit as closed, so a further lost-focus message returns at the first check.
    m_editedRow = m_editedColumn = -1;
    return 0;
}

void CSkinListCtrl::OnDestroy()
{
    CListCtrl::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_hoverImage);
    render->ReleaseImage(m_selectImage);
    render->ReleaseImage(m_checkedImage);
    render->ReleaseImage(m_uncheckedImage);
    for (tagItemImage& entry : m_itemImages)
        render->ReleaseImage(entry.image);
    // The entries go along with the pictures just given back, so none of those pointers can be
    // drawn or released again.
    m_itemImages.clear();
    ReleaseScrollImage();
}
