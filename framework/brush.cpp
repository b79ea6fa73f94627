/*
 * Gets GDI brushes of several kinds and hands the handle to the inherited Attach, whose BOOL is
 * the result.
 */
#include "framework/brush.h"

#include "framework/bitmap.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush* CBrush::FromHandle(HBRUSH h)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(h));
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int hatchIndex, COLORREF color)
{
    return Attach(::CreateHatchBrush(hatchIndex, color));
}

// A null wrapper gives FALSE without calling GDI; a CBitmap without a handle still reaches
// ::CreatePatternBrush, which fails.
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush((HBITMAP)bitmap->m_hObject)) : FALSE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return Attach(::CreateBrushIndirect(logBrush));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    return Attach(::GetSysColorBrush(index));
}
