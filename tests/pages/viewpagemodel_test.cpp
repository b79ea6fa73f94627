// The main page and the display pages without their windows: layout arithmetic, value refresh, flow
// arrows, state of charge, alarm groups (ALL and PART), and the RTC set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelloran/pages/displaypagemodel.h"
#include "pelloran/pages/mainpagemodel.h"
#include "pelloran/pages/rtcsetter.h"
#include "pelloran/pages/tabconfiglayout.h"
#include "pelloran/pages/signaltext.h"
#include "tests/pages/pagestest.h"

using namespace pagestest;
using enginetest::Engine;

namespace {

// A display configuration of `groups` groups of `items` items (value width `width`).
std::string Groups(int groups, int items, int width = 0)
{
    std::string text;
    for (int g = 0; g < groups; ++g) {
        // A width of 0 leaves the fourth header field out, so the page falls back to its own value
        // width. Item names restart at V0 in each group, and all items show the same Pack Voltage
        // signal.
        text += ";GP,G" + std::to_string(g) + "," + std::to_string(items) + (width ? "," + std::to_string(width) : "") + ",\n";
        for (int i = 0; i < items; ++i)
            text += "@V" + std::to_string(i) + ",Pack,Voltage,0.1,,\n";
        text += "@end\n";
    }
    return text;
}

// Fixture for the page tests. A test calls Load first and Main after it, because the layout is
// built from the loaded groups. Main may be called again with another size on the same model to
// compare two layouts of one configuration.
class ViewPage : public ::testing::Test {
protected:
    // Without an alarm text an empty alarm file is still written and loaded, so both load steps
    // run in each test that calls this.
    void Load(const std::string& display, const std::string& alarm = "")
    {
        std::string path = e.dir.File("display.txt");
        enginetest::WriteFile(path, display);
        view.LoadDisplayConfig(path.c_str(), &e.m);
        std::string alarmPath = e.dir.File("alarm.txt");
        enginetest::WriteFile(alarmPath, alarm);
        view.LoadAlarmConfig(alarmPath.c_str(), &e.m);
    }
    void Main(int width, int height)
    {
        main.Init(&view, &e.m, width, height);
        // Cleared between Init and Layout, so a test that lays out twice sees only the messages of
        // the last layout.
        messages.clear();
        main.Layout(&messages);
    }

