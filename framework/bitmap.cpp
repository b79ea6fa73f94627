/*
 * Each load or create method makes a bitmap through the matching Win32 call and passes the handle
 * to the inherited Attach, whose BOOL it returns.
 */
#include "framework/bitmap.h"

#include "framework/dc.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CBitmap* CBitmap::FromHandle(HBITMAP h)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(h));
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), name));
}

BOOL CBitmap::LoadOEMBitmap(UINT id)
{
    return Attach(::LoadBitmapA(NULL, MAKEINTRESOURCEA(id)));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap)
{
    return Attach(::CreateBitmapIndirect(bitmap));
}

// The bitmap selected in the DC sets the format: a fresh memory DC holds a 1x1 monochrome bitmap,
// so passing it gives a monochrome result.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    if (dc)
        return Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
    HDC screen = ::GetDC(NULL);
    BOOL ok = Attach(::CreateCompatibleBitmap(screen, width, height));
    ::ReleaseDC(NULL, screen);
    return ok;
}

CSize CBitmap::GetBitmapDimension() const
{
    // Stays 0 x 0 when no bitmap is attached.
    SIZE size = {0, 0};
    if (m_hObject)
        ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
    return CSize(size);
}
