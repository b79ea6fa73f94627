/*
 * Creates skinned child controls for a page and keeps them alive. Attach comes first, because the
 * factory methods use its page as parent, its back buffer for transparency and its first id for
 * numbering. Each factory method hands its new object to Keep, so the returned pointers are
 * borrowed and callers must not delete them. Indicators also get an entry in m_lamps, keyed by
 * window handle, which ShowIndicator updates and IndicatorOn reads.
 */
#include "pelloran/customer/customercontrols.h"

#include "skinui/imageex.h"
#include "skinui/rendermanager.h"

namespace {

const char kGreen[] = "res\\ListCtrl\\green.png";
const char kGreenPushed[] = "res\\Button\\green.png";
const char kBlack[] = "res\\ListCtrl\\black.png";
const char kBlackPushed[] = "res\\Button\\black.png";

}  // namespace

void CCustomerControls::Attach(CWnd* page, HDC backDC, UINT firstId)
{
    m_page = page;
    m_backDC = backDC;
    m_nextId = firstId;
}

UINT CCustomerControls::NextId(UINT id)
{
    // A given id is used as it is and does not advance the counter. With a first id of 5000, two
    // labels get 5000 and 5001, a button with id 6000 keeps that, and the next label gets 5002.
    // Given ids must therefore stay clear of the counted range.
    return id ? id : m_nextId++;
}

CStatic* CCustomerControls::Label(const char* text, int x, int y, int cx, int cy, DWORD style)
{
    CStatic* label = Keep(new CStatic);
    label->Create(text, WS_CHILD | WS_VISIBLE | style, CRect(x, y, x + cx, y + cy), m_page, NextId(0));
    // A page that reports no font returns null, and the label then keeps its default font.
    if (HFONT font = (HFONT)m_page->SendMessage(WM_GETFONT))
        label->SendMessage(WM_SETFONT, (WPARAM)font);
    return label;
}

CSkinEdit* CCustomerControls::ValueField(int x, int y, int cx, int cy)
{
    CSkinEdit* edit = Keep(new CSkinEdit);
    edit->Create(WS_CHILD | WS_VISIBLE | ES_CENTER, CRect(x, y, x + cx, y + cy), m_page, NextId(0));
    const RECT insets = {2, 2, 2, 2};
    edit->SetBkNormalImage("Res\\Edit\\frameBorderEffect_normalDraw.png", &insets);
    edit->SetBkHotImage("Res\\Edit\\frameBorderEffect_mouseDownDraw.png", &insets);
    edit->SetParentBackDC(m_backDC);
    edit->SendMessage(WM_SETFONT, (WPARAM)CRenderManager::GetInstance()->GetFont(2), TRUE);
    return edit;
}

CSkinButton* CCustomerControls::Indicator(int x, int y, bool blackUntilRefreshed)
{
    CSkinButton* lamp = Keep(new CSkinButton);
    lamp->Create("", WS_CHILD | WS_VISIBLE, CRect(x, y, x + 15, y + 15), m_page, NextId(0));
    lamp->SetButtonType(CSkinButton::TypePush);
    lamp->SetParentBackDC(m_backDC);
    // The two sets differ in the third picture alone. Both count as off, and the first
    // ShowIndicator call replaces either one.
    if (blackUntilRefreshed)
        lamp->SetBackImage(kBlack, kBlack, kBlack, kBlack);
    else
        lamp->SetBackImage(kBlack, kBlack, kBlackPushed, kBlack);
    lamp->SetSize(15, 15);
    // Has to follow Create, since the window handle is the key.
    m_lamps[lamp->m_hWnd] = false;
    return lamp;
}

CSkinButton* CCustomerControls::CheckBox(int x, int y, UINT id)
{
    CSkinButton* box = Keep(new CSkinButton);
    box->Create("", WS_CHILD | WS_VISIBLE, CRect(x, y, x + 24, y + 24), m_page, NextId(id));
    box->SetButtonType(CSkinButton::TypeCheck);
    box->SetCheckImage("res\\Button\\checkbox_normal_2.png", "res\\Button\\checkbox_hightlight_2.png",
                       "res\\Button\\checkbox_tick_normal_2.png", "Res\\Button\\checkbox_tick_highlight_2.png");
    box->SetCheckSize(24, 24);
    box->SetParentBackDC(m_backDC);
    box->SetSize(24, 24);
    return box;
}

CSkinButton* CCustomerControls::CommandButton(const char* text, int x, int y, int cx, int cy, UINT id)
{
    CSkinButton* button = Keep(new CSkinButton);
    button->Create(text, WS_CHILD | WS_VISIBLE, CRect(x, y, x + cx, y + cy), m_page, NextId(id));
    button->SetButtonType(CSkinButton::TypePush);
    const char face[] = "res\\Button\\button_blue_02.png";
    button->SetBackImage(face, face, face, face);
    button->SetParentBackDC(m_backDC);
    button->SetFont(CRenderManager::GetInstance()->GetFont(4));
    return button;
}

void CCustomerControls::ShowIndicator(CSkinButton* indicator, bool on)
{
    // A null indicator, or one without a window, is ignored, so no entry is made under a null
    // handle.
    if (!indicator || !indicator->m_hWnd)
        return;
    if (on)
        indicator->SetBackImage(kGreen, kGreen, kGreenPushed, kGreen);
    else
        indicator->SetBackImage(kBlack, kBlack, kBlackPushed, kBlack);
    // Recorded before the redraw, which paints at once because of RDW_UPDATENOW, so the state
    // already matches the picture by then.
    m_lamps[indicator->m_hWnd] = on;
    ::RedrawWindow(indicator->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool CCustomerControls::IndicatorOn(HWND indicator) const
{
    auto found = m_lamps.find(indicator);
    // A handle that did not come from Indicator is not in the map and reads as off.
    return found != m_lamps.end() && found->second;
}

// Uses no member state, so it works without Attach; that is why the back buffer is a parameter.
// The combo box stays the caller's and is not added to m_owned.
void CCustomerControls::SkinCombo(CSkinComboBox& combo, HDC backDC)
{
    const RECT insets = {3, 3, 3, 3};
    combo.SetBgNormalImage("Res\\ComboBox\\frameBorderEffect_normalDraw.png", &insets);
    combo.SetBgHotImage("Res\\ComboBox\\frameBorderEffect_mouseDownDraw.png", &insets);
    combo.SetArrowNormalImage("Res\\ComboBox\\inputbtn_normal.png");
    combo.SetArrowHotImage("Res\\ComboBox\\inputbtn_down.png");
    combo.SetArrowPushedImage("Res\\ComboBox\\inputbtn_down.png");
    combo.SetParentBackDC(backDC);
    combo.SetArrowWidth(23);
    combo.SetEditReadOnly();
    combo.SetFont(CRenderManager::GetInstance()->GetFont(2));
}
