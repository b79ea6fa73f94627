/*
 * Gives the window tests plain calls for files, controls and pictures. The file functions work in
 * binary, so line ends arrive unchanged. Text and Click go through the dialog's control numbers,
 * and Screenshot copies the window's area from the screen, so whatever covers the window there
 * gets into the picture.
 */
#include "tests/upgrade/windowtest.h"

#include <cstdio>

#include "framework/image.h"

namespace windowtest {

std::string ReadFileText(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    fclose(f);
    return text;
}

bool WriteFileText(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return true;
}

std::string Text(HWND dlg, int id)
{
    // Holds 1023 characters and the closing zero; a longer text is cut.
    char text[1024] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

void Click(HWND dlg, int id)
{
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

void Screenshot(HWND window, const std::string& folder, const char* name)
{
    ::RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    ::GetWindowRect(window, &r);
    CImage image;
    if (!image.Create(r.right - r.left, r.bottom - r.top, 24))
        return;
    HDC screen = ::GetDC(NULL);
    ::BitBlt(image.GetDC(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    image.ReleaseDC();
    ::ReleaseDC(NULL, screen);
    // The search starts behind "Z:/", so the root is not created. For "/a/b" this makes "Z:/a" in
    // the loop and "Z:/a/b" after it. Folders that exist already only make the call fail, which is
    // ignored.
    const std::string wine = "Z:" + folder;
    for (size_t slash = wine.find('/', 3); slash != std::string::npos; slash = wine.find('/', slash + 1))
        ::CreateDirectoryA(wine.substr(0, slash).c_str(), NULL);
    ::CreateDirectoryA(wine.c_str(), NULL);
    image.Save((wine + "/" + name).c_str());
}

}  // namespace windowtest
