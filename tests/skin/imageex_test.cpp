// Pictures: premultiplied alpha at load, gray values, rotated sizes, nine-part and frame drawing probed by
// position, constant alpha, resources, and the image class underneath.
#include <gtest/gtest.h>

#include "skinui/imageex.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// Builds small pictures in memory or in files, passes them through CImageEx and checks the
// resulting bytes or the pixels drawn on a Dib. Loading multiplies colours by alpha, and a
// rotation makes a processed copy beside the picture, which gray conversion and drawing then use.
// Most drawing targets are first filled with a sentinel colour that the pictures do not contain,
// so an untouched pixel can be told from a drawn one. Raw bytes are in the order blue, green, red,
// alpha, the reverse of the arguments of RGB.
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0),
               kWhite = RGB(255, 255, 255), kCyan = RGB(0, 255, 255), kMagenta = RGB(255, 0, 255),
               kGray = RGB(128, 128, 128), kBlack = RGB(0, 0, 0), kSentinel = RGB(1, 2, 3);

// A 30 x 30 picture of nine solid 10 x 10 regions (insets 10 split it exactly):
//   red    green  blue
//   yellow white  cyan
//   magenta gray  black
void MakeNineColours(CImageEx& image)
{
    // A fatal assertion leaves only this helper, not the calling test, and it needs a function
    // that returns void.
    ASSERT_TRUE(image.Create(30, 30, 24));
    // Integer division picks the region: pixel (25, 12) gives row 1, column 2, which is cyan.
    const COLORREF regions[3][3] = {{kRed, kGreen, kBlue}, {kYellow, kWhite, kCyan}, {kMagenta, kGray, kBlack}};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            SetPixel(image, x, y, regions[y / 10][x / 10]);
}

struct Probe {
    int x, y;
    COLORREF color;
};

void ExpectProbes(const Dib& dib, const Probe* probes, size_t count)
{
    // Probes are compared exactly, without tolerance, and a miss does not stop the loop, so one
    // run reports all the wrong positions.
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(Hex(dib.Pixel(probes[i].x, probes[i].y)), Hex(probes[i].color))
            << "at " << probes[i].x << "," << probes[i].y;
}

TEST(ImageExTest, LoadingPremultipliesThirtyTwoBitPictures)
{
    TempFile png("premultiply", ".png");
    {
        // The inner block ends the source picture's life before the file is loaded again.
        CImage source;
        ASSERT_TRUE(source.Create(2, 1, 32, CImage::createAlphaChannel));
        BYTE* p = (BYTE*)source.GetPixelAddress(0, 0);
        // Two pixels as stored bytes: the first has alpha 128, the second is opaque.
        const BYTE pixels[8] = {200, 100, 50, 128, 10, 20, 30, 255};
        memcpy(p, pixels, 8);
        ASSERT_EQ(source.Save(png.path.c_str()), S_OK);
    }
    CImageEx image;
    ASSERT_TRUE(image.LoadFromFile(png.path.c_str()));
    EXPECT_EQ(image.GetBPP(), 32);
    EXPECT_TRUE(image.HasAlphaChannel());
    const BYTE* p = (const BYTE*)image.GetPixelAddress(0, 0);
    // Each colour is scaled by 128 / 255: 200 gives 100.4, 100 gives 50.2 and 50 gives 25.1,
    // stored as 100, 50 and 25. Alpha itself is not scaled.
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(p[2], 25);
    EXPECT_EQ(p[3], 128);
    EXPECT_EQ(p[4], 10);  // opaque pixels keep their colour
    EXPECT_EQ(p[5], 20);
    EXPECT_EQ(p[6], 30);
    EXPECT_EQ(p[7], 255);
}

TEST(ImageExTest, TwentyFourBitPicturesLoadUnchanged)
{
    TempFile png("rgb", ".png");
    {
        CImage source;
        ASSERT_TRUE(source.Create(1, 1, 24));
        SetPixel(source, 0, 0, RGB(50, 100, 200));
        ASSERT_EQ(source.Save(png.path.c_str()), S_OK);
    }
    CImageEx image;
    ASSERT_TRUE(image.LoadFromFile(png.path.c_str()));
    EXPECT_EQ(image.GetBPP(), 24);
    EXPECT_FALSE(image.HasAlphaChannel());
    const BYTE* p = (const BYTE*)image.GetPixelAddress(0, 0);
    // The colour was set as red 50, green 100, blue 200, so blue comes first here.
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 50);

    // A failed load also drops the picture held before, so the object is null and not still the
    // old image.
    EXPECT_FALSE(image.LoadFromFile("no such picture.png"));
    EXPECT_TRUE(image.IsNull());
}

