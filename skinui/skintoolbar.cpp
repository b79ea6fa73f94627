/*
 * Runs a picture-drawn bar of clickable items. The mouse handlers turn a point into an item index
 * and a left or arrow part, store these as pressed and hovered state and ask for a repaint, which
 * reads that state to choose the pictures. An ordinary press captures the mouse, and the release
 * or the loss of the capture ends it; a drop-down request goes out and ends within the press
 * itself. The state holds positions in m_items, so it is reset when the window's destruction
 * empties the row.
 */
#include "skinui/skintoolbar.h"

#include <new>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"

IMPLEMENT_DYNAMIC(CSkinToolBar, CWnd)

BEGIN_MESSAGE_MAP(CSkinToolBar, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CSkinToolBar::OnMouseLeave)
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_SETFONT, &CSkinToolBar::OnSetFontMessage)
    ON_MESSAGE(WM_GETFONT, &CSkinToolBar::OnGetFontMessage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// No horizontal centring here: DrawItem has already centred icon and text as one block, and the
// text must start right after the icon.
const UINT kIconText = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
const UINT kTextOnly = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
// One tool is registered with the tip window and moved from item to item, so a single id is
// enough.
const UINT kToolId = 1;

void DrawPicture(CImageEx* image, HDC dc, const RECT& rect)
{
    if (HasPicture(image))
        image->DrawNinePart(dc, rect);
}

bool Contains(const RECT& r, CPoint p)
{
    return ::PtInRect(&r, p) != FALSE;
}

}  // namespace

CSkinToolBar::CSkinToolBar()
    : m_backImage(NULL), m_pressedIndex(-1), m_hoverIndex(-1), m_leftPartPressed(FALSE), m_leftPartHovered(FALSE),
      m_mouseTracking(FALSE), m_windowFont(NULL)
{
}

CSkinToolBar::~CSkinToolBar()
{
    // The window goes while the whole object is still there, so that its own WM_DESTROY handling runs.
    if (m_hWnd)
        DestroyWindow();
    // When a window was just destroyed, OnDestroy has already emptied the row and this loop does
    // nothing; it matters for items held without a window.
    for (CSkinToolBarItem* item : m_items)
        delete item;
    m_items.clear();
    CRenderManager::GetInstance()->ReleaseImage(m_backImage);
}

