#pragma once
// CSkinMenu: a popup menu drawn from pictures. Every item is owner-drawn (MF_OWNERDRAW is added) and carries
// a record of its own (CSkinMenuString or CSkinMenuSeparator) as item data; the owner window that tracks the
// menu hands WM_MEASUREITEM / WM_DRAWITEM to it (CWnd does this for every CMenu). Items are 24 pixels high
// (separators 3) and 37 pixels wider than their text; the left 24 pixels are the icon strip, the text starts
// at x 32. Without pictures: white items, a light-blue highlight inset by 2, text in the normal, selected
// and disabled colours of ISkinControl, a frame in the frame colour RGB(112, 123, 136).
//
// While a skinned menu exists, a call-window hook of the thread takes the border off every popup-menu
// window the thread opens (skinned or not) and makes it 6 pixels narrower and lower, the border's size
// (a window that had no border keeps its size). The hook stays while
// any skinned menu made with CreatePopupMenu lives.
//
// Records are taken from two process-wide pools when these hold any; DestroyMenu (run by the destructor)
// gives the menu's records to the pools and then empties both. Pictures and icons come from the render
// manager's cache and are given back by DestroyMenu.
#include <vector>

#include "framework/framework.h"
#include "framework/menu.h"
#include "skinui/iskincontrol.h"

class CImageEx;
class CSkinMenuItem;
class CSkinMenuString;
class CSkinMenuSeparator;

class CSkinMenu : public CMenu, public ISkinControl {
public:
    CSkinMenu();
    ~CSkinMenu() override;

    // Hook first, then the native popup menu; FALSE when the menu could not be made.
    BOOL CreatePopupMenu();
    // A text item (icons may be null paths). MF_SEPARATOR is refused: use AppendSeparator. For MF_POPUP the
    // id is the sub-menu's handle, and the item shows the arrow picture. FALSE when the native menu refused.
    BOOL AppendMenu(UINT_PTR id, LPCSTR text, LPCSTR normalIcon, LPCSTR hotIcon, UINT flags);
    // Separators are owner-drawn separators to the system as well: never highlighted, never chosen.
    BOOL AppendSeparator();
    // As AppendMenu, inserted before `position` (a command id, or an index with MF_BYPOSITION in flags).
    BOOL InsertMenu(UINT_PTR id, LPCSTR text, UINT position, LPCSTR normalIcon, LPCSTR hotIcon, UINT flags);
    // A separator before the item at index `position`.
    BOOL InsertSeparator(UINT position);
    // The native removal; the item's record stays with the menu until it is destroyed.
    BOOL RemoveMenu(UINT position, UINT flags);
    // Shows the menu (right button allowed) at the cursor or at (x, y) in screen coordinates and returns when
    // it closes; a chosen item reaches the owner as WM_COMMAND. FALSE when the menu could not be shown.
    BOOL TrackPopupMenu(CWnd* owner);
    BOOL TrackPopupMenu(int x, int y, CWnd* owner);

    // Pictures: strip (icon column), item background, highlight, separator: nine parts with the insets
    // (may be null); check mark and sub-menu arrow at their own size. FALSE when the path gave no picture.
    BOOL SetStripImage(LPCSTR path, const RECT* insets);
    BOOL SetItemBkImage(LPCSTR path, const RECT* insets);
    BOOL SetHoverImage(LPCSTR path, const RECT* insets);
    BOOL SetSeparatorImage(LPCSTR path, const RECT* insets);
    BOOL SetCheckImage(LPCSTR path);
    BOOL SetArrowImage(LPCSTR path);
    // Fill of a separator without picture (the frame colour unless set).
    void SetSeparatorColor(COLORREF color) { m_separatorColor = color; }

    // Separator records of the menu, removed ones included.
    int GetSeparatorCount() const;
    int GetItemHeight() const { return m_itemHeight; }
    BOOL DestroyMenu();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    // Process-wide state, for tests and diagnostics.
    static int GetStringPoolSize() { return (int)s_stringPool.size(); }
    static int GetSeparatorPoolSize() { return (int)s_separatorPool.size(); }
    static bool IsHookInstalled() { return s_hook != NULL; }
    // What the menu window procedure takes off a popup-menu window's size in each direction: the border it
    // removed (6), or 0 for a window that had none.
    static const int kBorderShrink = 6;
    static int GetBorderShrink(HWND menuWindow);
    static LRESULT CALLBACK MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    CSkinMenuItem* NewItem(UINT type);

    CImageEx* m_stripImage;
    CImageEx* m_itemImage;
    CImageEx* m_hoverImage;
    CImageEx* m_separatorImage;
    CImageEx* m_checkImage;
    CImageEx* m_arrowImage;
    std::vector<CSkinMenuItem*> m_records;
    COLORREF m_separatorColor;
    int m_itemHeight;

private:
    CSkinMenuString* NewString(LPCSTR text, LPCSTR normalIcon, LPCSTR hotIcon, UINT_PTR id, UINT flags);
    BOOL SetPicture(CImageEx*& field, LPCSTR path, const RECT* insets);
    bool IsOwnRecord(ULONG_PTR data) const;
    // Separators now in the native menu (a removed one no longer counts for the frame).
    int LiveSeparatorCount() const;
    // Height of the items before the one with this item data (the frame's top lies that far up).
    int HeightAbove(ULONG_PTR data) const;
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);

    bool m_holdsHook;

    static std::vector<CSkinMenuString*> s_stringPool;
    static std::vector<CSkinMenuSeparator*> s_separatorPool;
    static HHOOK s_hook;
    static int s_hookHolders;
    static WNDPROC s_menuProc;
};
