/*
 * Loads pictures, prepares them for alpha blending and draws them stretched, cut or split into
 * pieces. Loading premultiplies the pixels in place; rotation leaves them alone and builds
 * m_processed from them. The drawing methods work out source rectangles and end in DrawBy, which
 * chooses between picture and copy and between plain drawing and blending. Order matters for gray:
 * applied before a rotation it changes the picture and so the later copy, applied after one it
 * changes only the copy, and the next rotation discards it.
 */
#include "skinui/imageex.h"

#include <objidl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "skinui/ninepart.h"

namespace {

// A source rectangle (x, y, width, height).
struct Source {
    int x, y, w, h;
};

}  // namespace

CImageEx::CImageEx() : m_ninePart(0, 0, 0, 0), m_alpha(255) {}

CImageEx::~CImageEx()
{
    Destroy();
}

void CImageEx::Destroy()
{
    CImage::Destroy();
}

bool CImageEx::LoadFromFile(LPCSTR path)
{
    if (FAILED(CImage::Load(path)))
        return false;
    return PremultiplyAlpha();
}

bool CImageEx::LoadFromResource(HMODULE module, LPCSTR name, LPCSTR type)
{
    HRSRC resource = ::FindResourceA(module, name, type);
    if (!resource)
        return false;
    const DWORD size = ::SizeofResource(module, resource);
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void* data = loaded ? ::LockResource(loaded) : NULL;
    if (!data || size == 0)
        return false;
    // The stream needs a movable global block, which resource memory is not, hence the copy.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return false;
    void* target = ::GlobalLock(memory);
    if (!target) {
        ::GlobalFree(memory);
        return false;
    }
    memcpy(target, data, size);
    ::GlobalUnlock(memory);
    IStream* stream = NULL;
    // TRUE hands the block to the stream. If no stream was made, the block is still ours and must
    // be freed here.
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream)) || !stream) {
        ::GlobalFree(memory);
        return false;
    }
    const HRESULT loadedOk = CImage::Load(stream);
    stream->Release();  // frees the memory too
    if (FAILED(loadedOk))
        return false;
    return PremultiplyAlpha();
}

// Scales each colour by its alpha, as AlphaBlend expects of per-pixel alpha. It must run once per
// load: colour 200 with alpha 128 becomes 100, and a second pass would darken it to 50.
bool CImageEx::PremultiplyAlpha()
{
    if (IsNull())
        return false;
    if (GetBPP() != 32)
        return true;
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
    // smaller size, and there are no bits to reach directly.
    if (::GetObjectA(GetBitmap(), sizeof section, &section) != sizeof section || section.dsBm.bmBitsPixel != 32 ||
        !section.dsBm.bmBits)
        return false;
    BYTE* p = (BYTE*)section.dsBm.bmBits;
    // Rows of 32-bit pixels have no padding, so the bits can be walked as one run whichever row
    // comes first in memory.
    const size_t pixels = (size_t)section.dsBm.bmWidth * (size_t)std::abs(section.dsBm.bmHeight);
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const unsigned a = p[3];
        p[0] = (BYTE)(p[0] * a / 255);
        p[1] = (BYTE)(p[1] * a / 255);
        p[2] = (BYTE)(p[2] * a / 255);
    }
    return true;
}

void CImageEx::SetNinePart(const RECT* insets)
{
    if (insets)
        m_ninePart = *insets;
}

void CImageEx::SetRotation(int angle)
{
    if (angle == 0)
        return;
    // The old copy goes first, so when Rotate gives up the drawing falls back to the unrotated
    // picture. Rotation starts from the picture itself each time: 90 set twice gives 90, not 180.
    m_processed.Destroy();
    Rotate(angle);
}

bool CImageEx::ConvertToGray()
{
    CImage& target = m_processed.IsNull() ? static_cast<CImage&>(*this) : m_processed;
    if (target.IsNull() || target.GetBPP() < 24)
        return true;
    const int bytes = target.GetBPP() / 8;
    for (int y = 0; y < target.GetHeight(); ++y) {
        // The address is taken anew for each row because rows may be padded and may be stored
        // bottom-up.
        BYTE* p = (BYTE*)target.GetPixelAddress(0, y);
        for (int x = 0; x < target.GetWidth(); ++x, p += bytes) {
            // The weights for red, green and blue add up to 1024, and 512 rounds before the shift:
            // white stays 255, pure red gives 76. As they add up to one, a premultiplied gray
            // cannot exceed its alpha, which is left as it is.
            const BYTE gray = (BYTE)((306 * p[2] + 601 * p[1] + 117 * p[0] + 512) >> 10);
            p[0] = p[1] = p[2] = gray;
        }
    }
    return true;
}

