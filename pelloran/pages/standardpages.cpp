/*
 * Makes the pages of one device window, owns them and passes the window's later requests on to
 * them. Attach has to come first: without a window the creating calls return nullptr and
 * LoadDisplayConfig does nothing. Each creating call wires the page object to the window's engine
 * and only then creates its Windows window. Refresh and edit requests find their page by its
 * position in the order of creation, and a position without a page is ignored.
 */
#include "pelloran/pages/standardpages.h"

#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/pages/channellink.h"
#include "pelloran/pages/serverviewtab1.h"
#include "pelloran/pages/serverviewtab2.h"
#include "pelloran/pages/serverviewtab2_1.h"
#include "pelloran/pages/serverviewtab3.h"
#include "pelloran/pages/tchartdlg.h"

namespace {

// A page window made from its template as a child of the tab; the page object is ours either way.
template <class Page>
CWnd* Made(Page* page, CWnd* tab)
{
    // A failed creation gives nullptr, yet the callers have already stored the object in a member,
    // so the destructor still frees it.
    return page->Create(Page::IDD, tab) ? page : nullptr;
}

}  // namespace

CStandardPages::CStandardPages() = default;

// The display pages hold pointers into m_views. They are deleted in this body, before the members
// are destroyed, so those pointers stay valid for the pages' whole life.
CStandardPages::~CStandardPages()
{
        for (CServerViewTab1* p : m_tabs)
        delete p;
    for (CServerViewTab3* p : m_controls)
        delete p;
    for (ServerViewTab2_1* p : m_displays)
        delete p;
    delete m_main;
}

void CStandardPages::LoadDisplayConfig(int k, const char* path)
{
    if (k >= 0 && k < kDisplayPages && m_window)
        m_views[k].LoadDisplayConfig(path, m_window->Engine());
}

std::string CStandardPages::DisplayPageTitle(int k)
{
    return k >= 0 && k < kDisplayPages ? m_views[k].title : std::string();
}

CWnd* CStandardPages::CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab)
{
    if (!m_window)
        return nullptr;
    // The alarm callback captures this pointer by value, so it must not be called after the device
    // window is gone.
    IDeviceWindow* window = m_window;
    m_customer.SetPackSelection(setup.PackSelection);
    return m_customer.Create(setup.Layout, setup.Index, setup.Title, window->Engine(), window->SystemFolder().c_str(),
                             tab, [window]() { window->OnQueryAlarm(); });
}

CWnd* CStandardPages::CreateChartWindow(CWnd* parent, const char* chartConfigPath)
{
    if (!m_window)
        return nullptr;
    // The chart is not stored in a member, because its own window frees it; after a failed
    // creation the pointer must not be touched.
    CTChartDlg* chart = new CTChartDlg(parent);
    chart->SetSource(m_window->Engine(), chartConfigPath);
    // The window deletes itself once destroyed, a failed creation included.
    return chart->Create(CTChartDlg::IDD, parent) ? chart : nullptr;
}

// There is one main page per object. m_main is set before the window exists, so a second call
// returns nullptr whatever the first one gave.
CWnd* CStandardPages::CreateMainPage(const char* title, CWnd* tab)
{
    if (m_main || !m_window)
        return nullptr;
    m_main = new CServerViewTab2;
    m_main->SetDeviceWindow(m_window);
    m_main->InitPage(0, m_window->Engine(), m_window->MainConfigPath(), title);
    return Made(m_main, tab);
}

CWnd* CStandardPages::CreateControlPage(int, CControlManager* config, CWnd* tab)
{
    if (!m_window)
        return nullptr;
    CServerViewTab3* page = new CServerViewTab3;
    m_controls.push_back(page);
    page->SetDeviceWindow(m_window);
    page->SetChannelManager(0, m_window->Engine());
    page->SetControlConfig(0, config);
    return Made(page, tab);
}

// Here k picks the view manager, while DisplayPage(k) counts pages in the order they were made.
// The two agree only when pages are made in the order 0, 1, 2 and so on; if page 3 were made
// first, DisplayPage(0) would return it.
CWnd* CStandardPages::CreateDisplayPage(int k, CWnd* tab)
{
    if (!m_window || k < 0 || k >= kDisplayPages)
        return nullptr;
    ServerViewTab2_1* page = new ServerViewTab2_1;
    m_displays.push_back(page);
    page->SetDeviceWindow(m_window);
    page->SetViewManager(k, &m_views[k]);
    page->SetChannelManager(k, m_window->Engine());
    return Made(page, tab);
}

CWnd* CStandardPages::CreateTabPage(int, uint8_t tabNumber, CWnd* tab)
{
    if (!m_window)
        return nullptr;
    CServerViewTab1* page = new CServerViewTab1;
    m_tabs.push_back(page);
    IDeviceWindow* window = m_window;
    // The link rows of the window's first control configuration, as they stand at each refresh.
    page->SetLinkSource([window]() {
        std::vector<ChannelLink> links;
        const CControlManager* config = window->ControlConfig(0);
        if (!config)
            return links;
        // The count is capped at the array's size, so a larger linkCount cannot lead the loop past
        // the end of links.
        const uint32_t n = config->linkCount < (uint32_t)CControlManager::kMaxLinks ? config->linkCount
                                                                                  : (uint32_t)CControlManager::kMaxLinks;
        for (uint32_t r = 0; r < n; ++r)
            links.push_back({config->links[r].linkedChannel, config->links[r].channel, config->links[r].enabled != 0});
        return links;
    });
    page->SetTab(tabNumber, m_window->Engine());
    return Made(page, tab);
}

// Without a main page the result is false and `out` keeps its old content; otherwise it is emptied
// first and filled from the page's view.
bool CStandardPages::GetMainPageAlarms(DeviceAlarmList& out)
{
    if (!m_main)
        return false;
    const CViewManager& view = m_main->View();
    out = DeviceAlarmList();
    for (uint32_t g = 0; g < view.AlarmGroupBound(); ++g) {
        DeviceAlarmGroup group;
        group.First = view.alarmGroups[g].firstAlarm;
        group.Last = view.alarmGroups[g].lastAlarm;
        out.Groups.push_back(group);
    }
    for (uint32_t a = 0; a < view.alarmsRead && a < (uint32_t)DeviceAlarmList::kMaxAlarms; ++a) {
        DeviceAlarmItem item;
        item.Value = view.alarms[a].mask;
        item.Name = view.alarms[a].name;
        item.Signal = view.alarms[a].source;
        item.SaveFlag = view.alarms[a].save;
        out.Items.push_back(item);
    }
    return true;
}

void CStandardPages::RefreshTabPage(int k)
{
    if (CServerViewTab1* page = TabPage(k))
        page->RefreshLists();
}

void CStandardPages::SetTabPageEditMode(int k, int flag)
{
    if (CServerViewTab1* page = TabPage(k))
        page->SetEditMode((uint8_t)flag);
}

void CStandardPages::ApplyTabPageEdits(int k)
{
    if (CServerViewTab1* page = TabPage(k))
        page->ApplyEditedValues();
}

void CStandardPages::RefreshDisplayPage(int k)
{
    if (ServerViewTab2_1* page = DisplayPage(k))
        page->RefreshDisplayPage();
}

void CStandardPages::DrawMainPicture()
{
    // m_main can exist without a window after a failed creation, hence the second test.
    if (m_main && m_main->m_hWnd)
        m_main->DrawMainPicture();
}

void CStandardPages::SetMainPageRtc()
{
    if (m_main && m_main->m_hWnd)
        m_main->OnSetRtc();
}
