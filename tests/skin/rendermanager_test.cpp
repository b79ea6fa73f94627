// The render manager: the picture cache and its reference counts, where pictures are loaded from, fonts,
// anchored rectangles and the drawing primitives.
#include <gtest/gtest.h>

#include "skinui/rendermanager.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// These tests share the one CRenderManager that GetInstance hands out, so its picture cache, font
// list and default font carry over from test to test. Counts are therefore compared with a value
// read at the start of the test, and pictures that were obtained are released again. Drawing is
// checked by painting into an in-memory Dib and reading single pixels back. Where the search order
// for files matters, the test writes its own small pictures, so that the colour tells which file
// was loaded.
const char kButton[] = "res\\Button\\button_blue_01.png";

CRenderManager* Render()
{
    return CRenderManager::GetInstance();
}

// Writes a 4 x 4 picture of one colour.
void WritePicture(const std::string& path, COLORREF color)
{
    CImage image;
    // A failed ASSERT_ leaves only this helper; the calling test goes on with its next statement.
    ASSERT_TRUE(image.Create(4, 4, 24));
    FillImage(image, color);
    ASSERT_EQ(image.Save(path.c_str()), S_OK);
}

COLORREF FirstPixel(CImageEx* image)
{
    // The bytes of a pixel lie in the order blue, green, red, so they are swapped for RGB. Only
    // the first three are read, which suits 24-bit and 32-bit pictures alike.
    const BYTE* p = (const BYTE*)image->GetPixelAddress(0, 0);
    return RGB(p[2], p[1], p[0]);
}

TEST(RenderManagerTest, OneInstance)
{
    EXPECT_EQ(CRenderManager::GetInstance(), CRenderManager::GetInstance());
}

// Follows one picture through its life: two requests make the count 2, each release takes one off,
// and at 0 the entry leaves the cache.
TEST(RenderManagerTest, EqualPathsShareOnePictureWithCountedReferences)
{
    const int cached = Render()->GetCachedImageCount();
    char copy[64];
    strcpy(copy, kButton);  // the same text in another buffer
    CImageEx* first = Render()->GetImage(kButton);
    CImageEx* second = Render()->GetImage(copy);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Render()->GetRefCount(first), 2);
    EXPECT_EQ(Render()->GetCachedImageCount(), cached + 1);

    // A changed buffer cannot hand out the old picture for a new path.
    strcpy(copy, "res\\Button\\button_blue_02.png");
    CImageEx* other = Render()->GetImage(copy);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);

    // ReleaseImage sets the pointer variable it is given to null. Passing a second variable keeps
    // the address in `first` for the count queries below.
    CImageEx* holder = first;
    Render()->ReleaseImage(holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(Render()->GetRefCount(first), 1);
    Render()->ReleaseImage(second);
    // From here `first` is only an address to look up; the picture behind it must not be used any
    // more.
    EXPECT_EQ(Render()->GetRefCount(first), 0);
    Render()->ReleaseImage(other);
    EXPECT_EQ(Render()->GetCachedImageCount(), cached);

    // The next request loads the file again.
    CImageEx* again = Render()->GetImage(kButton);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Render()->GetRefCount(again), 1);
    // The width shows that the new entry holds a loaded picture and not an empty one.
    EXPECT_EQ(again->GetWidth(), 80);
    Render()->ReleaseImage(again);
}

TEST(RenderManagerTest, SettingsOnASharedPictureAreSeenByAllHolders)
{
    CImageEx* a = Render()->GetImage(kButton);
    CImageEx* b = Render()->GetImage(kButton);
    ASSERT_NE(a, nullptr);
    // Both requests returned the same object, so a value set through one pointer is read through
    // the other. Code that wants a private alpha cannot get it from a shared picture.
    a->SetAlpha(100);
    EXPECT_EQ(b->GetAlpha(), 100);
    a->SetAlpha(255);
    Render()->ReleaseImage(a);
    Render()->ReleaseImage(b);
}

TEST(RenderManagerTest, FailuresAndForeignPictures)
{
    const int cached = Render()->GetCachedImageCount();
    EXPECT_EQ(Render()->GetImage(NULL), nullptr);
    EXPECT_EQ(Render()->GetImage(""), nullptr);
    EXPECT_EQ(Render()->GetImage("res\\none\\missing.png"), nullptr);
    EXPECT_EQ(Render()->GetCachedImageCount(), cached);  // a failed load leaves no entry

    // This picture lives on the stack, so a release that deleted it would be an error; the
    // unchanged pointer shows that the cache did not take it for its own.
    CImageEx foreign;
    CImageEx* pointer = &foreign;
    Render()->ReleaseImage(pointer);
    EXPECT_EQ(pointer, &foreign);  // not the cache's: left alone
    CImageEx* none = NULL;
    Render()->ReleaseImage(none);
    EXPECT_EQ(none, nullptr);

    // With two arguments the picture comes from a resource, given by name and type, and it is
    // released like one from a file.
    CImageEx* resource = Render()->GetImage("SKIN_TEST_PNG", "IMAGE");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetWidth(), 16);
    Render()->ReleaseImage(resource);
}

