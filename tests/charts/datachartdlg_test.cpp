// The history chart pop-up under Wine, opened as the flash-history reader's chart command opens it, on a
// history made here: its size and place, the chart and its one series, the points of the chosen field,
// the keys it swallows, and its end. "--show LANG OUT.png" saves a picture of it instead of the tests.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/image.h"
#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/datachartdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/charts/chartrig.h"

using chartstest::CChartRig;

namespace {

CPelloranApp g_app;

// A read history: app 1 of two, 60 ticks per item, entries 5 to 14; field 2 (in the whole field table) a
// TYPE_INT16 cell temperature every tick, big-endian, factor 0.1, offset -40: a slow wave with a notch.
struct History {
    RTDSAPPINFO apps[2];
    std::vector<RTDSDATAINFO> fields;

    History() : fields(3)
    {
        memset(apps, 0, sizeof apps);
        apps[1].ticksPerItem = 60;
        RTDSDATAINFO& f = fields[2];
        strcpy(f.name, "单体温度");
        f.type = RTDS_TYPE_INT16;
        f.size = 2;
        f.factor = 0.1;
        f.offset = -40;
        f.step = 1;
        for (int i = 0; i < 600; ++i) {
            int raw = 650 + (int)std::lround(150 * std::sin(i / 60.0)) - (i >= 300 && i < 310 ? 200 : 0);
            f.values.push_back((uint8_t)(raw >> 8));
            f.values.push_back((uint8_t)raw);
        }
    }
};

// The reader's window in the pop-up's parent place.
struct Reader {
    CWnd window;
    Reader()
    {
        RECT r = {0, 0, 900, 600};
        ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
        window.CreateEx(0, NULL, "flash history", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                        r.bottom - r.top, NULL, NULL);
    }
    ~Reader() { window.DestroyWindow(); }
};

CDataChartDlg* Open(Reader& reader, History& history)
{
    CDataChartDlg* dlg = new CDataChartDlg();
    dlg->SetParams(history.apps, history.fields.data(), 5, 14, 1, 2, history.fields[2].name, false);
    if (!dlg->Create(IDD_DATACHART, &reader.window)) {
        delete dlg;
        return nullptr;
    }
    dlg->CenterWindow();
    dlg->SetWindowText(CDataChartDlg::Title(GlobalPara().English()));
    dlg->ShowWindow(SW_SHOW);
    return dlg;
}

TEST(HistoryChartPopup, ShowsTheChosenFieldAgainstItsPointNumbers)
{
    Reader reader;
    History history;
    CDataChartDlg* dlg = Open(reader, history);
    ASSERT_TRUE(dlg != nullptr);
    HWND hwnd = dlg->m_hWnd;
    char title[32] = {};
    ::GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ("数据图表", title);
    RECT client;
    ::GetClientRect(hwnd, &client);
    EXPECT_EQ(900, client.right) << "the reader's client size";
    EXPECT_EQ(600, client.bottom);
    RECT r;
    ::GetWindowRect(::GetDlgItem(hwnd, IDC_DATACHART_CHART), &r);
    ::MapWindowPoints(NULL, hwnd, (POINT*)&r, 2);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(25, r.top);
    EXPECT_EQ(895, r.right);
    EXPECT_EQ(600, r.bottom);
    ::GetWindowRect(::GetDlgItem(hwnd, IDCANCEL), &r);
    ::MapWindowPoints(NULL, hwnd, (POINT*)&r, 2);
    EXPECT_EQ(860, r.left);
    EXPECT_EQ(0, r.top);

    CChartCtrl& chart = dlg->Chart();
    ASSERT_EQ(1, chart.SeriesCount());
    CChartSeries* s = chart.Series(0);
    EXPECT_EQ(0xFF0000u, s->Color());
    EXPECT_EQ("单体温度", s->Title());
    EXPECT_EQ("单体温度", chart.LeftAxis().Title());
    EXPECT_EQ(CChartSeries::kLeftAxis, s->VerticalAxis());
    EXPECT_EQ("Chart", chart.HeaderText(0));
    ASSERT_EQ(600u, s->Count());
    EXPECT_EQ(1.0, s->X()[0]);
    EXPECT_EQ(600.0, s->X()[599]);
    EXPECT_DOUBLE_EQ(650 * 0.1 - 40, s->Y()[0]);
    EXPECT_DOUBLE_EQ((650 + std::lround(150 * std::sin(305 / 60.0)) - 200) * 0.1 - 40, s->Y()[305]);
    EXPECT_EQ(600u, history.fields[2].valueIndex);

    // Enter, Escape and Space do nothing; Cancel ends the window, which deletes its object.
    for (WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
        ::SetFocus(hwnd);
        ::PostMessageA(hwnd, WM_KEYDOWN, key, 0);
        CChartRig::Run(50);
        EXPECT_TRUE(::IsWindowVisible(hwnd)) << key;
    }
    ::SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(HistoryChartPopup, ATextFieldOpensAnEmptyChart)
{
    Reader reader;
    History history;
    history.fields[2].type = RTDS_TYPE_CHAR;
    GlobalPara().EnglishDisplay = 1;
    CDataChartDlg* dlg = Open(reader, history);
    GlobalPara().EnglishDisplay = 0;
    ASSERT_TRUE(dlg != nullptr);
    char title[32] = {};
    ::GetWindowTextA(dlg->m_hWnd, title, sizeof title);
    EXPECT_STREQ("DataChart", title);
    EXPECT_EQ(0u, dlg->Chart().Series(0)->Count());
    dlg->DestroyWindow();
}

int ShowForPicture(const char* language, const char* out)
{
    GlobalPara().EnglishDisplay = strcmp(language, "en") == 0 ? 1 : 0;
    Reader reader;
    History history;
    CDataChartDlg* dlg = Open(reader, history);
    if (!dlg)
        return 1;
    CChartRig::Run(1000);
    RECT r;
    ::GetWindowRect(dlg->m_hWnd, &r);
    CImage image;
    image.Create(r.right - r.left, r.bottom - r.top, 24);
    HDC screen = ::GetDC(NULL);
    ::BitBlt(image.GetDC(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    image.ReleaseDC();
    ::ReleaseDC(NULL, screen);
    bool saved = image.Save(out) == S_OK;
    dlg->DestroyWindow();
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc == 4 && strcmp(argv[1], "--show") == 0)
        return ShowForPicture(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
