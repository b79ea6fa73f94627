/*
 * Moves pictures between image files or streams, a GDI DIB section and a destination DC. Both
 * loads open the source with GDI+ and hand the bitmap to LoadFromGdiplusBitmap, which picks a
 * depth, calls Create for the section and copies the rows; Save wraps the same memory in a GDI+
 * bitmap for the way out. Drawing and colour table calls borrow a memory DC through GetDC and give
 * it back with ReleaseDC, a counted pair. Destroy is the common reset, run by Create, the loads
 * and the destructor, so a load that fails leaves an empty picture.
 */
#include "framework/image.h"

#include <objidl.h>

#include <cstring>
#include <vector>

#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

std::vector<WCHAR> Wide(LPCSTR text)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    std::vector<WCHAR> wide(n > 0 ? n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    return wide;
}

// A GDI+ bitmap disposed with its owner.
class GpBitmapHolder {
public:
    ~GpBitmapHolder()
    {
        if (m_bitmap)
            GdipDisposeImage(m_bitmap);
    }
    // Out does not dispose a bitmap already held, so a holder should receive one bitmap only.
    GpBitmap** Out() { return &m_bitmap; }
    GpBitmap* Get() const { return m_bitmap; }

private:
    GpBitmap* m_bitmap = nullptr;
};

}  // namespace

CImage::CImage()
    : m_bitmap(NULL), m_top(NULL), m_width(0), m_height(0), m_bpp(0), m_pitch(0), m_hasAlpha(false), m_dc(NULL),
      m_oldBitmap(NULL), m_dcRefs(0)
{
}

CImage::~CImage()
{
    Destroy();
}

BOOL CImage::StartGdiplus()
{
    // The initialiser of the static runs once, so a failed start is remembered and not tried
    // again.
    static const BOOL started = [] {
        ULONG_PTR token = 0;
        GdiplusStartupInput input;
        return GdiplusStartup(&token, &input, NULL) == Ok ? TRUE : FALSE;
    }();
    return started;
}

BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD flags)
{
    Destroy();
    if (width < 1 || height < 1)
        return FALSE;
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return FALSE;
    }
    // BITMAPINFO itself declares a single colour entry; this layout has room for the 256 that an
    // 8-bit picture needs.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;  // bottom-up
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)bitsPerPixel;
    info.header.biCompression = BI_RGB;
    const int colors = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    info.header.biClrUsed = colors;
    for (int i = 0; i < colors; ++i) {
        // Spreads the entries evenly from black to white: 1 bit gives 0 and 255, 4 bits give steps
        // of 17 (entry 3 is 3 * 255 / 15 = 51).
        const BYTE gray = (BYTE)(i * 255 / (colors - 1));
        info.colors[i].rgbBlue = info.colors[i].rgbGreen = info.colors[i].rgbRed = gray;
    }
    void* bits = NULL;
    HBITMAP bitmap = ::CreateDIBSection(NULL, (BITMAPINFO*)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return FALSE;
    }
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 units, so
    // 32 bytes with 2 of padding.
    const int stride = ((width * bitsPerPixel + 31) / 32) * 4;
    memset(bits, 0, (size_t)stride * height);
    m_bitmap = bitmap;
    m_width = width;
    m_height = height;
    m_bpp = bitsPerPixel;
    m_pitch = -stride;
    // The section's memory begins with the bottom row. With a stride of 32 and a height of 3 the
    // top row is at offset 64, and two steps of -32 reach the bottom row at 0.
    m_top = (BYTE*)bits + (size_t)stride * (height - 1);
    m_hasAlpha = bitsPerPixel == 32 && (flags & createAlphaChannel);
    return TRUE;
}

