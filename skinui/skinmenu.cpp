/*
 * Builds popup menus whose items are owner-drawn with pictures or plain colours. Adding an item
 * creates a record, keeps it in m_records and hands its pointer to the native menu as item data;
 * MeasureItem and DrawItem get that pointer back and check it against m_records before casting it.
 * CreatePopupMenu must come first, because it also installs the hook shared by all these menus,
 * through which menu windows get MenuWndProc and lose their system border. Records stay alive
 * until DestroyMenu, which the destructor calls too and which also gives back the pictures and the
 * hook.
 */
#include "skinui/skinmenu.h"

#include <algorithm>
#include <cstring>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinmenuseparator.h"
#include "skinui/skinmenustring.h"
#include "skinui/skinpicture.h"

const int CSkinMenu::kBorderShrink;
std::vector<CSkinMenuString*> CSkinMenu::s_stringPool;
std::vector<CSkinMenuSeparator*> CSkinMenu::s_separatorPool;
// The hook, the count of menus holding it and the system's menu procedure are shared by all
// instances; one saved procedure is enough because menu windows are of one system class.
HHOOK CSkinMenu::s_hook = NULL;
int CSkinMenu::s_hookHolders = 0;
WNDPROC CSkinMenu::s_menuProc = NULL;

namespace {

// DrawItem lays out its columns with these and MeasureItem sizes the items, so the two must change
// together. Text starts at 32, which leaves 8 pixels after the 24 pixel strip.
const int kStripWidth = 24;
const int kTextLeft = 32;
const int kSeparatorHeight = 3;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kHoverFill = RGB(213, 233, 242);
const char kShrinkProp[] = "SkinMenuShrink";

}  // namespace

// Null pictures are a valid state: DrawItem then fills with plain colours, or leaves out the
// arrow, check mark or icon. The hook is not held until CreatePopupMenu.
CSkinMenu::CSkinMenu()
    : m_stripImage(NULL), m_itemImage(NULL), m_hoverImage(NULL), m_separatorImage(NULL), m_checkImage(NULL),
      m_arrowImage(NULL), m_separatorColor(RGB(112, 123, 136)), m_itemHeight(24), m_holdsHook(false)
{
    m_frameColor = RGB(112, 123, 136);
}

CSkinMenu::~CSkinMenu()
{
    DestroyMenu();
}

// A WH_CALLWNDPROC hook runs before the window gets the message, so swapping the procedure during
// WM_CREATE lets MenuWndProc handle that same WM_CREATE.
LRESULT CALLBACK CSkinMenu::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const CWPSTRUCT* call = (const CWPSTRUCT*)lParam;
        if (call && call->message == WM_CREATE) {
            // Room for "#32768", the system's menu class, and its terminator; a longer class name
            // is cut to 9 characters and still cannot match it.
            char name[10] = "";
            ::GetClassNameA(call->hwnd, name, sizeof name);
            // The second test keeps MenuWndProc from being saved as its own predecessor in
            // s_menuProc, which would make it call itself without end.
            if (strcmp(name, "#32768") == 0
                && (WNDPROC)::GetWindowLongPtrA(call->hwnd, GWLP_WNDPROC) != MenuWndProc) {
                s_menuProc = (WNDPROC)::SetWindowLongPtrA(call->hwnd, GWLP_WNDPROC, (LONG_PTR)MenuWndProc);
            }
        }
    }
    return ::CallNextHookEx(s_hook, code, wParam, lParam);
}

// Reads the mark that MenuWndProc sets at WM_CREATE, so the answer is 0 for a window that had no
// border to lose.
int CSkinMenu::GetBorderShrink(HWND menuWindow)
{
    return ::GetPropA(menuWindow, kShrinkProp) ? kBorderShrink : 0;
}

