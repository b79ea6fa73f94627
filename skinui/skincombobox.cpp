/*
 * Lets the native combo box do the list work and takes over its painting, clicks and hover look.
 * Mouse handlers and messages from the edit and list parts set the hover, arrow and pushed flags;
 * Redraw then forces a paint, in which OnPaint picks the pictures from those flags. AttachParts
 * must have bound the native edit and list windows before the setters that address them have an
 * effect. Each WM_SIZE runs Layout, which places the edit part and computes the arrow rectangle
 * that painting and clicks use.
 */
#include "skinui/skincombobox.h"

#include <cstring>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"
#include "skinui/xmlnode.h"

IMPLEMENT_DYNAMIC(CSkinComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CSkinComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_SKINCOMBO_EDITENTER, &CSkinComboBox::OnEditEnter)
    ON_MESSAGE(WM_SKINCOMBO_EDITLEAVE, &CSkinComboBox::OnEditLeave)
    ON_MESSAGE(WM_SKINCOMBO_LISTHIDDEN, &CSkinComboBox::OnListHidden)
    ON_MESSAGE(WM_SKINCOMBO_LISTRBUTTONUP, &CSkinComboBox::OnListRButtonUp)
END_MESSAGE_MAP()

namespace {

// RDW_UPDATENOW paints before RedrawWindow returns, so state flags must be changed before Redraw
// is called.
const UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;  // 0x105

// Gives the old picture back before asking for the new one, so a path that yields nothing leaves
// the field null instead of keeping the old picture.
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

CSkinComboBox::CSkinComboBox()
    : m_bgNormalImage(NULL), m_bgHotImage(NULL), m_arrowNormalImage(NULL), m_arrowHotImage(NULL),
      m_arrowPushedImage(NULL), m_hover(FALSE), m_tracking(FALSE), m_pushed(FALSE), m_arrowHover(FALSE),
      m_arrowWidth(17), m_arrowRect(0, 0, 0, 0), m_itemHeight(15), m_boxHeight(20)
{
}

// Destroying the window here still reaches this class's OnDestroy, which gives the pictures back;
// from a base destructor the message would no longer arrive there.
CSkinComboBox::~CSkinComboBox()
{
    // The box goes first: the part objects would otherwise destroy its list window under it.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinComboBox::SetBgNormalImage(LPCSTR path, const RECT* insets)
{
    return Fetch(m_bgNormalImage, path, insets);
}

BOOL CSkinComboBox::SetBgHotImage(LPCSTR path, const RECT* insets)
{
    return Fetch(m_bgHotImage, path, insets);
}

BOOL CSkinComboBox::SetArrowNormalImage(LPCSTR path)
{
    return Fetch(m_arrowNormalImage, path, NULL);
}

BOOL CSkinComboBox::SetArrowHotImage(LPCSTR path)
{
    return Fetch(m_arrowHotImage, path, NULL);
}

BOOL CSkinComboBox::SetArrowPushedImage(LPCSTR path)
{
    return Fetch(m_arrowPushedImage, path, NULL);
}

void CSkinComboBox::SetDefaultText(LPCSTR text)
{
    m_edit.SetDefaultText(text);
    // Shown at once on an empty, unfocused box, as callers expect of a placeholder.
    if (m_edit.m_hWnd && ::GetFocus() != m_edit.m_hWnd && m_edit.GetWindowTextLength() == 0 &&
        !m_edit.GetDefaultText().IsEmpty())
        m_edit.ShowDefaultText(TRUE);
}

// Not remembered when the edit part is not attached yet: the call then does nothing.
void CSkinComboBox::SetEditReadOnly()
{
    if (m_edit.m_hWnd)
        m_edit.SetReadOnly(TRUE);
}

void CSkinComboBox::SetEditTextColor(COLORREF color)
{
    if (!m_edit.m_hWnd)
        return;
    if (m_edit.IsReadOnly())
        m_edit.SetReadOnlyTextColor(color);
    else
        m_edit.SetNormalTextColor(color);
    // The edit part is a window of its own, so it is invalidated separately from the box.
    Redraw();
    m_edit.Invalidate();
}

BOOL CSkinComboBox::SetListScrollImage(LPCSTR path)
{
    if (!m_listBox.m_hWnd)
        return FALSE;
    return SetScrollImage(&m_listBox, path);
}

BOOL CSkinComboBox::PtInArrow(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    // The low style bit is set in CBS_DROPDOWNLIST (3) but not in CBS_DROPDOWN (2): a box without
    // an editable part reacts over its whole client area.
    if ((GetStyle() & 1) && client.PtInRect(point))
        return TRUE;
    const int w = client.Width(), h = client.Height();
    // With a client area of 100 by 20 and an arrow width of 17, x from 82 to 99 and y from 1 to 19
    // count as the arrow.
    return point.y >= 1 && point.y <= h - 1 && point.x >= w - m_arrowWidth - 1 && point.x <= w - 1;
}

void CSkinComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (mis)
        mis->itemHeight = m_itemHeight;
}

void CSkinComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An owner-drawn box's items come to the box; its drop list draws them.
    if (dis && !(dis->itemState & ODS_COMBOBOXEDIT) && m_listBox.m_hWnd)
        m_listBox.DrawItem(dis);
}