void CImage::Destroy()
{
    // The bitmap has to leave the DC before DeleteObject, which fails on a bitmap that is still
    // selected. The DC goes whatever the count says, so one obtained from GetDC is dead after
    // Destroy.
    if (m_dc) {
        ::SelectObject(m_dc, m_oldBitmap);
        ::DeleteDC(m_dc);
        m_dc = NULL;
        m_oldBitmap = NULL;
        m_dcRefs = 0;
    }
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    m_bitmap = NULL;
    m_top = NULL;
    m_width = m_height = m_bpp = m_pitch = 0;
    m_hasAlpha = false;
}

void* CImage::GetPixelAddress(int x, int y)
{
    if (!m_top)
        return NULL;
    // Below 8 bits this is the byte that holds the pixel: x = 10 at 1 bit gives byte 1 of the row.
    // x and y are not checked against the size.
    return m_top + (ptrdiff_t)y * m_pitch + ((ptrdiff_t)x * m_bpp) / 8;
}

HRESULT CImage::Load(LPCSTR path)
{
    Destroy();
    if (!path || !StartGdiplus())
        return E_FAIL;
    // The holder disposes the GDI+ bitmap on return, by which time the pixels have been copied
    // into the section.
    GpBitmapHolder bitmap;
    if (GdipCreateBitmapFromFile(Wide(path).data(), bitmap.Out()) != Ok || !bitmap.Get())
        return E_FAIL;
    return LoadFromGdiplusBitmap(bitmap.Get());
}

HRESULT CImage::Load(IStream* stream)
{
    Destroy();
    if (!stream || !StartGdiplus())
        return E_FAIL;
    GpBitmapHolder bitmap;
    if (GdipCreateBitmapFromStream(stream, bitmap.Out()) != Ok || !bitmap.Get())
        return E_FAIL;
    return LoadFromGdiplusBitmap(bitmap.Get());
}

HRESULT CImage::LoadFromGdiplusBitmap(void* source)
{
    GpBitmap* bitmap = (GpBitmap*)source;
    UINT width = 0, height = 0;
    PixelFormat format = 0;
    // The limit of 0x7FFF (32767) a side also keeps the width * bitsPerPixel sum in Create well
    // inside an int.
    if (GdipGetImageWidth(bitmap, &width) != Ok || GdipGetImageHeight(bitmap, &height) != Ok ||
        GdipGetImagePixelFormat(bitmap, &format) != Ok || width == 0 || height == 0 || width > 0x7FFF ||
        height > 0x7FFF)
        return E_FAIL;

    // The palette of an indexed picture; one with transparent entries is widened to 32 bits.
    std::vector<BYTE> paletteBuffer;
    ColorPalette* palette = nullptr;
    // These defaults serve the formats that no branch below picks, such as 48-bit RGB: GDI+
    // converts them to 24 bits while locking.
    int bpp = 24;
    PixelFormat lockFormat = PixelFormat24bppRGB;
    bool alpha = false;
    if (format == PixelFormat1bppIndexed || format == PixelFormat4bppIndexed || format == PixelFormat8bppIndexed) {
        INT size = 0;
        if (GdipGetImagePaletteSize(bitmap, &size) == Ok && size >= (INT)sizeof(ColorPalette)) {
            paletteBuffer.resize(size);
            palette = (ColorPalette*)paletteBuffer.data();
            if (GdipGetImagePalette(bitmap, palette, size) != Ok)
                palette = nullptr;
        }
        // With an opaque palette the indexes can be copied as they are. If it has transparent
        // entries or could not be read, GDI+ expands the pixels to ARGB instead, and palette goes
        // back to null so that no colour table is written below.
        if (palette && !(palette->Flags & PaletteFlagsHasAlpha)) {
            bpp = GetPixelFormatSize(format);
            lockFormat = format;
        } else {
            bpp = 32;
            lockFormat = PixelFormat32bppARGB;
            alpha = true;
            palette = nullptr;
        }
    } else if ((format & PixelFormatAlpha) || (format & PixelFormatPAlpha)) {
        bpp = 32;
        lockFormat = PixelFormat32bppARGB;
        alpha = true;
    } else if (format == PixelFormat32bppRGB) {
        // alpha stays false here, so Draw copies such a picture instead of blending it.
        bpp = 32;
        lockFormat = PixelFormat32bppARGB;  // alpha bytes come out as 255
    }

    if (!Create((int)width, (int)height, bpp, alpha ? createAlphaChannel : 0))
        return E_OUTOFMEMORY;
    if (palette) {
        // Entries past the file's own palette stay black, and writing the whole table replaces the
        // gray ramp that Create set.
        RGBQUAD colors[256] = {};
        const UINT count = palette->Count < 256 ? palette->Count : 256;
        for (UINT i = 0; i < count; ++i) {
            const ARGB c = palette->Entries[i];
            colors[i].rgbRed = (BYTE)(c >> 16);
            colors[i].rgbGreen = (BYTE)(c >> 8);
            colors[i].rgbBlue = (BYTE)c;
        }
        SetColorTable(0, (UINT)GetMaxColorTableEntries(), colors);
    }

    GpRect rect(0, 0, (INT)width, (INT)height);
    BitmapData data = {};
    // lockFormat has the same depth as the new section, so the rows below can be copied byte for
    // byte.
    if (GdipBitmapLockBits(bitmap, &rect, ImageLockModeRead, lockFormat, &data) != Ok) {
        Destroy();
        return E_FAIL;
    }
    // Only the pixel bytes of a row are copied, since the two buffers may differ in padding and
    // row direction: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = ((size_t)width * bpp + 7) / 8;
    for (UINT y = 0; y < height; ++y)
        memcpy(GetPixelAddress(0, (int)y), (const BYTE*)data.Scan0 + (ptrdiff_t)y * data.Stride, rowBytes);
    GdipBitmapUnlockBits(bitmap, &data);
    return S_OK;
}

