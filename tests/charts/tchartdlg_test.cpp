// The real-time curve window under Wine, opened as the chart command opens it, sampling a real channel
// engine that the CAN source feeds from devsim (samples/charts: ten sines sent every 10 ms; its
// "ChartConfig.txt" has 12 curve lines, one name too long, one on the right axis). Its opening, sampling and
// drawing, every command and refusal in both languages, "chartpara.bin" byte for byte and shown again,
// Enter and Cancel.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/curvesignals.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/tchartdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/charts/chartrig.h"
#include "tests/charts/chartstest.h"
#include "tests/charts/tchartshots.h"

using chartstest::CChartRig;
using chartstest::Click;
using chartstest::SelectCombo;
using chartstest::SetText;
using chartstest::Text;
using chartstest::ReadBytes;
using chartstest::TempFolder;
using chartstest::WriteBytes;

namespace {

CPelloranApp g_app;
// Borrowed from main, where the rig is a local: set before the tests run and cleared before the
// rig stops.
CChartRig* g_rig = nullptr;

// The device window's client area: narrower than the 1280-pixel screen of the tests.
const int kHostWidth = 1200;
const int kHostHeight = 700;
const std::string kSystem = CHARTS_SAMPLE_DIR;  // samples/charts/Systems/ChartDemo
const std::string kChartConfig = kSystem + "/ChartConfig.txt";

// Holds the engine's lock over both the search and the read, so the index still belongs to the
// same signal when its value is taken. An unknown name gives 0.
double EngineValue(const char* name)
{
    CChannelManager& engine = g_rig->Engine();
    os::LockHolder hold(engine.lock);
    int i = engine.FindSignal(name);
    double v = 0;
    if (i >= 0)
        CCurveSignals::PhysicalValue(engine.signals[i], &v);
    return v;
}

// One window per test, closed at its end; settings in a folder of its own.
class CurveWindow : public ::testing::Test {
protected:
    // Puts the language back to Chinese and only names the settings file. Since nothing is written
    // there, a window opens with its defaults unless the test writes the file before Open.
    void SetUp() override
    {
        GlobalPara().EnglishDisplay = 0;
        params = dir.File("chartpara.bin");
    }
    void TearDown() override
    {
        // A test may have destroyed its window already, and the object deletes itself with the
        // window. Such tests set dlg to null, and the handle is asked before dlg is used.
        if (dlg && ::IsWindow(hwnd))
            dlg->DestroyWindow();
        GlobalPara().EnglishDisplay = 0;
    }
    // Keeps the handle apart from the object, so a test can still ask whether the window exists
    // after the object is gone. A test may call Open again once its first window is destroyed.
    void Open(const std::string& config = kChartConfig)
    {
        dlg = g_rig->OpenChart(config, params);
        ASSERT_TRUE(dlg != nullptr);
        hwnd = dlg->m_hWnd;
    }
    // Lets the window run until it holds at least `samples` samples.
    void RunUntilSamples(uint32_t samples)
    {
        // Lets real time pass, so the signals move between samples, unlike with Fill.
        ASSERT_TRUE(CChartRig::RunUntil([&] { return dlg->Store().Count() >= samples; }, 20000)) << samples;
    }
    // Counts the points handed to the chart at the last drawing, not the samples in the store.
    size_t Points(int series) { return dlg->Chart().Series(series)->Count(); }
    // Adds samples at once through the window's sampling (the table's values of the moment).
    void Fill(uint32_t samples)
    {
        // No time passes between these ticks, but each still counts as one cycle in the store: 400
        // of them at 10 ms are 4 s of stored time.
        for (uint32_t i = 0; i < samples; ++i)
            dlg->SampleTick();
    }