BOOL CSkinComboBox::Create(CWnd* parent)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SORT | CBS_DROPDOWN;  // 0x50210102
    if (!CComboBox::Create(style, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    m_ownerWindow = this;
    return TRUE;
}

// A dialog's existing combo box already has its parts here. For a box being created this runs
// before WM_CREATE, when there are none yet, and OnCreate attaches them.
void CSkinComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    AttachParts();
}

int CSkinComboBox::OnCreate(LPCREATESTRUCTA)
{
    // The native handling of WM_CREATE makes the edit and list windows, so it has to run before
    // AttachParts looks for them.
    if (Default() == -1)
        return -1;
    AttachParts();
    return 0;
}

// May be called repeatedly: a part that is already attached is left alone, and one that could not
// be found is tried again at the next call.
void CSkinComboBox::AttachParts()
{
    if (!m_hWnd)
        return;
    COMBOBOXINFO info = {};
    if (!GetComboBoxInfo(&info))
        return;
    // In a drop-down list the item window can be the box itself, which must not be subclassed a
    // second time as an edit part.
    if (info.hwndItem && info.hwndItem != m_hWnd && !m_edit.m_hWnd) {
        m_edit.SetOwnerWnd(m_hWnd);
        m_edit.SubclassWindow(info.hwndItem);
    }
    if (info.hwndList && info.hwndList != m_hWnd && !m_listBox.m_hWnd) {
        m_listBox.SetOwnerWnd(m_hWnd);
        m_listBox.SubclassWindow(info.hwndList);
    }
}

void CSkinComboBox::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    // Beyond the common attributes, nothing is applied until m_ownerWindow is set, which Create
    // does once the window exists.
    if (!m_ownerWindow || !name || !value)
        return;
    if (strcmp(name, "droplist") == 0) {
        if (IsTrue(value)) {
            // The box keeps its edit window, made read-only, rather than turning into a
            // CBS_DROPDOWNLIST. A false value does not undo an earlier true one.
            ModifyStyle(0, CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS);
            SetEditReadOnly();
        }
    } else if (strcmp(name, "defaulttext") == 0) {
        SetDefaultText(value);
    } else if (strcmp(name, "arrownormalimg") == 0) {
        SetArrowNormalImage(value);
    } else if (strcmp(name, "arrowhotimg") == 0) {
        SetArrowHotImage(value);
    } else if (strcmp(name, "arrowpushimg") == 0) {
        SetArrowPushedImage(value);
    } else if (strcmp(name, "arrowwidth") == 0) {
        SetArrowWidth(ParseInt(value));
    } else if (strcmp(name, "boxheight") == 0) {
        SetBoxHeight(ParseInt(value));
    } else if (strcmp(name, "itemheight") == 0) {
        SetItemHeight(ParseInt(value));
    } else if (strcmp(name, "textcolor") == 0) {
        // The colour goes to the read-only or the normal slot according to the edit part's present
        // state, so "droplist" has to come before "textcolor" for a drop list.
        SetEditTextColor(ParseColor(value));
    } else if (strcmp(name, "bkcolor") == 0) {
        m_edit.SetBkColor(ParseColor(value));
    } else if (strcmp(name, "format") == 0) {
        // Bits are only added; style bits already set stay.
        if (m_edit.m_hWnd)
            m_edit.ModifyStyle(0, (DWORD)ParseInt(value));
    }
}

