/*
 * Paints and fits the parts of a skinned window that plain GDI controls would draw in their own
 * look. Pictures come from the render manager singleton, and a caller that loads one gives it back
 * through ReleasePicture. The functions keep no state of their own; they work on the windows and
 * device contexts passed in.
 */
#include "pelloran/shell/shelllook.h"

#include "skinui/imageex.h"
#include "skinui/rendermanager.h"

HBRUSH ShellLook::TransparentStatic(HDC backDC, CWnd* parent, CDC* dc, CWnd* control, COLORREF textColor)
{
    if (backDC && control && control->m_hWnd) {
        CRect rc;
        // The control's place in the parent's client area is also its place in the back buffer, so
        // the screen rectangle is converted before it serves as the source offset.
        control->GetWindowRect(&rc);
        parent->ScreenToClient(&rc);
        ::BitBlt(dc->m_hDC, 0, 0, rc.Width(), rc.Height(), backDC, rc.left, rc.top, SRCCOPY);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

void ShellLook::DrawBackground(CImageEx* image, CDC* dc, int cx, int cy)
{
    if (image && !image->IsNull())
        image->DrawNinePart(dc->m_hDC, 0, 0, cx, cy, 2, 86, 4, 4);
}

void ShellLook::DrawTitle(CDC* dc, const char* title)
{
    if (!title || !*title)
        return;
    // The previous font, mode and colour are kept and put back after the text, so the caller's
    // later drawing is not affected.
    HGDIOBJ old = ::SelectObject(dc->m_hDC, CRenderManager::GetInstance()->GetFont(2));
    const int mode = ::SetBkMode(dc->m_hDC, TRANSPARENT);
    const COLORREF color = ::SetTextColor(dc->m_hDC, RGB(255, 255, 255));
    ::TextOutA(dc->m_hDC, 12, 8, title, lstrlenA(title));
    ::SetTextColor(dc->m_hDC, color);
    ::SetBkMode(dc->m_hDC, mode);
    ::SelectObject(dc->m_hDC, old);
}

void ShellLook::FitButtonToText(CWnd* button, HFONT font)
{
    if (!button || !button->m_hWnd)
        return;
    char text[128] = "";
    ::GetWindowTextA(button->m_hWnd, text, sizeof text);
    HDC dc = ::GetDC(button->m_hWnd);
    // The width depends on the selected font, so the text is measured in the button's own; without
    // one the default GUI font stands in.
    HGDIOBJ old = ::SelectObject(dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(button->m_hWnd, dc);
    const int wanted = size.cx + 16;  // the face's rounded border and a little air on both sides
    CRect rc;
    button->GetWindowRect(&rc);
    if (wanted <= rc.Width())
        return;
    ::MapWindowPoints(NULL, ::GetParent(button->m_hWnd), (LPPOINT)&rc, 2);
    // Half of the extra width goes to the left: a button at 100, 60 wide, that needs 80 moves to
    // 90 and ends at 170, its centre still at 130.
    const int left = rc.left - (wanted - rc.Width()) / 2;
    button->SetWindowPos(NULL, left, rc.top, wanted, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

CImageEx* ShellLook::LoadPicture(const char* path)
{
    return CRenderManager::GetInstance()->GetImage(path);
}

void ShellLook::ReleasePicture(CImageEx*& image)
{
    if (image)
        CRenderManager::GetInstance()->ReleaseImage(image);
    // With the caller's pointer cleared, a repeated release does nothing.
    image = NULL;
}

std::string ShellLook::EnglishName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path + "_En";
    return path.substr(0, dot) + "_En" + path.substr(dot);
}