    TempFolder dir;
    std::string params;
    CTChartDlg* dlg = nullptr;
    HWND hwnd = NULL;
};

TEST_F(CurveWindow, OpensWithTheSystemsCurvesAndTheDefaultSettings)
{
    Open();
    char title[64] = {};
    ::GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ("图表", title);
    RECT client;
    ::GetClientRect(hwnd, &client);
    EXPECT_EQ(kHostWidth, client.right) << "the window takes the device window's client size";
    EXPECT_EQ(kHostHeight, client.bottom);

    // Ten curves of the twelve lines; the ninth's signal name was too long.
    CChartCtrl& chart = dlg->Chart();
    ASSERT_EQ(10, chart.SeriesCount());
    const char* titles[] = {"正弦 100ms", "正弦 200ms", "正弦 500ms", "正弦 1s", "正弦 2s",
                            "正弦 5s",    "正弦 10s",   "温度 60s",   "名字太长", "正弦 20s"};
    const uint32_t colours[] = {0x241CED, 0xFF0000, 0x40FF00, 0x000000, 0x0080FF,
                                0xFF00FF, 0x000040, 0x8080FF, 0xC08080, 0x00FFFF};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(titles[i], chart.Series(i)->Title()) << i;
        EXPECT_EQ(colours[i], chart.Series(i)->Color()) << i;
        EXPECT_EQ(i == 7 ? 1 : 0, chart.Series(i)->VerticalAxis()) << i;
    }
    // A curve whose signal name was refused keeps its place and title but has no signal, so the
    // indexes of the curves after it do not shift.
    EXPECT_STREQ("", dlg->Curves().Curve(8).signalName);
    EXPECT_EQ("Chart", chart.HeaderText(0));
    EXPECT_EQ("Cycle(s)", chart.BottomAxis().Title());
    EXPECT_FALSE(chart.View3D());
    HWND curves = ::GetDlgItem(hwnd, IDC_TCHART_CURVE);
    EXPECT_EQ(10, ::SendMessageA(curves, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, ::SendMessageA(curves, CB_GETCURSEL, 0, 0));
    HWND spans = ::GetDlgItem(hwnd, IDC_TCHART_SPAN);
    ASSERT_EQ(6, ::SendMessageA(spans, CB_GETCOUNT, 0, 0));
    // CB_GETLBTEXT is given no buffer size, so this must hold the longest entry with its
    // terminator; "3600S" needs 6 bytes.
    char item[16];
    ::SendMessageA(spans, CB_GETLBTEXT, 5, (LPARAM)item);
    EXPECT_STREQ("3600S", item);
    EXPECT_EQ(0, ::SendMessageA(spans, CB_GETCURSEL, 0, 0));

    // No "chartpara.bin": cycle 10, ranges 0.000, location 0, span 1S; nothing written by opening.
    EXPECT_EQ("10", Text(hwnd, IDC_TCHART_CYCLE));
    for (int id : {IDC_TCHART_LY_MIN, IDC_TCHART_LY_MAX, IDC_TCHART_RY_MIN, IDC_TCHART_RY_MAX})
        EXPECT_EQ("0.000", Text(hwnd, id));
    EXPECT_EQ("0", Text(hwnd, IDC_TCHART_LOCATION));
    EXPECT_FALSE(::GetFileAttributesA(params.c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ("暂停", Text(hwnd, IDC_TCHART_PAUSE));
    EXPECT_EQ("设置LY固定区间", Text(hwnd, IDC_TCHART_LY_FIXED));
    EXPECT_TRUE(dlg->Drawing());
    EXPECT_TRUE(chart.LeftAxis().Automatic());
    EXPECT_TRUE(chart.RightAxis().Automatic());

    // The command column and the chart.
    RECT r;
    ::GetWindowRect(::GetDlgItem(hwnd, IDC_TCHART_CHART), &r);
    ::MapWindowPoints(NULL, hwnd, (POINT*)&r, 2);
    // GetWindowRect answers in screen coordinates; mapping 2 points turns both corners into client
    // coordinates. The chart leaves a 25-pixel strip above it and 160 pixels to its right.
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(25, r.top);
    EXPECT_EQ(kHostWidth - 160, r.right);
    EXPECT_EQ(kHostHeight, r.bottom);
    ::GetWindowRect(::GetDlgItem(hwnd, IDC_TCHART_PAUSE), &r);
    ::MapWindowPoints(NULL, hwnd, (POINT*)&r, 2);
    // The buttons of the top strip are placed from the right edge: at 1200 pixels Pause runs from
    // 1060 to 1130, minimize starts at 1132 and Cancel at 1160.
    EXPECT_EQ(kHostWidth - 140, r.left);
    EXPECT_EQ(5, r.top);
    EXPECT_EQ(70, r.right - r.left);
    ::GetWindowRect(::GetDlgItem(hwnd, IDCANCEL), &r);
    ::MapWindowPoints(NULL, hwnd, (POINT*)&r, 2);
    EXPECT_EQ(kHostWidth - 40, r.left);
    ::GetWindowRect(::GetDlgItem(hwnd, IDC_TCHART_MINIMIZE), &r);
    ::MapWindowPoints(NULL, hwnd, (POINT*)&r, 2);
    EXPECT_EQ(kHostWidth - 68, r.left);
    // Narrower than 1280 pixels: the command column stands 85 pixels left of its template place.
    RECT unit = {695, 49, 0, 0};  // the span label's place in dialog units
    ::MapDialogRect(hwnd, &unit);
    ::GetWindowRect(::GetDlgItem(hwnd, IDC_TCHART_LBL_SPAN), &r);
    ::MapWindowPoints(NULL, hwnd, (POINT*)&r, 2);
    // The template place is mapped from dialog units, so the expected value follows the dialog's
    // font, while the shift of 85 is in pixels and is taken off after the mapping.
    EXPECT_EQ(unit.left - 85, r.left);
    EXPECT_EQ(unit.top, r.top);
}

TEST_F(CurveWindow, SamplesTheTableEveryCycleAndDrawsTheGrowingWindow)
{
    Open();
    RunUntilSamples(150);
    const CCurveStore& store = dlg->Store();
    // Each sample is the signal's physical value times the curve's factor, at the time it is taken.
    const double before = EngineValue("正弦1s");
    // Ticked by hand right after reading the engine, to keep the two readings of the moving signal
    // close together. Comparing them exactly also relies on curve 3 having a factor of 1.
    dlg->SampleTick();
    EXPECT_EQ(before, store.Value(3, store.Count()));
    // The sines move through their ranges; the curve without a signal stays 0; the right-axis curve
    // holds the temperature.
    double lo = 1e9, hi = -1e9;
    // Samples are numbered from 1 to Count(), so Count() itself is the newest one.
    for (uint32_t k = 1; k <= store.Count(); ++k) {
        lo = std::min(lo, store.Value(3, k));
        hi = std::max(hi, store.Value(3, k));
        EXPECT_EQ(0.0, store.Value(8, k));
        EXPECT_GE(store.Value(7, k), 9.9);
        EXPECT_LE(store.Value(7, k), 40.1);
    }
    // The limits leave 0.1 of slack on both sides of 50 to 70, as the temperature check does
    // around 10 to 40.
    EXPECT_GE(lo, 49.9);
    EXPECT_LE(hi, 70.1);
    // At least 150 samples of 10 ms cover 1.5 s, more than one full period, so the curve must have
    // passed both its high and its low part. Samples added by Fill would not show this.
    EXPECT_GT(hi - lo, 5.0) << "a second's sine over more than a second";
    EXPECT_EQ(10, store.TimeMs(1)) << "10 ms apart";
    EXPECT_EQ(10 * (int64_t)store.Count(), store.TimeMs(store.Count()));

    // Span 1S: the chart holds at most two points per pixel column of the last 100 samples.
    ASSERT_TRUE(CChartRig::RunUntil([&] { return Points(0) > 0; }, 5000));
    CChartSeries* s0 = dlg->Chart().Series(0);
    const size_t limit = CChartColumnReducer::MaxPoints(dlg->Chart().PlotWidth());
    EXPECT_LE(s0->Count(), limit);
    double x0, x1;
    ASSERT_TRUE(s0->XExtent(&x0, &x1));
    // 100 samples have 99 gaps between them: 99 * 0.01 = 0.99 s.
    EXPECT_NEAR(0.99, x1 - x0, 1e-9) << "100 samples of 10 ms";
    EXPECT_GT(Points(8), 0u) << "the flat curve is drawn too";
}

TEST_F(CurveWindow, TextsFollowTheEnglishFlag)
{
    // Set before the window is opened, because the labels are expected in English from the start.
    GlobalPara().EnglishDisplay = 1;
    Open();
    CString title;
    dlg->GetWindowText(title);
    EXPECT_STREQ("Chart", (LPCSTR)title);
    const struct {
        int id;
        const char* text;
    } texts[] = {{IDC_TCHART_PAUSE, "Pause"},         {IDC_TCHART_LBL_SPAN, "TimeLen:"},
                 {IDC_TCHART_LBL_CURVE, "SelectLine:"}, {IDC_TCHART_HIDE, "Hide"},
                 {IDC_TCHART_SHOW, "Show"},           {IDC_TCHART_LY_FIXED, "SetLYFixedSect"},
                 {IDC_TCHART_LY_AUTO, "SetLYAutoSect"}, {IDC_TCHART_RY_FIXED, "SetRYFixedSect"},
                 {IDC_TCHART_RY_AUTO, "SetRYAutoSect"}, {IDC_TCHART_LBL_LOCATION, "LocPoint(s):"},
                 {IDC_TCHART_RECALL, "Location Recall"}, {IDC_TCHART_LBL_CYCLE, "Cycle(ms):"},
                 {IDC_TCHART_SET_CYCLE, "SetCycle"},    {IDC_TCHART_LBL_LY_MIN, "LY_Min:"}};
    for (const auto& t : texts)
        EXPECT_EQ(t.text, Text(hwnd, t.id)) << t.id;
    // The button names what the next click will do, so it reads "Start" while the drawing is
    // paused.
    Click(hwnd, IDC_TCHART_PAUSE);
    EXPECT_EQ("Start", Text(hwnd, IDC_TCHART_PAUSE));
    Click(hwnd, IDC_TCHART_PAUSE);
    EXPECT_EQ("Pause", Text(hwnd, IDC_TCHART_PAUSE));
}

// One input the window must refuse: act makes it on the open window, and the rest is the text and
// caption expected in each language. Captions are kept per language because some differ, such as
// "错误提示" against "tips".
struct Refusal {
    const char* name;
    std::function<void(HWND)> act;
    const char* chinese;
    const char* chineseCaption;
    const char* english;
    const char* englishCaption;
};

TEST_F(CurveWindow, EveryRefusalShowsItsTextAndCaptionAndChangesNothing)
{
    Open();
    Fill(120);
    // Builds an action that fills one or two edits and presses a button; editB = 0 means there is
    // no second edit. The inner lambda copies its captures because it runs long after this call
    // has returned, and the copied pointers refer to string literals, which live on.
    auto setAndClick = [](int editA, const char* a, int editB, const char* b, int button) {
        return [=](HWND w) {
            SetText(w, editA, a);
            if (editB)
                SetText(w, editB, b);
            Click(w, button);
        };
    };
    // The cycle inputs stand at the edges. 9 is just below the lowest cycle, and "abc" is answered
    // like a number below 10. 65545 and 70000 would become 9 and 4464 if cut to 16 bits: the first
    // would then give the wrong message and the second would be accepted, so the range must be
    // checked before narrowing. "5" against "5.000" shows that limits are compared as numbers, not
    // as text.
    const std::vector<Refusal> refusals = {
        {"cycle empty", setAndClick(IDC_TCHART_CYCLE, "", 0, nullptr, IDC_TCHART_SET_CYCLE), "Please input cycle.",
         "tips", "Please input cycle.", "tips"},
        {"cycle 9", setAndClick(IDC_TCHART_CYCLE, "9", 0, nullptr, IDC_TCHART_SET_CYCLE), "设置10ms以下不支持！",
         "tips", "Setting below 10ms is not supported！", "tips"},
        {"cycle abc", setAndClick(IDC_TCHART_CYCLE, "abc", 0, nullptr, IDC_TCHART_SET_CYCLE),
         "设置10ms以下不支持！", "tips", "Setting below 10ms is not supported！", "tips"},
        {"cycle 65545", setAndClick(IDC_TCHART_CYCLE, "65545", 0, nullptr, IDC_TCHART_SET_CYCLE),
         "设置65535ms以上不支持！", "tips", "Setting above 65535ms is not supported！", "tips"},
        {"cycle 70000", setAndClick(IDC_TCHART_CYCLE, "70000", 0, nullptr, IDC_TCHART_SET_CYCLE),
         "设置65535ms以上不支持！", "tips", "Setting above 65535ms is not supported！", "tips"},
        {"LY min empty", setAndClick(IDC_TCHART_LY_MIN, "", IDC_TCHART_LY_MAX, "5", IDC_TCHART_LY_FIXED),
         "Please input LY_Min", "tips", "Please input LY_Min", "tips"},
        {"LY max empty", setAndClick(IDC_TCHART_LY_MIN, "5", IDC_TCHART_LY_MAX, "", IDC_TCHART_LY_FIXED),
         "Please input LY_Max", "tips", "Please input LY_Max", "tips"},
        {"LY equal", setAndClick(IDC_TCHART_LY_MIN, "5", IDC_TCHART_LY_MAX, "5.000", IDC_TCHART_LY_FIXED),
         "设置失败：LY_Min与LY_Max输入值相同", "错误提示", "Setting failed : LY Min has the same input value as LY Max",
         "tips"},
        {"RY min empty", setAndClick(IDC_TCHART_RY_MIN, "", IDC_TCHART_RY_MAX, "5", IDC_TCHART_RY_FIXED),
         "Please input RY_Min", "tips", "Please input RY_Min", "tips"},
        {"RY max empty", setAndClick(IDC_TCHART_RY_MIN, "5", IDC_TCHART_RY_MAX, "", IDC_TCHART_RY_FIXED),
         "Please input RY_Max", "tips", "Please input RY_Max", "tips"},
        {"RY equal", setAndClick(IDC_TCHART_RY_MIN, "-1", IDC_TCHART_RY_MAX, "-1", IDC_TCHART_RY_FIXED),
         "设置失败：RY_Min与RY_Max输入值相同", "错误提示",
         "Setting failed: the input value of RY Min is the same as that of RY Max", "tips"},
        {"location empty", setAndClick(IDC_TCHART_LOCATION, "", 0, nullptr, IDC_TCHART_RECALL), "请输入定位时间！",
         "错误提示", "Please enter the location time！", "tips"},
        {"location negative", setAndClick(IDC_TCHART_LOCATION, "-1", 0, nullptr, IDC_TCHART_RECALL),
         "输入时间必须为正数！", "错误提示", "The input time must be positive！", "tips"},
        {"step left first", [](HWND w) { Click(w, IDC_TCHART_STEP_LEFT); }, "请先设置定位时间，并回溯", "提示",
         "Please first set the location time and backtrack", "tips"},
        {"step right first", [](HWND w) { Click(w, IDC_TCHART_STEP_RIGHT); }, "请先设置定位时间，并回溯", "提示",
         "Please first set the location time and backtrack", "tips"},
    };
    for (int english = 0; english < 2; ++english) {
        // Switched while the window stays open: messages take their language when they are shown.
        // The same window goes through the list twice, so a refusal that changed its state could
        // upset a later one.
        GlobalPara().EnglishDisplay = english;
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(r.name) + (english ? " (English)" : ""));
            // A fresh recorder for each refusal, so the count of one belongs to this action alone.
            // While it lives, messages are collected here and no box waits for an answer.
            PageMessage::Recorder messages;
            r.act(hwnd);
            ASSERT_EQ(1u, messages.Entries.size());
            EXPECT_EQ(english ? r.english : r.chinese, messages.Entries[0].text);
            EXPECT_EQ(english ? r.englishCaption : r.chineseCaption, messages.Entries[0].caption);
            EXPECT_EQ(hwnd, (HWND)messages.Entries[0].owner) << "owned by the window";
        }
    }
    // Nothing was taken over (a refused location time is the one thing already saved: -1).
    EXPECT_EQ(10, dlg->Cycle());
    EXPECT_TRUE(dlg->Chart().LeftAxis().Automatic());
    EXPECT_TRUE(dlg->Chart().RightAxis().Automatic());
    EXPECT_FALSE(dlg->Cursor().Recalled());
    EXPECT_TRUE(dlg->Drawing());
    EXPECT_EQ(-1, dlg->Params().LocationTime);
    // The record still holds the 0 of a missing file although the window runs at 10 ms: the cycle
    // in use and the stored cycle are separate values.
    EXPECT_EQ(0, dlg->Params().Cycle);

    // A time beyond the stored one: the message names the stored time; the location is saved.
    GlobalPara().EnglishDisplay = 0;
    PageMessage::Recorder messages;
    // 100000 s would be sample 10000000 at 10 ms, far beyond what this test can have stored.
    SetText(hwnd, IDC_TCHART_LOCATION, "100000");
    Click(hwnd, IDC_TCHART_RECALL);
    ASSERT_EQ(1u, messages.Entries.size());
    const std::string& text = messages.Entries[0].text;
    EXPECT_EQ(0u, text.find("输入时间超出存储时间长度，请重新输入\n当前已存储时间长度为：")) << text;
    EXPECT_EQ("tips", messages.Entries[0].caption);
    double stored = 0;
    // Skips the full-width colon, two bytes in the double-byte encoding this offset counts on, and
    // reads the number after it. The search finds the first such colon, so the text must not get
    // an earlier one. sscanf answers 1 for the number; the closing "s" is not counted.
    EXPECT_EQ(1, sscanf(text.c_str() + text.find("：") + 2, "%lfs", &stored));
    // Count() * 0.01 is the stored time in seconds; the slack of 0.1 s is ten samples.
    EXPECT_NEAR(dlg->Store().Count() * 0.01, stored, 0.1);
    EXPECT_EQ(100000, dlg->Params().LocationTime);
    EXPECT_FALSE(dlg->Cursor().Recalled());
    std::vector<uint8_t> saved = ReadBytes(params);
    ASSERT_EQ(40u, saved.size());
    // 100000 is 0x000186A0, stored from byte 32 with the lowest byte first: A0 86 01 00.
    EXPECT_EQ(0xA0, saved[32]);
    EXPECT_EQ(0x86, saved[33]);
}

TEST_F(CurveWindow, SettingsAreSavedByteForByteAndShownAtTheNextOpening)
{
    // An older file whose reserved byte is set, with span "60S" and a 10 ms cycle.
    std::string old(40, '\0');
    old[36] = 3;
    old[37] = (char)0x5A;
    old[38] = 10;
    WriteBytes(params, old);
    Open();
    EXPECT_EQ(3, ::SendMessageA(::GetDlgItem(hwnd, IDC_TCHART_SPAN), CB_GETCURSEL, 0, 0));
    // 250 samples are 2.5 s, so the recall of 1 s below finds its sample in the store.
    Fill(250);

    SetText(hwnd, IDC_TCHART_LY_MIN, "1.5");
    SetText(hwnd, IDC_TCHART_LY_MAX, "2.5");
    Click(hwnd, IDC_TCHART_LY_FIXED);
    SetText(hwnd, IDC_TCHART_RY_MIN, "-10");
    SetText(hwnd, IDC_TCHART_RY_MAX, "40.25");
    Click(hwnd, IDC_TCHART_RY_FIXED);
    // Clicked after the fixed range was saved: the file must still hold 1.5 and 2.5, so going back
    // to automatic must not clear the stored limits.
    Click(hwnd, IDC_TCHART_LY_AUTO);  // automatic ranges write nothing
    SelectCombo(hwnd, IDC_TCHART_SPAN, 2);
    SetText(hwnd, IDC_TCHART_LOCATION, "1");
    Click(hwnd, IDC_TCHART_RECALL);
    Click(hwnd, IDC_TCHART_STEP_RIGHT);  // steps and Start write nothing either
    Click(hwnd, IDC_TCHART_PAUSE);
    SetText(hwnd, IDC_TCHART_CYCLE, "20");
    Click(hwnd, IDC_TCHART_SET_CYCLE);

    // The record's layout: four 8-byte doubles, a 4-byte location, one byte of span, one reserved
    // byte and a 2-byte cycle, 40 in all, lowest byte first. 1.5 is 0x3FF8000000000000, hence the
    // closing F8 3F. Byte 37 keeps the 0x5A of the old file, so a save must start from the record
    // that was read, not from a zeroed one.
    const uint8_t expected[40] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // LY_Min 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40,  // LY_Max 2.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0xC0,  // RY_Min -10
        0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x44, 0x40,  // RY_Max 40.25
        0x01, 0x00, 0x00, 0x00,                          // location 1 s
        0x02, 0x5A,                                      // span "10S", reserved byte as read
        0x14, 0x00,                                      // cycle 20 ms
    };
    std::vector<uint8_t> bytes = ReadBytes(params);
    ASSERT_EQ(40u, bytes.size());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(expected[i], bytes[i]) << "byte " << i;
    // A new cycle must reach both the window and the store, since the store works out the sample
    // times from it.
    EXPECT_EQ(20, dlg->Cycle());
    EXPECT_EQ(20, dlg->Store().Cycle());
    // The object deletes itself here, so dlg is not usable until Open sets it again.
    dlg->DestroyWindow();