    // The engine is declared first and so destroyed last: the view manager and the page model are
    // given pointers to its member m and must go before it does.
    Engine e{Configuration()};
    CViewManager view;
    CMainPageModel main;
    std::vector<std::string> messages;
};

TEST_F(ViewPage, MainGroupsStartAtTheirCornerByWidthAndRtcRow)
{
    Load(";RTC是否显示:,是,\n;图片是否显示:,否,\n" + Groups(1, 2));
    Main(1024, 600);
    const CMainPageModel::State& s = main.GetState();
    // Two rows of 29 plus 28 for the frame give a height of 86. Label and value positions follow
    // from the frame corner: the label at 8 + 10 and 55 + 22, the value at 8 + 131 and 55 + 19.
    EXPECT_EQ(PageRect(8, 55, 211, 29 * 2 + 28), s.groupFrames[0].rect);
    EXPECT_EQ(CMainPageModel::PICTURE_NARROW_RTC_ONLY, s.pictureCase);
    EXPECT_EQ(PageRect(10, 15, 120, 28), s.rtcLabel.rect);
    EXPECT_EQ(PageRect(90, 11, 200, 25), s.rtcTime.rect);
    EXPECT_EQ(PageRect(300, 10, 130, 30), s.setRtc.rect);
    EXPECT_TRUE(s.setRtc.shown);
    EXPECT_EQ(PageRect(18, 77, 120, 24), s.labels[0].rect);
    EXPECT_EQ(PageRect(139, 74, 65, 24), s.values[0].rect);
    // Layout alone fills in the placeholder; a value appears only with Refresh, which has not run
    // here.
    EXPECT_EQ("---", s.values[0].text);
    EXPECT_FALSE(s.mainPicture.shown);

    Main(1366, 600);
    EXPECT_EQ(PageRect(20, 5, 211, 86), main.GetState().groupFrames[0].rect);
}

TEST_F(ViewPage, MainGroupsThatDoNotFitStartColumns)
{
    // Ten rows make a frame 29 * 10 + 28 = 318 high. Two of them need 636, more than the page
    // height of 600, so each group opens its own column, 211 + 5 = 216 further right.
    Load(Groups(3, 10));
    Main(1366, 600);
    EXPECT_EQ(20, main.GetState().groupFrames[0].rect.x);
    EXPECT_EQ(236, main.GetState().groupFrames[1].rect.x);
    EXPECT_EQ(452, main.GetState().groupFrames[2].rect.x);
    EXPECT_TRUE(messages.empty());
    Main(500, 600);
    EXPECT_EQ((std::vector<std::string>{"屏幕不够宽了"}), messages) << "236 + 216 fits, 452 + 216 does not";
    EXPECT_TRUE(main.GetState().groupFrames[1].shown);
    EXPECT_FALSE(main.GetState().groupFrames[2].shown);
}

TEST_F(ViewPage, MainPoolsAreNeverOverrun)
{
    Load(Groups(10, 5));  // 10 groups, 50 items: 8 frames and 40 rows
    // The page is made so large that space cannot be the limit; only the number of controls can
    // stop the layout.
    Main(5000, 2000);
    int frames = 0, rows = 0;
    for (const PageControl& f : main.GetState().groupFrames)
        frames += f.shown;
    for (const PageControl& r : main.GetState().values)
        rows += r.shown;
    EXPECT_EQ(8, frames);
    EXPECT_EQ(40, rows);
    // Items are numbered across the groups, so item 40 is the first one of the ninth group, which
    // got no frame. Such an item has the row -1.
    EXPECT_EQ(39, main.RowOfItem(39));  // groups 0-7 hold items 0-39
    EXPECT_EQ(-1, main.RowOfItem(40));
}

TEST_F(ViewPage, PictureCases)
{
    // No RTC line is given, yet the wide page shows the time while the narrow one hides it. The
    // picture itself moves 250 to the left, from 263 to 13.
    Load(";图片是否显示:,是,\n");
    Main(1366, 600);
    const CMainPageModel::State& s = main.GetState();
    EXPECT_EQ(CMainPageModel::PICTURE_WIDE, s.pictureCase);
    EXPECT_EQ(PageRect(263, 125, 422, 491), s.mainPicture.rect);
    EXPECT_EQ(PageRect(435, 348, 120, 50), s.battery.rect);
    EXPECT_TRUE(s.valuesAtTemplate);
    EXPECT_TRUE(s.rtcTime.shown);
    Main(1024, 600);
    EXPECT_EQ(CMainPageModel::PICTURE_NARROW_NO_RTC, main.GetState().pictureCase);
    EXPECT_FALSE(main.GetState().rtcTime.shown);
    EXPECT_EQ(PageRect(13, 125, 422, 491), main.GetState().mainPicture.rect);
    EXPECT_EQ(PageRect(200, 268, 100, 28), main.GetState().voltage.rect);
}

TEST_F(ViewPage, ValuesAndExpressionsAreRefreshed)
{
    // The second item names no channel or signal, only an expression over signal names.
    Load(";GP,G,2,\n@Volts,Pack,Voltage,0.1,,\n@Sum,,,1,Voltage+Current,\n@end\n");
    Main(1366, 600);
    Sig(e, "Voltage").value = 5761;
    Sig(e, "Current").value = 0xFFFB;  // -0.5
    main.Refresh();
    EXPECT_EQ("576.100", main.GetState().values[0].text);
    // 576.1 + (-0.5) = 575.6: the expression adds the scaled values. Raw numbers would give 5756
    // with this item's factor of 1.
    EXPECT_EQ("575.600", main.GetState().values[1].text);
}

// Fixture for the page with the picture, where the --> lines tie state of charge, current, voltage
// and time to signals. Each test gets a new model, so the arrow run and the redraw counter start
// afresh.
class MainPicture : public ViewPage {
protected:
    void SetUp() override
    {
        Load(";图片是否显示:,是,\n-->SOC,Pack,Soc,%,0.1,\n-->I,Pack,Current,A,0.1,\n-->U,Pack,Voltage,V,0.1,\n"
             "-->RTC,Pack,Rtc,t,1,\n");
        Main(1366, 700);
    }
    void Current(double amps)
    {
        // The signal holds tenths of an ampere in 16 bits: -2.0 becomes -20 and is stored as
        // 0xFFEC. The step through int32_t is needed because converting a negative double straight
        // to an unsigned type is undefined.
        Sig(e, "Current").value = (uint32_t)(int32_t)(amps * 10) & 0xFFFF;
        // Each call is one refresh and so one step of the arrow run, even when the current stays
        // the same.
        main.Refresh();
    }
};

TEST_F(MainPicture, ArrowsRunWithTheCurrentAndHideBelowOneAmpere)
{
    Current(0.5);
    for (const PageControl& a : main.GetState().arrows)
        EXPECT_FALSE(a.shown);
    Current(1.5);
    // A reference into the model, so the checks below see the state after each later refresh
    // without fetching it again.
    const CMainPageModel::State& s = main.GetState();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(s.arrows[i].shown);
        EXPECT_EQ(CMainPageModel::ArrowPlace(i, false, true), s.arrows[i].rect);
    }
    // One arrow is lit per pass and the others show the CLS image. The pass at 0.5 A lit nothing,
    // and the run still begins at ARROW1.
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_RIGHT, s.arrows[0].image);
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_CLS_1, s.arrows[5].image);
    Current(1.5);
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_CLS_1, s.arrows[0].image);
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_UP, s.arrows[1].image);
    // Passes three to six, which take the light from the third arrow to the sixth.
    for (int i = 0; i < 4; ++i)
        Current(1.5);
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_RIGHT, s.arrows[5].image) << "ARROW6 lit at the sixth pass";
    Current(1.5);
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_RIGHT, s.arrows[0].image) << "the light starts again at ARROW1";
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_CLS_1, s.arrows[5].image);
    // The other way: placed for a current below -1 A.
    Current(-2.0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CMainPageModel::ArrowPlace(i, false, false), s.arrows[i].rect);
    EXPECT_EQ(CMainPageModel::IMAGE_ARROW_RIGHT, s.arrows[0].image);
    EXPECT_EQ("-2.000A", s.current.text);
}