TEST(ImageExTest, SkinPicturesLoadFromFilesAndResources)
{
    CImageEx file;
    ASSERT_TRUE(file.LoadFromFile((ProgramDir() + "\\res\\Button\\icon_battery.png").c_str()));
    EXPECT_EQ(file.GetWidth(), 16);
    EXPECT_EQ(file.GetHeight(), 16);
    EXPECT_EQ(file.GetBPP(), 32);
    EXPECT_EQ(((const BYTE*)file.GetPixelAddress(0, 0))[3], 0);  // a transparent corner

    CImageEx jpeg;  // no alpha channel: loaded as 24 bits and left as it is
    ASSERT_TRUE(jpeg.LoadFromFile((ProgramDir() + "\\res\\page-bk\\BK.jpg").c_str()));
    EXPECT_EQ(jpeg.GetBPP(), 24);
    EXPECT_EQ(jpeg.GetWidth(), 800);
    EXPECT_EQ(jpeg.GetHeight(), 530);

    CImageEx resource;
    ASSERT_TRUE(resource.LoadFromResource(NULL, "SKIN_TEST_PNG", "IMAGE"));
    EXPECT_EQ(resource.GetWidth(), 16);
    // Row 8 crosses the middle of the picture, 16 pixels of 4 bytes. Equal bytes mean that the
    // resource path premultiplies just as the file path does.
    EXPECT_EQ(memcmp(resource.GetPixelAddress(0, 8), file.GetPixelAddress(0, 8), 16 * 4), 0);
    EXPECT_FALSE(resource.LoadFromResource(NULL, "NO_SUCH_PICTURE", "IMAGE"));
}

TEST(ImageExTest, GrayUsesTheLumaWeights)
{
    CImageEx image;
    ASSERT_TRUE(image.Create(3, 1, 32, CImage::createAlphaChannel));
    SetPixel(image, 0, 0, kRed, 200);
    SetPixel(image, 1, 0, kGreen);
    SetPixel(image, 2, 0, kBlue);
    EXPECT_TRUE(image.ConvertToGray());
    const BYTE* p = (const BYTE*)image.GetPixelAddress(0, 0);
    // Luma of full red, green and blue: 0.299 x 255 = 76.2, 0.587 x 255 = 149.7 and 0.114 x 255 =
    // 29.1. The 150 shows that the result is rounded, not cut.
    const BYTE expected[3] = {76, 150, 29};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[4 * i], expected[i]) << i;
        EXPECT_EQ(p[4 * i + 1], expected[i]) << i;
        EXPECT_EQ(p[4 * i + 2], expected[i]) << i;
    }
    EXPECT_EQ(p[3], 200);  // alpha untouched
}

TEST(ImageExTest, GrayWorksOnTheRotatedCopyWhenThereIsOne)
{
    CImageEx image;
    ASSERT_TRUE(image.Create(20, 20, 32, CImage::createAlphaChannel));
    FillImage(image, kRed);
    // The rotation creates the copy. From here on the conversion changes that copy and leaves the
    // original pixels alone.
    image.SetRotation(90);
    ASSERT_FALSE(image.GetProcessedCopy().IsNull());
    image.ConvertToGray();
    const BYTE* copy = (const BYTE*)const_cast<CImage&>(image.GetProcessedCopy()).GetPixelAddress(10, 10);
    // Byte 2 is red, the only channel that was set: 76 in the gray copy against 255 in the
    // picture.
    EXPECT_EQ(copy[2], 76);
    EXPECT_EQ(((const BYTE*)image.GetPixelAddress(10, 10))[2], 255);  // the picture itself stays red
}

