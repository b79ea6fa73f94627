#pragma once
// CXPGroupBox: a group box (a button window) that paints itself in one of two looks:
//   frame look (style 0): a rounded frame (10 x 10 corners) in the border colour whose top line runs through
//     the middle of the title, the title on the title background colour;
//   window look (any other style): a rounded title band (title height + 4 pixels) filled with the title
//     background colour above a plain content rectangle filled with the content colour.
// The title is the window text (or the SetText text) with one space on each side, taken once: later changes
// of the window text do not show. It is drawn on one line, vertically centred, left (10 pixels in, 2 in the
// window look), centred or right (10 or 2 pixels in) in the title font, which starts as the window's font.
// Defaults are the system's button shadow, button face and window-text colours. BS_ICON is added to the
// style, so the native button never draws its text.
//
// Each setter stores its value, redraws the box and the part of its parent under it at once (when the
// window exists) and returns the box, for chaining. Setters other than SetText also work before the window
// exists (they are kept; the font is then taken from the window when it is attached, replacing font
// settings made before).
#include "framework/framework.h"

class CXPGroupBox : public CButton {
    DECLARE_DYNAMIC(CXPGroupBox)
public:
    enum { kFrameLook = 0, kWindowLook = 1 };
    enum { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    CXPGroupBox();
    ~CXPGroupBox() override;

    using CButton::Create;
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = NULL) override;

    virtual CXPGroupBox& SetBorderColor(COLORREF colour);
    virtual CXPGroupBox& SetTitleTextColor(COLORREF colour);
    virtual CXPGroupBox& SetBackgroundColor(COLORREF titleColour, COLORREF clientColour);
    virtual CXPGroupBox& SetBackgroundColor(COLORREF colour);
    virtual CXPGroupBox& SetStyle(int style);
    // Only when the window exists: the title becomes " text ".
    virtual CXPGroupBox& SetText(LPCSTR text);
    virtual CXPGroupBox& SetFontBold(BOOL bold);
    // The face name is cut to 31 characters.
    virtual CXPGroupBox& SetFontName(LPCSTR faceName, BYTE charSet = DEFAULT_CHARSET);
    virtual CXPGroupBox& SetFontUnderline(BOOL underline);
    virtual CXPGroupBox& SetFontItalic(BOOL italic);
    // Height and width of a `points`-point font of the current face on the screen; the rest stays.
    virtual CXPGroupBox& SetFontSize(int points);
    virtual CXPGroupBox& SetTitleFont(LOGFONTA font);
    // 1 centre, 2 right; any other value left.
    virtual CXPGroupBox& SetAlignment(int alignment);

    const CString& GetTitle() const { return title; }
    COLORREF GetBorderColor() const { return borderColour; }
    COLORREF GetTitleBackColor() const { return titleBackColour; }
    COLORREF GetClientBackColor() const { return clientBackColour; }
    COLORREF GetTitleTextColor() const { return titleTextColour; }
    int GetLook() const { return look; }
    int GetAlignment() const { return alignment; }
    const LOGFONTA& GetTitleFontDesc() const { return titleFontDesc; }
    CFont& GetTitleFont() { return titleFont; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CString title;
    COLORREF borderColour;
    COLORREF titleBackColour;
    COLORREF clientBackColour;
    COLORREF titleTextColour;
    int look;
    int alignment;
    LOGFONTA titleFontDesc;
    CFont titleFont;

private:
    void RebuildFont();
    void Redraw();
};