LRESULT CALLBACK CSkinMenu::MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LONG style = ::GetWindowLongA(hWnd, GWL_STYLE);
        const LONG exStyle = ::GetWindowLongA(hWnd, GWL_EXSTYLE);
        const LONG frameEx = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        ::SetWindowLongA(hWnd, GWL_STYLE, style & ~WS_BORDER);
        ::SetWindowLongA(hWnd, GWL_EXSTYLE, exStyle & ~frameEx);
        // The system sizes the window for the border taken off here (3 pixels a side), which the skin's
        // frame replaces. A menu window without such a border (Wine draws its margin inside the window)
        // keeps its size, or its last item and right edge would be cut off.
        if ((style & WS_BORDER) || (exStyle & frameEx))
            ::SetPropA(hWnd, kShrinkProp, (HANDLE)1);
        break;
    }
    // This message arrives before the new size is applied, so changing the structure changes the
    // resulting window. With SWP_NOSIZE the system ignores cx and cy, and they are left alone.
    case WM_WINDOWPOSCHANGING: {
        WINDOWPOS* pos = (WINDOWPOS*)lParam;
        if (pos && !(pos->flags & SWP_NOSIZE) && ::GetPropA(hWnd, kShrinkProp)) {
            pos->cx -= kBorderShrink;
            pos->cy -= kBorderShrink;
        }
        break;
    }
    // Window properties have to be removed before the window is gone, and this is the last message
    // it receives.
    case WM_NCDESTROY:
        ::RemovePropA(hWnd, kShrinkProp);
        break;
    // Reports the background as erased without painting it; DrawItem covers the whole item
    // rectangle itself, so an erase would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    // Passes the request on as a client-area print, so that the system's own non-client frame is
    // not drawn into the picture.
    case WM_PRINT:
        message = WM_PRINTCLIENT;
        break;
    default:
        break;
    }
    return s_menuProc ? ::CallWindowProcA(s_menuProc, hWnd, message, wParam, lParam)
                      : ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// m_holdsHook makes a menu count once however often this is called. The count rises even if the
// hook could not be set; DestroyMenu therefore tests s_hook separately before unhooking.
BOOL CSkinMenu::CreatePopupMenu()
{
    if (!m_holdsHook) {
        // One hook for all skinned menus of the thread, removed with the last of them.
        if (s_hookHolders == 0)
            s_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, HookProc, ::GetModuleHandleA(NULL), ::GetCurrentThreadId());
        ++s_hookHolders;
        m_holdsHook = true;
    }
    return CMenu::CreatePopupMenu();
}

// The record enters m_records before the native menu knows of it, so it is still freed by
// DestroyMenu if the native insertion then fails. NULL comes back for an unknown type or when
// memory runs out.
CSkinMenuItem* CSkinMenu::NewItem(UINT type)
{
    CSkinMenuItem* item = NULL;
    if (type == CSkinMenuItem::TypeString) {
        if (!s_stringPool.empty()) {
            item = s_stringPool.back();
            s_stringPool.pop_back();
        } else {
            item = new (std::nothrow) CSkinMenuString;
        }
    } else if (type == CSkinMenuItem::TypeSeparator) {
        if (!s_separatorPool.empty()) {
            item = s_separatorPool.back();
            s_separatorPool.pop_back();
        } else {
            item = new (std::nothrow) CSkinMenuSeparator;
        }
    }
    if (item)
        m_records.push_back(item);
    return item;
}

CSkinMenuString* CSkinMenu::NewString(LPCSTR text, LPCSTR normalIcon, LPCSTR hotIcon, UINT_PTR id, UINT flags)
{
    CSkinMenuString* record = static_cast<CSkinMenuString*>(NewItem(CSkinMenuItem::TypeString));
    if (!record)
        return NULL;
    CRenderManager* render = CRenderManager::GetInstance();
    // A record taken from the pool may still hold pictures, so they are given back before the
    // fields are overwritten.
    render->ReleaseImage(record->m_normalIcon);
    render->ReleaseImage(record->m_hotIcon);
    record->m_normalIcon = render->GetImage(normalIcon);
    record->m_hotIcon = render->GetImage(hotIcon);
    record->m_text = text ? text : "";
    // Only an item that opens a sub-menu gets the arrow; a command id is no sub-menu.
    record->m_subMenu = (flags & MF_POPUP) ? id : 0;
    return record;
}

// Separators are refused because they need the other record type; use AppendSeparator. With
// MF_OWNERDRAW the system does not read the last argument as text but stores it as item data. For
// MF_POPUP the id is the sub-menu's handle.
BOOL CSkinMenu::AppendMenu(UINT_PTR id, LPCSTR text, LPCSTR normalIcon, LPCSTR hotIcon, UINT flags)
{
    if (flags & MF_SEPARATOR)
        return FALSE;
    CSkinMenuString* record = NewString(text, normalIcon, hotIcon, id, flags);
    if (!record)
        return FALSE;
    return ::AppendMenuA(m_hMenu, flags | MF_OWNERDRAW, id, (LPCSTR)record);
}

BOOL CSkinMenu::AppendSeparator()
{
    CSkinMenuItem* record = NewItem(CSkinMenuItem::TypeSeparator);
    if (!record)
        return FALSE;
    // A separator for the system too, so that it can be neither highlighted nor chosen (which would send
    // command 0 to the owner).
    return ::AppendMenuA(m_hMenu, MF_SEPARATOR | MF_OWNERDRAW, 0, (LPCSTR)record);
}