HRESULT CImage::Save(LPCSTR path) const
{
    if (IsNull() || !path || !StartGdiplus())
        return E_FAIL;
    PixelFormat format;
    switch (m_bpp) {
    case 32: format = m_hasAlpha ? PixelFormat32bppARGB : PixelFormat32bppRGB; break;
    case 24: format = PixelFormat24bppRGB; break;
    case 16: format = PixelFormat16bppRGB555; break;
    case 8: format = PixelFormat8bppIndexed; break;
    case 4: format = PixelFormat4bppIndexed; break;
    default: format = PixelFormat1bppIndexed; break;
    }
    GpBitmapHolder bitmap;
    // GDI+ works on the section's own memory here and takes no copy, so the section must outlive
    // this bitmap. The top row with the negative pitch gives it the rows in top-down order.
    if (GdipCreateBitmapFromScan0(m_width, m_height, m_pitch, format, (BYTE*)m_top, bitmap.Out()) != Ok)
        return E_FAIL;
    if (IsIndexed()) {
        const int count = GetMaxColorTableEntries();
        // ColorPalette already contains one entry, so the buffer has one to spare.
        std::vector<BYTE> buffer(sizeof(ColorPalette) + sizeof(ARGB) * count);
        ColorPalette* palette = (ColorPalette*)buffer.data();
        palette->Flags = 0;
        palette->Count = (UINT)count;
        RGBQUAD colors[256] = {};
        GetColorTable(0, (UINT)count, colors);
        // The colour table carries no alpha, so each entry is made opaque: red 1, green 2, blue 3
        // becomes 0xFF010203.
        for (int i = 0; i < count; ++i)
            palette->Entries[i] = 0xFF000000u | ((ARGB)colors[i].rgbRed << 16) | ((ARGB)colors[i].rgbGreen << 8) |
                                  colors[i].rgbBlue;
        GdipSetImagePalette(bitmap.Get(), palette);
    }
    return GdipSaveImageToFile(bitmap.Get(), Wide(path).data(), &kPngEncoder, NULL) == Ok ? S_OK : E_FAIL;
}

