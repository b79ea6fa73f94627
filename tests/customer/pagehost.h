#pragma once
// Support of the customer page tests under Wine: a host window with a tab strip like the device window's
// (MyTabControl), on which pages are made, placed and shown as the device window does (at (1, 25), the
// tab's client size less 2 x 25, only the first one shown); timers driven by messages; texts of controls.
#include <windows.h>

#include <functional>
#include <string>

#include "framework/framework.h"
#include "pelloran/controls/mytabcontrol.h"
#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/customerpages.h"

namespace customertest {

class PageHost {
public:
    PageHost(int width = 1280, int height = 720);
    ~PageHost();

    // Page `index` of `layout` on the next tab, titled `title`; null when the layout has none.
    template <class T = CCustomerPage>
    T* Add(int layout, int index, CChannelManager* engine, std::function<void()> alarm = {},
           const char* title = "页")
    {
        return dynamic_cast<T*>(AddPage(layout, index, engine, std::move(alarm), title));
    }
    CCustomerPage* AddPage(int layout, int index, CChannelManager* engine, std::function<void()> alarm,
                           const char* title);

    CWnd& Frame() { return m_frame; }
    MyTabControl& Tab() { return m_tab; }
    CCustomerPages& Pages() { return m_pages; }

private:
    CWnd m_frame;
    MyTabControl m_tab;
    CCustomerPages m_pages;
    int m_tabs = 0;
};

// A timer tick as the system delivers it.
void Tick(CWnd* window, UINT_PTR id);
// A combo box selection made by the user: the selection, then CBN_SELCHANGE to the combo's parent.
void Choose(CComboBox& combo, int index);
std::string Text(HWND window);
std::string ItemText(CListCtrl& list, int row, int column);
std::string HeaderText(CListCtrl& list, int column);
// Runs the queued messages (paints, posted notifications).
void Pump();

}  // namespace customertest
