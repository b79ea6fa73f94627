// Drawing: memory DCs and bitmaps, fills and copies, text, GDI objects and their selection, regions.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/framework/testutil.h"

namespace {

// A 24-bit off-screen surface of the screen's format.
struct Surface {
    // A new memory DC holds a one-pixel monochrome bitmap, so the real bitmap is made compatible
    // with the screen DC; made from the memory DC it would be monochrome. The checks are EXPECT
    // because ASSERT returns from the function, which a constructor does not allow.
    Surface(int width, int height)
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(NULL));
        CClientDC screen(NULL);
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, width, height));
        old = dc.SelectObject(&bitmap);
    }
    // Members are destroyed in reverse order, the bitmap before the DC. GDI does not delete a
    // bitmap that is still selected, so the previous one is put back first.
    ~Surface() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old;
};

TEST(DcTest, FillCopyAndStretch)
{
    // The second surface is twice the first in both directions, which makes the stretch below an
    // exact doubling.
    Surface a(40, 20), b(80, 40);
    a.dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    a.dc.FillSolidRect(CRect(10, 5, 20, 15), RGB(200, 0, 0));
    EXPECT_EQ(a.dc.GetPixel(12, 7), RGB(200, 0, 0));
    // The red rectangle covers x from 10 to 19, so 9 is the last white column on its left.
    EXPECT_EQ(a.dc.GetPixel(9, 7), RGB(255, 255, 255));
    EXPECT_EQ(a.dc.GetBkColor(), RGB(200, 0, 0));  // FillSolidRect leaves its colour as background colour

    b.dc.FillSolidRect(0, 0, 80, 40, RGB(0, 0, 0));
    EXPECT_TRUE(b.dc.BitBlt(0, 0, 40, 20, &a.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(b.dc.GetPixel(12, 7), RGB(200, 0, 0));
    // The copy is 40 pixels wide, so x = 50 still shows the black fill.
    EXPECT_EQ(b.dc.GetPixel(50, 7), RGB(0, 0, 0));

    // This mode repeats or drops whole pixels without blending them, so exact colours can be
    // compared after the stretch.
    b.dc.SetStretchBltMode(COLORONCOLOR);
    EXPECT_TRUE(b.dc.StretchBlt(0, 0, 80, 40, &a.dc, 0, 0, 40, 20, SRCCOPY));
    EXPECT_EQ(b.dc.GetPixel(24, 14), RGB(200, 0, 0));  // (12, 7) scaled by two
    // Halved, this is (9, 7) in the source, just left of the red rectangle.
    EXPECT_EQ(b.dc.GetPixel(18, 14), RGB(255, 255, 255));

    BITMAP info = {};
    ASSERT_TRUE(b.bitmap.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 80);
    EXPECT_EQ(info.bmHeight, 40);
}

// Counts the pixels of the area that differ from the background; right and bottom are excluded.
// The area must lie inside the surface, because GetPixel returns CLR_INVALID outside it and that
// would count as ink.
int InkPixels(CDC& dc, const CRect& area, COLORREF background)
{
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ink += dc.GetPixel(x, y) != background;
    return ink;
}

TEST(DcTest, ChineseTextIsMeasuredAndDrawn)
{
    Surface s(200, 40);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "微软雅黑"));
    // Kept so that the font can be deselected at the end; it is declared after the surface and so
    // is destroyed before the surface's DC.
    CFont* before = s.dc.SelectObject(&font);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(s.dc.GetCurrentFont()->m_hObject, font.m_hObject);

    const CSize one = s.dc.GetTextExtent("中", -1);
    const CSize two = s.dc.GetTextExtent(CString("中文"));
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, 2 * one.cx);  // one glyph per double-byte character
    EXPECT_EQ(two.cy, one.cy);

    s.dc.FillSolidRect(0, 0, 200, 40, RGB(255, 255, 255));
    // With a transparent background only the glyph strokes change the white surface, which is what
    // InkPixels relies on.
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(RGB(0, 0, 0));
    CRect box(0, 0, 100, 40);
    EXPECT_GT(s.dc.DrawText(CString("中文"), &box, DT_LEFT | DT_TOP | DT_SINGLELINE), 0);
    EXPECT_GT(InkPixels(s.dc, CRect(0, 0, two.cx, two.cy), RGB(255, 255, 255)), 10);
    EXPECT_TRUE(s.dc.TextOut(110, 0, CString("电")));
    EXPECT_TRUE(s.dc.ExtTextOut(150, 0, ETO_CLIPPED, CRect(150, 0, 200, 40), CString("池"), NULL));
    EXPECT_GT(InkPixels(s.dc, CRect(110, 0, 200, 40), RGB(255, 255, 255)), 10);

    // SelectObject returns the object it replaces, here the wrapper of the test's own font.
    EXPECT_EQ(s.dc.SelectObject(before), CFont::FromHandle((HFONT)font.m_hObject));
}

