#include "pelloran/shell/shelllook.h"

#include "skinui/imageex.h"
#include "skinui/rendermanager.h"

HBRUSH ShellLook::TransparentStatic(HDC backDC, CWnd* parent, CDC* dc, CWnd* control, COLORREF textColor)
{
    if (backDC && control && control->m_hWnd) {
        CRect rc;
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

CImageEx* ShellLook::LoadPicture(const char* path)
{
    return CRenderManager::GetInstance()->GetImage(path);
}

void ShellLook::ReleasePicture(CImageEx*& image)
{
    if (image)
        CRenderManager::GetInstance()->ReleaseImage(image);
    image = NULL;
}

std::string ShellLook::EnglishName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path + "_En";
    return path.substr(0, dot) + "_En" + path.substr(dot);
}