TEST_F(MainPicture, StateOfChargeRedrawsTheBatteryOnlyWhenItChanges)
{
    Sig(e, "Soc").value = 500;
    Sig(e, "Voltage").value = 5761;
    main.Refresh();
    const CMainPageModel::State& s = main.GetState();
    EXPECT_EQ("50.0%", s.soc.text);
    EXPECT_EQ(55, s.batteryWidth);
    EXPECT_EQ("576.100V", s.voltage.text);
    // The counter tells whether the battery has to be drawn again. A refresh with the same state
    // of charge must leave it alone, and one raw step, 500 to 501, must raise it by exactly one.
    uint32_t version = s.socVersion;
    main.Refresh();
    EXPECT_EQ(version, s.socVersion);
    Sig(e, "Soc").value = 501;
    main.Refresh();
    EXPECT_EQ(version + 1, s.socVersion);
    EXPECT_EQ("50.1%", s.soc.text);
}

TEST_F(MainPicture, TheRtcLineShowsTheDevicesTime)
{
    Sig(e, "Rtc").value = 0;
    main.Refresh();
    // The expected text comes from TimeText itself, so this checks that the signal value reaches
    // the line, not how a time is formatted.
    EXPECT_EQ(signaltext::TimeText(0), main.GetState().rtcTime.text);
}

