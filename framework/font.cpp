/*
 * Creates fonts and hands each new handle to Attach, so a failed creation returns FALSE and leaves
 * any earlier font in place. The point-size forms convert to logical height first and end in
 * CreateFontIndirect.
 */
#include "framework/font.h"

#include "framework/dc.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CFont* CFont::FromHandle(HFONT h)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(h));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont)
{
    return Attach(::CreateFontIndirectA(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc)
{
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Holds tenths of a point for now; CreatePointFontIndirect replaces it with the real height.
    lf.lfHeight = pointSize;
    if (faceName)
        lstrcpynA(lf.lfFaceName, faceName, LF_FACESIZE);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* logFont, CDC* dc)
{
    // lfHeight is in tenths of a point: convert to logical units of the DC.
    HDC hdc = dc ? dc->m_hAttribDC : ::GetDC(NULL);
    LOGFONTA lf = *logFont;
    // There are 720 tenths of a point to an inch: 12 points at 96 dpi is 96 * 120 / 720 = 16
    // pixels.
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
    ::DPtoLP(hdc, &pt, 1);
    // Converting the origin too and subtracting it cancels any window or viewport offset, leaving
    // a pure length.
    POINT origin = {0, 0};
    ::DPtoLP(hdc, &origin, 1);
    // A negative height asks for the character height without internal leading, as point sizes are
    // measured.
    lf.lfHeight = -abs(pt.y - origin.y);
    if (!dc)
        ::ReleaseDC(NULL, hdc);
    return CreateFontIndirect(&lf);
}
