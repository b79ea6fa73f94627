#pragma once
// ISkinControl: the second base of every skinned control (the first is the control's window class). It
// carries what all skinned controls share: the anchored position that places the control when its dialog
// changes size, text colours and font, background and frame colours, transparency (the parent dialog's back
// buffer painted under the control), skinned scroll bars, and the hooks through which the window
// description builder makes a control from an XML element: Create on a parent, then SetAttribute for each
// attribute in document order, then OnChildElement for each child element that has attributes.
//
// Common attributes (names exact, case-sensitive; nothing happens before Create made the window):
//   "text" window text   "id" control id   "show"/"enable" "true" or not   "trans" "true" or not
//   "pos" six integers: anchor1, anchor2, point1 x, y, point2 x, y (stored; the dialog's layout moves)
//   "fontdefaultcolor" "fontnormalcolor" "fontselcolor" "fontdiscolor" "fontreadonlycolor" "bkcolor": colours
// Integer lists: decimal numbers with exactly one separator character between them ("0,0,10,20,110,45");
// missing numbers are 0. Colours: hexadecimal COLORREF digits 0xBBGGRR with an optional "#" or "0x"
// ("#0000FF" is red); unreadable values are 0.
#include "framework/framework.h"

class CImageEx;
class CXmlNode;

class ISkinControl {
public:
    ISkinControl();
    virtual ~ISkinControl();

    virtual void SetAttribute(LPCSTR name, LPCSTR value);
    virtual void OnChildElement(CXmlNode* node);
    // Creates the control's window as a child of the parent; the base makes no window and returns TRUE.
    virtual BOOL Create(CWnd* parent);

    // Transparent from now on, painting `dc` (the dialog's back buffer) under itself.
    void SetParentBackDC(HDC dc);
    // Copies the parent's back buffer behind `window` to (0, 0) of `target`, when transparent.
    void DrawParentBack(HWND window, HDC target);
    // Asks for one WM_MOUSELEAVE.
    BOOL TrackMouseLeave(HWND window);
    // A cx x cy rectangle centred in `outer`.
    static void CalcCenterRect(const RECT& outer, int cx, int cy, RECT& result);
    // Skinned scroll bars on `window` from the picture at `path` (see skinscrollbar.h). Always TRUE; nothing
    // is installed without a picture or a window.
    BOOL SetScrollImage(CWnd* window, LPCSTR path);
    void ReleaseScrollImage();

    void SetFont(HFONT font) { m_font = font; }
    HFONT GetFont() const { return m_font; }
    void SetDefaultTextColor(COLORREF color) { m_defaultTextColor = color; }
    void SetNormalTextColor(COLORREF color) { m_normalTextColor = color; }
    void SetSelectedTextColor(COLORREF color) { m_selectedTextColor = color; }
    void SetDisabledTextColor(COLORREF color) { m_disabledTextColor = color; }
    void SetReadOnlyTextColor(COLORREF color) { m_readOnlyTextColor = color; }
    void SetFrameColor(COLORREF color) { m_frameColor = color; }
    void SetBkColor(COLORREF color) { m_bkColor = color; }
    void SetID(WORD id) { m_id = id; }
    void ClearTransparent() { m_transparent = false; }

    bool IsTransparent() const { return m_transparent; }
    HDC GetParentBackDC() const { return m_parentBackDC; }
    CWnd* GetOwnerWindow() const { return m_ownerWindow; }
    // The control's rectangle for a parent client area of width x height (unknown modes: corner at 0, 0).
    CRect GetAnchoredRect(int width, int height) const;

    // Value readers shared with the description builder and the controls.
    static int ParseIntList(LPCSTR value, int* numbers, int count);
    static COLORREF ParseColor(LPCSTR value);
    static int ParseInt(LPCSTR value);
    static bool IsTrue(LPCSTR value);

protected:
    HDC m_parentBackDC;
    UINT m_id;
    CImageEx* m_scrollImage;
    HFONT m_font;
    COLORREF m_defaultTextColor;
    COLORREF m_normalTextColor;
    COLORREF m_selectedTextColor;
    COLORREF m_disabledTextColor;
    COLORREF m_readOnlyTextColor;
    COLORREF m_bkColor;
    COLORREF m_frameColor;
    bool m_transparent;
    CWnd* m_ownerWindow;
    CPoint m_point1;
    CPoint m_point2;
    int m_anchor1;
    int m_anchor2;
};
