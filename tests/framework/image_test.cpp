// CImage: pictures in DIB sections, loaded and saved through GDI+, drawn with and without alpha.
#include <gtest/gtest.h>

#include <objidl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/image.h"

namespace {

// Checks CImage by writing pixels straight into its memory and reading the outcome back through a
// file, a stream or a drawing surface. Pictures go to PNG files in the temporary folder, named by
// process id and tag so that two runs at once do not share a file, and a guard object deletes each
// one when its test ends. Drawing is judged on a memory surface filled with a known colour,
// exactly for copies and within a tolerance for blends. The tests share no state, so their order
// does not matter.
std::string TempPng(const char* tag)
{
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%simagetest_%lu_%s.png", dir, ::GetCurrentProcessId(), tag);
    return path;
}

// Deletes the file at the end of the scope, also when a failed ASSERT returns early. Declared
// before the images that use the file, it is destroyed after them.
struct Removed {
    explicit Removed(std::string p) : path(std::move(p)) {}
    ~Removed() { ::DeleteFileA(path.c_str()); }
    std::string path;
};

// A 24-bit memory surface to draw on.
struct Target {
    Target(int w, int h, COLORREF fill)
    {
        dc = ::CreateCompatibleDC(NULL);
        BITMAPINFO info = {};
        // The negative height makes the section top-down; the coordinates given to At run downward
        // either way.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB};
        void* bits;
        bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        old = ::SelectObject(dc, bitmap);
        RECT all = {0, 0, w, h};
        HBRUSH brush = ::CreateSolidBrush(fill);
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
    }
    ~Target()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
    HDC dc;
    HBITMAP bitmap;
    // The bitmap the DC came with. The destructor selects it back first, because a bitmap still
    // selected into a DC cannot be deleted.
    HGDIOBJ old;
};

// The channels are compared one by one, so a small error in one cannot hide a large one in
// another. The macros yield bytes that widen to int, so a difference may be negative before abs.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Writes in the DIB byte order of blue, green, red. The picture must have 24 or 32 bits and the
// point must lie inside it; at 24 bits there is no fourth byte and the alpha is ignored.
void Put(CImage& image, int x, int y, BYTE b, BYTE g, BYTE r, BYTE a = 255)
{
    BYTE* p = (BYTE*)image.GetPixelAddress(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
    if (image.GetBPP() == 32)
        p[3] = a;
}

TEST(ImageTest, CreateMakesBottomUpSectionsOfEveryDepth)
{
    const int depths[] = {1, 4, 8, 16, 24, 32};
    for (int bpp : depths) {
        CImage image;
        ASSERT_TRUE(image.Create(10, 3, bpp)) << bpp;
        EXPECT_FALSE(image.IsNull());
        EXPECT_TRUE(image.IsDIBSection());
        EXPECT_EQ(image.GetWidth(), 10);
        EXPECT_EQ(image.GetHeight(), 3);
        EXPECT_EQ(image.GetBPP(), bpp);
        // Rows are padded to whole 32-bit words: 10 pixels at 1 bit take 4 bytes, and at 24 bits
        // (240 + 31) / 32 * 4 = 32 bytes.
        const int stride = (10 * bpp + 31) / 32 * 4;
        EXPECT_EQ(image.GetPitch(), -stride) << bpp;
        EXPECT_EQ(image.GetBits(), image.GetPixelAddress(0, 0));
        // In a bottom-up section the top row is the last in memory, so row 1 lies one stride below
        // row 0 and the pitch is negative.
        EXPECT_EQ((BYTE*)image.GetPixelAddress(0, 1), (BYTE*)image.GetBits() - stride);
        EXPECT_EQ(image.IsIndexed(), bpp <= 8);
        EXPECT_EQ(image.GetMaxColorTableEntries(), bpp <= 8 ? 1 << bpp : 0);
        BITMAP info;
        ASSERT_TRUE(::GetObjectA((HBITMAP)image, sizeof info, &info));
        EXPECT_EQ(info.bmBitsPixel, bpp);
    }
    CImage image;
    // A zero width and a depth of 12 bits are refused, and the object stays empty.
    EXPECT_FALSE(image.Create(0, 5, 24));
    EXPECT_FALSE(image.Create(5, 5, 12));
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.GetPixelAddress(0, 0), nullptr);

    ASSERT_TRUE(image.Create(4, 4, 32, CImage::createAlphaChannel));
    EXPECT_TRUE(image.HasAlphaChannel());
    EXPECT_EQ(*(DWORD*)image.GetPixelAddress(3, 3), 0u);  // zero-filled
    // Creating over an existing picture replaces it, and the alpha flag is decided anew.
    ASSERT_TRUE(image.Create(4, 4, 24, CImage::createAlphaChannel));
    EXPECT_FALSE(image.HasAlphaChannel());  // only 32-bit pictures carry alpha

    CImage gray;
    ASSERT_TRUE(gray.Create(2, 2, 8));
    RGBQUAD table[256];
    // A new 8-bit picture starts with a gray ramp, where entry 128 is the gray of level 128.
    gray.GetColorTable(0, 256, table);
    EXPECT_EQ(table[0].rgbRed, 0);
    EXPECT_EQ(table[128].rgbGreen, 128);
    EXPECT_EQ(table[255].rgbBlue, 255);
    table[5].rgbRed = 250;
    gray.SetColorTable(5, 1, &table[5]);
    RGBQUAD back;
    gray.GetColorTable(5, 1, &back);
    EXPECT_EQ(back.rgbRed, 250);
}

TEST(ImageTest, SavedPicturesLoadBackWithTheirDepthAndPixels)
{
    Removed alpha(TempPng("alpha")), rgb(TempPng("rgb")), indexed(TempPng("indexed"));
    {
        // The sources are gone before anything is loaded, so what is checked below can only come
        // from the files.
        CImage a, c, p;
        ASSERT_TRUE(a.Create(3, 2, 32, CImage::createAlphaChannel));
        Put(a, 0, 0, 200, 100, 50, 128);
        Put(a, 2, 1, 1, 2, 3, 0);
        ASSERT_EQ(a.Save(alpha.path.c_str()), S_OK);
        ASSERT_TRUE(c.Create(3, 2, 24));
        Put(c, 1, 1, 9, 8, 7);
        ASSERT_EQ(c.Save(rgb.path.c_str()), S_OK);
        ASSERT_TRUE(p.Create(4, 4, 8));
        // RGBQUAD holds blue, green, red, so this is pure red.
        RGBQUAD red = {0, 0, 255, 0};
        p.SetColorTable(7, 1, &red);
        *(BYTE*)p.GetPixelAddress(2, 3) = 7;
        ASSERT_EQ(p.Save(indexed.path.c_str()), S_OK);
    }
    CImage image;
    ASSERT_EQ(image.Load(alpha.path.c_str()), S_OK);
    EXPECT_EQ(image.GetBPP(), 32);
    EXPECT_TRUE(image.HasAlphaChannel());
    const BYTE* p = (const BYTE*)image.GetPixelAddress(0, 0);
    EXPECT_EQ(p[0], 200);  // straight colours, as the file holds them
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 50);
    EXPECT_EQ(p[3], 128);
    EXPECT_EQ(((const BYTE*)image.GetPixelAddress(2, 1))[3], 0);