TEST(ImageExTest, RotatedSizes)
{
    struct Case {
        int width, height, angle;
        // A side is |w cos a| + |h sin a|, and the expected values are its whole part plus one. At
        // 30 degrees 64 x 32 gives 55.4 + 16 = 71.4, so 72, and 32 + 27.7 = 59.7, so 60. At 90
        // degrees 50 becomes 51.
        int rotatedWidth, rotatedHeight;
    } const cases[] = {{100, 50, 90, 51, 101}, {100, 100, 45, 142, 142}, {64, 32, 30, 72, 60}};
    for (const Case& c : cases) {
        CImageEx image;
        ASSERT_TRUE(image.Create(c.width, c.height, 32, CImage::createAlphaChannel));
        FillImage(image, kBlue);
        image.SetRotation(c.angle);
        const CImage& copy = image.GetProcessedCopy();
        EXPECT_EQ(copy.GetWidth(), c.rotatedWidth) << c.angle;
        EXPECT_EQ(copy.GetHeight(), c.rotatedHeight) << c.angle;
        EXPECT_EQ(copy.GetBPP(), 32);
        EXPECT_TRUE(copy.HasAlphaChannel());
    }
    // 45 degrees: the corners outside the turned square stay transparent black, its middle is the picture.
    CImageEx square;
    ASSERT_TRUE(square.Create(100, 100, 32, CImage::createAlphaChannel));
    FillImage(square, kBlue);
    square.SetRotation(45);
    CImage& copy = const_cast<CImage&>(square.GetProcessedCopy());
    EXPECT_EQ(*(const DWORD*)copy.GetPixelAddress(0, 0), 0u);
    // The copy is 142 x 142, so 141 is its last row and column and 71 lies at its middle.
    EXPECT_EQ(*(const DWORD*)copy.GetPixelAddress(141, 141), 0u);
    // Read as a little-endian DWORD, the top byte is alpha and the lowest is blue: opaque pure
    // blue.
    EXPECT_EQ(*(const DWORD*)copy.GetPixelAddress(71, 71), 0xFF0000FFu);
}

TEST(ImageExTest, RotationZeroKeepsTheCopyAndDrawsFromIt)
{
    CImageEx image;
    ASSERT_TRUE(image.Create(100, 50, 32, CImage::createAlphaChannel));
    FillImage(image, kGreen);
    Dib dib(120, 120, kSentinel);
    EXPECT_TRUE(image.Draw(dib.dc(), 0, 0));  // no copy: the picture itself is drawn
    image.SetRotation(90);
    // Going back to angle 0 does not discard the copy made for 90 degrees. Its width is still the
    // turned 50 + 1 = 51, and drawing continues to use it.
    image.SetRotation(0);
    EXPECT_EQ(image.GetProcessedCopy().GetWidth(), 51);
    // The same call returned true before the rotation; once a copy exists the result is false.
    EXPECT_FALSE(image.Draw(dib.dc(), 0, 0));  // drawn from the copy
    EXPECT_FALSE(image.Draw(dib.dc(), CRect(0, 0, 10, 0)));  // zero height: nothing
    EXPECT_FALSE(image.Draw(dib.dc(), 0, 0, 0, 10));
    EXPECT_FALSE(image.DrawPart(dib.dc(), 0, 0, 10, 10, 0, 0, 0, 10));

    // An 8-bit gray picture (rotated with bilinear sampling) keeps its depth and colour table.
    CImageEx gray;
    ASSERT_TRUE(gray.Create(40, 20, 8));
    EXPECT_EQ(CImageEx::GetImageType(gray), CImageEx::TypeGrayRamp);
    gray.SetRotation(90);
    EXPECT_EQ(gray.GetProcessedCopy().GetBPP(), 8);
    EXPECT_EQ(CImageEx::GetImageType(gray.GetProcessedCopy()), CImageEx::TypeGrayRamp);
    // The width comes from the old height of 20, plus one as in the sizes above.
    EXPECT_EQ(gray.GetProcessedCopy().GetWidth(), 21);
}

