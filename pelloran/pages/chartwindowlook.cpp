/*
 * Gives chart windows a common size rule and a common chart style through two static helpers that
 * keep no state.
 */
#include "pelloran/pages/chartwindowlook.h"

#include "pelloran/controls/chartctrl.h"

CSize ChartWindowLook::ParentClientSize(CWnd* window, CWnd* parent)
{
    CRect own;
    window->GetWindowRect(&own);
    // The m_hWnd test passes over a parent object with no window attached, which has no client
    // area.
    if (parent && parent->m_hWnd) {
        CRect client;
        parent->GetClientRect(&client);
        if (!client.IsRectEmpty())
            return client.Size();
    }
    return own.Size();
}

void ChartWindowLook::SetChartLook(CChartCtrl& chart)
{
    chart.SetGradientVisible(true);
    chart.SetGradientStartColor(0xC0C0C0);
    chart.SetGradientEndColor(0xFFFFFF);
    chart.SetHeaderText(0, "Chart");
    chart.SetView3D(false);
}