// An alarm is active when all bits of its mask are set in the signal. With the value 3, mask 3
// matches, but mask 5 gives 3 & 5 = 1 and stays green. Mask 0 matches any value.
TEST_F(ViewPage, AlarmsOfAnAllGroupFollowTheirMasks)
{
    Load("", ";ALARMTYPE,Warn,3,ALL,\n@0,Always,Alarm,TRUE,\n@3,Low bits,Alarm,TRUE,\n@5,Bits 0 2,Alarm,TRUE,\n@end\n");
    Main(1280, 600);
    const CMainPageModel::State& s = main.GetState();
    EXPECT_EQ(PageRect(690, 5, 146, 30 * 3 + 23), s.alarmFrames[0].rect);
    EXPECT_EQ(PageRect(700, 27, 15, 15), s.indicators[0].rect);
    EXPECT_EQ(PageRect(716, 57, 110, 25), s.alarmNames[1].rect);
    Sig(e, "Alarm").value = 0x07;
    main.RefreshAlarms();
    EXPECT_EQ(CMainPageModel::IMAGE_RED, s.indicators[0].image);
    EXPECT_EQ(CMainPageModel::IMAGE_RED, s.indicators[1].image);
    EXPECT_EQ(CMainPageModel::IMAGE_RED, s.indicators[2].image);
    Sig(e, "Alarm").value = 0x03;
    main.RefreshAlarms();
    EXPECT_EQ(CMainPageModel::IMAGE_RED, s.indicators[0].image) << "mask 0 is always active";
    EXPECT_EQ(CMainPageModel::IMAGE_RED, s.indicators[1].image);
    EXPECT_EQ(CMainPageModel::IMAGE_GREEN, s.indicators[2].image);
}

TEST_F(ViewPage, APartGroupListsItsActiveAlarmsAndGrowsAndShrinks)
{
    Load("", ";ALARMTYPE,All,1,ALL,\n@1,A,Alarm,TRUE,\n@end\n;ALARMTYPE,Part,3,PART,\n@1,Bit0,Alarm,TRUE,\n"
             "@2,Bit1,Alarm,TRUE,\n@4,Bit2,Alarm,TRUE,\n@end\n");
    Main(1280, 600);
    const CMainPageModel::State& s = main.GetState();
    // The second column starts 147 after the first, 690 + 147 = 837. Its rows begin at index 20 of
    // the shared row arrays, which is why the checks below use 20 to 22.
    EXPECT_EQ(PageRect(837, 5, 146, 53), s.alarmFrames[1].rect);
    EXPECT_FALSE(s.indicators[20].shown) << "no rows in the layout";
    Sig(e, "Alarm").value = 0;
    main.RefreshAlarms();
    EXPECT_TRUE(s.noAlarm[1].shown);
    EXPECT_EQ(53, s.alarmFrames[1].rect.h) << "kept until a first alarm is active";
    Sig(e, "Alarm").value = 0x05;
    main.RefreshAlarms();
    EXPECT_FALSE(s.noAlarm[1].shown);
    // Two active alarms give 30 * 2 + 28 = 88. Bit1 is inactive and leaves no gap: Bit2 moves up
    // into the second row.
    EXPECT_EQ(88, s.alarmFrames[1].rect.h);
    EXPECT_TRUE(s.alarmNames[20].shown);
    EXPECT_EQ("Bit0", s.alarmNames[20].text);
    EXPECT_EQ("Bit2", s.alarmNames[21].text);
    EXPECT_EQ(CMainPageModel::IMAGE_RED, s.indicators[21].image);
    EXPECT_FALSE(s.alarmNames[22].shown);
    Sig(e, "Alarm").value = 0;
    main.RefreshAlarms();
    // One empty row, 30 + 28 = 58, and not the 53 of the layout: once an alarm has been listed,
    // the frame does not return to its first height.
    EXPECT_EQ(58, s.alarmFrames[1].rect.h);
    EXPECT_FALSE(s.alarmNames[20].shown);
    EXPECT_TRUE(s.noAlarm[1].shown);
}