BOOL CSkinToolBar::Create(DWORD, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CSkinToolBar::Create(CWnd* parent)
{
    if (!Create(0, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    m_ownerWindow = this;
    return TRUE;
}

void CSkinToolBar::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
}

void CSkinToolBar::OnChildElement(CXmlNode*) {}

int CSkinToolBar::AddItem(int id, DWORD style)
{
    // The nothrow form yields null instead of throwing, which is what makes the -1 result
    // possible.
    CSkinToolBarItem* item = new (std::nothrow) CSkinToolBarItem;
    if (!item)
        return -1;
    item->id = id;
    item->style = style;
    m_items.push_back(item);
    return (int)m_items.size() - 1;
}

// Only the numbers change; nothing is invalidated, so a new layout shows at the next repaint.
void CSkinToolBar::SetItemSize(int index, int width, int height, int arrowOffset, int arrowWidth)
{
    if (CSkinToolBarItem* item = GetItemByIndex(index)) {
        item->width = width;
        item->height = height;
        item->arrowOffset = arrowOffset;
        item->arrowWidth = arrowWidth;
    }
}

BOOL CSkinToolBar::SetItemBackImage(int index, LPCSTR normal, LPCSTR hover, LPCSTR pressed, LPRECT ninePart)
{
    CSkinToolBarItem* item = GetItemByIndex(index);
    if (!item)
        return FALSE;
    BOOL ok = FetchOptionalPicture(item->ownImageNormal, normal, ninePart);
    // The fetch stands to the left of "&& ok" so that it runs even after an earlier one failed;
    // the other order would skip the remaining pictures.
    ok = FetchOptionalPicture(item->ownImageHighlight, hover, ninePart) && ok;
    ok = FetchOptionalPicture(item->ownImageDown, pressed, ninePart) && ok;
    return ok;
}

BOOL CSkinToolBar::SetItemLeftImage(int index, LPCSTR hover, LPCSTR pressed, LPRECT ninePart)
{
    CSkinToolBarItem* item = GetItemByIndex(index);
    if (!item)
        return FALSE;
    BOOL ok = FetchOptionalPicture(item->leftImageHighlight, hover, ninePart);
    ok = FetchOptionalPicture(item->leftImageDown, pressed, ninePart) && ok;
    return ok;
}

BOOL CSkinToolBar::SetItemRightImage(int index, LPCSTR hover, LPCSTR pressed, LPRECT ninePart)
{
    CSkinToolBarItem* item = GetItemByIndex(index);
    if (!item)
        return FALSE;
    BOOL ok = FetchOptionalPicture(item->rightImageHighlight, hover, ninePart);
    ok = FetchOptionalPicture(item->rightImageDown, pressed, ninePart) && ok;
    return ok;
}

BOOL CSkinToolBar::SetItemSepImage(int index, LPCSTR path)
{
    CSkinToolBarItem* item = GetItemByIndex(index);
    return item ? FetchOptionalPicture(item->separatorImage, path, NULL) : FALSE;
}

BOOL CSkinToolBar::SetItemArrowImage(int index, LPCSTR path)
{
    CSkinToolBarItem* item = GetItemByIndex(index);
    return item ? FetchOptionalPicture(item->arrowImage, path, NULL) : FALSE;
}

BOOL CSkinToolBar::SetItemIconImage(int index, LPCSTR path)
{
    CSkinToolBarItem* item = GetItemByIndex(index);
    return item ? FetchOptionalPicture(item->iconImage, path, NULL) : FALSE;
}

BOOL CSkinToolBar::GetItemCheck(int index) const
{
    const CSkinToolBarItem* item = GetItemByIndex(index);
    return item ? item->checked : FALSE;
}

void CSkinToolBar::SetItemCheck(int index, BOOL check)
{
    if (CSkinToolBarItem* item = GetItemByIndex(index))
        item->checked = check;
}

BOOL CSkinToolBar::SetBackImage(LPCSTR path, LPRECT ninePart)
{
    // The fetch result is not used, because a null path is a success there and yet leaves the bar
    // without a background.
    FetchOptionalPicture(m_backImage, path, ninePart);
    return m_backImage != NULL;
}

int CSkinToolBar::HitTest(int x, int y) const
{
    const POINT p = {x, y};
    for (int i = 0; i < (int)m_items.size(); ++i) {
        RECT r;
        GetItemRectByIndex(i, &r);
        // With the origin at 0, a width of 20 and no spacing, x = 19 hits item 0 and x = 20 hits
        // item 1. A separator ends the search with -1, which keeps press, hover and tips away from
        // it.
        if (::PtInRect(&r, p))
            return (m_items[i]->style & TBITEM_SEPARATOR) ? -1 : i;
    }
    return -1;
}

// With r.left = 10, arrowOffset = 30 and arrowWidth = 12, the left part spans 10 to 40 and the
// arrow zone 40 to 52. The style is not looked at, so callers check HasParts or IsSplit before
// they use the results.
void CSkinToolBar::GetParts(const CSkinToolBarItem* item, const RECT& r, RECT& left, RECT& arrow)
{
    ::SetRect(&left, r.left, r.top, r.left + item->arrowOffset, r.bottom);
    ::SetRect(&arrow, r.left + item->arrowOffset, r.top, r.left + item->arrowOffset + item->arrowWidth, r.bottom);
}

void CSkinToolBar::Redraw()
{
    // InvalidateRect with a null handle would repaint every window on the desktop, so the check
    // must stay.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, NULL, FALSE);
}

// The send returns only after the parent has handled the command, so parent code runs in the
// middle of the calling mouse handler. The id is cut to 16 bits: 65537 arrives as 1.
void CSkinToolBar::SendCommand(int id, WORD code)
{
    ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM((WORD)id, code), 0);
}

void CSkinToolBar::SendDropDown(int index)
{
    // The structure lives on the stack, which is enough for a synchronous send; a parent that
    // needs the data later must copy it.
    NMTOOLBARA info = {};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(m_hWnd);
    info.hdr.code = TBN_DROPDOWN;
    info.iItem = m_items[index]->id;
    GetItemRectByIndex(index, &info.rcButton);
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, info.hdr.idFrom, (LPARAM)&info);
}