// The flags decide how position is read: with MF_BYPOSITION it is an index, without it the command
// id of the item to insert before. InsertSeparator always takes an index.
BOOL CSkinMenu::InsertMenu(UINT_PTR id, LPCSTR text, UINT position, LPCSTR normalIcon, LPCSTR hotIcon, UINT flags)
{
    if (flags & MF_SEPARATOR)
        return FALSE;
    CSkinMenuString* record = NewString(text, normalIcon, hotIcon, id, flags);
    if (!record)
        return FALSE;
    return ::InsertMenuA(m_hMenu, position, flags | MF_OWNERDRAW, id, (LPCSTR)record);
}

BOOL CSkinMenu::InsertSeparator(UINT position)
{
    CSkinMenuItem* record = NewItem(CSkinMenuItem::TypeSeparator);
    if (!record)
        return FALSE;
    return ::InsertMenuA(m_hMenu, position, MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, (LPCSTR)record);
}

// Takes the item out of the native menu only. Its record stays in m_records until DestroyMenu, so
// GetSeparatorCount still counts a removed separator while LiveSeparatorCount does not.
BOOL CSkinMenu::RemoveMenu(UINT position, UINT flags)
{
    return CMenu::RemoveMenu(position, flags);
}

BOOL CSkinMenu::TrackPopupMenu(CWnd* owner)
{
    POINT at = {0, 0};
    ::GetCursorPos(&at);
    return TrackPopupMenu(at.x, at.y, owner);
}

// The owner window receives the measure and draw requests and the WM_COMMAND of the chosen item.
// The result tells success, not the chosen id, since TPM_RETURNCMD is not given. TPM_RIGHTBUTTON
// lets either mouse button choose.
BOOL CSkinMenu::TrackPopupMenu(int x, int y, CWnd* owner)
{
    return ::TrackPopupMenu(m_hMenu, TPM_RIGHTBUTTON, x, y, 0, owner ? owner->m_hWnd : NULL, NULL);
}

// The old picture is given back before the new one is looked up, so a path that yields nothing
// leaves the field null and DrawItem falls back to its plain drawing.
BOOL CSkinMenu::SetPicture(CImageEx*& field, LPCSTR path, const RECT* insets)
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(field);
    field = render->GetImage(path);
    if (!field)
        return FALSE;
    if (insets)
        field->SetNinePart(insets);
    return TRUE;
}

BOOL CSkinMenu::SetStripImage(LPCSTR path, const RECT* insets)
{
    return SetPicture(m_stripImage, path, insets);
}

BOOL CSkinMenu::SetItemBkImage(LPCSTR path, const RECT* insets)
{
    return SetPicture(m_itemImage, path, insets);
}

BOOL CSkinMenu::SetHoverImage(LPCSTR path, const RECT* insets)
{
    return SetPicture(m_hoverImage, path, insets);
}

BOOL CSkinMenu::SetSeparatorImage(LPCSTR path, const RECT* insets)
{
    return SetPicture(m_separatorImage, path, insets);
}

BOOL CSkinMenu::SetCheckImage(LPCSTR path)
{
    return SetPicture(m_checkImage, path, NULL);
}

BOOL CSkinMenu::SetArrowImage(LPCSTR path)
{
    return SetPicture(m_arrowImage, path, NULL);
}

// Counts the records made since the last DestroyMenu, whether or not their items are still in the
// menu.
int CSkinMenu::GetSeparatorCount() const
{
    return (int)std::count_if(m_records.begin(), m_records.end(),
                              [](const CSkinMenuItem* item) { return item->m_type == CSkinMenuItem::TypeSeparator; });
}

// Compares the pointer without following it, so item data that did not come from this menu can be
// tested before any cast.
bool CSkinMenu::IsOwnRecord(ULONG_PTR data) const
{
    return data && std::find(m_records.begin(), m_records.end(), (CSkinMenuItem*)data) != m_records.end();
}

// Asks the native menu item by item, so that the frame height in DrawItem matches what is shown
// now.
int CSkinMenu::LiveSeparatorCount() const
{
    int count = 0;
    const int n = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        if (::GetMenuItemInfoA(m_hMenu, (UINT)i, TRUE, &info) && IsOwnRecord(info.dwItemData)
            && ((CSkinMenuItem*)info.dwItemData)->m_type == CSkinMenuItem::TypeSeparator)
            ++count;
    }
    return count;
}

