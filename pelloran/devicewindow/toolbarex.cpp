/*
 * Lets the default erase run first, then paints the stretched bitmap over it and returns TRUE,
 * which tells Windows the background is done.
 */
#include "pelloran/devicewindow/toolbarex.h"

#include "pelloran/devicewindow/bitmapbackground.h"
#include "pelloran/devicewindow/devicewindowres.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CToolBarEx::OnEraseBkgnd(CDC* dc)
{
    Default();
    CRect client;
    GetClientRect(&client);
    BitmapBackground::Stretch(dc, IDB_TOOLBAR_BACKGROUND, 0, -2, client.Width(), client.Height() + 4, HALFTONE);
    return TRUE;
}
