#pragma once
// CFont: a GDI font.
#include "framework/gdiobject.h"

class CDC;

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() {}
    static CFont* FromHandle(HFONT h);
    operator HFONT() const { return (HFONT)m_hObject; }
    BOOL CreateFontIndirect(const LOGFONTA* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
    // Size in tenths of a point, converted with the given DC's (or the screen's) vertical resolution.
    BOOL CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc = NULL);
    BOOL CreatePointFontIndirect(const LOGFONTA* logFont, CDC* dc = NULL);
    int GetLogFont(LOGFONTA* logFont) const { return GetObject(sizeof(LOGFONTA), logFont); }
};