// The native menu goes first, so that its items no longer refer to the records when these are
// deleted. A second call finds no records and no held hook, so neither is given back twice.
BOOL CSkinMenu::DestroyMenu()
{
    const BOOL result = CMenu::DestroyMenu();
    for (CSkinMenuItem* item : m_records) {
        if (item->m_type == CSkinMenuItem::TypeString) {
            CSkinMenuString* text = static_cast<CSkinMenuString*>(item);
            text->m_text.Empty();
            s_stringPool.push_back(text);
        } else {
            s_separatorPool.push_back(static_cast<CSkinMenuSeparator*>(item));
        }
    }
    m_records.clear();
    CRenderManager* render = CRenderManager::GetInstance();
    // Each pool holds one concrete type, so the records are deleted as what they are. A string's
    // pictures go back to the render manager first, while the record still exists.
    for (CSkinMenuString* text : s_stringPool) {
        render->ReleaseImage(text->m_normalIcon);
        render->ReleaseImage(text->m_hotIcon);
        delete text;
    }
    s_stringPool.clear();
    for (CSkinMenuSeparator* separator : s_separatorPool)
        delete separator;
    s_separatorPool.clear();
    if (m_holdsHook) {
        m_holdsHook = false;
        // The decrement stands first so that it happens even when there is no hook to remove.
        if (--s_hookHolders == 0 && s_hook) {
            ::UnhookWindowsHookEx(s_hook);
            s_hook = NULL;
        }
    }
    // Addresses of the fields, so that ReleaseImage works on the members themselves and not on
    // copies.
    CImageEx** pictures[] = {&m_stripImage, &m_itemImage, &m_hoverImage, &m_separatorImage, &m_checkImage,
                             &m_arrowImage};
    for (CImageEx** picture : pictures)
        render->ReleaseImage(*picture);
    return result;
}

// Sums the heights of the items before the one with this data. With items of 24 pixels, the third
// entry after a string and a separator gives 24 + 3 = 27. The heights must agree with MeasureItem;
// data that is not found gives the height of the whole menu.
int CSkinMenu::HeightAbove(ULONG_PTR data) const
{
    int height = 0;
    const int n = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        if (!::GetMenuItemInfoA(m_hMenu, (UINT)i, TRUE, &info) || info.dwItemData == data)
            break;
        const bool separator = IsOwnRecord(info.dwItemData)
                               && ((CSkinMenuItem*)info.dwItemData)->m_type == CSkinMenuItem::TypeSeparator;
        height += separator ? kSeparatorHeight : m_itemHeight;
    }
    return height;
}

