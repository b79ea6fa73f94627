// The curve window as the device window's chart command opens it, under Wine against devsim
// (samples/charts): the real device window CServerDlg on the launcher's frame road, its chart command, and
// pages that make the real CTChartDlg for it as the program's pages do. The window opens once, with the
// device window's engine, client size and title, and is only shown again by a second command; the
// refusals of the command. "--show LANG STATE OUT.png" saves a picture of the window opened so instead.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/tchartdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/charts/chartrig.h"
#include "tests/charts/tchartshots.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"

namespace fs = std::filesystem;

namespace {

CPelloranApp g_app;

const char kSystem[] = "Systems\\ChartDemo\\MainConfig.txt";

// The device window's pages: plain stand-ins, and the real curve window for the chart command.
class ChartPages : public dwtest::TestPages {
public:
    explicit ChartPages(Log* log) : TestPages(log) {}
    CWnd* CreateChartWindow(CWnd* parent, const char* chartConfigPath) override
    {
        TestPages::CreateChartWindow(parent, chartConfigPath);
        CTChartDlg* chart = new CTChartDlg(parent);
        chart->SetSource(Window->Engine(), chartConfigPath);
        if (!chart->Create(IDD_TCHART, parent))
            return nullptr;  // a window that could not be made deleted its object
        Made = chart;
        return chart;
    }
    CTChartDlg* Made = nullptr;
};

// A working folder with the chart demo system, its tool settings (1366 x 728, all buttons) and the device
// window on the launcher's road.
class DeviceWindowWithChart {
public:
    DeviceWindowWithChart()
    {
        CPelloranApp& app = PelloranApp();
        app.Rights = UserRights::All();
        for (int t = 0; t < TabDisplayTable::kTabs; ++t)
            app.TabDisplay.tabs[t].shown = 1;
        fs::copy(fs::path(CHARTS_SAMPLES) / "Systems", fs::path(folder.Path()) / "Systems",
                 fs::copy_options::recursive);
        const uint8_t order[5] = {0, 1, 2, 3, 4};
        dwtest::WriteToolSettings(0x1FFF, 0, order);
        dwtest::WriteGbk("password.bin", "");
    }
    ~DeviceWindowWithChart() { harness.StopCan(); }

    bool Open()
    {
        if (!harness.StartCan(0, 1, 0, 0))
            return false;
        pages = new ChartPages(&log);
        window = new CServerDlg(NULL);
        window->SetSystemPath(kSystem);
        window->SetInstanceNumber(0);
        window->SetAddress(1);
        window->SetAutoSavePeriod(0);
        window->SetSaveMode(0);
        window->SetPages(pages);
        if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow())) {
            delete window;
            window = nullptr;
            return false;
        }
        window->SetWindowText("Server_1_0");
        window->ShowWindow(SW_SHOW);
        harness.Road.AttachWindow(0, window);
        timer = ::SetTimer(NULL, 0, 1, &DeviceWindowWithChart::Pump);
        s_harness = &harness;
        return true;
    }
    void Close()
    {
        if (timer)
            ::KillTimer(NULL, timer);
        timer = 0;
        s_harness = nullptr;
        harness.StopCan();  // closes the row: the device window goes, and the chart window with it
    }
    void ChartCommand() { window->SendMessage(WM_COMMAND, ID_TOOL_CHART, 0); }

    dwtest::WorkFolder folder;
    dwtest::TestPages::Log log;
    CLauncherHarness harness;
    ChartPages* pages = nullptr;
    CServerDlg* window = nullptr;
    UINT_PTR timer = 0;

private:
    static void CALLBACK Pump(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_harness)
            s_harness->Road.PumpTick();
    }
    static CLauncherHarness* s_harness;
};

CLauncherHarness* DeviceWindowWithChart::s_harness = nullptr;

HWND TopWindow(const char* title)
{
    HWND found = ::FindWindowA(NULL, title);
    return found && ::IsWindowVisible(found) ? found : NULL;
}

struct TitleSearch {
    const char* title;
    int count;
};

BOOL CALLBACK CountTitle(HWND w, LPARAM p)
{
    TitleSearch* s = (TitleSearch*)p;
    char text[64] = {};
    ::GetWindowTextA(w, text, sizeof text);
    if (strcmp(text, s->title) == 0)
        ++s->count;
    return TRUE;
}

int CountWindows(const char* title)
{
    TitleSearch search = {title, 0};
    ::EnumWindows(&CountTitle, (LPARAM)&search);
    return search.count;
}

