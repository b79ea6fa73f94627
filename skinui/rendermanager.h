#pragma once
// CRenderManager: the skin kit's one drawing service (GUI thread only). It holds the default font and the
// font table, shares skin pictures between windows through a reference-counted cache, finds the program's
// folder, places anchored rectangles and offers a few drawing primitives.
//
// Pictures. GetImage(path) gives the shared CImageEx of a path (loaded once, from beside the program when
// the file is there, else relative to the current folder) and adds a reference; every holder gives its
// reference back with ReleaseImage, which frees the picture with the last one. The cache is keyed by the
// path's text, so equal paths share one picture wherever their texts live; settings made on a picture
// (alpha, insets, rotation, gray) are seen by all its holders. A picture that fails to load is not cached
// and gives null (a later request tries again).
//
// Fonts. AddFont appends to one table shared by the whole program; GetFont(i) gives entry i (null outside
// the table). Fonts live until the program ends, so handles given out stay valid.
//
// Colours: FillSolidRect, DrawLine, DrawRect and DrawRoundRect take COLORREF (0x00BBGGRR); DrawText and
// DrawGradient take ARGB (0xAARRGGBB).
#include <map>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "skinui/anchorpos.h"
#include "skinui/imageex.h"

struct tagImageInfo {
    CImageEx* image;
    int refCount;
};

class CRenderManager {
public:
    static CRenderManager* GetInstance();
    ~CRenderManager();
    CRenderManager(const CRenderManager&) = delete;
    CRenderManager& operator=(const CRenderManager&) = delete;

    // Fonts: size is the character height in pixels; bold adds 700 to the stock GUI font's weight; the
    // character set is DEFAULT_CHARSET. A null face keeps the stock font's face. CreateDefaultFont returns
    // FALSE, keeping the previous default font, when the font cannot be made.
    BOOL CreateDefaultFont(LPCSTR face, int size, BOOL bold, BOOL underline, BOOL italic);
    HFONT GetDefaultFont() const { return m_defaultFont; }
    // A font that cannot be made is left out (later fonts take lower indexes).
    void AddFont(LPCSTR face, int size, BOOL bold, BOOL underline, BOOL italic);
    HFONT GetFont(int index) const;
    HFONT GetLastFont() const;
    int GetFontCount() const { return (int)m_fonts.size(); }

    // resourceType: load the picture from the program's resources (name = path) instead of a file.
    CImageEx* GetImage(LPCSTR path, LPCSTR resourceType = NULL);
    // Gives one reference back and nulls the pointer; an image the cache does not hold is left alone.
    void ReleaseImage(CImageEx*& image);
    // Frees every cached picture whatever its count (holders must not use theirs afterwards).
    void ReleaseAllImages();
    // The holders of a cached picture, or 0 when the cache does not hold it.
    int GetRefCount(const CImageEx* image) const;
    int GetCachedImageCount() const { return (int)m_images.size(); }

    // The folder of the program file without a trailing backslash (truncated to size - 1 characters).
    BOOL GetModuleDir(LPSTR buffer, WORD size);

    // The anchored rectangle in the window's client area; a corner with an unknown mode keeps the values
    // that `rect` held.
    void CalcAnchorRect(HWND window, const tagAnchorPos* pos, LPRECT rect);

    void FillSolidRect(HDC dc, const RECT* rect, COLORREF color);
    void DrawLine(HDC dc, const RECT* rect, int width, COLORREF color, int style = PS_SOLID);
    void DrawRect(HDC dc, const RECT* rect, int width, COLORREF color);
    void DrawRoundRect(HDC dc, const RECT* rect, int cornerWidth, int cornerHeight, int width, COLORREF color);
    void DrawText(HDC dc, const RECT* rect, LPCSTR text, DWORD argb, HFONT font, UINT format);
    SIZE GetTextSize(HDC dc, LPCSTR text, HFONT font, UINT format);
    // Two-colour gradient (left to right, or top to bottom when vertical) with the mean of the two alpha
    // bytes as constant alpha; alpha 0 draws nothing.
    void DrawGradient(HDC dc, const RECT* rect, DWORD argb1, DWORD argb2, BOOL vertical, int steps);

    // What DrawGradient falls back on when msimg32 lacks GradientFill or AlphaBlend.
    static int GradientStripCount(int steps);
    static void FillGradientStrips(HDC dc, const RECT* rect, DWORD argb1, DWORD argb2, BOOL vertical, int steps);
    static BOOL SoftwareAlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int xs, int ys,
                                   int srcWidth, int srcHeight, BLENDFUNCTION blend);

private:
    CRenderManager();
    static HFONT MakeFont(LPCSTR face, int size, BOOL bold, BOOL underline, BOOL italic);
    static std::string CacheKey(LPCSTR path, LPCSTR resourceType);

    HFONT m_defaultFont;
    HMODULE m_resourceModule;  // null: the program itself
    std::map<std::string, tagImageInfo*> m_images;
    std::vector<HFONT> m_fonts;
    std::vector<HFONT> m_formerDefaults;  // replaced default fonts, still held by controls made before
};
