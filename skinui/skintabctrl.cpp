/*
 * Runs a tab strip that does its own selection, hit testing and painting on top of a native tab
 * control. AddItem keeps a record per tab in m_items and inserts an empty native tab beside it;
 * selection and hover are indexes into m_items, with -1 for none. Mouse handlers change those
 * indexes and invalidate, and OnPaint redraws the whole strip from them. The parent hears of
 * clicks through Notify, during which it may destroy the strip, so callers must stop when it
 * returns FALSE. Tab records live until WM_DESTROY.
 */
#include "skinui/skintabctrl.h"

#include <cstring>
#include <new>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"
#include "skinui/xmlnode.h"

IMPLEMENT_DYNAMIC(CSkinTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CSkinTabCtrl, CTabCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TCN_SELCHANGING, &CSkinTabCtrl::OnNativeSelChanging)
END_MESSAGE_MAP()

namespace {

// No DT_CENTER: DrawItem has already worked out where the text starts beside the icon.
const UINT kIconText = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;            // 0x8024
const UINT kTextOnly = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;  // 0x8025
// The tooltip has one tool under this id, which is moved from tab to tab.
const UINT kToolId = 1;

// An attribute's text, or null when the element does not have it.
LPCSTR Optional(CXmlNode* node, const char* name)
{
    return node->HasAttribute(name) ? node->GetAttributeValue(name) : NULL;
}

// "ninepart" of an element, or null when absent (the picture keeps the insets it has).
const RECT* ReadNinePart(CXmlNode* node, RECT& insets)
{
    // The result points into the caller's RECT and is valid only as long as that is.
    if (!node->HasAttribute("ninepart"))
        return NULL;
    int n[4];
    ISkinControl::ParseIntList(node->GetAttributeValue("ninepart"), n, 4);
    insets = {n[0], n[1], n[2], n[3]};
    return &insets;
}

CSize ReadPair(CXmlNode* node, const char* name)
{
    int n[2];
    // n has no initial values, so both numbers come from ParseIntList, also when the attribute is
    // missing and it is given null.
    ISkinControl::ParseIntList(node->HasAttribute(name) ? node->GetAttributeValue(name) : NULL, n, 2);
    return CSize(n[0], n[1]);
}

}  // namespace

CSkinTabCtrl::CSkinTabCtrl()
    : m_backImage(NULL), m_tabImageNormal(NULL), m_tabImageHighlight(NULL), m_tabImageDown(NULL),
      m_arrowImageHighlight(NULL), m_arrowImageDown(NULL), m_selectedIndex(-1), m_hoverIndex(-1),
      m_arrowPressed(FALSE), m_mouseTracking(FALSE), m_textPadding(0, 0)
{
    m_transparent = false;
}

