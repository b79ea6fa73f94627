// A message box naming a Chinese file: its text arrives as the GBK bytes that were formatted, its font
// has real glyphs for the characters (not the empty boxes of a missing glyph), and a picture of it is
// saved as framework_msgbox.bmp in the working folder (the test's build folder) for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "framework/framework.h"
#include "tests/framework/testutil.h"

namespace {

// Pixels of one text drawn black on white with the font.
std::vector<COLORREF> Render(HFONT font, LPCSTR text)
{
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    CClientDC screen(NULL);
    bitmap.CreateCompatibleBitmap(&screen, 32, 32);
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    HGDIOBJ oldFont = dc.SelectObject((HGDIOBJ)font);
    dc.FillSolidRect(0, 0, 32, 32, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, text, -1);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    return pixels;
}

// Saves a screen area as a 24-bit BMP file.
bool CaptureToBmp(const RECT& area, const char* path)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    CClientDC screen(NULL);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, width, height, &screen, area.left, area.top, SRCCOPY);
    memory.SelectObject(old);

    BITMAPINFOHEADER info = {sizeof info, width, height, 1, 24, BI_RGB};
    const int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> bits((size_t)stride * height);
    if (!::GetDIBits(memory.m_hDC, (HBITMAP)bitmap.m_hObject, 0, height, bits.data(), (BITMAPINFO*)&info,
                     DIB_RGB_COLORS))
        return false;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + (DWORD)bits.size();
    FILE* out = fopen(path, "wb");
    if (!out)
        return false;
    fwrite(&file, sizeof file, 1, out);
    fwrite(&info, sizeof info, 1, out);
    fwrite(bits.data(), 1, bits.size(), out);
    fclose(out);
    return true;
}

TEST(MessageBoxTest, ChineseFileNameRenders)
{
    CWinApp app("Pelloran");
    CString message;
    message.Format("文件：%s，第%d行缺少一个逗号！", "D:\\电池数据\\運行记录.txt", 3);

    CString shown;
    HFONT font = NULL;
    bool different = false;
    bool saved = false;
    fwtest::MessageBoxWatcher watcher([&](HWND box) {
        ::RedrawWindow(box, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
        HWND text = ::GetDlgItem(box, 0xFFFF);
        CWnd::FromHandle(text)->GetWindowText(shown);
        font = (HFONT)::SendMessageA(text, WM_GETFONT, 0, 0);
        different = Render(font, "电") != Render(font, "池") && Render(font, "運") != Render(font, "录");
        RECT area;
        ::GetWindowRect(box, &area);
        saved = CaptureToBmp(area, "framework_msgbox.bmp");
        fwtest::MessageBoxWatcher::PressDefault(box);
    });
    EXPECT_EQ(AfxMessageBox(message, MB_OK | MB_ICONWARNING), IDOK);
    ASSERT_EQ(watcher.Seen(), 1);
    EXPECT_EQ(shown, message);                          // the same GBK bytes, 運 (DF 5C) included
    EXPECT_EQ(shown.Find("運行记录.txt"), 18);
    EXPECT_TRUE(different) << "the message font draws every character alike: missing glyphs";
    EXPECT_TRUE(saved);
    printf("message box picture: framework_msgbox.bmp in the test's working folder\n");
}

}  // namespace