// Picture: source `picture`; processed copy: `opaque` when the constant alpha is 255, else `blend`.
static BOOL DrawBy(CImageEx& image, CImage& copy, BYTE alpha, HDC dc, int x, int y, int cx, int cy,
                   const Source& picture, const Source& opaque, const Source& blend)
{
    if (copy.IsNull()) {
        // The constant alpha applies to the picture itself as well: an "alpha" given to an unrotated
        // picture must not be ignored.
        if (alpha < 255)
            return image.CImage::AlphaBlend(dc, x, y, cx, cy, picture.x, picture.y, picture.w, picture.h, alpha);
        return image.CImage::Draw(dc, x, y, cx, cy, picture.x, picture.y, picture.w, picture.h);
    }
    if (alpha == 255)
        copy.Draw(dc, x, y, cx, cy, opaque.x, opaque.y, opaque.w, opaque.h);
    else
        copy.AlphaBlend(dc, x, y, cx, cy, blend.x, blend.y, blend.w, blend.h, alpha, AC_SRC_OVER);
    return FALSE;
}

BOOL CImageEx::DrawSource(HDC dc, int x, int y, int cx, int cy, int xs, int ys, int ws, int hs, const RECT& copySource)
{
    const Source picture = {xs, ys, ws, hs};
    // The last two fields of copySource carry a width and a height, not edges: the callers fill it
    // as {xs, ys, ws, hs}.
    const Source copy = {copySource.left, copySource.top, copySource.right, copySource.bottom};
    return DrawBy(*this, m_processed, m_alpha, dc, x, y, cx, cy, picture, copy, copy);
}

// The destination has the picture's size, so an opaque rotated copy, whose size usually differs,
// is scaled into W by H. The stretch mode set here is not restored, in this method or the other
// drawing methods.
BOOL CImageEx::Draw(HDC dc, int x, int y)
{
    if (!dc)
        return FALSE;
    ::SetStretchBltMode(dc, HALFTONE);
    const int W = GetWidth(), H = GetHeight();
    const Source whole = {0, 0, W, H};
    const Source wholeCopy = {0, 0, m_processed.GetWidth(), m_processed.GetHeight()};
    return DrawBy(*this, m_processed, m_alpha, dc, x, y, W, H, whole, wholeCopy, whole);
}

BOOL CImageEx::Draw(HDC dc, int x, int y, int cx, int cy)
{
    // Only zero sizes stop here; negative ones are passed on to CImage.
    if (!dc || cx == 0 || cy == 0)
        return FALSE;
    ::SetStretchBltMode(dc, HALFTONE);
    const Source whole = {0, 0, GetWidth(), GetHeight()};
    const Source wholeCopy = {0, 0, m_processed.GetWidth(), m_processed.GetHeight()};
    return DrawBy(*this, m_processed, m_alpha, dc, x, y, cx, cy, whole, wholeCopy, whole);
}

BOOL CImageEx::Draw(HDC dc, const RECT& rect)
{
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (!dc || cx == 0 || cy == 0)
        return FALSE;
    ::SetStretchBltMode(dc, HALFTONE);
    const Source whole = {0, 0, GetWidth(), GetHeight()};
    const Source wholeCopy = {0, 0, m_processed.GetWidth(), m_processed.GetHeight()};
    return DrawBy(*this, m_processed, m_alpha, dc, rect.left, rect.top, cx, cy, whole, wholeCopy, wholeCopy);
}

BOOL CImageEx::Draw(HDC dc, int x, int y, int cx, int cy, int xs, int ys)
{
    if (!dc || cx == 0 || cy == 0)
        return FALSE;
    ::SetStretchBltMode(dc, HALFTONE);
    const RECT source = {xs, ys, GetWidth(), GetHeight()};
    return DrawSource(dc, x, y, cx, cy, xs, ys, GetWidth(), GetHeight(), source);
}