TEST(RenderManagerTest, APictureBesideTheProgramComesBeforeTheCurrentFolder)
{
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // Moving to the temp folder makes the current folder differ from the program's, so the two
    // places can hold different files of one name.
    ASSERT_TRUE(::SetCurrentDirectoryA(temp));

    char name[64];
    // The process id keeps two runs at the same time from writing and deleting each other's files.
    snprintf(name, sizeof name, "where_%lu.png", ::GetCurrentProcessId());
    const std::string besideProgram = ProgramDir() + "\\" + name;
    // GetTempPath ends its result with a backslash, so the name follows directly; ProgramDir has
    // none, hence the "\\" above.
    const std::string inCurrent = std::string(temp) + name;
    WritePicture(besideProgram, RGB(0, 0, 255));
    WritePicture(inCurrent, RGB(255, 0, 0));

    CImageEx* image = Render()->GetImage(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Hex(FirstPixel(image)), Hex(RGB(0, 0, 255)));
    // The release must come before the second request. While the entry is still cached, the same
    // name would return the blue picture without a look at the disk.
    Render()->ReleaseImage(image);

    ::DeleteFileA(besideProgram.c_str());
    image = Render()->GetImage(name);  // only the current folder has it now
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Hex(FirstPixel(image)), Hex(RGB(255, 0, 0)));
    Render()->ReleaseImage(image);

    ::DeleteFileA(inCurrent.c_str());
    ::SetCurrentDirectoryA(previous);
}

TEST(RenderManagerTest, ModuleDirHasNoTrailingBackslash)
{
    char dir[MAX_PATH];
    EXPECT_TRUE(Render()->GetModuleDir(dir, MAX_PATH));
    EXPECT_EQ(std::string(dir), ProgramDir());
    char small[4];
    Render()->GetModuleDir(small, sizeof small);
    // Four bytes hold three characters and the closing zero, so the path is cut: a program
    // somewhere on drive C gives "C:\".
    EXPECT_EQ(std::string(small), ProgramDir().substr(0, 3));
}

TEST(RenderManagerTest, FontsByIndex)
{
    // Weights are checked against the stock GUI font, because new fonts are expected to start from
    // its weight.
    LOGFONTA stock;
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    // Indexes start at 0, so the two new fonts get `count` and `count + 1`, and `count + 2` is the
    // first one out of range.
    const int count = Render()->GetFontCount();
    Render()->AddFont("宋体", 14, FALSE, FALSE, FALSE);
    Render()->AddFont("微软雅黑", 18, TRUE, TRUE, TRUE);
    ASSERT_EQ(Render()->GetFontCount(), count + 2);
    EXPECT_EQ(Render()->GetLastFont(), Render()->GetFont(count + 1));
    EXPECT_EQ(Render()->GetFont(count + 2), (HFONT)NULL);
    EXPECT_EQ(Render()->GetFont(-1), (HFONT)NULL);

    LOGFONTA plain, bold;
    ASSERT_TRUE(::GetObjectA(Render()->GetFont(count), sizeof plain, &plain));
    ASSERT_TRUE(::GetObjectA(Render()->GetFont(count + 1), sizeof bold, &bold));
    EXPECT_STREQ(plain.lfFaceName, "宋体");
    // A negative lfHeight asks for the character height without internal leading, so size 14 is
    // stored as -14.
    EXPECT_EQ(plain.lfHeight, -14);
    EXPECT_EQ(plain.lfWeight, stock.lfWeight);
    EXPECT_EQ(plain.lfCharSet, DEFAULT_CHARSET);
    // Bold adds 700 to the stock weight and does not replace it: a stock weight of 400 gives 1100.
    EXPECT_EQ(bold.lfWeight, stock.lfWeight + 700);
    EXPECT_EQ(bold.lfUnderline, 1);
    EXPECT_EQ(bold.lfItalic, 1);
    EXPECT_EQ(bold.lfHeight, -18);
}