void CImage::GetColorTable(UINT first, UINT count, RGBQUAD* colors) const
{
    if (!IsIndexed() || !colors)
        return;
    ::GetDIBColorTable(GetDC(), first, count, colors);
    // If GetDC failed, m_dc is still NULL and this call does nothing.
    ReleaseDC();
}

void CImage::SetColorTable(UINT first, UINT count, const RGBQUAD* colors)
{
    if (!IsIndexed() || !colors)
        return;
    ::SetDIBColorTable(GetDC(), first, count, colors);
    ReleaseDC();
}

// The first caller makes the DC and selects the bitmap; nested callers get the same DC and only
// raise the count. A NULL result is not counted and needs no ReleaseDC.
HDC CImage::GetDC() const
{
    if (!m_bitmap)
        return NULL;
    if (!m_dc) {
        m_dc = ::CreateCompatibleDC(NULL);
        if (!m_dc)
            return NULL;
        m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
    }
    ++m_dcRefs;
    return m_dc;
}

void CImage::ReleaseDC() const
{
    // With two callers inside, the first release leaves the count at 1 and returns; the second
    // brings it to 0 and takes the DC down.
    if (!m_dc || --m_dcRefs > 0)
        return;
    ::SelectObject(m_dc, m_oldBitmap);
    ::DeleteDC(m_dc);
    m_dc = NULL;
    m_oldBitmap = NULL;
    m_dcRefs = 0;
}

BOOL CImage::Draw(HDC dc, int x, int y) const
{
    return Draw(dc, x, y, m_width, m_height, 0, 0, m_width, m_height);
}

BOOL CImage::Draw(HDC dc, int x, int y, int width, int height) const
{
    return Draw(dc, x, y, width, height, 0, 0, m_width, m_height);
}

BOOL CImage::Draw(HDC dc, const RECT& dest) const
{
    return Draw(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, m_width, m_height);
}

BOOL CImage::Draw(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight) const
{
    if (IsNull() || !dc)
        return FALSE;
    HDC source = GetDC();
    if (!source)
        return FALSE;
    BOOL ok;
    if (m_hasAlpha) {
        // A constant alpha of 0xFF changes nothing, so the pixels' own alpha alone decides the
        // mix.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA};
        ok = ::AlphaBlend(dc, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, blend);
    } else {
        ok = ::StretchBlt(dc, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, SRCCOPY);
    }
    ReleaseDC();
    return ok;
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, BYTE alpha, BYTE op) const
{
    return AlphaBlend(dc, x, y, m_width, m_height, 0, 0, m_width, m_height, alpha, op);
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, BYTE alpha, BYTE op) const
{
    if (IsNull() || !dc)
        return FALSE;
    HDC source = GetDC();
    if (!source)
        return FALSE;
    // Without an alpha channel the format is 0 and only the constant alpha counts: with
    // AC_SRC_OVER, 128 mixes source and destination about half and half.
    BLENDFUNCTION blend = {op, 0, alpha, (BYTE)(m_hasAlpha ? AC_SRC_ALPHA : 0)};
    const BOOL ok = ::AlphaBlend(dc, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, blend);
    ReleaseDC();
    return ok;
}

BOOL CImage::StretchBlt(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, DWORD rop) const
{
    if (IsNull() || !dc)
        return FALSE;
    HDC source = GetDC();
    if (!source)
        return FALSE;
    const BOOL ok = ::StretchBlt(dc, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop);
    ReleaseDC();
    return ok;
}

BOOL CImage::BitBlt(HDC dc, int x, int y, DWORD rop) const
{
    if (IsNull() || !dc)
        return FALSE;
    HDC source = GetDC();
    if (!source)
        return FALSE;
    const BOOL ok = ::BitBlt(dc, x, y, m_width, m_height, source, 0, 0, rop);
    ReleaseDC();
    return ok;
}
