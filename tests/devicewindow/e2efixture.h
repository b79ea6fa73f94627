#pragma once
// The fixture of the device window's end-to-end tests (devsim on the virtual bus, started by run_e2e.sh):
// a working folder with the test systems (fixtures/Systems: E2E and Panels), the launcher's frame road with
// the CAN source running, and device windows opened on it as the launcher opens them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"
#include "tests/vbus/vbusclient.h"

namespace dwtest {

const uint8_t kDefaultOrder[5] = {0, 1, 2, 3, 4};
const char kSystem[] = "Systems\\E2E\\Main.txt";
const char kPanelSystem[] = "Systems\\Panels\\Main.txt";

inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The window's stand-in pages hand out the main page's alarms.
inline TestPages* PagesWithAlarms(TestPages::Log* log)
{
    TestPages* pages = new TestPages(log);
    DeviceAlarmItem over;
    over.Name = "过压";
    over.Signal = "告警字1";
    over.Value = 0x0001;
    over.SaveFlag = 1;
    DeviceAlarmItem temp = over;
    temp.Name = "过温";
    temp.Value = 0x0004;
    DeviceAlarmItem low = over;
    low.Name = "欠压";
    low.Signal = "告警字2";
    low.Value = 0x8000;
    pages->Alarms.Items = {over, temp, low};
    pages->Alarms.Groups = {{0, 2}};
    return pages;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPelloranApp& app = PelloranApp();
        app.Rights = UserRights::All();
        app.PageUnlock = PageUnlockTable();
        for (int t = 0; t < TabDisplayTable::kTabs; ++t)
            app.TabDisplay.tabs[t].shown = 1;
        GlobalPara() = GlobalParaRecord();
        namespace fs = std::filesystem;
        fs::create_directories(work.File("run/Systems"));
        ::SetCurrentDirectoryA(work.File("run").c_str());
        fs::copy(fs::path(DW_FIXTURES) / "Systems", "Systems", fs::copy_options::recursive);
        WriteGbk("Systems/E2E/displayConfig.txt", ";TN,总览,\n");
        WriteGbk("Systems/E2E/ButtonConfig.txt",
                 "@按钮,总览,10-10-100-30,120-10-80-30,过压,单体过压阈值设置,参数设置,单体过压阈值,参数读取,3,,,,\n"
                 "@按钮,总览,10-50-100-30,120-50-80-30,欠压,单体欠压阈值设置,参数设置,单体欠压阈值,参数读取,3,,,,\n");
        WriteToolSettings(0x1FFF, 0, kDefaultOrder);
        WriteGbk("password.bin", "");
        ASSERT_TRUE(harness.StartCan(0, 1, 0, 0));
    }
    void TearDown() override
    {
        harness.StopCan();  // closes the rows: their windows are deleted
    }
    CServerDlg* Open(uint8_t address, int row, uint8_t saveMode = 0, const char* system = kSystem)
    {
        CServerDlg* window = new CServerDlg(NULL);
        window->SetSystemPath(system);
        window->SetInstanceNumber((uint32_t)(10 + row));
        window->SetAddress(address);
        window->SetAutoSavePeriod(0);
        window->SetSaveMode(saveMode);
        window->SetPages(PagesWithAlarms(&log));
        if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow())) {
            delete window;
            return nullptr;
        }
        char title[32];
        snprintf(title, sizeof title, "Server_%X_%X", address, 10 + row);
        window->SetWindowText(title);
        window->ShowWindow(SW_SHOW);
        harness.Road.AttachWindow(row, window);
        return window;
    }
    // The launcher's timer 1 and the windows' own timers, until `done` or `ms`.
    template <typename F>
    bool Run(F done, DWORD ms)
    {
        return PumpRoadUntil(harness.Road, done, ms);
    }
    bool HasMessage(const std::string& text)
    {
        for (const auto& m : messages.Messages())
            if (m.text == text)
                return true;
        return false;
    }
    double Value(CServerDlg* w, const char* name)
    {
        double v = -1;
        theCommonFunc.GetDouble(w->Engine(), name, v);
        return v;
    }

    WorkFolder work;
    os::RecordingSink messages;
    TestPages::Log log;
    CLauncherHarness harness;
    DevsimLine devsim;
};

}  // namespace dwtest
