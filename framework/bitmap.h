/*
 * Wraps an HBITMAP held in the inherited m_hObject: the load and create methods fill it, and the
 * inline accessors pass it straight to GDI.
 */
#pragma once
// CBitmap: a GDI bitmap.
#include "framework/gdiobject.h"
#include "framework/size.h"

class CDC;

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() {}
    static CBitmap* FromHandle(HBITMAP h);
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    BOOL LoadOEMBitmap(UINT id);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    // A bitmap compatible with the DC (a null DC means the screen).
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // The result is the number of bytes stored, 0 on failure.
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    // Counts bytes, not pixels; the result is the number copied, 0 on failure.
    DWORD SetBitmapBits(DWORD count, const void* bits) { return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, count, bits); }
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const { return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, count, bits); }
    CSize GetBitmapDimension() const;
};