TEST(DcTest, GdiObjectsOwnTheirHandles)
{
    // Declared outside the block so that the raw handle can still be queried after the pen object
    // is gone.
    HPEN handle;
    {
        CPen pen(PS_SOLID, 2, RGB(1, 2, 3));
        handle = (HPEN)pen.m_hObject;
        LOGPEN lp = {};
        ASSERT_TRUE(pen.GetLogPen(&lp));
        EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    }
    EXPECT_EQ(::GetObjectType(handle), 0u);  // deleted with the object

    CBrush brush(RGB(9, 8, 7));
    // From here on the test owns the brush handle and has to delete it itself.
    HBRUSH kept = (HBRUSH)brush.Detach();
    EXPECT_EQ(brush.m_hObject, nullptr);
    EXPECT_EQ(::GetObjectType(kept), (DWORD)OBJ_BRUSH);  // detached: not deleted
    ::DeleteObject(kept);

    // A temporary wrapper has the handle's class, whichever FromHandle asked first.
    HFONT stock = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    CGdiObject* generic = CGdiObject::FromHandle(stock);
    EXPECT_TRUE(generic->IsKindOf(RUNTIME_CLASS(CFont)));
    // The same pointer comes back, so both classes look the handle up in one shared set of
    // wrappers.
    EXPECT_EQ(CFont::FromHandle(stock), generic);
}

TEST(DcTest, RegionsAndWindowRegion)
{
    CRgn round;
    ASSERT_TRUE(round.CreateRoundRectRgn(0, 0, 101, 61, 20, 20));
    EXPECT_FALSE(round.PtInRegion(0, 0));  // the corner is cut
    EXPECT_TRUE(round.PtInRegion(50, 30));
    CRgn box;
    ASSERT_TRUE(box.CreateRectRgn(0, 0, 10, 10));
    CRgn both;
    // CombineRgn writes into an existing region, so an empty one is created to receive the result.
    // GetWindowRgn below needs the same.
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    // The box covers the cut corner, so the intersection is not a plain rectangle.
    EXPECT_EQ(both.CombineRgn(&round, &box, RGN_AND), COMPLEXREGION);

    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "region", WS_POPUP, 0, 0, 100, 60, NULL, NULL));
    // Detach keeps the destructor of round from deleting a handle that now belongs to the system.
    EXPECT_NE(wnd.SetWindowRgn((HRGN)round.Detach(), FALSE), 0);  // the window owns it now
    CRgn read;
    ASSERT_TRUE(read.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(wnd.GetWindowRgn(read), COMPLEXREGION);
    CRect bounds;
    read.GetRgnBox(&bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 100, 60));
}

// A window that paints itself through CPaintDC.
class CPaintedWnd : public CWnd {
public:
    int m_paints = 0;
    CRect m_paintRect;

protected:
    afx_msg void OnPaint()
    {
        // Construction calls BeginPaint, which fills m_ps; destruction at the end of the handler
        // calls EndPaint. Without that pair the window would stay invalid and WM_PAINT would keep
        // coming.
        CPaintDC dc(this);
        ++m_paints;
        m_paintRect = dc.m_ps.rcPaint;
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 0, 255));
    }
    // TRUE reports the background as erased, which leaves all drawing to OnPaint.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(DcTest, PaintHandlerGetsThePaintDC)
{
    CPaintedWnd wnd;
    // A hidden window gets no WM_PAINT, hence WS_VISIBLE. The popup has no border, so its client
    // area is the full 60 by 40.
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "paint", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, NULL, NULL));
    wnd.Invalidate();
    // Sends WM_PAINT straight to the window, so no message loop is needed.
    wnd.UpdateWindow();
    EXPECT_GE(wnd.m_paints, 1);
    EXPECT_EQ(wnd.m_paintRect, CRect(0, 0, 60, 40));
    EXPECT_FALSE(::GetUpdateRect(wnd.m_hWnd, NULL, FALSE));  // validated by EndPaint
}

TEST(GeometryTest, RectArithmetic)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    // (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));  // right and bottom edges are outside
    r.OffsetRect(-10, -20);
    EXPECT_EQ(r, CRect(0, 0, 100, 50));
    // Each side moves inwards by its own amount: 0 + 2, 0 + 8, 100 - 8 and 50 - 8.
    r.DeflateRect(2, 8, 8, 8);
    EXPECT_EQ(r, CRect(2, 8, 92, 42));
    EXPECT_EQ(CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), CRect(5, 5, 10, 10));
    EXPECT_EQ(CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), CRect(0, 0, 20, 20));
    EXPECT_TRUE((CRect(0, 0, 10, 10) & CRect(20, 20, 30, 30)).IsRectEmpty());
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
    EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));
    EXPECT_EQ(CPoint(5, 7) + CSize(1, 1), CPoint(6, 8));
    // The low word is 0xFFFD and must be sign-extended to give -3 rather than 65533, as with mouse
    // positions left of the origin.
    EXPECT_EQ(CPoint((LPARAM)MAKELPARAM(-3 & 0xFFFF, 4)), CPoint(-3, 4));
}

}  // namespace
