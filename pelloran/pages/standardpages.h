#pragma once
// CStandardPages: the pages a device window shows (IDevicePages): its TAB pages, main page, control pages
// and display pages, with the five view managers of the display pages. The program hands one to each
// device window; the window deletes it when it goes, which deletes every page made here. It also makes
// the customer pages of the tool settings' layout (CCustomerPages) and the chart window (CTChartDlg).
// GUI thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "pelloran/customer/customerpages.h"
#include "pelloran/devicewindow/devicepages.h"
#include "pelloran/pages/viewmanager.h"

class CServerViewTab1;
class CServerViewTab2;
class CServerViewTab3;
class ServerViewTab2_1;

class CStandardPages : public IDevicePages {
public:
    enum { kDisplayPages = 5 };

    CStandardPages();
    ~CStandardPages() override;

    void Attach(IDeviceWindow* window) override { m_window = window; }
    void LoadDisplayConfig(int k, const char* path) override;
    std::string DisplayPageTitle(int k) override;

    CWnd* CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab) override;
    CWnd* CreateMainPage(const char* title, CWnd* tab) override;
    CWnd* CreateControlPage(int k, CControlManager* config, CWnd* tab) override;
    CWnd* CreateDisplayPage(int k, CWnd* tab) override;
    CWnd* CreateTabPage(int k, uint8_t tabNumber, CWnd* tab) override;
    bool GetMainPageAlarms(DeviceAlarmList& out) override;

    void RefreshTabPage(int k) override;
    void SetTabPageEditMode(int k, int flag) override;
    void ApplyTabPageEdits(int k) override;
    void RefreshDisplayPage(int k) override;
    void DrawMainPicture() override;
    void SetMainPageRtc() override;
    void SetLayout4ShownPage(uint8_t page) override { m_customer.SetLayout4ShownPage(page); }
    void SetSimulatedMaster(uint8_t flag) override { m_customer.SetSimulatedMaster(flag); }
    CWnd* CreateChartWindow(CWnd* parent, const char* chartConfigPath) override;

    // The pages made so far (tests).
    CServerViewTab2* MainPage() const { return m_main; }
    CServerViewTab1* TabPage(int k) const { return k >= 0 && k < (int)m_tabs.size() ? m_tabs[k] : nullptr; }
    CServerViewTab3* ControlPage(int k) const { return k >= 0 && k < (int)m_controls.size() ? m_controls[k] : nullptr; }
    ServerViewTab2_1* DisplayPage(int k) const { return k >= 0 && k < (int)m_displays.size() ? m_displays[k] : nullptr; }

private:
    IDeviceWindow* m_window = nullptr;
    CCustomerPages m_customer;
    CViewManager m_views[kDisplayPages];
    CServerViewTab2* m_main = nullptr;
    std::vector<CServerViewTab1*> m_tabs;
    std::vector<CServerViewTab3*> m_controls;
    std::vector<ServerViewTab2_1*> m_displays;
};