CSkinTabCtrl::~CSkinTabCtrl()
{
    // The tabs and pictures go with the window: destroy it while this object still handles WM_DESTROY, or
    // they would never be given back.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinTabCtrl::Create(CWnd* parent)
{
    // TCS_FIXEDWIDTH makes the native tabs take the width that SetItemSize passes on.
    if (!CTabCtrl::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_FIXEDWIDTH, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    // SetAttribute ignores "paddingtext" until this is set, so the window has to be created first.
    m_ownerWindow = this;
    return TRUE;
}

BOOL CSkinTabCtrl::SetBackImage(LPCSTR path, const RECT* ninePart)
{
    FetchOptionalPicture(m_backImage, path, ninePart);
    // Tells whether the strip holds a back picture after the call, whatever the fetch itself
    // returned.
    return m_backImage != NULL;
}

BOOL CSkinTabCtrl::SetItemsImage(LPCSTR normal, LPCSTR highlight, LPCSTR down, const RECT* ninePart)
{
    // The fetches are separate statements because && would stop at the first failure and leave the
    // remaining pictures unfetched. The other setters for several pictures do the same.
    const BOOL a = FetchOptionalPicture(m_tabImageNormal, normal, ninePart);
    const BOOL b = FetchOptionalPicture(m_tabImageHighlight, highlight, ninePart);
    const BOOL c = FetchOptionalPicture(m_tabImageDown, down, ninePart);
    return a && b && c;
}

BOOL CSkinTabCtrl::SetItemsArrowImage(LPCSTR highlight, LPCSTR down)
{
    const BOOL a = FetchOptionalPicture(m_arrowImageHighlight, highlight, NULL);
    const BOOL b = FetchOptionalPicture(m_arrowImageDown, down, NULL);
    return a && b;
}

BOOL CSkinTabCtrl::SetItemBackImage(int index, LPCSTR normal, LPCSTR highlight, LPCSTR down, const RECT* ninePart)
{
    CSkinTabCtrlItem* item = GetItemByIndex(index);
    // The tab must have been added before its own pictures can be set.
    if (!item)
        return FALSE;
    const BOOL a = FetchOptionalPicture(item->ownImageNormal, normal, ninePart);
    const BOOL b = FetchOptionalPicture(item->ownImageHighlight, highlight, ninePart);
    const BOOL c = FetchOptionalPicture(item->ownImageDown, down, ninePart);
    return a && b && c;
}

BOOL CSkinTabCtrl::SetItemArrowImage(int index, LPCSTR highlight, LPCSTR down)
{
    CSkinTabCtrlItem* item = GetItemByIndex(index);
    if (!item)
        return FALSE;
    const BOOL a = FetchOptionalPicture(item->ownArrowImageHighlight, highlight, NULL);
    const BOOL b = FetchOptionalPicture(item->ownArrowImageDown, down, NULL);
    return a && b;
}

BOOL CSkinTabCtrl::SetItemIconImage(int index, LPCSTR icon, LPCSTR selectedIcon)
{
    CSkinTabCtrlItem* item = GetItemByIndex(index);
    if (!item)
        return FALSE;
    const BOOL a = FetchOptionalPicture(item->iconImage, icon, NULL);
    const BOOL b = FetchOptionalPicture(item->selectedIconImage, selectedIcon, NULL);
    return a && b;
}

// Returns the new tab's index, which is its place in m_items, or -1 when memory runs out. The id
// is only stored; the other methods here address tabs by index.
int CSkinTabCtrl::AddItem(int id, DWORD style)
{
    CSkinTabCtrlItem* item = new (std::nothrow) CSkinTabCtrlItem;
    if (!item)
        return -1;
    item->id = id;
    item->style = style;
    item->spacing = 1;
    m_items.push_back(item);
    // The native control gets a tab with no text, to keep its count in step with m_items; the
    // visible text is drawn from the item.
    CTabCtrl::InsertItem(CTabCtrl::GetItemCount(), "");
    return (int)m_items.size() - 1;
}

// Sizes are stored in the tabs present at the call, so one added later does not get them from
// here. The arrow argument is a pair, not a size: cx is the zone's offset from the tab's left edge
// and cy its width. With (60, 20) the zone runs from 60 to 80. Null gives a zone of no width.
CSize CSkinTabCtrl::SetItemSize(CSize size, CSize* arrow)
{
    for (CSkinTabCtrlItem* item : m_items) {
        item->width = size.cx;
        item->height = size.cy;
        item->arrowOffset = arrow ? arrow->cx : 0;
        item->arrowWidth = arrow ? arrow->cy : 0;
    }
    return CTabCtrl::SetItemSize(size);
}

void CSkinTabCtrl::SetCurSel(int index)
{
    // Sends no TCN_SELCHANGE and does not check the index: -1, or one past the last tab, leaves no
    // tab drawn as selected. The native control's own selection is not touched.
    m_selectedIndex = index;
    if (m_hWnd)
        Invalidate(FALSE);
}

int CSkinTabCtrl::HitTest(int x, int y) const
{
    const POINT p = {x, y};
    for (int i = 0; i < (int)m_items.size(); ++i) {
        RECT r;
        // The first match wins. PtInRect leaves out the right and bottom edges, so a point on the
        // border of two touching tabs belongs to the second.
        if (GetItemRectByIndex(i, &r) && ::PtInRect(&r, p))
            return i;
    }
    return -1;
}

void CSkinTabCtrl::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    if (strcmp(name, "paddingtext") == 0) {
        int n[2];
        ParseIntList(value, n, 2);
        m_textPadding = CSize(n[0], n[1]);
    }
}

void CSkinTabCtrl::OnChildElement(CXmlNode* node)
{
    if (!node || !node->IsValid())
        return;
    const char* element = node->GetName();
    // Declared out here because ReadNinePart returns a pointer to it, which must stay valid
    // through the setter call.
    RECT insets;
    if (strcmp(element, "item") == 0) {
        // The tab's id is the count before it is added, so tabs built from a description are
        // numbered from 0.
        const int index = AddItem(GetItemCount(), (DWORD)ParseInt(Optional(node, "style")));
        if (index < 0)
            return;
        if (LPCSTR tip = Optional(node, "tiptext"))
            SetItemToolTipText(index, tip);
        if (LPCSTR text = Optional(node, "text"))
            SetItemText(index, text);
        SetItemIconImage(index, Optional(node, "iconimage"), Optional(node, "selimage"));
    } else if (strcmp(element, "backimage") == 0) {
        SetBackImage(Optional(node, "path"), ReadNinePart(node, insets));
    } else if (strcmp(element, "itemimage") == 0) {
        SetItemsImage(Optional(node, "normal"), Optional(node, "highlight"), Optional(node, "down"),
                      ReadNinePart(node, insets));
    } else if (strcmp(element, "itemarrowimage") == 0) {
        SetItemsArrowImage(Optional(node, "highlight"), Optional(node, "down"));
    } else if (strcmp(element, "itemsize") == 0) {
        // Reaches only the "item" elements read before it, as SetItemSize works on existing tabs.
        CSize arrow = ReadPair(node, "arrowsize");
        SetItemSize(ReadPair(node, "size"), &arrow);
    }
}

BOOL CSkinTabCtrl::PreTranslateMessage(MSG* msg)
{
    // The tooltip watches the mouse through messages relayed here before they are dispatched. It
    // has no window until the first tab with a tip is entered.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(msg);
    return CTabCtrl::PreTranslateMessage(msg);
}

BOOL CSkinTabCtrl::OnEraseBkgnd(CDC*)
{
    // Nothing is erased, as OnPaint covers the client area from a memory DC; erasing first would
    // flicker.
    return TRUE;
}

void CSkinTabCtrl::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    {
        // The block ends the memory DC's life before EndPaint. Drawing goes from back to front:
        // parent background, strip picture, tabs.
        CMemoryDC dc(paintDC, client, FALSE);
        DrawParentBack(m_hWnd, dc.m_hDC);
        if (HasPicture(m_backImage))
            m_backImage->DrawNinePart(dc.m_hDC, client);
        for (int i = 0; i < (int)m_items.size(); ++i)
            DrawItem(&dc, i);
    }
    EndPaint(&paint);
}