BOOL CImageEx::DrawPart(HDC dc, int x, int y, int cx, int cy, int xs, int ys, int ws, int hs)
{
    if (!dc || ws == 0 || hs == 0)
        return FALSE;
    ::SetStretchBltMode(dc, HALFTONE);
    const RECT source = {xs, ys, ws, hs};
    return DrawSource(dc, x, y, cx, cy, xs, ys, ws, hs, source);
}

BOOL CImageEx::DrawNinePart(HDC dc, int x, int y, int cx, int cy, int left, int top, int right, int bottom)
{
    if (!dc)
        return TRUE;
    ::SetStretchBltMode(dc, HALFTONE);
    NinePartPiece pieces[9];
    // The pieces are computed from the picture's own size, also when DrawPart will then take them
    // from the processed copy.
    const int n = CalcNinePartPieces(x, y, cx, cy, left, top, right, bottom, GetWidth(), GetHeight(), pieces);
    for (int i = 0; i < n; ++i) {
        const NinePartPiece& p = pieces[i];
        // The result is dropped, since DrawPart also gives FALSE after drawing from the copy.
        DrawPart(dc, p.x, p.y, p.cx, p.cy, p.xs, p.ys, p.ws, p.hs);
    }
    return TRUE;
}

BOOL CImageEx::DrawNinePart(HDC dc, const RECT& rect, const RECT& insets)
{
    return DrawNinePart(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, insets.left,
                        insets.top, insets.right, insets.bottom);
}

BOOL CImageEx::DrawNinePart(HDC dc, const RECT& rect)
{
    return DrawNinePart(dc, rect, m_ninePart);
}

BOOL CImageEx::DrawFrame(HDC dc, const RECT& rect)
{
    if (!dc)
        return TRUE;
    ::SetStretchBltMode(dc, HALFTONE);
    NinePartPiece pieces[4];
    // Like the nine-part split, but with at most four pieces and with the stored insets only.
    const int n = CalcFramePieces(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                  m_ninePart.left, m_ninePart.top, m_ninePart.right, m_ninePart.bottom, GetWidth(),
                                  GetHeight(), pieces);
    for (int i = 0; i < n; ++i) {
        const NinePartPiece& p = pieces[i];
        DrawPart(dc, p.x, p.y, p.cx, p.cy, p.xs, p.ys, p.ws, p.hs);
    }
    return TRUE;
}

// keepLeft: the picture at its size on the left, its last n columns stretched over the rest. Otherwise its
// first n columns stretched over the left part and the picture against the right edge; a rectangle no wider
// than the picture shows the picture's last w columns.
BOOL CImageEx::DrawExtend(HDC dc, const RECT& rect, bool keepLeft, int n)
{
    // Only the width of the rectangle counts; the height drawn is the picture's. With W = 100, n =
    // 10 and a rectangle from 0 to 250, keepLeft puts the picture at 0 to 100 and stretches
    // columns 90 to 99 over 100 to 250. Without it, columns 0 to 9 fill 0 to 150 and the picture
    // stands at 150 to 250. At a width of 60, columns 40 to 99 are shown.
    if (!dc || IsNull())
        return FALSE;
    const int w = rect.right - rect.left;
    const int W = GetWidth(), H = GetHeight();
    if (keepLeft) {
        DrawPart(dc, rect.left, rect.top, W, H, 0, 0, W, H);
        if (w > W)
            DrawPart(dc, rect.left + W, rect.top, w - W, H, W - n, 0, n, H);
    } else if (w > W) {
        DrawPart(dc, rect.left, rect.top, w - W, H, 0, 0, n, H);
        DrawPart(dc, rect.right - W, rect.top, W, H, 0, 0, W, H);
    } else {
        DrawPart(dc, rect.left, rect.top, w, H, W - w, 0, w, H);
    }
    return TRUE;
}

bool CImageEx::GetImageLayout(const CImage& image, tagImageLayout& layout)
{
    if (image.IsNull())
        return false;
    layout.width = image.GetWidth();
    layout.height = image.GetHeight();
    layout.bitsPerPixel = image.GetBPP();
    // Rows are rounded up to four bytes: 10 pixels of 24 bits need 30 bytes and take 32.
    layout.rowSize = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    // This is 0 for 1-bit and 4-bit pictures, which is why Rotate and SetBits refuse them.
    layout.bytesPerPixel = layout.bitsPerPixel / 8;
    layout.colorCount = layout.bitsPerPixel <= 8 ? 1 << layout.bitsPerPixel : 0;
    layout.imageSize = layout.rowSize * layout.height;
    return true;
}