    // The next opening shows them again; the value axes start automatic all the same.
    Open();
    EXPECT_EQ("1.500", Text(hwnd, IDC_TCHART_LY_MIN));
    EXPECT_EQ("2.500", Text(hwnd, IDC_TCHART_LY_MAX));
    EXPECT_EQ("-10.000", Text(hwnd, IDC_TCHART_RY_MIN));
    EXPECT_EQ("40.250", Text(hwnd, IDC_TCHART_RY_MAX));
    EXPECT_EQ("1", Text(hwnd, IDC_TCHART_LOCATION));
    EXPECT_EQ("20", Text(hwnd, IDC_TCHART_CYCLE));
    EXPECT_EQ(2, ::SendMessageA(::GetDlgItem(hwnd, IDC_TCHART_SPAN), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(20, dlg->Cycle());
    EXPECT_EQ(2, dlg->Cursor().Span());
    EXPECT_TRUE(dlg->Chart().LeftAxis().Automatic());
    // Waits for samples taken in the reopened window, to show that the cycle read from the file is
    // really used and not just displayed.
    RunUntilSamples(20);
    EXPECT_EQ(20, dlg->Store().TimeMs(1)) << "samples 20 ms apart";
}

TEST_F(CurveWindow, AStoredCycleBelowTenAndAShortFileAreNotTaken)
{
    std::string record(40, '\0');
    record[36] = 9;   // no such span: the combo stays without selection and nothing is drawn
    record[38] = 5;   // 5 ms
    WriteBytes(params, record);
    Open();
    EXPECT_EQ(10, dlg->Cycle());
    EXPECT_EQ("10", Text(hwnd, IDC_TCHART_CYCLE));
    EXPECT_EQ(-1, ::SendMessageA(::GetDlgItem(hwnd, IDC_TCHART_SPAN), CB_GETCURSEL, 0, 0));
    // Sampling does not depend on a valid span: the store fills while the chart and the drawing
    // position stay at 0.
    RunUntilSamples(50);
    EXPECT_EQ(0u, Points(0));
    EXPECT_EQ(0u, dlg->Cursor().Position());
    dlg->DestroyWindow();

    // One byte short of the 40 of a full record.
    WriteBytes(params, std::string(39, '\x11'));
    Open();
    // Taking what is there would give a cycle of 0x11 = 17 from byte 38, so 10 shows that the
    // record was dropped as a whole.
    EXPECT_EQ(10, dlg->Cycle());
    EXPECT_EQ("0.000", Text(hwnd, IDC_TCHART_LY_MIN)) << "a short file counts as missing";
}

TEST_F(CurveWindow, PauseRecallStepsAndStart)
{
    Open();
    Fill(400);
    ASSERT_TRUE(CChartRig::RunUntil([&] { return Points(0) > 0; }, 5000));

    Click(hwnd, IDC_TCHART_PAUSE);
    EXPECT_EQ("开始", Text(hwnd, IDC_TCHART_PAUSE));
    EXPECT_FALSE(dlg->Drawing());
    // Read after the pause, so it is the position at which the drawing must stand still.
    const uint32_t position = dlg->Cursor().Position();
    CChartRig::Run(300);
    EXPECT_EQ(position, dlg->Cursor().Position()) << "no drawing while paused";
    EXPECT_GT(dlg->Store().Count(), 400u) << "sampling goes on";

    // Recall 2 s with span 1S: the half windows around the sample at 2 s.
    SetText(hwnd, IDC_TCHART_LOCATION, "2");
    Click(hwnd, IDC_TCHART_RECALL);
    EXPECT_TRUE(dlg->Cursor().Recalled());
    // 2 s at 10 ms is sample 200.
    EXPECT_EQ(200u, dlg->Cursor().RecallIndex());
    EXPECT_EQ("开始", Text(hwnd, IDC_TCHART_PAUSE));
    double x0, x1;
    ASSERT_TRUE(dlg->Chart().Series(0)->XExtent(&x0, &x1));
    // Span 1S is 100 samples, 50 up to and including the recalled one and 50 after it: 151 to 250.
    // On the chart sample k stands at (k - 1) * 0.01, which gives 1.5 to 2.49.
    EXPECT_DOUBLE_EQ(1.5, x0);
    EXPECT_DOUBLE_EQ(2.49, x1);
    Click(hwnd, IDC_TCHART_STEP_LEFT);
    // A step moves the recalled sample by half a span, here 50 samples: 200 to 150, then two steps
    // right to 250.
    EXPECT_EQ(150u, dlg->Cursor().RecallIndex());
    dlg->Chart().Series(0)->XExtent(&x0, &x1);
    EXPECT_DOUBLE_EQ(1.0, x0);
    Click(hwnd, IDC_TCHART_STEP_RIGHT);
    Click(hwnd, IDC_TCHART_STEP_RIGHT);
    EXPECT_EQ(250u, dlg->Cursor().RecallIndex());
    dlg->Chart().Series(0)->XExtent(&x0, &x1);
    EXPECT_DOUBLE_EQ(2.0, x0);
    EXPECT_DOUBLE_EQ(2.99, x1);

    // A span change while recalled: the window of the new span ending at R.
    SelectCombo(hwnd, IDC_TCHART_SPAN, 1);
    dlg->Chart().Series(0)->XExtent(&x0, &x1);
    // Span 5S is 500 samples. Only 250 exist up to R, so the window starts at the first sample, x
    // = 0, instead of reaching below it.
    EXPECT_DOUBLE_EQ(0.0, x0) << "R = 250 is not beyond W = 500";
    EXPECT_DOUBLE_EQ(2.49, x1);

    // Start: drawing goes on from the newest sample with the span's window, straight from the store.
    Fill(300);  // more than the span's 500 samples
    Click(hwnd, IDC_TCHART_PAUSE);
    EXPECT_EQ("暂停", Text(hwnd, IDC_TCHART_PAUSE));
    EXPECT_FALSE(dlg->Cursor().Recalled());
    EXPECT_TRUE(dlg->Drawing());
    // Taken after Start, so a position beyond it proves that a later drawing has included new
    // samples.
    const uint32_t newest = dlg->Store().Count();
    CChartRig::RunUntil([&] { return dlg->Cursor().Position() > newest; }, 3000);
    dlg->Chart().Series(0)->XExtent(&x0, &x1);
    // 500 samples have 499 gaps of 0.01 s.
    EXPECT_NEAR(4.99, x1 - x0, 1e-9) << "500 samples";
    EXPECT_GT(x1, newest * 0.01 - 0.5);
}

TEST_F(CurveWindow, HideAndShowTakeEffectAtTheNextDrawing)
{
    Open();
    ASSERT_TRUE(CChartRig::RunUntil([&] { return Points(2) > 0; }, 5000));
    // Hide and Show act on the curve selected in this combo.
    SelectCombo(hwnd, IDC_TCHART_CURVE, 2);
    Click(hwnd, IDC_TCHART_HIDE);
    EXPECT_FALSE(dlg->CurveVisible(2));
    EXPECT_GT(Points(2), 0u) << "not redrawn at once";
    // Drawn by hand, so the test need not wait for the window's own next drawing.
    dlg->DrawTick();
    EXPECT_EQ(0u, Points(2));
    // The neighbouring curve keeps its points: hiding works on one curve only.
    EXPECT_GT(Points(1), 0u);
    Click(hwnd, IDC_TCHART_SHOW);
    dlg->DrawTick();
    EXPECT_GT(Points(2), 0u);
}

TEST_F(CurveWindow, FixedRangesGoToTheAxesAndAutomaticRangesComeBack)
{
    Open();
    SetText(hwnd, IDC_TCHART_LY_MIN, "10");
    SetText(hwnd, IDC_TCHART_LY_MAX, "5");
    Click(hwnd, IDC_TCHART_LY_FIXED);
    // The axis belongs to the chart, so this reference stays good through the later clicks and
    // shows each change.
    CChartAxis& left = dlg->Chart().LeftAxis();
    EXPECT_FALSE(left.Automatic());
    EXPECT_EQ(10, left.Minimum()) << "a minimum above the maximum is passed on";
    EXPECT_EQ(5, left.Maximum());
    SetText(hwnd, IDC_TCHART_RY_MIN, "0");
    SetText(hwnd, IDC_TCHART_RY_MAX, "50");
    Click(hwnd, IDC_TCHART_RY_FIXED);
    // Each value axis has its own fixed range and its own way back to automatic.
    EXPECT_FALSE(dlg->Chart().RightAxis().Automatic());
    EXPECT_EQ(50, dlg->Chart().RightAxis().Maximum());
    Click(hwnd, IDC_TCHART_LY_AUTO);
    Click(hwnd, IDC_TCHART_RY_AUTO);
    EXPECT_TRUE(left.Automatic());
    EXPECT_TRUE(dlg->Chart().RightAxis().Automatic());
    EXPECT_EQ("10", Text(hwnd, IDC_TCHART_LY_MIN)) << "the edits stay";
}

TEST_F(CurveWindow, EnterHidesTheWindowAndSamplingGoesOnCancelDestroysIt)
{
    Open();
    ::SendMessageA(hwnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    // Counted after the window is hidden, so the samples that follow can only come from sampling
    // behind a hidden window.
    const uint32_t count = dlg->Store().Count();
    CChartRig::Run(200);
    EXPECT_GT(dlg->Store().Count(), count);
    ::SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(hwnd)) << "destroyed, and the object deleted itself";
    // Keeps TearDown from using an object that no longer exists.
    dlg = nullptr;
    // A second window, to show that WM_CLOSE ends it in the same way as Cancel.
    Open();
    ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    dlg = nullptr;
}

TEST_F(CurveWindow, WithoutAChartConfigTheWindowOpensWithoutCurves)
{
    Open(dir.File("missing.txt"));
    EXPECT_EQ(0, dlg->Chart().SeriesCount());
    EXPECT_EQ(0, ::SendMessageA(::GetDlgItem(hwnd, IDC_TCHART_CURVE), CB_GETCOUNT, 0, 0));
    // Sampling goes on with no curves at all: samples are still counted, each without a value to
    // hold.
    RunUntilSamples(30);
    // Without the recorder an unexpected message would open a box and wait for its OK instead of
    // failing the test.
    PageMessage::Recorder messages;
    Click(hwnd, IDC_TCHART_HIDE);  // no curve selected: nothing happens
    EXPECT_TRUE(messages.Entries.empty());
}

// A refusal as the user meets it: a message box, closed by its OK.
std::string g_boxCaption, g_boxText;

// Called for each top-level window of the thread until it returns FALSE. It looks for the message
// box, notes its caption and text and closes it; TRUE passes on to the next window.
BOOL CALLBACK AnswerBox(HWND w, LPARAM)
{
    char cls[16] = {};
    ::GetClassNameA(w, cls, sizeof cls);
    // "#32770" is the class of every standard dialog, not just of message boxes, so the caption is
    // checked as well.
    if (strcmp(cls, "#32770") != 0 || !::IsWindowVisible(w))
        return TRUE;
    char buffer[256] = {};
    ::GetWindowTextA(w, buffer, sizeof buffer);
    if (strcmp(buffer, "tips") != 0)
        return TRUE;
    // A message box gives its text control the id 0xFFFF, which is how the text is fetched next.
    g_boxCaption = buffer;
    ::GetWindowTextA(::GetDlgItem(w, 0xFFFF), buffer, sizeof buffer);
    // The OK is posted, not sent, so the box handles it in its own message loop after this search
    // has ended.
    g_boxText = buffer;
    ::PostMessageA(w, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// A timer procedure is given no data of the caller's, which is why the caption and text go into
// globals.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), &AnswerBox, 0);
}

// The only refusal made without a recorder, so a real box opens and Click does not return until it
// is closed. The timer keeps running inside the box's message loop and answers it from the same
// thread.
TEST_F(CurveWindow, ARefusalIsAMessageBox)
{
    Open();
    g_boxCaption.clear();
    g_boxText.clear();
    // A timer without a window gets its id from the system, so the returned id is the one to stop
    // it by. It must be set before the click, which blocks.
    UINT_PTR timer = ::SetTimer(NULL, 0, 50, &LookForBox);
    SetText(hwnd, IDC_TCHART_CYCLE, "");
    Click(hwnd, IDC_TCHART_SET_CYCLE);
    ::KillTimer(NULL, timer);
    EXPECT_EQ("tips", g_boxCaption);
    EXPECT_EQ("Please input cycle.", g_boxText);
}

}  // namespace

// "--show LANG STATE OUT.png [WIDTH HEIGHT]": one picture of the window instead of the tests.
int main(int argc, char** argv)
{
    // Hands the application object what WinMain would have been given, before the rig or a window
    // needs it.
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    // Five arguments are the program, "--show", LANG, STATE and the picture's name; the size
    // counts only when both of its numbers are given. All this is read before InitGoogleTest,
    // which removes its own options from argv.
    const bool show = argc >= 5 && strcmp(argv[1], "--show") == 0;
    const int width = show && argc >= 7 ? atoi(argv[5]) : kHostWidth;
    const int height = show && argc >= 7 ? atoi(argv[6]) : kHostHeight;
    ::testing::InitGoogleTest(&argc, argv);
    CChartRig rig;
    // Without the rig no test could open a window, so the program ends with 1 before running any.
    if (!rig.Start(kSystem + "/MainConfig.txt", 1, width, height)) {
        fprintf(stderr, "the rig did not start (devsim, ControlCAN.dll, the sample system)\n");
        return 1;
    }
    g_rig = &rig;
    if (show) {
        // The picture gets a settings folder of its own as well, so it starts from the default
        // settings and not from those of an earlier run.
        TempFolder dir;
        int shown = chartstest::ShowCurveWindow(rig, kChartConfig, dir.File("chartpara.bin"), argv[2], argv[3], argv[4]);
        // Stopped by hand on this path too, as the return skips the stop at the end of main.
        rig.Stop();
        return shown;
    }
    int result = RUN_ALL_TESTS();
    // Cleared before the stop, so nothing can reach the rig through it afterwards.
    g_rig = nullptr;
    rig.Stop();
    return result;
}