TEST(ChartCommand, OpensTheCurveWindowOnTheDeviceWindowsEngineOnce)
{
    GlobalPara() = GlobalParaRecord();
    DeviceWindowWithChart d;
    ASSERT_TRUE(d.Open());
    os::RecordingSink messages;
    d.ChartCommand();
    ASSERT_TRUE(d.pages->Made != nullptr);
    HWND chart = TopWindow("图表");
    ASSERT_EQ(d.pages->Made->m_hWnd, chart);
    EXPECT_EQ(1, CountWindows("图表"));
    EXPECT_TRUE(messages.Messages().empty());

    // The device window's client size, its chart configuration and its engine.
    RECT deviceClient, chartClient;
    d.window->GetClientRect(&deviceClient);
    ::GetClientRect(chart, &chartClient);
    EXPECT_EQ(deviceClient.right, chartClient.right);
    EXPECT_EQ(deviceClient.bottom, chartClient.bottom);
    EXPECT_EQ(10, d.pages->Made->Chart().SeriesCount());
    ASSERT_TRUE(chartstest::CChartRig::RunUntil([&] { return d.pages->Made->Store().Count() > 120; }, 20000));
    ASSERT_TRUE(chartstest::CChartRig::RunUntil([&] { return d.pages->Made->Chart().Series(3)->Count() > 0; }, 5000));
    double low, high;
    ASSERT_TRUE(d.pages->Made->Chart().Series(3)->YExtent(&low, &high));
    EXPECT_GE(low, 49.9) << "the one-second sine of the device, through the device window's engine";
    EXPECT_LE(high, 70.1);
    EXPECT_GT(high - low, 1.0);

    // A second command only shows the window again.
    ::ShowWindow(chart, SW_HIDE);
    CTChartDlg* first = d.pages->Made;
    d.ChartCommand();
    EXPECT_EQ(first, d.pages->Made);
    EXPECT_TRUE(::IsWindowVisible(chart));
    EXPECT_EQ(1, CountWindows("图表"));
    d.Close();
    EXPECT_FALSE(::IsWindow(chart)) << "the chart window goes with the device window";
}

TEST(ChartCommand, IsRefusedWithoutTheRightOrItsConfiguration)
{
    GlobalPara() = GlobalParaRecord();
    DeviceWindowWithChart d;
    ASSERT_TRUE(d.Open());
    {
        os::RecordingSink messages;
        PelloranApp().Rights.OtherPageRights = 0x03;
        d.ChartCommand();
        PelloranApp().Rights = UserRights::All();
        ASSERT_EQ(1u, messages.Messages().size());
        EXPECT_EQ("该用户无此权限！", messages.Messages()[0].text);
        EXPECT_EQ(nullptr, d.pages->Made);
    }
    {
        os::RecordingSink messages;
        fs::remove(d.folder.File("Systems/ChartDemo/ChartConfig.txt"));
        d.ChartCommand();
        ASSERT_EQ(1u, messages.Messages().size());
        EXPECT_EQ("图表配置文件打开失败！", messages.Messages()[0].text);
        EXPECT_EQ(nullptr, d.pages->Made);
        EXPECT_EQ(0, CountWindows("图表"));
    }
    d.Close();
}

TEST(ChartCommand, TheEnglishWindowIsTitledChart)
{
    GlobalPara() = GlobalParaRecord();
    GlobalPara().EnglishDisplay = 1;
    DeviceWindowWithChart d;
    ASSERT_TRUE(d.Open());
    d.ChartCommand();
    ASSERT_TRUE(d.pages->Made != nullptr);
    EXPECT_EQ(d.pages->Made->m_hWnd, TopWindow("Chart"));
    EXPECT_EQ("Pause", chartstest::Text(d.pages->Made->m_hWnd, IDC_TCHART_PAUSE));
    d.Close();
    GlobalPara().EnglishDisplay = 0;
}

int ShowForPicture(const char* language, const char* state, const char* out)
{
    GlobalPara() = GlobalParaRecord();
    GlobalPara().EnglishDisplay = strcmp(language, "en") == 0 ? 1 : 0;
    os::RecordingSink messages;
    DeviceWindowWithChart d;
    if (!d.Open())
        return 1;
    d.ChartCommand();
    if (!d.pages->Made)
        return 1;
    int result = chartstest::ShowCurveState(d.pages->Made, state, out, d.window->Engine());
    d.Close();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc == 5 && strcmp(argv[1], "--show") == 0)
        return ShowForPicture(argv[2], argv[3], argv[4]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
