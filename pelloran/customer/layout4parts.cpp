/*
 * Holds the small steps the layout-4 pages share for dressing and updating their controls. The
 * functions keep no state of their own: a lamp's last state lives with the caller, and SetText
 * asks the control for its present text. Both compare before they write, which spares a repaint
 * when nothing changed.
 */
#include "pelloran/customer/layout4parts.h"

#include <cstring>

#include "pelloran/customer/customercontrols.h"
#include "skinui/rendermanager.h"

void CLayout4Parts::Place(CWnd* page, int id, int x, int y, int cx, int cy)
{
    if (CWnd* w = page->GetDlgItem(id))
        w->MoveWindow(x, y, cx, cy);
}

void CLayout4Parts::Legend(CSkinButton& button, Line line, HDC backDC)
{
    static const char* const kLines[4] = {"res\\Button\\line_blue.png", "res\\Button\\line_yellow.png",
                                          "res\\Button\\line_red.png", "res\\Button\\line_green.png"};
    // The line is used directly as an index, so the values of Line must run from 0 to 3 in the
    // order of these pictures.
    const char* picture = kLines[line];
    button.SetButtonType(CSkinButton::TypePush);
    button.SetBackImage(picture, picture, picture, picture);
    button.SetParentBackDC(backDC);
    button.SetSize(45, 35);
}

void CLayout4Parts::ShowLamp(CSkinButton* lamp, bool on, int8_t& shown)
{
    // With no window yet, shown is left untouched, so a later call still sets the pictures.
    if (!lamp || !lamp->m_hWnd || shown == (on ? kLampOn : kLampOff))
        return;
    shown = on ? kLampOn : kLampOff;
    if (on)
        lamp->SetBackImage("res\\ListCtrl\\green.png", "res\\ListCtrl\\green.png", "res\\Button\\green.png",
                           "res\\ListCtrl\\green.png");
    else
        lamp->SetBackImage("res\\ListCtrl\\black.png", "res\\ListCtrl\\black.png", "res\\Button\\black.png",
                           "res\\ListCtrl\\black.png");
    ::RedrawWindow(lamp->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
}

void CLayout4Parts::SetText(CWnd* page, int id, const char* text)
{
    char now[128];
    HWND control = ::GetDlgItem(page->m_hWnd, id);
    if (!control)
        return;
    const int n = ::GetWindowTextA(control, now, sizeof now);
    // A text that fills the buffer (127 characters) may have been cut, so it can't be compared and
    // is written anyway.
    if (n < (int)sizeof now - 1 && strcmp(now, text) == 0)
        return;
    ::SetWindowTextA(control, text);
}

void CLayout4Parts::YellowButton(CSkinButton& button, HDC backDC)
{
    const char face[] = "res\\Button\\button_yellow_02.png";
    button.SetButtonType(CSkinButton::TypePush);
    button.SetBackImage(face, face, face, face);
    button.SetParentBackDC(backDC);
    button.SetSize(120, 35);
    button.SetFont(CRenderManager::GetInstance()->GetFont(4));
}

void CLayout4Parts::BalanceCombo(CSkinComboBox& combo, HDC backDC)
{
    CCustomerControls::SkinCombo(combo, backDC);
    combo.AddString("充电");
    combo.AddString("放电");
    combo.AddString("停止");
    // Index 2 is the third string added, provided the combo keeps the order of adding.
    combo.SetCurSel(2);
}

std::string CLayout4Parts::Text(CWnd* wnd)
{
    CString text;
    // A null or windowless control gives an empty string.
    if (wnd && wnd->m_hWnd)
        wnd->GetWindowText(text);
    return std::string((const char*)text);
}

void CLayout4Parts::Repaint(CWnd* wnd)
{
    // RDW_UPDATENOW paints before the call returns, whereas ShowLamp leaves its lamp for the next
    // paint.
    if (wnd && wnd->m_hWnd)
        ::RedrawWindow(wnd->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