TEST_F(ViewPage, NoAlarmTextsStayInTheirColumnsOnNarrowerPages)
{
    struct Case {
        int width;
        int column;  // x of the first alarm frame
        // The texts lie 30, 33, 36 and 29 right of their columns at all three widths, so the
        // positions are listed here and not computed from one offset.
        int x[4];
    } cases[] = {
        {1366, 720, {750, 900, 1050, 1190}},
        {1280, 690, {720, 870, 1020, 1160}},
        {1024, 434, {464, 614, 764, 904}},
    };
    Load("", ";ALARMTYPE,Part,1,PART,\n@1,Bit0,Alarm,TRUE,\n@end\n");
    for (const Case& c : cases) {
        Main(c.width, 600);
        const CMainPageModel::State& s = main.GetState();
        EXPECT_EQ(c.column, s.alarmFrames[0].rect.x);
        // All four texts are placed although only one alarm group is configured.
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ(PageRect(c.x[g], 33, 100, 45), s.noAlarm[g].rect) << c.width << " column " << g;
            EXPECT_LT(c.column + 147 * g, c.x[g]) << c.width << " column " << g;
            // Together with the check before it, this keeps the start and more than the first 50
            // of the text's 100 pixels inside its frame.
            EXPECT_GT(c.column + 147 * g + 146, c.x[g] + 50) << c.width << " column " << g;
        }
    }
}

TEST_F(ViewPage, AutomaticArrangementFramesEighteenRowsAndPlacesTheRest)
{
    std::string alarms = "自动补充排列,是,\n;ALARMTYPE,Many,25,PART,\n";
    for (int i = 0; i < 25; ++i)
        alarms += "@1,A" + std::to_string(i) + ",Alarm,TRUE,\n";
    // No RefreshAlarms follows: with automatic arrangement the rows of a PART group are already
    // placed and shown by the layout.
    Load("", alarms + "@end\n");
    Main(1280, 800);
    const CMainPageModel::State& s = main.GetState();
    EXPECT_EQ(PageRect(690, 5, 146, 30 * 18 + 28), s.alarmFrames[0].rect) << "PART is laid out like any group";
    EXPECT_TRUE(s.alarmNames[24].shown);
    EXPECT_EQ(5 + 22 + 30 * 24, s.alarmNames[24].rect.y) << "rows beyond 18 below the frame";
}

TEST_F(ViewPage, DisplayPageValueWidthsAndColumns)
{
    Load(";GP,A,1,100,\n@a,Pack,Voltage,1,,\n@end\n;GP,B,1,40,\n@b,Pack,Voltage,1,,\n@end\n");
    CDisplayPageModel page;
    page.Init(&view, &e.m, 1366, 600);
    page.Layout(&messages);
    // A value width of 100 is 35 more than the smallest width of 65, and the frame grows with it:
    // 211 + 35 = 246. The requested 40 is below that minimum, so the second group keeps 65 and
    // 211.
    EXPECT_EQ(PageRect(20, 20, 246, 57), page.GetState().frames[0].rect);
    EXPECT_EQ(100, page.GetState().values[0].rect.w);
    EXPECT_EQ(211, page.GetState().frames[1].rect.w);
    EXPECT_EQ(65, page.GetState().values[1].rect.w);

    CViewManager three;
    std::string path = e.dir.File("three.txt");
    enginetest::WriteFile(path, Groups(3, 10));
    three.LoadDisplayConfig(path.c_str(), &e.m);
    CDisplayPageModel columns;
    columns.Init(&three, &e.m, 1366, 400);
    columns.Layout(&messages);
    EXPECT_EQ(20, columns.GetState().frames[0].rect.x);
    EXPECT_EQ(236, columns.GetState().frames[1].rect.x);
    EXPECT_EQ(452, columns.GetState().frames[2].rect.x);

    CViewManager mixed;
    // Heights are 318, 86 and 318 on a page of 500: the wide second group still fits below the
    // first, the third does not.
    enginetest::WriteFile(path, Groups(1, 10) + Groups(1, 2, 100) + Groups(1, 10));
    mixed.LoadDisplayConfig(path.c_str(), &e.m);
    CDisplayPageModel wide;
    wide.Init(&mixed, &e.m, 1366, 500);
    wide.Layout(&messages);
    EXPECT_EQ(20, wide.GetState().frames[1].rect.x);
    // The wide frame in the column before pushes this one 251 to the right instead of the usual
    // 216, so that they do not overlap.
    EXPECT_EQ(271, wide.GetState().frames[2].rect.x) << "20 + 30 + 221";
}