TEST(ImageExTest, NinePartPiecesLandWhereTheyBelong)
{
    CImageEx image;
    MakeNineColours(image);
    Dib dib(100, 60, kSentinel);
    // Target columns 10 to 89 and rows 10 to 49 are the stretched part; the outer 10 pixels on
    // each side keep their size.
    EXPECT_TRUE(image.DrawNinePart(dib.dc(), 0, 0, 100, 60, 10, 10, 10, 10));
    // Corners keep 10 x 10; edges and centre fill the rest. Probes on both sides of every seam.
    const Probe probes[] = {
        {0, 0, kRed},       {9, 9, kRed},      {10, 0, kGreen},   {89, 9, kGreen},   {90, 0, kBlue},
        {99, 9, kBlue},     {0, 10, kYellow},  {9, 49, kYellow},  {10, 10, kWhite},  {89, 49, kWhite},
        {50, 30, kWhite},   {90, 10, kCyan},   {99, 49, kCyan},   {0, 50, kMagenta}, {9, 59, kMagenta},
        {10, 50, kGray},    {89, 59, kGray},   {90, 50, kBlack},  {99, 59, kBlack},
    };
    ExpectProbes(dib, probes, sizeof probes / sizeof probes[0]);

    // The stored insets, placed at an offset.
    Dib offset(60, 60, kSentinel);
    const RECT insets = {10, 10, 10, 10};
    image.SetNinePart(&insets);
    EXPECT_EQ(image.GetNinePart(), CRect(10, 10, 10, 10));
    // A null pointer leaves the stored insets as they are and does not reset them to zero.
    image.SetNinePart(NULL);
    EXPECT_EQ(image.GetNinePart(), CRect(10, 10, 10, 10));
    // The target covers x 5 to 54 and y 5 to 44, right and bottom excluded. The centre therefore
    // starts at 5 + 10 = 15, the right column at 55 - 10 = 45, and pixel (55, 45) must stay
    // untouched.
    image.DrawNinePart(offset.dc(), CRect(5, 5, 55, 45));
    const Probe placed[] = {{4, 4, kSentinel}, {5, 5, kRed}, {14, 14, kRed}, {15, 15, kWhite}, {54, 44, kBlack},
                            {55, 45, kSentinel}, {44, 5, kGreen}, {45, 5, kBlue}};
    ExpectProbes(offset, placed, sizeof placed / sizeof placed[0]);
}

TEST(ImageExTest, NarrowNinePartKeepsTheCornersOnly)
{
    CImageEx image;
    MakeNineColours(image);
    Dib dib(16, 40, kSentinel);
    // The insets need 10 + 10 = 20 columns but only 16 exist, so no width is left for the middle
    // column. The height of 40 still leaves 20 rows for the side edges, which is why yellow
    // appears at y 20.
    image.DrawNinePart(dib.dc(), 0, 0, 16, 40, 10, 10, 10, 10);
    EXPECT_FALSE(dib.Contains(kGreen));  // no top edge
    EXPECT_FALSE(dib.Contains(kWhite));  // no centre
    EXPECT_FALSE(dib.Contains(kGray));   // no bottom edge
    EXPECT_EQ(Hex(dib.Pixel(2, 2)), Hex(kRed));
    EXPECT_EQ(Hex(dib.Pixel(13, 2)), Hex(kBlue));
    EXPECT_EQ(Hex(dib.Pixel(2, 20)), Hex(kYellow));
    EXPECT_EQ(Hex(dib.Pixel(13, 38)), Hex(kBlack));
}

TEST(ImageExTest, ZeroInsetsStretchTheWholePicture)
{
    CImageEx image;
    MakeNineColours(image);
    Dib dib(60, 60, kSentinel);
    // Without insets there are no corners or edges, and the centre piece is the whole picture at
    // twice its size: target (57, 57) shows source pixel (28, 28), which is black.
    image.DrawNinePart(dib.dc(), CRect(0, 0, 60, 60), CRect(0, 0, 0, 0));
    const Probe probes[] = {{2, 2, kRed}, {30, 30, kWhite}, {57, 57, kBlack}, {30, 2, kGreen}};
    ExpectProbes(dib, probes, sizeof probes / sizeof probes[0]);
}