TEST(RenderManagerTest, ReplacedDefaultFontsStayUsable)
{
    HFONT before = Render()->GetDefaultFont();
    LOGFONTA font;
    // GetObject fails for a deleted handle, so its success after the replacement below shows that
    // the old font still exists.
    ASSERT_TRUE(::GetObjectA(before, sizeof font, &font));
    EXPECT_TRUE(Render()->CreateDefaultFont("黑体", 16, FALSE, FALSE, FALSE));
    HFONT after = Render()->GetDefaultFont();
    EXPECT_NE(after, before);
    EXPECT_TRUE(::GetObjectA(before, sizeof font, &font));  // controls made earlier still hold it
    // The default font stays set for later tests, so this one ends by choosing another in place of
    // the 16-high one.
    EXPECT_TRUE(Render()->CreateDefaultFont("宋体", 12, FALSE, FALSE, FALSE));
}

TEST(RenderManagerTest, AnchoredRectanglesInAClientArea)
{
    HWND window = CreateTestWindow("STATIC", WS_POPUP, 200, 100);
    ASSERT_NE(window, (HWND)NULL);
    tagAnchorPos pos;
    // As the cases here show, anchor 0 measures from the top left corner, 1 from the top right, 2
    // from the bottom left and 3 from the bottom right, with offsets pointing inwards. In this 200
    // x 100 client area, (10, 10) from anchor 3 is (190, 90).
    pos.anchor1 = 3;
    pos.anchor2 = 3;
    pos.point1 = CPoint(10, 10);
    pos.point2 = CPoint(0, 0);
    RECT rect = {0, 0, 0, 0};
    Render()->CalcAnchorRect(window, &pos, &rect);
    EXPECT_EQ(CRect(rect), CRect(190, 90, 200, 100));

    pos.anchor1 = 0;
    pos.anchor2 = 9;  // unknown: the second corner keeps what the rectangle held
    pos.point1 = CPoint(5, 6);
    rect = RECT{1, 2, 33, 44};
    Render()->CalcAnchorRect(window, &pos, &rect);
    EXPECT_EQ(CRect(rect), CRect(5, 6, 33, 44));

    struct Case {
        int a1, a2, x1, y1, x2, y2;
        // Row by row: fixed at the top left; held at the right edge (200 - 100 = 100 and 200 - 10
        // = 190); stretched with a margin of 10 on all sides; held at the bottom edge (100 - 30 =
        // 70 and 100 - 5 = 95).
        CRect expected;
    } const cases[] = {{0, 0, 10, 20, 110, 45, CRect(10, 20, 110, 45)},
                       {1, 1, 100, 20, 10, 45, CRect(100, 20, 190, 45)},
                       {0, 3, 10, 10, 10, 10, CRect(10, 10, 190, 90)},
                       {2, 2, 5, 30, 50, 5, CRect(5, 70, 50, 95)}};
    for (const Case& c : cases) {
        tagAnchorPos p;
        p.anchor1 = c.a1;
        p.anchor2 = c.a2;
        p.point1 = CPoint(c.x1, c.y1);
        p.point2 = CPoint(c.x2, c.y2);
        RECT r = {0, 0, 0, 0};
        Render()->CalcAnchorRect(window, &p, &r);
        EXPECT_EQ(CRect(r), c.expected) << c.a1 << "," << c.a2;
    }
    ::DestroyWindow(window);
}

TEST(RenderManagerTest, SolidFillsLinesAndFrames)
{
    Dib dib(40, 40, RGB(255, 255, 255));
    const RECT all = {0, 0, 40, 40};
    Render()->FillSolidRect(dib.dc(), &all, RGB(10, 20, 30));
    EXPECT_EQ(Hex(dib.Pixel(20, 20)), Hex(RGB(10, 20, 30)));
    // The fill leaves its colour behind as the DC's background colour, which matters to whoever
    // draws opaque text afterwards.
    EXPECT_EQ(::GetBkColor(dib.dc()), RGB(10, 20, 30));

    const RECT frame = {5, 5, 35, 35};
    // A pen 3 wide covers columns 5, 6 and 7; columns 4 and 8 must keep the fill colour.
    Render()->DrawRect(dib.dc(), &frame, 3, RGB(200, 0, 0));
    EXPECT_EQ(Hex(dib.Pixel(5, 20)), Hex(RGB(200, 0, 0)));
    EXPECT_EQ(Hex(dib.Pixel(7, 20)), Hex(RGB(200, 0, 0)));  // the pen lies inside the rectangle
    EXPECT_EQ(Hex(dib.Pixel(8, 20)), Hex(RGB(10, 20, 30)));  // hollow
    EXPECT_EQ(Hex(dib.Pixel(4, 20)), Hex(RGB(10, 20, 30)));

    // A line is passed as a rectangle whose corners are its end points, here (0, 2) and (40, 2),
    // so the height is 0.
    const RECT line = {0, 2, 40, 2};
    Render()->DrawLine(dib.dc(), &line, 1, RGB(0, 0, 200));
    EXPECT_EQ(Hex(dib.Pixel(20, 2)), Hex(RGB(0, 0, 200)));

    const RECT text = {0, 10, 40, 30};
    HGDIOBJ font = ::GetCurrentObject(dib.dc(), OBJ_FONT);
    // Null text has no pixels to check: the call must simply return, and the font check below
    // covers it too.
    Render()->DrawText(dib.dc(), &text, NULL, 0xFF000000, Render()->GetDefaultFont(), DT_SINGLELINE);
    SIZE size = Render()->GetTextSize(dib.dc(), "中文", Render()->GetDefaultFont(), 0);
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(::GetCurrentObject(dib.dc(), OBJ_FONT), font);  // fonts are selected for the call only
    size = Render()->GetTextSize(dib.dc(), NULL, Render()->GetDefaultFont(), 0);
    EXPECT_EQ(size.cx, 0);
}

