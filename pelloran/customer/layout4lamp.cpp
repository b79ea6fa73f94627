/*
 * Paints a lamp in two layers between BeginPaint and EndPaint: the parent's background first, then
 * the picture over it.
 */
#include "pelloran/customer/layout4lamp.h"

#include "skinui/imageex.h"
#include "skinui/skinpicture.h"

BEGIN_MESSAGE_MAP(CLayout4Lamp, CSkinButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CLayout4Lamp::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    DrawParentBack(m_hWnd, dc);
    // The picture of the state, as the button would choose it.
    CImageEx* state = m_pressed ? m_pushedImage : m_hover ? m_hotImage : m_focused ? m_focusedImage : m_normalImage;
    // A state without a picture leaves just the background showing.
    if (HasPicture(state))
        state->Draw(dc, rc);
    ::EndPaint(m_hWnd, &paint);
}