TEST(ImageExTest, FrameLeavesTheInteriorAlone)
{
    CImageEx image;
    MakeNineColours(image);
    const RECT insets = {10, 10, 10, 10};
    image.SetNinePart(&insets);
    Dib dib(100, 60, kSentinel);
    EXPECT_TRUE(image.DrawFrame(dib.dc(), CRect(0, 0, 100, 60)));
    // The corners show the colours of the top and bottom edges, not the red, blue, magenta and
    // black that DrawNinePart puts there. Pixel (11, 11) lies just inside the insets and must keep
    // the sentinel.
    const Probe probes[] = {{50, 30, kSentinel}, {11, 11, kSentinel}, {5, 30, kYellow},   {95, 30, kCyan},
                            {5, 5, kGreen},      {95, 5, kGreen},     {5, 55, kGray},     {95, 55, kGray}};
    ExpectProbes(dib, probes, sizeof probes / sizeof probes[0]);
}

TEST(ImageExTest, ExtendStretchesAStripOfColumns)
{
    CImageEx image;  // 10 x 4: columns 0-4 red, 5-9 blue
    ASSERT_TRUE(image.Create(10, 4, 24));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            SetPixel(image, x, y, x < 5 ? kRed : kBlue);
    Dib keep(30, 4, kSentinel), right(30, 4, kSentinel), narrow(30, 4, kSentinel);
    // With true the picture keeps its size at the left, so x 2 and x 7 show columns 2 and 7. The
    // blue right end is stretched over the remaining 20 pixels.
    image.DrawExtend(keep.dc(), CRect(0, 0, 30, 4), true, 2);
    const Probe kept[] = {{2, 1, kRed}, {7, 1, kBlue}, {20, 1, kBlue}, {29, 1, kBlue}};
    ExpectProbes(keep, kept, 4);
    // With false the picture sits at the right, from x 20: x 22 is column 2, red, and x 27 is
    // column 7, blue. The 20 pixels before it are filled from the red left end.
    image.DrawExtend(right.dc(), CRect(0, 0, 30, 4), false, 2);
    const Probe pushed[] = {{0, 1, kRed}, {19, 1, kRed}, {22, 1, kRed}, {27, 1, kBlue}};
    ExpectProbes(right, pushed, 4);
    // A target narrower than the picture shows its last columns. Six pixels show columns 4 to 9,
    // so x 0 is red and x 1 is already blue. The sentinel at x 6 shows that nothing passes the
    // target's edge.
    image.DrawExtend(narrow.dc(), CRect(0, 0, 6, 4), false, 2);
    const Probe tail[] = {{0, 1, kRed}, {1, 1, kBlue}, {5, 1, kBlue}, {6, 1, kSentinel}};
    ExpectProbes(narrow, tail, 4);
}

TEST(ImageExTest, ConstantAlphaBlendsThePicture)
{
    CImageEx image;
    ASSERT_TRUE(image.Create(10, 10, 24));
    FillImage(image, kWhite);
    image.SetAlpha(128);
    Dib dib(10, 10, kBlack);
    image.Draw(dib.dc(), 0, 0);
    // White at 128 over black gives 255 x 128 / 255 = 128. The tolerance of 2 absorbs rounding in
    // the blend.
    EXPECT_TRUE(Near(dib.Pixel(5, 5), RGB(128, 128, 128), 2)) << Hex(dib.Pixel(5, 5));

    // The same through the rotated copy (which carries an alpha channel).
    CImageEx rotated;
    ASSERT_TRUE(rotated.Create(10, 10, 32, CImage::createAlphaChannel));
    FillImage(rotated, kWhite);
    // A half turn leaves a solid square looking the same, so the expected gray depends on the
    // alpha alone, while drawing still goes through the copy.
    rotated.SetRotation(180);
    rotated.SetAlpha(64);
    Dib under(30, 30, kBlack);
    rotated.Draw(under.dc(), CRect(0, 0, 30, 30));
    EXPECT_TRUE(Near(under.Pixel(15, 15), RGB(64, 64, 64), 2)) << Hex(under.Pixel(15, 15));
}

TEST(ImageExTest, PerPixelAlphaBlendsPremultipliedColours)
{
    TempFile png("alpha", ".png");
    {
        CImage source;
        ASSERT_TRUE(source.Create(1, 1, 32, CImage::createAlphaChannel));
        const BYTE pixel[4] = {200, 100, 50, 128};
        memcpy(source.GetPixelAddress(0, 0), pixel, 4);
        ASSERT_EQ(source.Save(png.path.c_str()), S_OK);
    }
    CImageEx image;
    ASSERT_TRUE(image.LoadFromFile(png.path.c_str()));
    Dib dib(4, 4, kWhite);
    image.Draw(dib.dc(), 0, 0, 4, 4);
    // premultiplied source + white * (1 - 128/255)
    const COLORREF expected = RGB(25 + 127, 50 + 127, 100 + 127);
    EXPECT_TRUE(Near(dib.Pixel(1, 1), expected, 2)) << Hex(dib.Pixel(1, 1));
}