    ASSERT_EQ(image.Load(rgb.path.c_str()), S_OK);
    EXPECT_EQ(image.GetBPP(), 24);
    EXPECT_FALSE(image.HasAlphaChannel());
    p = (const BYTE*)image.GetPixelAddress(1, 1);
    EXPECT_EQ(p[0], 9);
    EXPECT_EQ(p[2], 7);

    ASSERT_EQ(image.Load(indexed.path.c_str()), S_OK);
    EXPECT_EQ(image.GetBPP(), 8);
    // The index is looked up in the loaded table and not compared with 7, so a reordered palette
    // still passes as long as the colour is right.
    const BYTE index = *(const BYTE*)image.GetPixelAddress(2, 3);
    RGBQUAD color;
    image.GetColorTable(index, 1, &color);
    EXPECT_EQ(color.rgbRed, 255);
    EXPECT_EQ(color.rgbGreen, 0);
}

TEST(ImageTest, LoadFromAStream)
{
    Removed file(TempPng("stream"));
    {
        CImage source;
        ASSERT_TRUE(source.Create(5, 5, 24));
        Put(source, 4, 4, 11, 22, 33);
        ASSERT_EQ(source.Save(file.path.c_str()), S_OK);
    }
    FILE* f = fopen(file.path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<char> bytes(4096);
    // Cuts the buffer to the bytes really read; 4096 is only the upper limit.
    bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
    fclose(f);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
    ::GlobalUnlock(memory);
    IStream* stream = NULL;
    // TRUE hands the memory to the stream, which frees it at its last Release, so there is no
    // GlobalFree here.
    ASSERT_EQ(::CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
    CImage image;
    EXPECT_EQ(image.Load(stream), S_OK);
    // Released before the pixels are read: the loaded picture must not depend on its source
    // stream.
    stream->Release();
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(((const BYTE*)image.GetPixelAddress(4, 4))[2], 33);
}

TEST(ImageTest, FailedLoadsLeaveAnEmptyPicture)
{
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    // The object held a valid 2x2 picture; the failed load must drop it and not leave the old one
    // behind.
    EXPECT_NE(image.Load("no such picture.png"), S_OK);
    EXPECT_TRUE(image.IsNull());
    Removed text(TempPng("text"));
    FILE* f = fopen(text.path.c_str(), "wb");
    fputs("not a picture", f);
    fclose(f);
    EXPECT_NE(image.Load(text.path.c_str()), S_OK);
    EXPECT_TRUE(image.IsNull());
    // The casts choose between the path and the stream overload, as a bare NULL would not.
    EXPECT_NE(image.Load((LPCSTR)NULL), S_OK);
    EXPECT_NE(image.Load((IStream*)NULL), S_OK);
    EXPECT_NE(image.Save(text.path.c_str()), S_OK);  // nothing to save
    Target target(4, 4, RGB(1, 2, 3));
    EXPECT_FALSE(image.Draw(target.dc, 0, 0));
    EXPECT_FALSE(image.AlphaBlend(target.dc, 0, 0));
    EXPECT_EQ(image.GetDC(), (HDC)NULL);
}

TEST(ImageTest, DrawCopiesOrBlendsByTheAlphaChannel)
{
    CImage opaque;
    ASSERT_TRUE(opaque.Create(2, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            Put(opaque, x, y, 0, 0, 200);
    Target target(10, 10, RGB(0, 0, 255));
    // The 2x2 picture covers 1 to 2 in both directions, so (3, 3) keeps the blue fill.
    EXPECT_TRUE(opaque.Draw(target.dc, 1, 1));
    EXPECT_EQ(target.At(1, 1), RGB(200, 0, 0));
    EXPECT_EQ(target.At(3, 3), RGB(0, 0, 255));
    EXPECT_TRUE(opaque.Draw(target.dc, CRect(4, 4, 8, 8)));  // stretched
    // The right and bottom edges are exclusive, so (7, 7) is the last stretched pixel.
    EXPECT_EQ(target.At(7, 7), RGB(200, 0, 0));
    // A constant alpha of 128 over blue: red 200 * 128 / 255 is about 100, blue 255 * 127 / 255 is
    // 127.
    EXPECT_TRUE(opaque.AlphaBlend(target.dc, 0, 0, 1, 1, 0, 0, 1, 1, 128));
    EXPECT_TRUE(Near(target.At(0, 0), RGB(100, 0, 127), 2));

    // Premultiplied half-transparent white over blue.
    CImage alpha;
    ASSERT_TRUE(alpha.Create(1, 1, 32, CImage::createAlphaChannel));
    Put(alpha, 0, 0, 128, 128, 128, 128);
    Target under(2, 2, RGB(0, 0, 255));
    EXPECT_TRUE(alpha.Draw(under.dc, 0, 0, 2, 2));
    // The stored 128 is added to what is left of the blue, 255 * 127 / 255 = 127, which gives 255;
    // red and green stay at 128.
    EXPECT_TRUE(Near(under.At(1, 1), RGB(128, 128, 255), 2));
    alpha.SetHasAlphaChannel(false);  // now copied as it is
    EXPECT_TRUE(alpha.Draw(under.dc, 0, 0));
    EXPECT_EQ(under.At(0, 0), RGB(128, 128, 128));

    EXPECT_TRUE(opaque.StretchBlt(target.dc, 0, 0, 10, 10, 0, 0, 2, 2));
    EXPECT_EQ(target.At(9, 9), RGB(200, 0, 0));
    // BLACKNESS takes nothing from the source, so the red picture leaves black.
    EXPECT_TRUE(opaque.BitBlt(target.dc, 0, 0, BLACKNESS));
    EXPECT_EQ(target.At(0, 0), RGB(0, 0, 0));
}

TEST(ImageTest, TheImageDcIsSharedByNestedUsers)
{
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    HDC first = image.GetDC();
    // The second call returns the same DC, and each GetDC is paired with its own ReleaseDC before
    // Destroy.
    HDC second = image.GetDC();
    ASSERT_NE(first, (HDC)NULL);
    EXPECT_EQ(first, second);
    Target target(2, 2, RGB(9, 9, 9));
    EXPECT_TRUE(image.Draw(target.dc, 0, 0));  // drawing while a user holds the DC
    image.ReleaseDC();
    image.ReleaseDC();
    image.Destroy();
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(image.GetWidth(), 0);
}

}  // namespace