// Attributes take effect in the order they stand in the node. A "ninepart" goes to the picture
// held at that moment, so one placed before "value" would miss the new picture.
void CSkinComboBox::OnChildElement(CXmlNode* node)
{
    if (!node)
        return;
    const char* element = node->GetName();
    const int count = node->GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const char* name = node->GetAttributeName(i);
        const char* value = node->GetAttributeValue(i);
        if (strcmp(element, "normalimage") == 0 || strcmp(element, "hotimage") == 0) {
            const bool normal = element[0] == 'n';
            if (strcmp(name, "value") == 0)
                normal ? SetBgNormalImage(value, NULL) : SetBgHotImage(value, NULL);
            else if (strcmp(name, "ninepart") == 0)
                ApplyNinePart(normal ? m_bgNormalImage : m_bgHotImage, value);
        } else if (strcmp(element, "item") == 0) {
            if (strcmp(name, "text") == 0)
                AddString(value);
        } else if (strcmp(element, "ListBox") == 0 && m_listBox.m_hWnd) {
            if (strcmp(name, "selectimage") == 0)
                m_listBox.SetSelectImage(value, NULL);
            else if (strcmp(name, "ninepart") == 0)
                ApplyNinePart(m_listBox.GetSelectImage(), value);
            else if (strcmp(name, "framecolor") == 0)
                m_listBox.SetFrameColor(ParseColor(value));
        }
    }
}

void CSkinComboBox::Redraw(LPCRECT rect)
{
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, rect, NULL, kRedraw);
}

// Compares in screen coordinates over the whole box, edit part included, so passing between the
// two does not count as leaving. The open list is not part of it.
BOOL CSkinComboBox::CursorInBox() const
{
    POINT cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(cursor);
}

// Nothing is erased because OnPaint fills the whole client area; erasing first would flicker.
BOOL CSkinComboBox::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSkinComboBox::OnLButtonDown(UINT, CPoint point)
{
    // Read before the focus moves, since a focus change can close the list and the click would
    // then open it again.
    const BOOL dropped = GetDroppedState();
    // The focus may already be in the edit part: moving it to the box would take it from the edit part,
    // which closes the list before the click could.
    HWND focus = ::GetFocus();
    if (focus != m_hWnd && (!m_edit.m_hWnd || focus != m_edit.m_hWnd))
        SetFocus();
    // A read-only edit part forwards its clicks with the point 0,0; that does no harm, as
    // read-only toggles wherever the click was.
    const BOOL toggle = !m_edit.m_hWnd || m_edit.IsReadOnly() || PtInArrow(point);
    if (toggle) {
        // Stays set after the button is released; OnListHidden clears it. The native click handler
        // is not called, so the list is toggled only once.
        m_pushed = TRUE;
        ShowDropDown(!dropped);
        if (m_edit.m_hWnd && m_edit.IsReadOnly())
            m_edit.ClearSelection();
    }
    Redraw(&m_arrowRect);
}

void CSkinComboBox::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A quick second click opens or closes the list again, as the first did.
    OnLButtonDown(flags, point);
}

void CSkinComboBox::OnMouseMove(UINT flags, CPoint point)
{
    BOOL repaint = FALSE;
    // A leave request is good for one WM_MOUSELEAVE, so it is made again at the first move after
    // each leave.
    if (!m_tracking) {
        TrackMouseLeave(m_hWnd);
        m_tracking = TRUE;
        m_hover = TRUE;
        repaint = TRUE;
    }
    const BOOL arrow = PtInArrow(point);
    if (arrow != m_arrowHover) {
        m_arrowHover = arrow;
        repaint = TRUE;
    }
    if (repaint)
        Redraw();
    CComboBox::OnMouseMove(flags, point);
}

void CSkinComboBox::OnMouseLeave()
{
    m_tracking = FALSE;
    // While the list is open the hot look stays, and OnListHidden resets it. Moving onto the edit
    // part also raises this message, hence the cursor test before hover is dropped.
    if (!(m_listBox.m_hWnd && m_listBox.IsWindowVisible())) {
        if (!CursorInBox())
            m_hover = FALSE;
        m_arrowHover = FALSE;
        Redraw();
    }
    Default();
}

// Over the edit part the box gets no mouse moves of its own, so the part reports the mouse's
// arrival and departure.
LRESULT CSkinComboBox::OnEditEnter(WPARAM, LPARAM)
{
    if (!m_hover) {
        m_hover = TRUE;
        Redraw();
    }
    return 0;
}

LRESULT CSkinComboBox::OnEditLeave(WPARAM, LPARAM)
{
    if (!CursorInBox() && m_hover) {
        m_hover = FALSE;
        Redraw();
    }
    return 0;
}

