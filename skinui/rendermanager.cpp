/*
 * Shares skin pictures through a counted cache, keeps the fonts and wraps GDI drawing. GetImage
 * turns its arguments into a text key, answers from the map or loads the picture, and counts the
 * caller as a holder; ReleaseImage walks the same map by address and frees the picture with its
 * last holder. MakeFont builds the fonts for both the default font and the table. DrawGradient
 * picks between the system's gradient and blend functions and the two software routines beside it.
 * The drawing helpers put back the pens, brushes and fonts they select, but leave changed text and
 * background colours and modes in the caller's DC.
 */
#include "skinui/rendermanager.h"

#include <cstring>

// The instance is built by the first call and destroyed when the program exits, so the default
// font exists as soon as a caller has the pointer.
CRenderManager* CRenderManager::GetInstance()
{
    static CRenderManager instance;
    return &instance;
}

CRenderManager::CRenderManager() : m_defaultFont(NULL), m_resourceModule(NULL)
{
    // m_defaultFont is still null here, so this first call parks no former font. If it fails, the
    // stock GUI font stands in.
    if (!CreateDefaultFont("宋体", 12, FALSE, FALSE, FALSE))
        m_defaultFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

CRenderManager::~CRenderManager()
{
    ReleaseAllImages();
    for (HFONT font : m_fonts)
        ::DeleteObject(font);
    for (HFONT font : m_formerDefaults)
        ::DeleteObject(font);
    if (m_defaultFont)
        ::DeleteObject(m_defaultFont);  // a stock font ignores it
}

// Starts from the stock GUI font's description, so whatever the arguments don't override keeps the
// stock value. The caller owns the new handle; null means that it could not be made.
HFONT CRenderManager::MakeFont(LPCSTR face, int size, BOOL bold, BOOL underline, BOOL italic)
{
    LOGFONTA font;
    memset(&font, 0, sizeof font);
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    // Copies at most LF_FACESIZE - 1 characters and always ends the name with a null.
    if (face)
        lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    font.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks GDI for character height, while a positive one would mean the taller
    // cell height with its internal leading. A size of 12 becomes -12.
    font.lfHeight = -size;
    if (bold)
        font.lfWeight += FW_BOLD;
    if (underline)
        font.lfUnderline = 1;
    if (italic)
        font.lfItalic = 1;
    return ::CreateFontIndirectA(&font);
}

BOOL CRenderManager::CreateDefaultFont(LPCSTR face, int size, BOOL bold, BOOL underline, BOOL italic)
{
    // The new font is made before the old one is touched, so a failure leaves the current default
    // in use.
    HFONT font = MakeFont(face, size, bold, underline, italic);
    if (!font)
        return FALSE;
    if (m_defaultFont)
        m_formerDefaults.push_back(m_defaultFont);
    m_defaultFont = font;
    return TRUE;
}

// Equal arguments are not recognised as such: adding the same font twice makes two handles and two
// indexes.
void CRenderManager::AddFont(LPCSTR face, int size, BOOL bold, BOOL underline, BOOL italic)
{
    if (HFONT font = MakeFont(face, size, bold, underline, italic))
        m_fonts.push_back(font);
}

HFONT CRenderManager::GetFont(int index) const
{
    if (index < 0 || index >= (int)m_fonts.size())
        return NULL;
    return m_fonts[index];
}

HFONT CRenderManager::GetLastFont() const
{
    return m_fonts.empty() ? NULL : m_fonts.back();
}

// A file's key is its bare path, so "a.png" stays "a.png", while the same name under resource type
// 10 becomes "\x01#10\x01a.png". Windows file names cannot hold the character 1, so the two kinds
// don't collide. The comparison is by exact text, so "A.png" and "a.png" are separate entries.
std::string CRenderManager::CacheKey(LPCSTR path, LPCSTR resourceType)
{
    if (!resourceType)
        return path;
    // Resources live in their own name space beside the files.
    char type[16];
    // An integer type is a number of at most 65535 carried in a pointer and must not be read as
    // text. It is written out as "#" and up to five digits, which fits the buffer.
    if (IS_INTRESOURCE(resourceType))
        wsprintfA(type, "#%u", (unsigned)(UINT_PTR)resourceType);
    std::string key = "\x01";
    key += IS_INTRESOURCE(resourceType) ? type : resourceType;
    key += '\x01';
    key += path;
    return key;
}

CImageEx* CRenderManager::GetImage(LPCSTR path, LPCSTR resourceType)
{
    // The path must be real text even for a resource, since its first character is read here and
    // its text goes into the key.
    if (!path || !*path)
        return NULL;
    const std::string key = CacheKey(path, resourceType);
    auto found = m_images.find(key);
    if (found != m_images.end()) {
        if (!found->second)
            return NULL;
        // A hit costs no file access; it just adds the caller as another holder, who owes one
        // ReleaseImage.
        ++found->second->refCount;
        return found->second->image;
    }

    CImageEx* image = new CImageEx;
    bool loaded;
    if (resourceType) {
        loaded = image->LoadFromResource(m_resourceModule, path, resourceType);
    } else {
        char full[MAX_PATH];
        GetModuleDir(full, MAX_PATH);
        const size_t dirLength = strlen(full);
        bool besideProgram = false;
        // Counts the folder, the backslash and the path; staying strictly below MAX_PATH leaves
        // room for the final null. A folder of 10 characters and a path of 12 need 23 plus the
        // null.
        if (dirLength + 1 + strlen(path) < MAX_PATH) {  // a longer name cannot be beside the program
            full[dirLength] = '\\';
            strcpy(full + dirLength + 1, path);
            WIN32_FIND_DATAA data;
            // The search serves only as a test that the name exists. An absolute path such as
            // "C:\x.png" makes an invalid name once the folder is put before it, so it is not
            // found and is loaded as given.
            HANDLE search = ::FindFirstFileA(full, &data);
            if (search != INVALID_HANDLE_VALUE) {
                ::FindClose(search);
                besideProgram = true;
            }
        }
        loaded = image->LoadFromFile(besideProgram ? full : path);
    }
    if (!loaded) {
        delete image;
        return NULL;
    }
    // The count starts at 1 for the caller, who is the first holder.
    m_images[key] = new tagImageInfo{image, 1};
    return image;
}

// Searches the whole map because the holder has the picture's address and not its key. With two
// holders the first call lowers the count from 2 to 1 and the second frees the picture. The
// caller's own pointer is nulled through the reference, so releasing the same variable again does
// nothing.
void CRenderManager::ReleaseImage(CImageEx*& image)
{
    if (!image)
        return;
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        tagImageInfo* info = it->second;
        if (!info || info->image != image)
            continue;
        if (--info->refCount <= 0) {
            info->image->Destroy();
            delete info->image;
            delete info;
            // Erasing makes the iterator invalid, so the loop must be left straight away, as the
            // return below does.
            m_images.erase(it);
        }
        image = NULL;
        return;
    }
}

