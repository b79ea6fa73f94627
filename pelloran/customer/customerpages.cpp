/*
 * Builds customer pages on demand and owns them in a list searched by layout and index. Create
 * lets Construct choose the class and hand the page its inputs, stores the page, and then makes
 * its window. Layout 2's first page takes the pack selection held at that moment, so the selection
 * must be set beforehand. The layout-4 pages get a pointer to one state object held here, which
 * must outlive them.
 */
#include "pelloran/customer/customerpages.h"

#include "pelloran/customer/customizedlg_1_1.h"
#include "pelloran/customer/customizedlg_1_2.h"
#include "pelloran/customer/customizedlg_2_1.h"
#include "pelloran/customer/customizedlg_2_2.h"
#include "pelloran/customer/customizedlg_3_1.h"
#include "pelloran/customer/customizedlg_3_2.h"
#include "pelloran/customer/customizedlg_4_1.h"
#include "pelloran/customer/customizedlg_4_2.h"
#include "pelloran/customer/customizedlg_4_3.h"
#include "pelloran/customer/customizedlg_5_1.h"
#include "pelloran/customer/customizedlg_6_1.h"

CCustomerPages::CCustomerPages() {}

CCustomerPages::~CCustomerPages()
{
    // Later pages first: a layout-3 page 2 goes before the page 1 it points to.
    while (!m_pages.empty())
        m_pages.pop_back();
}

int CCustomerPages::PagesOfLayout(int layout)
{
    // Indexed by layout, so layout 4 gives 3. A new layout needs an entry here, a higher bound
    // below and its cases in Construct.
    static const int kPages[7] = {0, 2, 2, 2, 3, 1, 1};
    return layout >= 0 && layout <= 6 ? kPages[layout] : 0;
}

CCustomerPage* CCustomerPages::Page(int layout, int index) const
{
    // The search runs in creation order, so the oldest entry wins if a layout and index were made
    // twice.
    for (const Made& made : m_pages)
        if (made.layout == layout && made.index == index)
            return made.page.get();
    return nullptr;
}

CWnd* CCustomerPages::Create(int layout, int index, const std::string& title, CChannelManager* engine,
                             const char* folder, CWnd* tab, std::function<void()> alarm)
{
    CCustomerPage* page = Construct(layout, index, title, engine, folder, std::move(alarm));
    if (!page)
        return nullptr;
    // The list takes ownership before the window is made, so on failure the pop_back below also
    // deletes the page.
    m_pages.push_back(Made{layout, index, std::unique_ptr<CCustomerPage>(page)});
    if (!page->Create(page->m_lpszTemplateName, tab)) {
        m_pages.pop_back();
        return nullptr;
    }
    return page;
}

CCustomerPage* CCustomerPages::Construct(int layout, int index, const std::string& title, CChannelManager* engine,
                                         const char* folder, std::function<void()> alarm)
{
    const char* t = title.c_str();
    // Layout and index form one decimal key: layout 4, index 2 gives 42.
    switch (layout * 10 + index) {
    case 10: {
        auto* page = new CCustomizeDlg_1_1;
        page->InitPage(0, engine, folder, t);
        return page;
    }
    case 11: {
        auto* page = new CCustomizeDlg_1_2;
        page->InitPage(1, engine, folder, t);
        return page;
    }
    case 20: {
        auto* page = new CCustomizeDlg_2_1;
        page->InitPage(0, engine, folder, m_pack, t);
        return page;
    }
    case 40: {
        auto* page = new CCustomizeDlg_4_1;
        page->InitPage(0, engine, folder, t);
        page->SetState(&m_layout4);
        return page;
    }
    case 41: {
        auto* page = new CCustomizeDlg_4_2;
        page->InitPage(0, engine, folder, t);
        page->SetState(&m_layout4);
        return page;
    }
    case 42: {
        auto* page = new CCustomizeDlg_4_3;
        page->InitPage(0, engine, folder, t);
        page->SetState(&m_layout4);
        return page;
    }
    case 21: {
        auto* page = new CCustomizeDlg_2_2;
        page->InitPage(1, engine, folder, t);
        return page;
    }
    case 30: {
        auto* page = new CCustomizeDlg_3_1;
        page->InitPage(0, engine, folder, nullptr, t);
        return page;
    }
    case 31: {
        auto* page = new CCustomizeDlg_3_2;
        // Null when layout 3's page 0 has not been made yet; the pages are then left unlinked.
        auto* first = dynamic_cast<CCustomizeDlg_3_1*>(Page(3, 0));
        page->InitPage(0, engine, folder, first, t);
        // The first page was initialised with a null partner because this page did not exist, so a
        // second InitPage gives it the pointer.
        if (first)
            first->InitPage(0, engine, folder, page, "");
        return page;
    }
    case 50: {
        auto* page = new CCustomizeDlg_5_1;
        page->InitPage(0, engine, folder, 0, t);
        return page;
    }
    case 60: {
        auto* page = new CCustomizeDlg_6_1;
        page->InitPage(0, engine, folder, 0, t);
        page->SetAlarmCommand(std::move(alarm));
        return page;
    }
    default:
        return nullptr;
    }
}
