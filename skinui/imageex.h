#pragma once
// CImageEx: the skin's picture. A CImage whose 32-bit colours are premultiplied by alpha when loaded (so
// per-pixel blending draws them right), with a constant alpha for the whole picture, a processed copy
// (rotated; gray conversion works on it when it exists), nine-part drawing that keeps the corners, and
// draw calls that pick the processed copy and the constant alpha by themselves.
//
// Pictures are usually shared through CRenderManager::GetImage: settings made by one holder (alpha,
// insets, rotation, gray) are seen by all holders of the same picture.
//
// Draw calls set the DC's stretch mode to HALFTONE. Rectangles are (x, y, width, height) unless they are
// RECTs. The source of the processed copy is taken as the table below says (W, H: the picture's own size):
//   Draw(x, y)                whole picture at (x, y, W, H); copy: stretched into (x, y, W, H); with alpha:
//                             the copy's (0, 0, W, H) blended there
//   Draw(x, y, cx, cy)        stretched to (x, y, cx, cy); with alpha the copy's (0, 0, W, H)
//   Draw(rect)                stretched to the rectangle (the whole copy, also with alpha)
//   Draw(x, y, cx, cy, xs, ys)            source (xs, ys, W, H)
//   DrawPart(x, y, cx, cy, xs, ys, ws, hs) source (xs, ys, ws, hs)
// A constant alpha below 255 blends the picture (or its copy) with that alpha. Results: TRUE when the
// picture itself was drawn; FALSE after drawing the processed copy, for an empty picture, and for a zero
// destination width or height (a zero source width or height for DrawPart), which draw nothing.
#include "framework/framework.h"
#include "framework/image.h"

// Layout of a picture, a working record of the rotation.
struct tagImageLayout {
    int width;
    int height;
    int bitsPerPixel;
    int rowSize;        // (width * bits + 31) / 32 * 4
    int bytesPerPixel;  // bits / 8
    int colorCount;     // 2^bits for 8 bits or fewer, else 0
    int imageSize;      // rowSize * height
};

class CImageEx : public CImage {
public:
    // Picture kinds of GetImageType.
    enum { TypeMonochrome = 0, TypeSixteenColors = 1, TypeGrayRamp = 2, TypePalette = 3, TypeTrueColor = 4 };

    CImageEx();
    ~CImageEx() override;

    // Releases the picture's bitmap; the processed copy stays until rotated again or destroyed.
    void Destroy();
    bool LoadFromFile(LPCSTR path);
    bool LoadFromResource(HMODULE module, LPCSTR name, LPCSTR type);
    HBITMAP GetBitmap() const { return (HBITMAP)*this; }

    void SetAlpha(BYTE alpha) { m_alpha = alpha; }
    BYTE GetAlpha() const { return m_alpha; }
    // Copies the four insets (left, top, right, bottom); null leaves them.
    void SetNinePart(const RECT* insets);
    const CRect& GetNinePart() const { return m_ninePart; }
    // 0 keeps the processed copy as it is; any other angle (degrees) rebuilds it rotated.
    void SetRotation(int angle);
    // Gray by the BT.601 luma weights, on the processed copy when there is one, else on the picture itself.
    // Pictures of fewer than 24 bits are left as they are.
    bool ConvertToGray();
    const CImage& GetProcessedCopy() const { return m_processed; }

    BOOL Draw(HDC dc, int x, int y);
    BOOL Draw(HDC dc, int x, int y, int cx, int cy);
    BOOL Draw(HDC dc, const RECT& rect);
    BOOL Draw(HDC dc, int x, int y, int cx, int cy, int xs, int ys);
    BOOL DrawPart(HDC dc, int x, int y, int cx, int cy, int xs, int ys, int ws, int hs);
    // Corners at their size, edges stretched along one axis, the centre along both; empty pieces are skipped.
    BOOL DrawNinePart(HDC dc, int x, int y, int cx, int cy, int left, int top, int right, int bottom);
    BOOL DrawNinePart(HDC dc, const RECT& rect, const RECT& insets);
    BOOL DrawNinePart(HDC dc, const RECT& rect);  // the stored insets
    // Only the four borders of the nine-part split (stored insets); the interior is not painted.
    BOOL DrawFrame(HDC dc, const RECT& rect);
    // Widens the picture to the rectangle's width by stretching a strip of n columns (see imageex.cpp).
    BOOL DrawExtend(HDC dc, const RECT& rect, bool keepLeft, int n);

    // Working operations of the rotation.
    static bool GetImageLayout(const CImage& image, tagImageLayout& layout);
    static bool IsInside(const CImage& image, int x, int y);
    static void SetBits(CImage& image, int x, int y, int w, int h, const BYTE* rows);
    using CImage::GetColorTable;
    using CImage::SetColorTable;
    static void GetColorTable(const CImage& image, RGBQUAD* colors);
    static void SetColorTable(CImage& image, const RGBQUAD* colors);
    static int GetImageType(const CImage& image);

private:
    bool PremultiplyAlpha();
    void Rotate(int angle);
    // Draws the picture, or the processed copy with the given source, by the rules above.
    BOOL DrawSource(HDC dc, int x, int y, int cx, int cy, int xs, int ys, int ws, int hs, const RECT& copySource);

    CRect m_ninePart;
    CImage m_processed;
    BYTE m_alpha;
};