LRESULT CSkinComboBox::OnListHidden(WPARAM, LPARAM)
{
    m_hover = m_arrowHover = m_pushed = FALSE;
    Redraw();
    return 0;
}

LRESULT CSkinComboBox::OnListRButtonUp(WPARAM wParam, LPARAM lParam)
{
    HWND parent = ::GetParent(m_hWnd);
    // Posted, not sent, so the parent acts only after the list has finished with its own message.
    if (parent)
        ::PostMessageA(parent, WM_SKINCOMBO_RBUTTONUP, wParam, lParam);
    return 0;
}

HBRUSH CSkinComboBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // A late chance to attach the list: its colour request shows that the window exists even if
    // AttachParts did not find it earlier.
    if (ctlColor == CTLCOLOR_LISTBOX && !m_listBox.m_hWnd && wnd && wnd->GetSafeHwnd() != m_hWnd)
        AttachParts();
    return CComboBox::OnCtlColor(dc, wnd, ctlColor);
}

void CSkinComboBox::OnSize(UINT type, int cx, int cy)
{
    // The native handler positions the edit part first; Layout then adjusts that result.
    CComboBox::OnSize(type, cx, cy);
    Layout();
}

void CSkinComboBox::Layout()
{
    if (!m_edit.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    CRect edit;
    m_edit.GetWindowRect(&edit);
    ScreenToClient(&edit);
    TEXTMETRICA metrics = {};
    HDC dc = ::GetDC(m_edit.m_hWnd);
    ::GetTextMetricsA(dc, &metrics);
    ::ReleaseDC(m_edit.m_hWnd, dc);
    // Centres one line of text by trimming top and bottom equally. An edit part 20 high with text
    // 13 high gives d = 3 and a height of 14; a repeated call gives d = 0, so it does not keep
    // shrinking.
    const int d = (edit.Height() - (metrics.tmHeight + metrics.tmExternalLeading)) / 2;
    edit.top += d;
    edit.bottom -= d;
    edit.right = client.right - 2 - m_arrowWidth;
    m_edit.MoveWindow(&edit, FALSE);
    // Begins where the edit part ends and leaves 2 pixels at the right: a client width of 100 and
    // an arrow width of 17 put it from 81 to 98.
    m_arrowRect = CRect(client.right - 2 - m_arrowWidth, client.top, client.right - 2, client.bottom);
}

void CSkinComboBox::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    {
        // The inner block ends the memory DC before EndPaint releases the paint DC it was built
        // on.
        CMemoryDC dc(paintDC, client, FALSE);
        CRect arrow = m_arrowRect;
        if (HasPicture(m_arrowNormalImage)) {
            RECT centred;
            // Only the vertical centring is kept; left and right are then moved to the box's right
            // end. The normal picture's height serves the hot and pushed pictures too.
            CalcCenterRect(client, m_arrowWidth, m_arrowNormalImage->GetHeight(), centred);
            arrow = centred;
            arrow.right = client.right - 2;
            arrow.left = arrow.right - m_arrowWidth;
        }
        // The background colour first, so a box without pictures is not left black.
        CRenderManager::GetInstance()->FillSolidRect(dc.m_hDC, &client, m_bkColor);
        DrawParentBack(m_hWnd, dc.m_hDC);
        CImageEx* background = m_bgNormalImage;
        if (m_hover && HasPicture(m_bgHotImage))
            background = m_bgHotImage;
        if (HasPicture(background))
            background->DrawNinePart(dc.m_hDC, client);
        // Pushed wins over hover. Unlike the background, the arrow has no fall-back: a state
        // without a picture draws no arrow.
        CImageEx* state = m_pushed ? m_arrowPushedImage : m_arrowHover ? m_arrowHotImage : m_arrowNormalImage;
        if (HasPicture(state))
            state->DrawNinePart(dc.m_hDC, arrow);
    }
    EndPaint(&paint);
    if (m_listBox.m_hWnd && m_listBox.IsWindowVisible())
        m_listBox.DrawListFrame();
}

void CSkinComboBox::OnDestroy()
{
    CComboBox::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    CImageEx** fields[] = {&m_bgNormalImage, &m_bgHotImage, &m_arrowNormalImage, &m_arrowHotImage,
                           &m_arrowPushedImage};
    for (CImageEx** field : fields)
        render->ReleaseImage(*field);
    ReleaseScrollImage();
    // Cleared so that the object can be bound to another window; a leftover m_tracking would keep
    // OnMouseMove from requesting the leave message.
    m_hover = m_tracking = m_pushed = m_arrowHover = FALSE;
}
