/*
 * Wraps the GDI region calls around the handle in m_hObject. The Create functions make a new
 * region and hand it to Attach; the others work on the region already held. Without one they do
 * not call GDI but return ERROR or FALSE, or in SetRectRgn do nothing.
 */
#include "framework/rgn.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CRgn* CRgn::FromHandle(HRGN h)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(h));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateEllipticRgnIndirect(rect));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return Attach(::CreatePolygonRgn(points, count, fillMode));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int widthEllipse, int heightEllipse)
{
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, widthEllipse, heightEllipse));
}

int CRgn::CombineRgn(const CRgn* src1, const CRgn* src2, int mode)
{
    // GDI writes the result into an existing region, so this object needs a handle before the
    // call, even if only an empty rectangle region. src2 may be NULL, which suits RGN_COPY, where
    // only src1 is read.
    if (!m_hObject || !src1)
        return ERROR;
    return ::CombineRgn((HRGN)m_hObject, (HRGN)src1->m_hObject, src2 ? (HRGN)src2->m_hObject : NULL, mode);
}

int CRgn::CopyRgn(const CRgn* src)
{
    if (!m_hObject || !src)
        return ERROR;
    // Copies the shape into this object's own region; the two handles stay separate, so later
    // changes to one do not reach the other.
    return ::CombineRgn((HRGN)m_hObject, (HRGN)src->m_hObject, NULL, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    // FALSE means either that the shapes differ or that a region is absent.
    return (m_hObject && other) ? ::EqualRgn((HRGN)m_hObject, (HRGN)other->m_hObject) : FALSE;
}

int CRgn::OffsetRgn(int x, int y)
{
    return m_hObject ? ::OffsetRgn((HRGN)m_hObject, x, y) : ERROR;
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return m_hObject ? ::PtInRegion((HRGN)m_hObject, x, y) : FALSE;
}

BOOL CRgn::RectInRegion(LPCRECT rect) const
{
    return m_hObject ? ::RectInRegion((HRGN)m_hObject, rect) : FALSE;
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    return m_hObject ? ::GetRgnBox((HRGN)m_hObject, rect) : ERROR;
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    if (m_hObject)
        ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT rect)
{
    // The rectangle is read before the handle is tested, so rect must not be NULL even for an
    // object without a region.
    SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}
