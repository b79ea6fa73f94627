/*
 * Compares a control's wanted look with the caller's record of what it last received, and touches
 * the window only where the two differ. That record must be kept per control between calls,
 * because it is updated here and not read back from the window.
 */
#include "pelloran/pages/pagecontrolview.h"

void CPageControlView::Apply(CWnd* control, const PageControl& wanted, PageControl& shown, bool text)
{
    if (!control || !control->m_hWnd)
        return;
    bool redraw = false;
    // A rectangle of zero width and height is no place at all, so the control stays where it is.
    if (wanted.rect != shown.rect && (wanted.rect.w || wanted.rect.h)) {
        control->MoveWindow(wanted.rect.x, wanted.rect.y, wanted.rect.w, wanted.rect.h);
        shown.rect = wanted.rect;
        redraw = true;
    }
    if (text && wanted.text != shown.text) {
        control->SetWindowText(wanted.text.c_str());
        shown.text = wanted.text;
        redraw = true;
    }
    if (wanted.shown != shown.shown) {
        control->ShowWindow(wanted.shown ? SW_SHOW : SW_HIDE);
        shown.shown = wanted.shown;
        redraw = false;  // showing paints it
    }
    // A hidden control still takes its new place and text, but is not redrawn.
    if (redraw && shown.shown)
        control->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CPageControlView::RepaintChildren(CWnd* page)
{
    for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            ::RedrawWindow(child, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