void CSkinTabCtrl::DrawItem(CDC* dc, int index)
{
    CSkinTabCtrlItem* item = GetItemByIndex(index);
    if (!item)
        return;
    CRect r;
    GetItemRectByIndex(index, &r);
    HDC hdc = dc->m_hDC;

    // Selected beats hovered, so the selected tab does not change under the mouse. Within each
    // state the tab's own picture comes before the one shared by the strip.
    CImageEx* back;
    if (index == m_selectedIndex)
        back = HasPicture(item->ownImageDown) ? item->ownImageDown : m_tabImageDown;
    else if (index == m_hoverIndex)
        back = HasPicture(item->ownImageHighlight) ? item->ownImageHighlight : m_tabImageHighlight;
    else
        back = HasPicture(item->ownImageNormal) ? item->ownImageNormal : m_tabImageNormal;
    if (HasPicture(back))
        back->DrawNinePart(hdc, r);

    // There is no fallback between the two: a selected tab without a selected icon is drawn
    // without any.
    CImageEx* icon = index == m_selectedIndex ? item->selectedIconImage : item->iconImage;
    if (!HasPicture(icon))
        icon = NULL;
    const bool hasText = !item->text.IsEmpty();
    if (icon && hasText) {
        const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ oldFont = m_font ? ::SelectObject(hdc, m_font) : NULL;
        ::SetTextColor(hdc, m_normalTextColor);
        // DT_CALCRECT only measures; the text size is needed before icon and text can be placed
        // together.
        CRect measure(0, 0, 0, 0);
        ::DrawTextA(hdc, item->text, item->text.GetLength(), &measure, DT_CALCRECT | DT_SINGLELINE);
        const int textW = measure.Width(), textH = measure.Height();
        const int iconW = icon->GetWidth(), iconH = icon->GetHeight();
        RECT textRect;
        // Without padding, icon, a gap of 1 pixel and text are placed as one block. If the block
        // starts at 20, a 16 wide icon takes 20 to 36 and a 40 wide text 37 to 77.
        if (m_textPadding.cx == 0 && m_textPadding.cy == 0) {
            RECT block;
            CalcCenterRect(r, textW + iconW + 1, iconH, block);
            const RECT iconRect = {block.left, block.top, block.left + iconW, block.bottom};
            icon->Draw(hdc, iconRect);
            textRect = {iconRect.right + 1, r.top, iconRect.right + 1 + textW, r.bottom};
        } else {
            // With padding, the icon is placed alone and the text is offset from the tab's top
            // left corner: padding (5, 30) starts it 5 right and 30 down, so it can sit below the
            // icon.
            RECT iconRect;
            CalcCenterRect(r, iconW, iconH, iconRect);
            icon->Draw(hdc, iconRect);
            textRect = {r.left + m_textPadding.cx, r.top + m_textPadding.cy, r.left + m_textPadding.cx + textW,
                        r.top + m_textPadding.cy + textH};
        }
        ::DrawTextA(hdc, item->text, item->text.GetLength(), &textRect, kIconText);
        if (oldFont)
            ::SelectObject(hdc, oldFont);
        ::SetBkMode(hdc, oldMode);
    } else if (icon) {
        RECT iconRect;
        CalcCenterRect(r, icon->GetWidth(), icon->GetHeight(), iconRect);
        icon->Draw(hdc, iconRect);
    } else if (hasText) {
        const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ oldFont = m_font ? ::SelectObject(hdc, m_font) : NULL;
        ::SetTextColor(hdc, m_normalTextColor);
        // Text alone gets the whole tab; DT_CENTER centres it and a text too long ends in an
        // ellipsis.
        RECT textRect = r;
        ::DrawTextA(hdc, item->text, item->text.GetLength(), &textRect, kTextOnly);
        if (oldFont)
            ::SelectObject(hdc, oldFont);
        ::SetBkMode(hdc, oldMode);
    }

    if (index != m_selectedIndex || !(item->style & TABITEM_DROPDOWN))
        return;
    // Must match the zone tested in OnLButtonDown, or the arrow would react beside its picture.
    const RECT zone = {r.left + item->arrowOffset, r.top, r.left + item->arrowOffset + item->arrowWidth, r.bottom};
    // Stays null when the arrow is neither pressed nor on the hovered tab; the zone then shows
    // just the tab's picture.
    CImageEx* arrow = NULL;
    if (m_arrowPressed)
        arrow = HasPicture(item->ownArrowImageDown) ? item->ownArrowImageDown : m_arrowImageDown;
    else if (index == m_hoverIndex)
        arrow = HasPicture(item->ownArrowImageHighlight) ? item->ownArrowImageHighlight : m_arrowImageHighlight;
    if (HasPicture(arrow))
        arrow->DrawNinePart(hdc, zone);
}