TEST(ImageExTest, SetBitsClipsAtThePictureEdges)
{
    CImage image;
    ASSERT_TRUE(image.Create(4, 4, 8));
    const BYTE rows[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The block's pixel (1, 1), value 5, lands on picture pixel (0, 0). Reading still steps by the
    // block's full width of 3, so the next row starts at 8 and not at 7.
    CImageEx::SetBits(image, -1, -1, 3, 3, rows);  // skips one leading column and row of the block
    EXPECT_EQ(*(BYTE*)image.GetPixelAddress(0, 0), 5);
    EXPECT_EQ(*(BYTE*)image.GetPixelAddress(1, 0), 6);
    EXPECT_EQ(*(BYTE*)image.GetPixelAddress(0, 1), 8);
    EXPECT_EQ(*(BYTE*)image.GetPixelAddress(1, 1), 9);
    // The clipped block covers only columns 0 and 1, so this pixel keeps the zero it had.
    EXPECT_EQ(*(BYTE*)image.GetPixelAddress(2, 0), 0);
    // Here the far side is cut, and the block's first value, 1, is the one that lands.
    CImageEx::SetBits(image, 3, 3, 3, 3, rows);  // only one pixel lies inside
    EXPECT_EQ(*(BYTE*)image.GetPixelAddress(3, 3), 1);
    CImageEx::SetBits(image, 4, 0, 3, 3, rows);  // outside: nothing
    EXPECT_TRUE(CImageEx::IsInside(image, 3, 3));
    // Coordinates run from 0 to 3 in a picture 4 wide; the width itself is already outside.
    EXPECT_FALSE(CImageEx::IsInside(image, 4, 0));
    tagImageLayout layout;
    ASSERT_TRUE(CImageEx::GetImageLayout(image, layout));
    // Four pixels of 8 bits are 4 bytes, already a multiple of the 4 to which bitmap rows are
    // padded. Four such rows make 16 bytes, and 8 bits allow 256 colours.
    EXPECT_EQ(layout.rowSize, 4);
    EXPECT_EQ(layout.colorCount, 256);
    EXPECT_EQ(layout.imageSize, 16);
}

TEST(ImageExTest, ImageTypesFromDepthAndColourTable)
{
    CImage mono, sixteen, palette, truecolor, empty;
    ASSERT_TRUE(mono.Create(2, 2, 1));
    ASSERT_TRUE(sixteen.Create(2, 2, 4));
    ASSERT_TRUE(palette.Create(2, 2, 8));
    ASSERT_TRUE(truecolor.Create(2, 2, 24));
    // Green and blue stay zero, so the entries rise evenly but are not gray. The ramp test must
    // compare all the channels to tell this table from a gray one.
    RGBQUAD table[256] = {};
    for (int i = 0; i < 256; ++i)
        table[i].rgbRed = (BYTE)i;  // red ramp, not gray
    palette.SetColorTable(0, 256, table);
    // A picture that was never created is reported as monochrome, like a real 1-bit one, so a
    // caller that must tell them apart has to check IsNull as well.
    EXPECT_EQ(CImageEx::GetImageType(empty), CImageEx::TypeMonochrome);
    EXPECT_EQ(CImageEx::GetImageType(mono), CImageEx::TypeMonochrome);
    EXPECT_EQ(CImageEx::GetImageType(sixteen), CImageEx::TypeSixteenColors);
    EXPECT_EQ(CImageEx::GetImageType(palette), CImageEx::TypePalette);
    EXPECT_EQ(CImageEx::GetImageType(truecolor), CImageEx::TypeTrueColor);
    RGBQUAD back[256];
    // The target array has room for all 256 entries of an 8-bit picture. Entry 200 must come back
    // with the red value stored above.
    CImageEx::GetColorTable(palette, back);
    EXPECT_EQ(back[200].rgbRed, 200);
}

}  // namespace
