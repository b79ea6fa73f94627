/*
 * Gives a device context handle a class interface, mostly through inline methods that make the GDI
 * call of the same name. Calls that draw or change state pass m_hDC, while reads of the text and
 * background colours, text metrics and device capabilities, and the coordinate conversions, pass
 * m_hAttribDC. Overloads taking a POINT or a rectangle unpack it and end in the same GDI call as
 * the coordinate forms. The selected pen, brush and font are state that later drawing calls use,
 * so callers select an object, draw, and then put the earlier one back before deleting theirs.
 */
#pragma once
// CDC: a device context. Output goes to m_hDC, queries (text extent, colours) to m_hAttribDC; both are the
// same handle except for DCs that a caller splits on purpose. A CDC made with CreateCompatibleDC owns its
// handle and deletes it in the destructor; Attach takes ownership, Detach gives it up. The paint, client and
// window DCs are CPaintDC, CClientDC and CWindowDC.
#include "framework/bitmap.h"
#include "framework/brush.h"
#include "framework/font.h"
#include "framework/pen.h"
#include "framework/rect.h"
#include "framework/rgn.h"
#include "framework/str.h"

class CWnd;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    ~CDC() override;

    // A temporary wrapper (see CHandleMap) for a DC handle; null for a null handle.
    static CDC* FromHandle(HDC h);
    // A pointer from FromHandle is good only while its DC exists; do not keep one beyond that,
    // because pruning frees the wrapper.
    static void PruneTempObjects();

    HDC GetSafeHdc() const { return m_hDC; }
    // Lets a CDC be passed straight to a GDI function. It yields the output handle, so a query
    // made this way does not go through m_hAttribDC.
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC h);
    HDC Detach();
    BOOL DeleteDC();
    // A memory DC compatible with the given DC (null: the screen).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* initData);
    BOOL IsPrinting() const { return m_bPrinting; }
    CWnd* GetWindow() const;
    // Saves the state of m_hDC, including its selected objects and clipping. The result is the
    // level to hand to RestoreDC, or 0 on failure.
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes a level from SaveDC, or a negative number counted back from the latest save, so -1
    // undoes the last one. Levels saved later are dropped too: after saves 1, 2 and 3,
    // RestoreDC(1) leaves none of them.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

    // Selection returns the object selected before (a temporary wrapper), or null.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* rgn);  // region kind, as SelectClipRgn
    CGdiObject* SelectObject(CGdiObject* object);
    // Works on raw handles, so no wrapper is made for the previous object; the caller passes the
    // returned handle back here to restore it.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    COLORREF SetBkColor(COLORREF color);
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetBkMode(int mode);
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    COLORREF SetTextColor(COLORREF color);
    UINT SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
    // Returns the previous mode for restoring. The mode governs how pens and filled interiors mix
    // with the pixels already there, not the blits, which take their own rop.
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }

    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT pt) { return SetWindowOrg(pt.x, pt.y); }
    CPoint GetWindowOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    // Converts the points in place, using the mapping mode and origins of m_hAttribDC.
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hAttribDC, points, count); }
    // A RECT is laid out as left, top, right, bottom, which reads as two POINTs, hence the count
    // of 2. Where the mapping has y growing upwards, top comes out greater than bottom, so
    // normalise before testing the rectangle.
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hAttribDC, (LPPOINT)rect, 2); }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hAttribDC, points, count); }
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hAttribDC, (LPPOINT)rect, 2); }

    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    // A null region removes the clipping. GDI clips with a copy, so the caller still owns the
    // region and may change or delete it afterwards.
    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : NULL); }
    // Combines the region with the current clipping as mode says. A null region is valid only with
    // RGN_COPY, where it removes the clipping.
    int SelectClipRgn(CRgn* rgn, int mode) { return ::ExtSelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : NULL, mode); }
    // Can only shrink the clipping: a clip of x 0 to 100 intersected with 50 to 150 leaves 50 to
    // 100. To widen it again, use SelectClipRgn or a RestoreDC to an earlier state.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

    // Gives CLR_INVALID for a point outside the clipping, so test for that before using the result
    // as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT pt) const { return ::GetPixel(m_hDC, pt.x, pt.y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT pt, COLORREF color) { return ::SetPixel(m_hDC, pt.x, pt.y, color); }
    // Reports only success, whereas SetPixel returns the colour actually painted; prefer this one
    // when that colour is not needed.
    BOOL SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    // Draws from the current position and then moves it to the end point, which is itself not
    // painted: from (0,0), LineTo(10,0) with a one-pixel pen covers x 0 to 9.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    // Neither uses nor moves the current position, unlike LineTo. Polygon also closes the figure
    // and fills it with the selected brush.
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    // Outlines with the selected pen and fills with the selected brush, so select a null brush for
    // a bare frame. The right and bottom edges are excluded: (0, 0, 10, 10) covers pixels 0 to 9
    // at one unit per pixel.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    // The corner is the full width and height of the rounding ellipse, not a radius: {8, 8} rounds
    // each corner by 4.
    BOOL RoundRect(LPCRECT rect, POINT corner) { return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // The last two points only set the directions of the start and end rays from the centre, so
    // they need not lie on the ellipse.
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }

    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? (HBRUSH)brush->m_hObject : NULL); }
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? (HBRUSH)brush->m_hObject : NULL); }
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    // Fills with a colour; as in the platform's classic implementation this leaves the DC's background
    // colour set to that colour.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // The rectangle is not const because BF_ADJUST in the flags shrinks it to the area inside the
    // edge.
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    // Drawn by XOR, so a second call with the same rectangle erases the first. Keep the calls
    // paired.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT pt, HICON icon) { return ::DrawIcon(m_hDC, pt.x, pt.y, icon); }
    // Unlike FillRect, the region calls read m_hObject without testing the pointer, so both the
    // region and the brush must be given.
    BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::FillRgn(m_hDC, (HRGN)rgn->m_hObject, (HBRUSH)brush->m_hObject); }
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int width, int height) { return ::FrameRgn(m_hDC, (HRGN)rgn->m_hObject, (HBRUSH)brush->m_hObject, width, height); }
    BOOL PaintRgn(CRgn* rgn) { return ::PaintRgn(m_hDC, (HRGN)rgn->m_hObject); }

    // Has no source DC: the rop may combine only the selected brush and the destination.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, UINT transparentColor);
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, BLENDFUNCTION blend);
    // The mesh is untyped because its element depends on mode: GRADIENT_TRIANGLE for the triangle
    // mode, GRADIENT_RECT for the others. Both hold indexes into vertices.
    BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, DWORD mode);

    // Text output. A count of -1 means up to the terminating NUL.
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    // With DT_CALCRECT in the format the rectangle receives the measured size and nothing is
    // drawn, which is why it is not const.
    int DrawText(const CString& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx);
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(LPCSTR text, int count) const;
    CSize GetOutputTextExtent(const CString& text) const;
    // Measures the font selected in m_hAttribDC, so select the font before asking.
    BOOL GetTextMetrics(LPTEXTMETRICA metrics) const { return ::GetTextMetricsA(m_hAttribDC, metrics); }
    int GetTextFace(int count, LPSTR faceName) const { return ::GetTextFaceA(m_hAttribDC, count, faceName); }
    int SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }

    HDC m_hDC;
    // CFont::CreatePointFontIndirect also reads this directly, for the vertical resolution and the
    // mapping, so it must be valid in a DC passed there.
    HDC m_hAttribDC;
    BOOL m_bPrinting;
};
