/*
 * Holds one region handle in the base class and offers creation, combination and hit tests on it.
 * An object starts without a region, so a Create call or an attached handle has to come before the
 * other operations.
 */
#pragma once
// CRgn: a GDI region.
#include "framework/gdiobject.h"

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() {}
    static CRgn* FromHandle(HRGN h);
    // Gives out the handle held, NULL before creation, without giving it up.
    operator HRGN() const { return (HRGN)m_hObject; }
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int widthEllipse, int heightEllipse);
    // Region combination results: NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
    int CombineRgn(const CRgn* src1, const CRgn* src2, int mode);
    int CopyRgn(const CRgn* src);
    BOOL EqualRgn(const CRgn* other) const;
    int OffsetRgn(int x, int y);
    // Shifts by pt.x and pt.y; the point is a distance here, not a destination.
    int OffsetRgn(POINT pt) { return OffsetRgn(pt.x, pt.y); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT pt) const { return PtInRegion(pt.x, pt.y); }
    BOOL RectInRegion(LPCRECT rect) const;
    int GetRgnBox(LPRECT rect) const;
    // Reshapes the region already held and keeps its handle, unlike CreateRectRgn.
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT rect);
};