BOOL CSkinToolBar::PreTranslateMessage(MSG* msg)
{
    // The tip window learns of mouse messages only through this relay, and it does not exist until
    // an item with tip text was hovered.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

BOOL CSkinToolBar::OnEraseBkgnd(CDC*)
{
    // Claiming the background as erased prevents a separate fill before OnPaint, which would
    // flicker; OnPaint lays down the background itself.
    return TRUE;
}

LRESULT CSkinToolBar::OnSetFontMessage(WPARAM wParam, LPARAM lParam)
{
    m_windowFont = (HFONT)wParam;
    // The low word of lParam is the sender's redraw flag. The font handle is stored, neither
    // copied nor deleted here, so the font must stay alive while the bar uses it.
    if (LOWORD(lParam))
        Redraw();
    return 0;
}

LRESULT CSkinToolBar::OnGetFontMessage(WPARAM, LPARAM)
{
    return (LRESULT)m_windowFont;
}

void CSkinToolBar::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    {
        // The inner block makes sure the memory DC is destroyed before EndPaint gives up the DC it
        // was built on. Drawing goes from back to front: parent background, bar picture, items.
        CMemoryDC dc(paintDC, client, FALSE);
        DrawParentBack(m_hWnd, dc.m_hDC);
        DrawPicture(m_backImage, dc.m_hDC, client);
        for (int i = 0; i < (int)m_items.size(); ++i)
            DrawItem(&dc, i);
    }
    EndPaint(&paint);
}

void CSkinToolBar::DrawItem(CDC* cdc, int index)
{
    const CSkinToolBarItem* item = GetItemByIndex(index);
    if (!item)
        return;
    HDC dc = cdc->m_hDC;
    RECT r, left, arrow;
    GetItemRectByIndex(index, &r);
    GetParts(item, r, left, arrow);
    if (item->style & TBITEM_SEPARATOR) {
        DrawPicture(item->separatorImage, dc, r);
        return;
    }
    // The first matching state wins: checked, then pressed, then hovered. Each shift by (1, 1)
    // follows the drawing of the state picture for that rectangle, so the picture stays in place
    // and only the content drawn later moves.
    const bool split = IsSplit(item);
    if ((item->style & TBITEM_CHECK) && item->checked) {
        DrawPicture(item->ownImageDown, dc, r);
        ::OffsetRect(&r, 1, 1);
        if (split) {
            DrawPicture(item->leftImageDown, dc, left);
            ::OffsetRect(&left, 1, 1);
        }
        // The left part of a checked split item stays down; only its arrow zone follows the mouse,
        // with a press taking precedence over hover.
        if (index == m_pressedIndex && split && !m_leftPartPressed) {
            DrawPicture(item->rightImageDown, dc, arrow);
            ::OffsetRect(&arrow, 1, 1);
        } else if (index == m_hoverIndex && split && !m_leftPartHovered) {
            DrawPicture(item->rightImageHighlight, dc, arrow);
        }
    } else if (index == m_pressedIndex) {
        DrawPicture(item->ownImageDown, dc, r);
        if (split) {
            if (m_leftPartPressed)
                DrawPicture(item->leftImageDown, dc, left);
            else
                DrawPicture(item->rightImageDown, dc, arrow);
        }
        ::OffsetRect(&r, 1, 1);
        if (HasParts(item))
            ::OffsetRect(m_leftPartPressed ? &left : &arrow, 1, 1);
    } else if (index == m_hoverIndex) {
        DrawPicture(item->ownImageHighlight, dc, r);
        if (split) {
            if (m_leftPartHovered)
                DrawPicture(item->leftImageHighlight, dc, left);
            else
                DrawPicture(item->rightImageHighlight, dc, arrow);
        }
    }

    // Content is centred in the left part when there is an arrow zone, which keeps it clear of the
    // arrow. The copy is taken after the shifts above, so it moves with a pressed item.
    const RECT content = HasParts(item) ? left : r;
    HFONT font = m_windowFont ? m_windowFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    const bool icon = HasPicture(item->iconImage);
    const bool text = !item->text.IsEmpty();
    if (icon && text) {
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        // DT_CALCRECT measures with the font selected above and draws nothing. For a 16-pixel icon
        // and a 40-pixel text the block is 57 wide, the extra pixel being the gap, and the text
        // starts 17 pixels from the block's left edge.
        RECT measure = {0, 0, 0, 0};
        ::DrawTextA(dc, item->text, item->text.GetLength(), &measure, DT_CALCRECT | DT_SINGLELINE);
        const int tw = measure.right - measure.left;
        const int iw = item->iconImage->GetWidth(), ih = item->iconImage->GetHeight();
        RECT block;
        CalcCenterRect(content, tw + iw + 1, ih, block);
        const RECT iconRect = {block.left, block.top, block.left + iw, block.bottom};
        item->iconImage->Draw(dc, iconRect);
        // The text gets the full content height instead of the icon's, so a font taller than the
        // icon is not clipped to it.
        RECT textRect = {iconRect.right + 1, content.top, iconRect.right + 1 + tw, content.bottom};
        ::DrawTextA(dc, item->text, item->text.GetLength(), &textRect, kIconText);
        ::SetBkMode(dc, oldMode);
    } else if (icon) {
        RECT at;
        CalcCenterRect(content, item->iconImage->GetWidth(), item->iconImage->GetHeight(), at);
        item->iconImage->Draw(dc, at);
    } else if (text) {
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        RECT textRect = content;
        ::DrawTextA(dc, item->text, item->text.GetLength(), &textRect, kTextOnly);
        ::SetBkMode(dc, oldMode);
    }
    ::SelectObject(dc, oldFont);

    if (HasParts(item) && HasPicture(item->arrowImage)) {
        const int w = item->arrowImage->GetWidth(), h = item->arrowImage->GetHeight();
        // The arrow keeps its own size at the zone's left edge, centred in height: a picture 5
        // high in a zone 25 high starts 10 pixels down.
        item->arrowImage->Draw(dc, arrow.left, arrow.top + (arrow.bottom - arrow.top - h) / 2, w, h);
    }
}

void CSkinToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    m_pressedIndex = HitTest(point.x, point.y);
    if (m_pressedIndex != -1) {
        CSkinToolBarItem* item = m_items[m_pressedIndex];
        RECT r, left, arrow;
        GetItemRectByIndex(m_pressedIndex, &r);
        GetParts(item, r, left, arrow);
        if (HasParts(item)) {
            if (Contains(left, point))
                m_leftPartPressed = TRUE;
            if (Contains(arrow, point))
                m_leftPartPressed = FALSE;
        }
        // A split item's arrow zone asks for a drop-down even on a check item, so a split check
        // item toggles only from its left part.
        const bool arrowOfSplit = IsSplit(item) && !m_leftPartPressed;
        if ((item->style & TBITEM_CHECK) && !arrowOfSplit) {
            item->checked = !item->checked;
            Redraw();
            // The press is held like any other, so the release ends it wherever it happens.
            SetCapture();
            // The new check state is stored before the parent hears of it, so GetItemCheck already
            // gives the new value inside the parent's handler.
            SendCommand(item->id, item->checked ? 2 : 3);
        } else if (!arrowOfSplit && !IsWholeDropDown(item)) {
            Redraw();
            SetCapture();
        } else {
            Redraw();
            // The item counts as pressed for the length of this call, so it is painted down while
            // the parent runs a menu there. No capture was taken, so the press is ended right
            // after the call and not by a button release.
            SendDropDown(m_pressedIndex);
            m_pressedIndex = -1;
            Redraw();
        }
    }
    Default();
}

void CSkinToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    // ReleaseCapture sends WM_CAPTURECHANGED at once, and OnCaptureChanged then sets
    // m_pressedIndex to -1; without this copy no click would ever match its press.
    const int pressed = m_pressedIndex;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    const int i = HitTest(point.x, point.y);
    const bool counts = i != -1 && i == pressed;
    if (m_pressedIndex != -1) {
        m_pressedIndex = -1;
        Redraw();
    }
    if (counts) {
        const CSkinToolBarItem* item = m_items[i];
        RECT r, left, arrow;
        GetItemRectByIndex(i, &r);
        GetParts(item, r, left, arrow);
        const bool inLeft = HasParts(item) && Contains(left, point) && !Contains(arrow, point);
        // An arrow press never gets here, because its index was cleared during the press. A split
        // item pressed on the left may be released over its arrow zone and still count, unless it
        // also has TBITEM_WHOLEDROPDOWN; then the release must be in the left part too. A check
        // item sends code 0 here in addition to the 2 or 3 of its press.
        if (!IsWholeDropDown(item) || (IsSplit(item) && inLeft && m_leftPartPressed))
            SendCommand(item->id, 0);
    }
    Default();
}

void CSkinToolBar::OnCaptureChanged(CWnd*)
{
    // The press ends when another window takes the mouse (a release reaches the bar no more).
    if (m_pressedIndex != -1 && ::GetCapture() != m_hWnd) {
        m_pressedIndex = -1;
        Redraw();
    }
}

// The index must be a valid position, as it is used unchecked. If the tip window cannot be
// created, the item just shows no tip, and the next call tries again.
void CSkinToolBar::ShowToolTip(int index)
{
    const CSkinToolBarItem* item = m_items[index];
    RECT r;
    GetItemRectByIndex(index, &r);
    if (!m_toolTip.m_hWnd) {
        if (!m_toolTip.Create(this, 0))
            return;
        m_toolTip.SetMaxTipWidth(200);
    }
    m_toolTip.Activate(TRUE);
    // The tool is added once; after that its text and rectangle are replaced, so the tip follows
    // the hovered item.
    if (m_toolTip.GetToolCount() > 0) {
        m_toolTip.UpdateTipText(item->toolTipText, this, kToolId);
        m_toolTip.SetToolRect(this, kToolId, &r);
    } else {
        m_toolTip.AddTool(this, item->toolTipText, &r, kToolId);
    }
}

void CSkinToolBar::OnMouseMove(UINT flags, CPoint point)
{
    // Hover stays frozen during a press, so dragging across the bar lights up no other item and
    // brings up no tip.
    if (m_pressedIndex != -1)
        return;
    // Windows drops a leave request once it has sent WM_MOUSELEAVE. The flag saves asking again on
    // every move, and OnMouseLeave clears it so that the next entry asks anew.
    if (!m_mouseTracking) {
        TrackMouseLeave(m_hWnd);
        m_mouseTracking = TRUE;
    }
    BOOL inLeft = FALSE;
    const int i = HitTest(point.x, point.y);
    if (i != -1) {
        const CSkinToolBarItem* item = m_items[i];
        if (HasParts(item)) {
            RECT r, left, arrow;
            GetItemRectByIndex(i, &r);
            GetParts(item, r, left, arrow);
            if (Contains(left, point))
                inLeft = TRUE;
            if (Contains(arrow, point))
                inLeft = FALSE;
        }
        // This comparison must come before m_hoverIndex is updated below; it limits the tip setup
        // to the moment the mouse enters an item.
        if (i != m_hoverIndex && !item->toolTipText.IsEmpty())
            ShowToolTip(i);
    }
    // Moving between the two parts of one item changes only the second value, yet needs a repaint
    // because each part has its own highlight.
    if (i != m_hoverIndex || inLeft != m_leftPartHovered) {
        m_hoverIndex = i;
        m_leftPartHovered = inLeft;
        Redraw();
    }
    Default();
}

LRESULT CSkinToolBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_mouseTracking = FALSE;
    if (m_hoverIndex != -1) {
        m_hoverIndex = -1;
        Redraw();
    }
    return 1;
}

void CSkinToolBar::OnDestroy()
{
    CWnd::OnDestroy();
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
    for (CSkinToolBarItem* item : m_items)
        delete item;
    m_items.clear();
    CRenderManager::GetInstance()->ReleaseImage(m_backImage);
    // The object can outlive its window, so indexes into the emptied row must not remain; a window
    // created later starts without items and at the origin.
    m_pressedIndex = m_hoverIndex = -1;
    m_leftPartPressed = m_leftPartHovered = m_mouseTracking = FALSE;
    m_originLeft = m_originTop = 0;
}