bool CImageEx::IsInside(const CImage& image, int x, int y)
{
    return x >= 0 && x < image.GetWidth() && y >= 0 && y < image.GetHeight();
}

// Copies a block of pixels into the image and clips it to the image's edges. The input rows are
// packed, w pixels each without padding, unlike the rows of a bitmap.
void CImageEx::SetBits(CImage& image, int x, int y, int w, int h, const BYTE* rows)
{
    if (image.IsNull() || image.GetBPP() < 8 || !rows || w <= 0 || h <= 0)
        return;
    const int bytes = image.GetBPP() / 8;
    // Pixels left of or above the image are skipped in the source as well: in an image 20 wide, x
    // = -3 and w = 10 start at source column 3 and write 7 columns from column 0.
    const int skipX = x < 0 ? -x : 0, skipY = y < 0 ? -y : 0;
    const int startX = x < 0 ? 0 : x, startY = y < 0 ? 0 : y;
    if (!IsInside(image, startX, startY))
        return;
    const int columns = (w < image.GetWidth() - startX ? w : image.GetWidth() - startX) - skipX;
    const int count = (h < image.GetHeight() - startY ? h : image.GetHeight() - startY) - skipY;
    if (columns <= 0 || count <= 0)
        return;
    for (int r = 0; r < count; ++r) {
        const BYTE* source = rows + ((size_t)(skipY + r) * w + skipX) * bytes;
        memcpy(image.GetPixelAddress(startX, startY + r), source, (size_t)columns * bytes);
    }
}

void CImageEx::GetColorTable(const CImage& image, RGBQUAD* colors)
{
    // The caller's array must have room for this many entries. Without a colour table the array
    // stays untouched.
    const int count = image.GetMaxColorTableEntries();
    if (count > 0)
        image.GetColorTable(0, (UINT)count, colors);
}

void CImageEx::SetColorTable(CImage& image, const RGBQUAD* colors)
{
    const int count = image.GetMaxColorTableEntries();
    if (count > 0)
        image.SetColorTable(0, (UINT)count, colors);
}

// Rotate relies on this to learn whether the bytes of an 8-bit picture can be averaged as
// brightness.
int CImageEx::GetImageType(const CImage& image)
{
    if (image.IsNull())
        return TypeMonochrome;
    switch (image.GetBPP()) {
    case 1:
        return TypeMonochrome;
    case 4:
        return TypeSixteenColors;
    case 8: {
        RGBQUAD table[256] = {};
        GetColorTable(image, table);
        // Counts the steps at which a gray entry is brighter than the one before; a coloured entry
        // starts the count again. Reaching 255 takes a rise at every step, which leaves only the
        // table where entry i is gray level i.
        int ramp = 0;
        int black = 0;
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& c = table[i];
            if (c.rgbRed != c.rgbGreen || c.rgbGreen != c.rgbBlue)
                ramp = 0;
            else if (i > 0 && c.rgbRed > table[i - 1].rgbRed)
                ++ramp;
            if (c.rgbRed == 0 && c.rgbGreen == 0 && c.rgbBlue == 0)
                ++black;
        }
        if (ramp == 255)
            return TypeGrayRamp;
        // Counts the entries that are not black, so unused zero entries drop out. The tests below
        // want exact numbers: black and one other colour is monochrome, while 14 other colours
        // make a palette picture.
        const int used = 256 - black;
        if (used == 1)
            return TypeMonochrome;
        if (used == 15)
            return TypeSixteenColors;
        return TypePalette;
    }
    default:
        return TypeTrueColor;
    }
}

