/*
 * Wraps a device context and forwards drawing calls to GDI. Output goes to m_hDC, while text
 * measuring and origin queries read m_hAttribDC; Attach makes both the same handle. A CDC deletes
 * the DC it still holds in its destructor, so a borrowed one must be detached before that.
 * FromHandle serves bare handles from a per-thread map of wrappers that own nothing. The select
 * methods, except the one for regions, return the object selected before, for the caller to select
 * back.
 */
#include "framework/dc.h"

#include <cstring>

#include "framework/handlemap.h"
#include "framework/wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// GetObjectType returns 0 for a handle that is no longer valid.
BOOL IsDCAlive(HDC h)
{
    return ::GetObjectType(h) != 0;
}

CDC* CreateWrapper(HDC h)
{
    CDC* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = h;
    return dc;
}

void DestroyWrapper(CDC* dc)
{
    // Cleared so that ~CDC does not delete a DC the wrapper only borrowed.
    dc->m_hDC = dc->m_hAttribDC = NULL;
    delete dc;
}

CHandleMap<CDC, HDC>& TempMap()
{
    static thread_local CHandleMap<CDC, HDC> map(IsDCAlive, CreateWrapper, DestroyWrapper);
    return map;
}

inline int TextLength(LPCSTR text, int count)
{
    return count < 0 ? (int)strlen(text) : count;
}

}  // namespace

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}

CDC::~CDC()
{
    if (m_hDC)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC h)
{
    return TempMap().FromHandle(h);
}

void CDC::PruneTempObjects()
{
    TempMap().Prune();
}

// A null handle, such as the result of a failed create call, leaves the object unchanged. A DC
// already held is overwritten, not deleted, so detach or delete it first.
BOOL CDC::Attach(HDC h)
{
    if (!h)
        return FALSE;
    m_hDC = m_hAttribDC = h;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = NULL;
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach empties the object first, so the destructor cannot delete the DC again.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : NULL));
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* initData)
{
    return Attach(::CreateDCA(driver, device, output, initData));
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CPen* CDC::SelectObject(CPen* pen)
{
    // The old pen must be selected back before the new one is deleted, as a pen must not be
    // deleted while selected.
    return CPen::FromHandle((HPEN)::SelectObject(m_hDC, pen ? pen->m_hObject : NULL));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, brush ? brush->m_hObject : NULL));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle((HFONT)::SelectObject(m_hDC, font ? font->m_hObject : NULL));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : NULL));
}

int CDC::SelectObject(CRgn* rgn)
{
    // For a region GDI returns its complexity (such as SIMPLEREGION), not an old object, so there
    // is nothing to wrap. The DC uses a copy of the region.
    return (int)(INT_PTR)::SelectObject(m_hDC, rgn ? rgn->m_hObject : NULL);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : NULL));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    COLORREF old = ::SetBkColor(m_hDC, color);
    // Keeps a separate attribute DC in step; the result is the drawing DC's old colour.
    if (m_hAttribDC != m_hDC)
        ::SetBkColor(m_hAttribDC, color);
    return old;
}

int CDC::SetBkMode(int mode)
{
    int old = ::SetBkMode(m_hDC, mode);
    if (m_hAttribDC != m_hDC)
        ::SetBkMode(m_hAttribDC, mode);
    return old;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    COLORREF old = ::SetTextColor(m_hDC, color);
    if (m_hAttribDC != m_hDC)
        ::SetTextColor(m_hAttribDC, color);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    // Stays (0, 0) if the call fails, as in the other origin methods.
    POINT old = {0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::GetWindowOrg() const
{
    POINT pt = {0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &pt);
    return CPoint(pt);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::GetViewportOrg() const
{
    POINT pt = {0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &pt);
    return CPoint(pt);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old = {0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return CPoint(old);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

// Opaque ExtTextOut without text paints the rectangle in the background colour, so no brush is
// needed. The DC keeps color as its background colour afterwards.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, NULL, 0, NULL);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    RECT rc = {x, y, x + cx, y + cy};
    FillSolidRect(&rc, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left edges stop one pixel short, leaving those corners to bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 covers the pixel column left of x + cx: with x = 10 and cx = 100 the rectangle
    // runs from 110 back to 109, which is column 109. The bottom edge does the same with its
    // height.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // A null src suits raster operations that read no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : NULL, xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : NULL, xSrc, ySrc, srcWidth, srcHeight, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, UINT transparentColor)
{
    // Unlike in BitBlt, src must not be null here or in AlphaBlend.
    return ::TransparentBlt(m_hDC, x, y, width, height, src->m_hDC, xSrc, ySrc, srcWidth, srcHeight, transparentColor);
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, BLENDFUNCTION blend)
{
    return ::AlphaBlend(m_hDC, x, y, width, height, src->m_hDC, xSrc, ySrc, srcWidth, srcHeight, blend);
}

BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, DWORD mode)
{
    return ::GradientFill(m_hDC, vertices, vertexCount, mesh, meshCount, mode);
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, text.GetLength(), rect, format);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    // TextOutA does not take -1 for the whole string, as DrawTextA does, so the length is worked
    // out first.
    return ::TextOutA(m_hDC, x, y, text, TextLength(text, count));
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    return ::TextOutA(m_hDC, x, y, text, text.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, (UINT)text.GetLength(), dx);
}

// Measures with the font of the attribute DC; GetOutputTextExtent uses the output DC, so the
// results can differ only when the two handles do.
CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, text, TextLength(text, count), &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text.GetString(), text.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCSTR text, int count) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, TextLength(text, count), &size);
    return CSize(size);
}

CSize CDC::GetOutputTextExtent(const CString& text) const
{
    return GetOutputTextExtent(text.GetString(), text.GetLength());
}