void CRenderManager::ReleaseAllImages()
{
    for (auto& entry : m_images) {
        if (entry.second) {
            delete entry.second->image;
            delete entry.second;
        }
    }
    // The entries point to freed memory by now and must go before the next lookup. Later requests
    // load their pictures afresh.
    m_images.clear();
}

// Compares addresses without reading through the pointer, so null or an uncached picture simply
// gives 0.
int CRenderManager::GetRefCount(const CImageEx* image) const
{
    for (const auto& entry : m_images) {
        if (entry.second && entry.second->image == image)
            return entry.second->refCount;
    }
    return 0;
}

// For "C:\App\skin.exe" this gives "C:\App", and for "C:\skin.exe" it gives "C:". If the lookup
// fails the buffer gets an empty string, and the result is still TRUE.
BOOL CRenderManager::GetModuleDir(LPSTR buffer, WORD size)
{
    if (!buffer || size == 0)
        return TRUE;
    char path[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
    // A path that was cut short reports n == MAX_PATH, so the terminator then goes into the last
    // element; a failure reports 0 and empties the string.
    path[n < MAX_PATH ? n : MAX_PATH - 1] = '\0';
    if (char* slash = strrchr(path, '\\'))
        *slash = '\0';
    lstrcpynA(buffer, path, size);
    return TRUE;
}

void CRenderManager::CalcAnchorRect(HWND window, const tagAnchorPos* pos, LPRECT rect)
{
    if (!pos || !rect)
        return;
    // Zeroed first, so that a window without a client rectangle counts as 0 by 0.
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(window, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    int x, y;
    // The first anchor sets left and top, the second right and bottom, each independently. The
    // result is not normalised, so right may end up below left if the anchors cross.
    if (AnchorCorner(pos->anchor1, pos->point1.x, pos->point1.y, width, height, x, y)) {
        rect->left = x;
        rect->top = y;
    }
    if (AnchorCorner(pos->anchor2, pos->point2.x, pos->point2.y, width, height, x, y)) {
        rect->right = x;
        rect->bottom = y;
    }
}

// An opaque text output of zero characters fills the rectangle with the background colour, which
// needs no brush. The DC keeps that background colour afterwards.
void CRenderManager::FillSolidRect(HDC dc, const RECT* rect, COLORREF color)
{
    ::SetBkColor(dc, color);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, rect, NULL, 0, NULL);
}

// Draws from the rectangle's top left to its bottom right corner, so a level line needs top equal
// to bottom. LineTo leaves out the end point. CreatePen honours dashed and dotted styles only up
// to a width of 1.
void CRenderManager::DrawLine(HDC dc, const RECT* rect, int width, COLORREF color, int style)
{
    HPEN pen = ::CreatePen(style, width, color);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, rect->left, rect->top, NULL);
    ::LineTo(dc, rect->right, rect->bottom);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void CRenderManager::DrawRect(HDC dc, const RECT* rect, int width, COLORREF color)
{
    // PS_INSIDEFRAME keeps a thick pen inside the rectangle instead of centring it on the edge.
    HPEN pen = ::CreatePen(PS_INSIDEFRAME, width, color);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // Rectangle also fills its inside with the current brush; the hollow one leaves what was
    // there.
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

// Works like DrawRect. The corner sizes are the full width and height of the corner ellipse, so 10
// gives a radius of 5.
void CRenderManager::DrawRoundRect(HDC dc, const RECT* rect, int cornerWidth, int cornerHeight, int width,
                                   COLORREF color)
{
    HPEN pen = ::CreatePen(PS_INSIDEFRAME, width, color);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::RoundRect(dc, rect->left, rect->top, rect->right, rect->bottom, cornerWidth, cornerHeight);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

// The text colour is taken apart from ARGB, so 0xFF102030 becomes RGB(0x10, 0x20, 0x30) and the
// alpha byte has no effect. DT_NOPREFIX makes an ampersand show as itself.
void CRenderManager::DrawText(HDC dc, const RECT* rect, LPCSTR text, DWORD argb, HFONT font, UINT format)
{
    if (!text)
        return;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
    HGDIOBJ old = ::SelectObject(dc, font);
    // DrawTextA may write to its rectangle, for instance with DT_CALCRECT, so it gets a copy and
    // the caller's stays as it was.
    RECT box = *rect;
    ::DrawTextA(dc, text, -1, &box, format | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

// Measures the text as a single line, without wrapping; null text gives 0 by 0.
SIZE CRenderManager::GetTextSize(HDC dc, LPCSTR text, HFONT font, UINT)
{
    SIZE size = {0, 0};
    if (!text)
        return size;
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, font);
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, old);
    return size;
}

// Rounds down to a power of two between 2 and 64, so 40 gives 32, while 0 or 3 gives 2 and 100
// gives 64. A power of two lets FillGradientStrips divide by shifting.
int CRenderManager::GradientStripCount(int steps)
{
    int shift = 1;
    if (steps >= 64)
        shift = 6;
    else if (steps >= 32)
        shift = 5;
    else if (steps >= 16)
        shift = 4;
    else if (steps >= 8)
        shift = 3;
    else if (steps >= 4)
        shift = 2;
    return 1 << shift;
}

void CRenderManager::FillGradientStrips(HDC dc, const RECT* rect, DWORD c1, DWORD c2, BOOL vertical, int steps)
{
    const int n = GradientStripCount(steps);
    int shift = 0;
    // Recovers the exponent from the count: 32 strips give a shift of 5.
    while ((1 << shift) < n)
        ++shift;
    const int length = vertical ? rect->bottom - rect->top : rect->right - rect->left;
    const int farEdge = vertical ? rect->bottom : rect->right;
    for (int i = 0; i < n; ++i) {
        auto channel = [&](int bit) {
            const int a = (c1 >> bit) & 0xFF, b = (c2 >> bit) & 0xFF;
            // Strip 0 lies at the far edge and has exactly the second colour; later strips move
            // towards the first. With 4 strips, a = 0 and b = 100, the values are 100, 75, 50 and
            // 25.
            return (b * (n - i) + a * i) >> shift;
        };
        RECT strip = *rect;
        // Multiplying before shifting makes neighbouring strips share their borders, so rounding
        // leaves no gaps. A length of 10 in 4 strips has borders at 0, 2, 5, 7 and 10 from the far
        // edge.
        const int start = farEdge - (((i + 1) * length) >> shift);
        const int end = farEdge - ((i * length) >> shift);
        // When there are more strips than pixels, some come out empty and are skipped.
        if (end - start <= 0)
            continue;
        if (vertical) {
            strip.top = start;
            strip.bottom = end;
        } else {
            strip.left = start;
            strip.right = end;
        }
        HBRUSH brush = ::CreateSolidBrush(RGB(channel(16), channel(8), channel(0)));
        ::FillRect(dc, &strip, brush);
        ::DeleteObject(brush);
    }
}

BOOL CRenderManager::SoftwareAlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int xs, int ys,
                                        int srcWidth, int srcHeight, BLENDFUNCTION blend)
{
    HDC memory = ::CreateCompatibleDC(dest);
    if (!memory)
        return FALSE;
    // Both buffers have the same size and row order, and rows of 32-bit pixels need no padding, so
    // one loop can walk them in step.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* srcBits = NULL;
    void* dstBits = NULL;
    HBITMAP srcBitmap = ::CreateDIBSection(source, &info, DIB_RGB_COLORS, &srcBits, NULL, 0);
    HBITMAP dstBitmap = ::CreateDIBSection(dest, &info, DIB_RGB_COLORS, &dstBits, NULL, 0);
    if (!srcBitmap || !dstBitmap || !srcBits || !dstBits) {
        if (srcBitmap)
            ::DeleteObject(srcBitmap);
        if (dstBitmap)
            ::DeleteObject(dstBitmap);
        ::DeleteDC(memory);
        return FALSE;
    }
    // Only this first selection returns the DC's own bitmap, which must be put back before both
    // DIBs are deleted.
    HGDIOBJ old = ::SelectObject(memory, srcBitmap);
    ::StretchBlt(memory, 0, 0, width, height, source, xs, ys, srcWidth, srcHeight, SRCCOPY);
    ::SelectObject(memory, dstBitmap);
    ::BitBlt(memory, 0, 0, width, height, dest, x, y, SRCCOPY);
    BYTE* s = (BYTE*)srcBits;
    BYTE* d = (BYTE*)dstBits;
    for (int i = 0; i < width * height; ++i, s += 4, d += 4) {
        // Scales both alphas to one factor from 0 to 1. With a pixel alpha of 255 and a constant
        // alpha of 51, t is 0.2, so a source of 200 over 100 gives 120.
        double t = (double)(s[3] * blend.SourceConstantAlpha) / 255 / 255;
        if (t < 0)
            t = 0;
        for (int k = 0; k < 3; ++k)
            d[k] = (BYTE)(int)(s[k] * t + d[k] * (1 - t));
        d[3] = 0;
    }
    ::BitBlt(dest, x, y, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(srcBitmap);
    ::DeleteObject(dstBitmap);
    ::DeleteDC(memory);
    return TRUE;
}

void CRenderManager::DrawGradient(HDC dc, const RECT* rect, DWORD c1, DWORD c2, BOOL vertical, int steps)
{
    typedef BOOL(WINAPI * AlphaBlendFn)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    typedef BOOL(WINAPI * GradientFillFn)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
    // This finds the DLL only if the process has already loaded it. The lookups run once, and
    // their results, null included, hold for later calls.
    static HMODULE msimg32 = ::GetModuleHandleA("msimg32.dll");
    static AlphaBlendFn alphaBlend = msimg32 ? (AlphaBlendFn)(void*)::GetProcAddress(msimg32, "AlphaBlend") : NULL;
    static GradientFillFn gradientFill =
        msimg32 ? (GradientFillFn)(void*)::GetProcAddress(msimg32, "GradientFill") : NULL;

    // Averages the two alpha bytes, rounding down: 0xFF and 0x80 give 191.
    const BYTE alpha = (BYTE)(((c1 >> 24) + (c2 >> 24)) >> 1);
    if (alpha == 0 || !rect)
        return;
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    HDC target = dc;
    HDC memory = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
    RECT paint = *rect;
    if (alpha < 255) {
        memory = ::CreateCompatibleDC(dc);
        // Made from dc and not from the new memory DC, whose initial bitmap is monochrome and
        // would give a monochrome copy.
        bitmap = ::CreateCompatibleBitmap(dc, width, height);
        if (!memory || !bitmap) {
            if (bitmap)
                ::DeleteObject(bitmap);
            if (memory)
                ::DeleteDC(memory);
            return;
        }
        old = ::SelectObject(memory, bitmap);
        target = memory;
        // The off-screen bitmap starts at 0, 0, so the gradient is painted there and moved to the
        // rectangle's place by the blend.
        paint = RECT{0, 0, width, height};
    }
    if (gradientFill) {
        TRIVERTEX v[2] = {};
        v[0].x = paint.left;
        v[0].y = paint.top;
        // TRIVERTEX channels are 16 bits wide with the colour in the high byte, so 0x80 becomes
        // 0x8000.
        v[0].Red = (COLOR16)(((c1 >> 16) & 0xFF) << 8);
        v[0].Green = (COLOR16)(((c1 >> 8) & 0xFF) << 8);
        v[0].Blue = (COLOR16)((c1 & 0xFF) << 8);
        v[0].Alpha = 0xFF00;
        v[1].x = paint.right;
        v[1].y = paint.bottom;
        v[1].Red = (COLOR16)(((c2 >> 16) & 0xFF) << 8);
        v[1].Green = (COLOR16)(((c2 >> 8) & 0xFF) << 8);
        v[1].Blue = (COLOR16)((c2 & 0xFF) << 8);
        v[1].Alpha = 0xFF00;
        // The mesh names the two vertices, top left and bottom right, that span the rectangle.
        GRADIENT_RECT mesh = {0, 1};
        gradientFill(target, v, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
    } else {
        FillGradientStrips(target, &paint, c1, c2, vertical, steps);
    }
    if (memory) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        if (alphaBlend)
            alphaBlend(dc, rect->left, rect->top, width, height, memory, 0, 0, width, height, blend);
        else
            SoftwareAlphaBlend(dc, rect->left, rect->top, width, height, memory, 0, 0, width, height, blend);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
    }
}
