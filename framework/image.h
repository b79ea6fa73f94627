#pragma once
// CImage: a picture held in a device-independent section (DIB), loaded from PNG, JPEG, BMP or GIF files
// or streams through GDI+, or created empty, and drawn with GDI.
//
// Pixel layout. Rows are bottom-up in memory, as GDI makes DIB sections: GetPitch() is negative and
// GetBits() points at the first byte of the top row, so row y starts at GetBits() + y * GetPitch().
// 32-bit pictures hold B, G, R, A bytes; 24-bit ones B, G, R; pictures of 8 bits or fewer hold indexes into
// a colour table.
//
// Loading keeps what the file holds: pictures with transparency become 32-bit with an alpha channel
// (colours NOT premultiplied: straight from the file), indexed pictures keep their depth and palette,
// everything else becomes 24-bit. GDI+ is started on first use and stays up for the process.
//
// Drawing. Draw blends per pixel (AlphaBlend with the source's alpha) when the picture has an alpha
// channel, which expects premultiplied colours; otherwise it copies (StretchBlt, SRCCOPY). AlphaBlend adds a
// constant alpha. All draw calls use the destination DC's stretch mode and return FALSE for an empty
// picture.
#include "framework/afx.h"

struct IStream;

class CImage {
public:
    enum { createAlphaChannel = 0x01 };

    CImage();
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // S_OK, or a failure code (E_FAIL for a file or stream GDI+ cannot read). A load first destroys the
    // previous picture.
    HRESULT Load(LPCSTR path);
    HRESULT Load(IStream* stream);
    // Saves as PNG (any extension). S_OK or a failure code.
    HRESULT Save(LPCSTR path) const;

    // A zero-filled picture; 32-bit pictures get an alpha channel with createAlphaChannel. Pictures of 8
    // bits or fewer get a gray colour table. FALSE for sizes below 1 or depths other than 1, 4, 8, 16, 24, 32.
    BOOL Create(int width, int height, int bitsPerPixel, DWORD flags = 0);
    void Destroy();

    bool IsNull() const { return m_bitmap == NULL; }
    bool IsDIBSection() const { return m_bitmap != NULL; }
    operator HBITMAP() const { return m_bitmap; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBPP() const { return m_bpp; }
    int GetPitch() const { return m_pitch; }
    void* GetBits() { return m_top; }
    const void* GetBits() const { return m_top; }
    void* GetPixelAddress(int x, int y);
    bool HasAlphaChannel() const { return m_hasAlpha; }
    void SetHasAlphaChannel(bool hasAlpha) { m_hasAlpha = hasAlpha && m_bpp == 32; }

    // Colour table of pictures of 8 bits or fewer (entries from `first`); nothing for other depths.
    bool IsIndexed() const { return m_bitmap && m_bpp <= 8; }
    int GetMaxColorTableEntries() const { return IsIndexed() ? 1 << m_bpp : 0; }
    void GetColorTable(UINT first, UINT count, RGBQUAD* colors) const;
    void SetColorTable(UINT first, UINT count, const RGBQUAD* colors);

    // A memory DC with the picture selected, shared by nested callers; give each one back with ReleaseDC.
    HDC GetDC() const;
    void ReleaseDC() const;

    // (x, y, width, height) rectangles; the source defaults to the whole picture.
    BOOL Draw(HDC dc, int x, int y) const;
    BOOL Draw(HDC dc, int x, int y, int width, int height) const;
    BOOL Draw(HDC dc, const RECT& dest) const;
    BOOL Draw(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight) const;
    BOOL AlphaBlend(HDC dc, int x, int y, BYTE alpha = 0xFF, BYTE op = AC_SRC_OVER) const;
    BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, BYTE alpha = 0xFF, BYTE op = AC_SRC_OVER) const;
    BOOL StretchBlt(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop = SRCCOPY) const;
    BOOL BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY) const;

    // Starts GDI+ for the process (once); FALSE when it cannot be started.
    static BOOL StartGdiplus();

private:
    HRESULT LoadFromGdiplusBitmap(void* bitmap);

    HBITMAP m_bitmap;
    BYTE* m_top;  // first byte of the top row
    int m_width;
    int m_height;
    int m_bpp;
    int m_pitch;
    bool m_hasAlpha;
    mutable HDC m_dc;
    mutable HGDIOBJ m_oldBitmap;
    mutable int m_dcRefs;
};