TEST_F(ViewPage, DisplayPagesShowTenGroupsAndNinetyRows)
{
    Load(Groups(12, 1));
    CDisplayPageModel page;
    page.Init(&view, &e.m, 5000, 5000);
    page.Layout(&messages);
    int frames = 0;
    for (const PageControl& f : page.GetState().frames)
        frames += f.shown;
    EXPECT_EQ(10, frames);

    CViewManager big;
    std::string path = e.dir.File("big.txt");
    // 5 * 19 = 95 items for 90 rows: item 89 gets the last row, while item 94, the last of all,
    // gets none.
    enginetest::WriteFile(path, Groups(5, 19));
    big.LoadDisplayConfig(path.c_str(), &e.m);
    CDisplayPageModel rows;
    rows.Init(&big, &e.m, 5000, 5000);
    rows.Layout(&messages);
    EXPECT_TRUE(rows.GetState().values[89].shown);
    EXPECT_EQ(-1, rows.RowOfItem(94));
    Sig(e, "Voltage").value = 12;
    rows.Refresh();
    // 12 * 0.1 = 1.2 with three decimals, padded with a blank to six characters.
    EXPECT_EQ(" 1.200", rows.GetState().values[89].text);
}

TEST(RtcSet, WritesTheClockAndWaitsForTheReadBack)
{
    Engine e(Configuration());
    RtcSetLine line = {};
    strcpy(line.setChannel, "RtcSet");
    strcpy(line.setSignal, "RtcSetTime");
    strcpy(line.readChannel, "RtcRead");
    strcpy(line.readSignal, "RtcReadTime");
    // Switched off beforehand, so that the check after Start proves that Start turns the read-back
    // on.
    Ch(e, "RtcRead").sendEnable = 0;
    CRtcSetter rtc;
    rtc.Init(&line, &e.m);
    EXPECT_EQ(CRtcSetter::IDLE, rtc.Check(1000));
    rtc.Start(1700000000, false);
    EXPECT_EQ(1700000000u, Sig(e, "RtcSetTime").value);
    EXPECT_EQ(1, Ch(e, "RtcSet").sendEnable);
    EXPECT_EQ(1, Ch(e, "RtcRead").sendEnable);
    // The device has not reported the new time yet, which counts as a mismatch but not as a
    // failure.
    EXPECT_EQ(CRtcSetter::PENDING, rtc.Check(1700000001));
    Sig(e, "RtcReadTime").value = 1700000009;  // within 9 seconds
    EXPECT_EQ(CRtcSetter::SUCCEEDED, rtc.Check(1700000001));
    EXPECT_EQ(0, Ch(e, "RtcSet").sendEnable);
    EXPECT_EQ(1, Ch(e, "RtcRead").sendEnable) << "the read-back keeps its request";

    // A device that never follows: the eleventh mismatch fails, every time.
    for (int set = 0; set < 2; ++set) {
        // The read-back still holds 1700000009, far from the new time, so no check can succeed.
        // Ten pending checks in both rounds show that the count starts again with each set.
        rtc.Start(1800000000, set == 0);
        int checks = 0;
        CRtcSetter::Result r;
        while ((r = rtc.Check(1800000000)) == CRtcSetter::PENDING)
            ++checks;
        EXPECT_EQ(CRtcSetter::FAILED, r);
        EXPECT_EQ(10, checks) << "set " << set;
        EXPECT_EQ(0, Ch(e, "RtcSet").sendEnable);
    }
    EXPECT_FALSE(rtc.Quiet()) << "only the start-up set is quiet";
}