TEST(RenderManagerTest, GradientsAndTheirFallbacks)
{
    // The count is rounded down to a power of two, so 3 becomes 2 and 31 becomes 16.
    EXPECT_EQ(CRenderManager::GradientStripCount(3), 2);
    EXPECT_EQ(CRenderManager::GradientStripCount(4), 4);
    EXPECT_EQ(CRenderManager::GradientStripCount(31), 16);
    EXPECT_EQ(CRenderManager::GradientStripCount(100), 64);

    Dib dib(100, 10, RGB(9, 9, 9));
    const RECT rect = {0, 0, 100, 10};
    Render()->DrawGradient(dib.dc(), &rect, 0x00FF0000, 0x000000FF, FALSE, 64);  // both alphas 0: nothing
    EXPECT_EQ(Hex(dib.Pixel(50, 5)), Hex(RGB(9, 9, 9)));

    // These colours are ARGB with red in bits 16 to 23, unlike COLORREF, where red is the lowest
    // byte.
    Render()->DrawGradient(dib.dc(), &rect, 0xFFFF0000, 0xFF0000FF, FALSE, 64);  // opaque, red to blue
    EXPECT_GT(Red(dib.Pixel(0, 5)), 240);
    EXPECT_GT(Blue(dib.Pixel(99, 5)), 240);
    EXPECT_LT(Red(dib.Pixel(99, 5)), 15);

    // Strip fill with 2 strips: the second colour at the far edge, the mean before it.
    Dib strips(100, 10, RGB(9, 9, 9));
    // The 3 asked for becomes 2 strips of 50 columns, so the colour changes between columns 49 and
    // 50; the mean of 0 and 200 is 100.
    CRenderManager::FillGradientStrips(strips.dc(), &rect, 0xFF000000, 0xFFC8C8C8, FALSE, 3);
    EXPECT_EQ(Hex(strips.Pixel(99, 5)), Hex(RGB(200, 200, 200)));
    EXPECT_EQ(Hex(strips.Pixel(50, 5)), Hex(RGB(200, 200, 200)));
    EXPECT_EQ(Hex(strips.Pixel(49, 5)), Hex(RGB(100, 100, 100)));
    EXPECT_EQ(Hex(strips.Pixel(0, 5)), Hex(RGB(100, 100, 100)));
    const RECT tall = {0, 0, 10, 10};
    // 64 strips over 10 rows: the first strips are empty; the bottom row is strip 6, (128 * 58) >> 6.
    CRenderManager::FillGradientStrips(strips.dc(), &tall, 0xFF000000, 0xFF808080, TRUE, 100);
    EXPECT_EQ(Hex(strips.Pixel(5, 9)), Hex(RGB(116, 116, 116)));

    // The software blend: opaque source pixels replace, transparent ones keep the destination.
    Dib source(2, 1, RGB(0, 0, 0)), dest(2, 1, RGB(50, 60, 70));
    ::SetPixelV(source.dc(), 0, 0, RGB(200, 100, 0));
    {
        // GDI colour calls do not set the alpha byte, so it is written straight into the bitmap's
        // memory. GdiFlush has to come first, because GDI may still hold the pixel drawing in its
        // batch.
        BITMAP info;
        ::GetObjectA(::GetCurrentObject(source.dc(), OBJ_BITMAP), sizeof info, &info);
        ::GdiFlush();
        ((DWORD*)info.bmBits)[0] |= 0xFF000000u;  // pixel 0 opaque, pixel 1 transparent
    }
    // The constant alpha of 255 changes nothing, so only the alpha of each source pixel decides
    // the result.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(CRenderManager::SoftwareAlphaBlend(dest.dc(), 0, 0, 2, 1, source.dc(), 0, 0, 2, 1, blend));
    EXPECT_EQ(Hex(dest.Pixel(0, 0)), Hex(RGB(200, 100, 0)));
    EXPECT_EQ(Hex(dest.Pixel(1, 0)), Hex(RGB(50, 60, 70)));
}

}  // namespace
