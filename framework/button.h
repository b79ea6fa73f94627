/*
 * Turns calls into button messages sent to m_hWnd, so the control itself holds the check state,
 * style and image, and the object caches none of them. The window must exist before these calls
 * have an effect. OnChildNotify picks WM_DRAWITEM out of the reflected messages and leads it to
 * DrawItem.
 */
#pragma once
// CButton: push button, check box, radio button or group box. An owner-drawn button (BS_OWNERDRAW) is
// drawn by DrawItem, reached through the parent's reflected WM_DRAWITEM.
#include "framework/wnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() {}
    virtual BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const { return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0); }
    void SetCheck(int check) { ::SendMessageA(m_hWnd, BM_SETCHECK, (WPARAM)check, 0); }
    UINT GetState() const { return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0); }
    // Changes only the pressed look; the check state stays as it is.
    void SetState(BOOL highlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, (WPARAM)highlight, 0); }
    // Button styles sit in the low 16 bits; the WS_ flags above them are masked off.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { ::SendMessageA(m_hWnd, BM_SETSTYLE, style, redraw); }
    // Returns the previous bitmap, which the caller still has to manage.
    HBITMAP SetBitmap(HBITMAP bitmap) { return (HBITMAP)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }
    HICON SetIcon(HICON icon) { return (HICON)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon); }
    HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
    void Click() { ::SendMessageA(m_hWnd, BM_CLICK, 0, 0); }

    // Owner drawing (default: nothing).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