TEST(RtcSet, OnlyAUint32SetSignalTakesTheClock)
{
    // INT32 is as wide as UINT32 and is refused all the same: the type decides, not the size. A
    // refused signal keeps its initial 7, yet its channel is still enabled.
    const char* types[] = {"UINT16", "INT32", "UINT32"};
    for (const char* type : types) {
        // A new engine for each type, so neither the signal value nor the send flag carries over
        // from the round before.
        Engine e(std::string(";CH,RtcSet,1822F4XX,135,1800F4XX,SEND,200,S,B,0,0,2,DISABLE,\n") +
                 "@RtcSetTime,H:M:S-Y/M/D,,32," + type + ",1,0,7,FALSE,,\n@end\n" +
                 ";CH,RtcRead,1817F4XX,8,1800F4XX,RECV,1000,S,B,0,1,2,ENABLE,\n" +
                 "@RtcReadTime,H:M:S-Y/M/D,,32,UINT32,1,0,0,TRUE,,\n@end\n");
        RtcSetLine line = {};
        strcpy(line.setChannel, "RtcSet");
        strcpy(line.setSignal, "RtcSetTime");
        strcpy(line.readChannel, "RtcRead");
        strcpy(line.readSignal, "RtcReadTime");
        CRtcSetter rtc;
        rtc.Init(&line, &e.m);
        rtc.Start(1700000000, false);
        const bool uint32 = std::string(type) == "UINT32";
        EXPECT_EQ(uint32 ? 1700000000u : 7u, Sig(e, "RtcSetTime").value) << type;
        EXPECT_EQ(1, Ch(e, "RtcSet").sendEnable) << type;
    }
}

TEST(TabConfigWindow, StripsOfTenTabs)
{
    EXPECT_TRUE(CTabConfigLayout::Strips(0).empty());
    std::vector<CTabConfigLayout::Strip> s = CTabConfigLayout::Strips(25);
    ASSERT_EQ(3u, s.size());
    EXPECT_EQ("TAB 1-10", s[0].label);
    EXPECT_EQ("TAB 11-20", s[1].label);
    EXPECT_EQ("TAB 21-25", s[2].label);
    // The label counts tabs from 1, the index from 0: TAB 21 is index 20.
    EXPECT_EQ(20, s[2].first);
    EXPECT_EQ(5, s[2].count);
    s = CTabConfigLayout::Strips(70);
    // The tabs are capped at 64, so 70 requested tabs end in a short strip of four.
    ASSERT_EQ(7u, s.size()) << "tabs 40 to 63 too, none from 64 on";
    EXPECT_EQ("TAB 41-50", s[4].label);
    EXPECT_EQ("TAB 61-64", s[6].label);
    int w, h;
    // The width follows the screen up to 1366. The height does not simply grow with the screen:
    // 1080 gives 728, while 1024 gives 760.
    CTabConfigLayout::WindowSize(1920, 1080, &w, &h);
    EXPECT_EQ(1366, w);
    EXPECT_EQ(728, h);
    CTabConfigLayout::WindowSize(1280, 1024, &w, &h);
    EXPECT_EQ(1280, w);
    EXPECT_EQ(760, h);
    CTabConfigLayout::WindowSize(1024, 768, &w, &h);
    EXPECT_EQ(1024, w);
    EXPECT_EQ(728, h);
    EXPECT_EQ(PageRect(90, 0, 255, 25), CTabConfigLayout::CheckRect(0, 1365, 700));
    // A strip shows its tabs in rows of five, so tab 7 is the third in the second row: two steps
    // of 256 to the right.
    EXPECT_EQ(PageRect(90 + 2 * 256, 302 + 26, 255, 25), CTabConfigLayout::CheckRect(7, 1365, 700));
    // The list begins right under its 25 high check box and ends at 327, one pixel above the
    // second row of check boxes at 328.
    EXPECT_EQ(PageRect(90, 25, 255, 302), CTabConfigLayout::ListRect(0, 1365, 700));
}

}  // namespace