// Sends the notice synchronously and returns whether this object may still be used. The handle is
// kept in a local because m_hWnd could not be read from a deleted object.
BOOL CSkinTabCtrl::Notify(int code)
{
    HWND self = m_hWnd;
    NMHDR header = {};
    header.hwndFrom = self;
    header.idFrom = (UINT_PTR)::GetDlgCtrlID(self);
    header.code = (UINT)code;
    HWND parent = ::GetParent(self);
    if (parent)
        ::SendMessageA(parent, WM_NOTIFY, header.idFrom, (LPARAM)&header);
    // The parent may have destroyed the strip (and deleted this object) while it handled the notice.
    return ::IsWindow(self) && CWnd::FromHandlePermanent(self) == this;
}

void CSkinTabCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    const int index = HitTest(point.x, point.y);
    if (index != -1) {
        CSkinTabCtrlItem* item = m_items[index];
        // The press that selects a tab does not also open its drop-down; that takes a further
        // press in the arrow zone of the selected tab.
        if (index != m_selectedIndex) {
            m_selectedIndex = index;
            Invalidate(FALSE);
            // On FALSE the object may be gone, so neither members nor the base handler may be
            // touched.
            if (!Notify(TCN_SELCHANGE))
                return;
        } else if (item->style & TABITEM_DROPDOWN) {
            CRect r;
            GetItemRectByIndex(index, &r);
            const CRect zone(r.left + item->arrowOffset, r.top, r.left + item->arrowOffset + item->arrowWidth, r.bottom);
            if (zone.PtInRect(point)) {
                // Holds just while the parent handles the notice, so a repaint in that time, for
                // instance behind a menu, shows the arrow pressed.
                m_arrowPressed = TRUE;
                Invalidate(FALSE);
                if (!Notify(kArrowNotify))
                    return;
                m_arrowPressed = FALSE;
                Invalidate(FALSE);
            }
        }
    }
    CTabCtrl::OnLButtonDown(flags, point);
}

void CSkinTabCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    // The arrow needs no reset here: OnLButtonDown clears it as soon as Notify returns.
    CTabCtrl::OnLButtonUp(flags, point);
}

void CSkinTabCtrl::OnNativeSelChanging(NMHDR*, LRESULT* result)
{
    // The strip keeps its own selection: the native control (under the default handling of clicks and
    // keys) must not select, or it would report a change of its own to the parent.
    *result = TRUE;
}

// Creates the tooltip on first use and registers its tool once; later calls give that tool the new
// tab's text and rectangle. The index must be valid, as m_items is read unchecked.
void CSkinTabCtrl::ShowToolTip(int index)
{
    CSkinTabCtrlItem* item = m_items[index];
    CRect r;
    GetItemRectByIndex(index, &r);
    if (!m_toolTip.m_hWnd) {
        if (!m_toolTip.Create(this, 0))
            return;
        // A maximum width also lets long tips wrap onto several lines.
        m_toolTip.SetMaxTipWidth(200);
    }
    m_toolTip.Activate(TRUE);
    if (m_toolTip.GetToolCount() > 0) {
        m_toolTip.UpdateTipText(item->toolTipText, this, kToolId);
        m_toolTip.SetToolRect(this, kToolId, &r);
    } else {
        m_toolTip.AddTool(this, item->toolTipText, &r, kToolId);
    }
}

void CSkinTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_mouseTracking) {
        // A leave request is used up when it is reported, so OnMouseLeave clears the flag and the
        // next move asks again.
        TrackMouseLeave(m_hWnd);
        m_mouseTracking = TRUE;
    }
    const int index = HitTest(point.x, point.y);
    // Has to run before m_hoverIndex is updated: the comparison with the old value makes the tip
    // change once on entering a tab, not on every move.
    if (index != -1 && index != m_hoverIndex && !m_items[index]->toolTipText.IsEmpty())
        ShowToolTip(index);
    // Repaints only when the hovered tab changes, including to -1 over free space.
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        Invalidate(FALSE);
    }
    CTabCtrl::OnMouseMove(flags, point);
}

void CSkinTabCtrl::OnMouseLeave()
{
    m_mouseTracking = FALSE;
    if (m_hoverIndex != -1) {
        m_hoverIndex = -1;
        Invalidate(FALSE);
    }
}

void CSkinTabCtrl::OnDestroy()
{
    CTabCtrl::OnDestroy();
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
    // The records were allocated in AddItem and belong to the strip.
    for (CSkinTabCtrlItem* item : m_items)
        delete item;
    m_items.clear();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_backImage);
    render->ReleaseImage(m_tabImageNormal);
    render->ReleaseImage(m_tabImageHighlight);
    render->ReleaseImage(m_tabImageDown);
    render->ReleaseImage(m_arrowImageHighlight);
    render->ReleaseImage(m_arrowImageDown);
    // Back to the constructor's values, so no index points into the emptied list.
    m_selectedIndex = m_hoverIndex = -1;
    m_arrowPressed = m_mouseTracking = FALSE;
    m_originLeft = m_originTop = 0;
    m_transparent = false;
}
