#include "pelloran/devicewindow/toolbarex.h"

#include "pelloran/devicewindow/devicewindowres.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CToolBarEx::OnEraseBkgnd(CDC* dc)
{
    Default();
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(IDB_TOOLBAR_BACKGROUND))
        return TRUE;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return TRUE;
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect client;
    GetClientRect(&client);
    const int oldMode = dc->SetStretchBltMode(HALFTONE);
    ::SetBrushOrgEx(dc->GetSafeHdc(), 0, 0, NULL);
    ::StretchBlt(dc->GetSafeHdc(), 0, -2, client.Width(), client.Height() + 4, memory.GetSafeHdc(), 0, 0,
                 info.bmWidth, info.bmHeight, SRCCOPY);
    dc->SetStretchBltMode(oldMode);
    memory.SelectObject(old);
    return TRUE;
}
