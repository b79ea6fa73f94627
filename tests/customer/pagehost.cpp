/*
 * Hosts customer pages in a popup frame with a tab control inside it, and gives the helpers that
 * drive and read them. AddPage has a page made as a child of the tab, adds its title, places it
 * and shows it if it came first. Tick and Choose send the messages that a timer or a user would
 * cause and return once these are handled; the text helpers read back what the controls show.
 */
#include "tests/customer/pagehost.h"

#include "tests/framework/testutil.h"

namespace customertest {

PageHost::PageHost(int width, int height)
{
    m_frame.CreateEx(0, NULL, "customer pages", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                     NULL, NULL);
    CRect client;
    m_frame.GetClientRect(&client);
    m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_OWNERDRAWFIXED, client, &m_frame, 1000);
}

// The pages go first (members are destroyed in reverse order), then the tab and the frame.
PageHost::~PageHost() {}

CCustomerPage* PageHost::AddPage(int layout, int index, CChannelManager* engine, std::function<void()> alarm,
                                 const char* title)
{
    CWnd* page = m_pages.Create(layout, index, title, engine, ".\\Systems\\Test", &m_tab, std::move(alarm));
    // Leaving before InsertItem keeps m_tabs equal to the number of tabs, so a layout without this
    // page does not use up the first, visible place.
    if (!page)
        return nullptr;
    m_tab.InsertItem(m_tabs, title);
    CRect area;
    m_tab.GetClientRect(&area);
    page->MoveWindow(1, 25, area.Width() - 2, area.Height() - 25);
    page->ShowWindow(m_tabs == 0 ? SW_SHOW : SW_HIDE);
    ++m_tabs;
    return dynamic_cast<CCustomerPage*>(page);
}

void Tick(CWnd* window, UINT_PTR id)
{
    window->SendMessage(WM_TIMER, id, 0);
}

void Choose(CComboBox& combo, int index)
{
    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE has to follow by hand.
    combo.SetCurSel(index);
    combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                                   (LPARAM)combo.m_hWnd);
}

std::string Text(HWND window)
{
    // Starts empty, so a null window gives an empty string; longer texts are cut to 511 bytes.
    char text[512] = "";
    if (window)
        ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(CListCtrl& list, int row, int column)
{
    char text[256] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    list.SendMessage(LVM_GETITEMTEXTA, row, (LPARAM)&item);
    return text;
}

std::string HeaderText(CListCtrl& list, int column)
{
    char text[256] = "";
    LVCOLUMNA col = {};
    // The mask says which fields are asked for; without LVCF_TEXT no text would come back.
    col.mask = LVCF_TEXT;
    col.pszText = text;
    col.cchTextMax = sizeof text;
    list.SendMessage(LVM_GETCOLUMNA, column, (LPARAM)&col);
    return text;
}

void Pump()
{
    fwtest::PumpPending();
}

}  // namespace customertest
