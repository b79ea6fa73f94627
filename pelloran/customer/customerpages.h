#pragma once
// CCustomerPages: the customer page sets of one device window. The window's pages object hands it each
// customer page the window asks for (its layout and page index), in creation order; CCustomerPages
// constructs the page, gives it the window's engine, system folder and title with its InitPage (layout 3's
// pages also each other), creates its window from its template as a child of the window's page tab and
// keeps it. The device window places and shows it. Deleting CCustomerPages deletes every page it made
// (destroying their windows), before the page tab goes.
//
//   layout 1: CCustomizeDlg_1_1, CCustomizeDlg_1_2      layout 2: CCustomizeDlg_2_1, CCustomizeDlg_2_2
//   layout 3: CCustomizeDlg_3_1, CCustomizeDlg_3_2      layout 5: CCustomizeDlg_5_1
//   layout 4: CCustomizeDlg_4_1, CCustomizeDlg_4_2, CCustomizeDlg_4_3, sharing this window's CLayout4State
//   layout 6: CCustomizeDlg_6_1 (its alarm button opens the window's alarm viewer)
// Any other layout or index makes nothing (null). GUI thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "pelloran/customer/layout4state.h"

class CChannelManager;
class CCustomerPage;

class CCustomerPages {
public:
    CCustomerPages();
    ~CCustomerPages();
    CCustomerPages(const CCustomerPages&) = delete;
    CCustomerPages& operator=(const CCustomerPages&) = delete;

    // Page `index` of `layout`, reading the window's `engine`; `folder` is the system's folder; the
    // layout-6 alarm button runs `alarm` (the window's alarm viewer). Null when the layout has no such page.
    CWnd* Create(int layout, int index, const std::string& title, CChannelManager* engine, const char* folder,
                 CWnd* tab, std::function<void()> alarm);

    // The tool settings' pack selection, handed to the layout-2 page made next.
    void SetPackSelection(uint8_t pack) { m_pack = pack; }
    // The layout-4 page shown (0 to 2) and the window's 模拟主控 flag, for the layout-4 pages.
    void SetLayout4ShownPage(uint8_t page) { m_layout4.SetShownPage(page); }
    void SetSimulatedMaster(uint8_t flag) { m_layout4.SetSimulatedMaster(flag); }
    CLayout4State& Layout4() { return m_layout4; }

    // The page made for a layout and index (null when none was made).
    CCustomerPage* Page(int layout, int index) const;
    size_t Count() const { return m_pages.size(); }

    // The number of page classes a layout has (0 for layout 0 and unknown layouts).
    static int PagesOfLayout(int layout);

private:
    struct Made {
        int layout;
        int index;
        std::unique_ptr<CCustomerPage> page;
    };
    CCustomerPage* Construct(int layout, int index, const std::string& title, CChannelManager* engine,
                             const char* folder, std::function<void()> alarm);

    std::vector<Made> m_pages;
    uint8_t m_pack = 0;
    CLayout4State m_layout4;  // the layout-4 pages' shared state (the destructor deletes the pages first)
};