void CImageEx::Rotate(int angle)
{
    tagImageLayout layout;
    // Sampling reads the neighbour to the right and below, so two columns and two rows are the
    // least it can work with.
    if (!GetImageLayout(*this, layout) || layout.bitsPerPixel < 8 || layout.width < 2 || layout.height < 2)
        return;  // such pictures are drawn unrotated
    const double theta = angle * 3.141592654 / 180.0;
    const bool bilinear = GetImageType(*this) == TypeGrayRamp;
    const int W = layout.width, H = layout.height, Bpp = layout.bytesPerPixel;
    const double cx = W / 2, cy = H / 2;
    const double r = std::sqrt(cx * cx + cy * cy);
    const double a = std::atan(cy / cx);
    // Half the width of the box around the rotated picture: r and a are the length and angle of
    // the half diagonal, and the farther of the two turned corners counts. A 40 by 20 picture at
    // 90 degrees gives hw = 10.5 and hh = 20.5, so the copy is 21 by 41.
    const double hw = std::fmax(std::fabs(std::cos(theta + a) * r) + 0.5, std::fabs(std::cos(theta - a) * r) + 0.5);
    const double hh = std::fmax(std::fabs(std::sin(theta + a) * r) + 0.5, std::fabs(std::sin(theta - a) * r) + 0.5);
    const int newWidth = (int)std::trunc(2 * hw), newHeight = (int)std::trunc(2 * hh);
    if (!m_processed.Create(newWidth, newHeight, layout.bitsPerPixel, layout.bitsPerPixel == 32 ? createAlphaChannel : 0))
        return;
    if (layout.bitsPerPixel == 8) {
        // The 8-bit pixels are copied or mixed as indices, so the copy needs the same table to
        // show the same colours.
        RGBQUAD table[256] = {};
        GetColorTable(*this, table);
        SetColorTable(m_processed, table);
    }
    const double s = std::sin(theta), c = std::cos(theta);
    // The sampling loop visits trunc(cx - hw) .. cx + hw, which can be one column more than the copy is wide;
    // columns past the row buffer are dropped, as SetBits drops rows past the copy.
    const size_t rowBytes = (size_t)newWidth * Bpp;
    std::vector<BYTE> row(rowBytes);
    // Row number in the copy; y runs in the picture's coordinates and may start below zero.
    int j = 0;
    for (int y = (int)std::trunc(cy - hh); y <= cy + hh; ++y, ++j) {
        // The buffer is reused, so what the last row left must go. Pixels without a source stay
        // zero: transparent in a 32-bit copy, black in a 24-bit one, table entry 0 in an 8-bit
        // one.
        std::fill(row.begin(), row.end(), 0);
        size_t k = 0;
        for (int x = (int)std::trunc(cx - hw); x <= cx + hw; ++x, k += Bpp) {
            if (k + Bpp > rowBytes)
                break;
            // Works backwards, from a pixel of the copy to its place in the picture, so the copy
            // gets no holes. In the 40 by 20 example at 90 degrees, (25, 10) reads from (20, 5):
            // what was above the centre lands to its right, so positive angles turn clockwise.
            const double sx = (x - cx) * c + cx + (y - cy) * s;
            const double sy = cy - (x - cx) * s + (y - cy) * c;
            const int ix = (int)std::trunc(sx), iy = (int)std::trunc(sy);
            const double fx = sx - ix, fy = sy - iy;
            // Both ways of sampling may read ix + 1 and iy + 1, so those must lie inside the
            // picture too.
            if (ix < 0 || ix + 1 >= W || iy < 0 || iy + 1 >= H)
                continue;
            if (bilinear) {
                auto P = [this](int i, int jj) { return (double)*(const BYTE*)GetPixelAddress(i, jj); };
                // Mixing is sound only because index equals brightness in a gray ramp: halfway
                // between 100 and 200 gives 150. In another palette the mean of two indices could
                // name an unrelated colour.
                const double value = (1 - fy) * ((1 - fx) * P(ix, iy) + fx * P(ix + 1, iy)) +
                                     fy * ((1 - fx) * P(ix, iy + 1) + fx * P(ix + 1, iy + 1));
                row[k] = (BYTE)(int)value;
            } else {
                // Takes the nearest pixel whole, so a premultiplied colour keeps its own alpha; a
                // fraction of exactly 0.5 stays at the lower index.
                const int px = fx > 0.5 ? ix + 1 : ix;
                const int py = fy > 0.5 ? iy + 1 : iy;
                memcpy(&row[k], GetPixelAddress(px, py), Bpp);
            }
        }
        SetBits(m_processed, 0, j, newWidth, 1, row.data());
    }
}