void CSkinMenu::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (!mis || mis->CtlType != ODT_MENU || !IsOwnRecord(mis->itemData))
        return;
    const CSkinMenuItem* item = (const CSkinMenuItem*)mis->itemData;
    if (item->m_type == CSkinMenuItem::TypeSeparator) {
        // A separator asks for no width, which leaves the menu's width to the text items.
        mis->itemWidth = 0;
        mis->itemHeight = kSeparatorHeight;
        return;
    }
    const CSkinMenuString* text = static_cast<const CSkinMenuString*>(item);
    HDC screen = ::GetDC(NULL);
    // The same font choice as in DrawItem; otherwise the measured width would not fit the drawn
    // text.
    HGDIOBJ old = ::SelectObject(screen, m_font ? (HGDIOBJ)m_font : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(screen, text->m_text, text->m_text.GetLength(), &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(NULL, screen);
    // 37 is the text's left offset of 32 plus the 5 pixels DrawItem keeps free on the right: a
    // text 60 pixels wide asks for 97.
    mis->itemWidth = (UINT)(size.cx + 37);
    mis->itemHeight = (UINT)m_itemHeight;
}

void CSkinMenu::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || dis->CtlType != ODT_MENU || !IsOwnRecord(dis->itemData))
        return;
    const CSkinMenuItem* item = (const CSkinMenuItem*)dis->itemData;
    const RECT r = dis->rcItem;
    // Items start at the left of the menu window's client area (x 0), where the system puts them; where it
    // keeps a margin of its own (Wine), everything moves with the item's rectangle.
    const int X = r.left, W = r.right, T = r.top, B = r.bottom, H = B - T;
    const bool separator = item->m_type == CSkinMenuItem::TypeSeparator;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    CRenderManager* render = CRenderManager::GetInstance();
    {
        // Drawing goes to the memory DC, whose life ends with this block, before the clipping at
        // the end of the method changes the real DC.
        CMemoryDC memory(CDC::FromHandle(dis->hDC), CRect(r), FALSE);
        HDC dc = memory.m_hDC;

        // Strip and area together cover the item completely. For an item from 0 to 150 the strip
        // takes 0 to 24 and the area 24 to 150.
        const RECT strip = {X, T, X + kStripWidth, B};
        if (HasPicture(m_stripImage))
            m_stripImage->DrawNinePart(dc, strip);
        else
            render->FillSolidRect(dc, &strip, kWhite);
        const RECT area = {X + kStripWidth, T, W, B};
        if (HasPicture(m_itemImage))
            m_itemImage->DrawNinePart(dc, area);
        else
            render->FillSolidRect(dc, &area, kWhite);

        // Disabled items and separators get no highlight. The 2 pixel inset keeps it off the frame
        // at the menu's edge.
        if (selected && !disabled && !separator) {
            const RECT hover = {r.left + 2, T + 2, W - 2, B - 2};
            if (HasPicture(m_hoverImage))
                m_hoverImage->DrawNinePart(dc, hover);
            else
                render->FillSolidRect(dc, &hover, kHoverFill);
        }
        if (item->m_subMenu && HasPicture(m_arrowImage)) {
            const int w = m_arrowImage->GetWidth(), h = m_arrowImage->GetHeight();
            m_arrowImage->Draw(dc, W - 5 - w, T + (H - h) / 2, w, h);
        }
        // Check mark and icon share the middle of the strip: a picture 16 pixels wide starts at X
        // + 4. The icon is drawn later, so it covers the check mark where both are present.
        if ((dis->itemState & ODS_CHECKED) && HasPicture(m_checkImage)) {
            const int w = m_checkImage->GetWidth(), h = m_checkImage->GetHeight();
            m_checkImage->Draw(dc, X + (kStripWidth - w) / 2, T + (H - h) / 2, w, h);
        }
        if (!separator) {
            const CSkinMenuString* text = static_cast<const CSkinMenuString*>(item);
            CImageEx* icon = selected && HasPicture(text->m_hotIcon) ? text->m_hotIcon : text->m_normalIcon;
            if (HasPicture(icon)) {
                const int w = icon->GetWidth(), h = icon->GetHeight();
                icon->Draw(dc, X + (kStripWidth - w) / 2, T + (H - h) / 2, w, h);
            }
            const int oldMode = ::SetBkMode(dc, TRANSPARENT);
            HGDIOBJ oldFont = ::SelectObject(dc, m_font ? (HGDIOBJ)m_font : ::GetStockObject(DEFAULT_GUI_FONT));
            ::SetTextColor(dc, disabled ? m_disabledTextColor : selected ? m_selectedTextColor : m_normalTextColor);
            RECT textRect = {X + kTextLeft, T, W - 5, B};
            ::DrawTextA(dc, text->m_text, text->m_text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
            ::SelectObject(dc, oldFont);
            ::SetBkMode(dc, oldMode);
        } else {
            const RECT line = {X + kTextLeft, T + 1, W - 5, B - 1};
            if (HasPicture(m_separatorImage))
                m_separatorImage->DrawNinePart(dc, line);
            else
                render->FillSolidRect(dc, &line, m_separatorColor);
            // The frame's two sides beside the separator (vertical: the frame runs at x 0 and W - 1).
            const RECT left = {X, T, X, B + 1};
            const RECT right = {W - 1, T, W - 1, B + 1};
            render->DrawLine(dc, &left, 1, m_frameColor, PS_SOLID);
            render->DrawLine(dc, &right, 1, m_frameColor, PS_SOLID);
        }
        // The frame around the whole menu; each item draws the part that falls inside it. Items are counted
        // from the native menu, so a removed item leaves no gap in the frame.
        const int n = ::GetMenuItemCount(m_hMenu);
        const int s = LiveSeparatorCount();
        // Going back by the height above gives the menu's top. For string, separator, string, the
        // last item at T = 27 gives top 0 and bottom 0 + 24 * 2 + 3 = 51. The frame comes last
        // because the fills would cover it.
        const int top = T - HeightAbove(dis->itemData);
        const RECT frame = {X, top, W, top + m_itemHeight * (n - s) + kSeparatorHeight * s};
        render->DrawRect(dc, &frame, 1, m_frameColor);
    }
    // The system paints its own sub-menu arrow after the item is drawn; excluding the item's
    // rectangle keeps it from covering the skin's arrow. Without an arrow picture the system's
    // arrow stays visible.
    if (item->m_subMenu && HasPicture(m_arrowImage))
        ::ExcludeClipRect(dis->hDC, r.left, r.top, r.right, r.bottom);
}
