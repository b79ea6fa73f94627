#pragma once
// Helpers of the skin kit's Wine tests: off-screen surfaces, pictures made in code, pixels of windows,
// temporary files, and where test windows go on the screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "framework/framework.h"
#include "framework/image.h"
#include "tests/framework/testutil.h"

namespace skintest {

using fwtest::PumpPending;
using fwtest::PumpUntil;

// Test windows open topmost in the lower right part of the screen, away from where other test
// programs open theirs (centred), so their pixels can be read back from the screen.
const int kLeft = 900;
const int kTop = 470;

inline int Red(COLORREF c) { return GetRValue(c); }
inline int Green(COLORREF c) { return GetGValue(c); }
inline int Blue(COLORREF c) { return GetBValue(c); }

// True when every channel is within `tolerance`.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 2)
{
    return abs(Red(a) - Red(b)) <= tolerance && abs(Green(a) - Green(b)) <= tolerance &&
           abs(Blue(a) - Blue(b)) <= tolerance;
}

inline std::string Hex(COLORREF c)
{
    char text[16];
    snprintf(text, sizeof text, "RGB(%d,%d,%d)", Red(c), Green(c), Blue(c));
    return text;
}

// A 32-bit top-down DIB selected into a memory DC, filled with one colour.
class Dib {
public:
    Dib(int width, int height, COLORREF fill) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = ::CreateCompatibleDC(NULL);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, (void**)&m_bits, NULL, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~Dib()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC dc() const { return m_dc; }
    void Fill(COLORREF color)
    {
        ::GdiFlush();
        for (int i = 0; i < m_width * m_height; ++i)
            m_bits[i] = ((DWORD)Red(color) << 16) | ((DWORD)Green(color) << 8) | Blue(color);
    }
    COLORREF Pixel(int x, int y) const
    {
        ::GdiFlush();
        const DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // True when any pixel of the surface has this colour.
    bool Contains(COLORREF color, int tolerance = 0) const
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Near(Pixel(x, y), color, tolerance))
                    return true;
        return false;
    }

private:
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_bits = nullptr;
};

// Sets one pixel of a 24- or 32-bit picture (alpha 255 for 32-bit ones unless given).
inline void SetPixel(CImage& image, int x, int y, COLORREF color, int alpha = 255)
{
    BYTE* p = (BYTE*)image.GetPixelAddress(x, y);
    p[0] = (BYTE)Blue(color);
    p[1] = (BYTE)Green(color);
    p[2] = (BYTE)Red(color);
    if (image.GetBPP() == 32)
        p[3] = (BYTE)alpha;
}

inline void FillImage(CImage& image, COLORREF color, int alpha = 255)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            SetPixel(image, x, y, color, alpha);
}

// The colour a window shows at a point of its client area (read back from the screen).
inline COLORREF ClientPixel(HWND hWnd, int x, int y)
{
    HDC dc = ::GetDC(hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(hWnd, dc);
    return c;
}

inline COLORREF WindowPixel(HWND hWnd, int x, int y)
{
    HDC dc = ::GetWindowDC(hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(hWnd, dc);
    return c;
}

// The main of a test program with a look mode: "--show [--seconds N]" runs show(N, 0 for no limit) instead of
// the tests.
inline int ShowOrRunTests(int argc, char** argv, int (*show)(int seconds))
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--show") == 0) {
            const bool timed = i + 2 < argc && strcmp(argv[i + 1], "--seconds") == 0;
            return show(timed ? atoi(argv[i + 2]) : 0);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

inline std::string ProgramDir()
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string dir = path;
    return dir.substr(0, dir.find_last_of('\\'));
}

inline std::string TempFileName(const char* tag, const char* extension)
{
    static int counter = 0;
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%sskintest_%lu_%d_%s%s", dir, ::GetCurrentProcessId(), ++counter, tag, extension);
    return name;
}

// A file removed when the test ends.
struct TempFile {
    TempFile(const char* tag, const char* extension, const std::string& content = "")
        : path(TempFileName(tag, extension))
    {
        if (!content.empty())
            Write(content);
    }
    ~TempFile() { ::DeleteFileA(path.c_str()); }
    void Write(const std::string& content) const
    {
        FILE* f = fopen(path.c_str(), "wb");
        if (f) {
            fwrite(content.data(), 1, content.size(), f);
            fclose(f);
        }
    }
    std::string path;
};

// A plain top-level window for tests: topmost, at the tests' corner of the screen.
inline HWND CreateTestWindow(LPCSTR className, DWORD style, int width, int height, DWORD exStyle = 0)
{
    return ::CreateWindowExA(WS_EX_TOPMOST | exStyle, className, "skin test", style, kLeft, kTop, width, height,
                             NULL, NULL, ::GetModuleHandleA(NULL), NULL);
}

}  // namespace skintest
