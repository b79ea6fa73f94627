// The skinned progress bar on a real progress bar: range, position and step kept by the native control, the
// fill drawn from the step picture (horizontal, and upward from the bottom part of the picture when
// vertical), the gliding highlight on its timer, the description element and picture ownership.
#include <gtest/gtest.h>

#include <memory>

#include "tests/skin/skinlbtest.h"
#include "skinui/builddialog.h"
#include "skinui/skinprogressctrl.h"

using namespace skinlb;

namespace {

// The colours lie far apart, so a pixel read back from the bar tells which picture drew it.
const COLORREF kTrack = RGB(200, 210, 220), kStep = RGB(40, 160, 60), kFloat = RGB(250, 250, 120),
               kTop = RGB(220, 40, 40), kBottom = RGB(40, 40, 220);

// Writes the test pictures to files once and removes them at the end. The controls take pictures
// by path, and the reference counts are asked for by the same path, so these strings serve as the
// keys too.
struct Pictures {
    Pictures()
        : track(MakePicture("pbtrack", 198, 18, {kTrack})), step(MakePicture("pbstep", 20, 18, {kStep})),
          floating(MakePicture("pbfloat", 20, 18, {kFloat})), back150(MakePicture("pb150", 150, 12, {kTrack})),
          // 100 rows: the top 70 one colour, the bottom 30 another.
          column(MakePicture("pbcolumn", 40, 100, {kTop, kTop, kTop, kTop, kTop, kTop, kTop, kBottom, kBottom, kBottom}, true)),
          tall(MakePicture("pbtall", 40, 100, {kTrack}))
    {
    }
    ~Pictures()
    {
        for (const std::string* path : {&track, &step, &floating, &back150, &column, &tall})
            ::DeleteFileA(path->c_str());
    }
    std::string track, step, floating, back150, column, tall;
};

const Pictures& P()
{
    // Built on the first call and kept until the program ends, so the tests that call P() share
    // one set of files. The call must come before a bar loads a picture.
    static Pictures pictures;
    return pictures;
}

class SkinProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes the files before any window exists, so a failure there is not mixed up with one of
        // the control.
        P();
        ASSERT_TRUE(m_parent.Open(300, 200));
        m_bar.reset(new CSkinProgressCtrl);
        ASSERT_TRUE(m_bar->Create(&m_parent));
        // A small size that no test expects, so a later 200 x 20 or 152 x 14 must come from the
        // test's own calls.
        m_bar->SetWindowPos(NULL, 10, 10, 10, 10, SWP_NOZORDER);
        PumpPending();
    }
    void TearDown() override
    {
        // The bar goes while its parent window still stands; the last pump then clears messages
        // left over for either, so that the next test starts with an empty queue.
        m_bar.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    CSkinProgressCtrl& B() { return *m_bar; }
    // A 200 x 20 bar: the track picture (198 x 18) sizes it, the step picture fills it.
    void Horizontal(int lower, int upper, int pos)
    {
        B().SetAttribute("bkimage", P().track.c_str());
        B().SetAttribute("stepimage", P().step.c_str());
        // The range goes in before the position, because the native control holds a position
        // within the range it has at that moment.
        B().SetRange32(lower, upper);
        B().SetPos(pos);
    }
    // Sent rather than posted: the step is finished when the call returns, so the offset can be
    // checked after each tick without waiting.
    void Tick() { B().SendMessage(WM_TIMER, CSkinProgressCtrl::kFloatTimer, 0); }

    CParent m_parent;
    std::unique_ptr<CSkinProgressCtrl> m_bar;
};

TEST(SkinProgressFillTest, FillIsTheExtentInProportionToThePositionInTheRange)
{
    // The fill is extent * (pos - lower) / (upper - lower), rounded down: 200 * 1 / 3 gives 66,
    // and 200 * 50 / 100 gives 100 for position 0 in -50..50. The empty range 5..5 must give 0 and
    // not divide by zero.
    struct Case {
        int extent, lower, upper, pos, fill;
    } const cases[] = {
        {200, 0, 100, 50, 100},  {200, 10, 20, 15, 100}, {200, 0, 100, 0, 0},     {200, 0, 100, 100, 200},
        {100, 0, 100, 30, 30},   {200, 0, 3, 1, 66},     {200, 5, 5, 5, 0},       {200, -50, 50, 0, 100},
        {1000, 0, 100000000, 50000000, 500},  // the product does not fit in 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSkinProgressCtrl::FillLength(c.extent, c.lower, c.upper, c.pos), c.fill)
            << c.extent << " " << c.lower << ".." << c.upper << " @" << c.pos;
}

TEST_F(SkinProgressTest, CreatesAPlainProgressBarThatKeepsRangeAndPosition)
{
    EXPECT_EQ(B().GetStyle(), (DWORD)(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(B().GetOwnerWindow(), m_bar.get());
    EXPECT_FALSE(B().IsVertical());
    B().SetAttribute("range", "10,20");
    B().SetAttribute("value", "15");
    B().SetAttribute("step", "3");
    int lower = 0, upper = 0;
    B().GetRange(lower, upper);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 20);
    EXPECT_EQ(B().GetPos(), 15);
    // SetStep returns the step it replaces, so setting 1 reads back the 3 from the attribute.
    EXPECT_EQ(B().SetStep(1), 3);
    B().SetWindowPos(NULL, 0, 0, 200, 20, SWP_NOMOVE | SWP_NOZORDER);
    // 200 * (15 - 10) / (20 - 10) = 100. The bar has no border style, so its client width is the
    // full 200.
    EXPECT_EQ(B().GetFillLength(), 100);
}

TEST_F(SkinProgressTest, BackPictureSizesTheBarToItsSizePlusTwo)
{
    // With true as the second argument the picture sets the window's size: 150 + 2 by 12 + 2. The
    // vertical test passes false and keeps its own size.
    ASSERT_TRUE(B().SetBackImage(P().back150.c_str(), true));
    CRect rc;
    B().GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(152, 14));
    // A picture that cannot be loaded must leave the size alone.
    EXPECT_FALSE(B().SetBackImage(TempFileName("missing", ".png").c_str(), true));
    B().GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(152, 14));
}

TEST_F(SkinProgressTest, StepPictureIsStretchedOverTheFilledPart)
{
    Horizontal(0, 100, 50);
    CRect client;
    B().GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(200, 20));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 1, 10)), Hex(kStep));
    // With a fill of 100, column 99 is the last filled one and column 100 the first that shows the
    // track. Row 19 lies below the 18 rows of the step picture, so it has the step colour only if
    // the picture is stretched to the bar's height.
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 99, 19)), Hex(kStep));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 100, 10)), Hex(kTrack));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 190, 10)), Hex(kTrack));

    // A range that does not start at 0.
    B().SetRange32(10, 20);
    // 200 * 5 / 10 = 100 again. A fill worked out from 15 without taking off the lower bound would
    // put the edge elsewhere.
    B().SetPos(15);
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 99, 10)), Hex(kStep));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 100, 10)), Hex(kTrack));

    // At the lower bound nothing is filled.
    B().SetPos(10);
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 1, 10)), Hex(kTrack));

    // A 32-bit range far wider than the bar.
    B().SetRange32(0, 100000000);
    // 200 * 75000000 is 15000000000, too large for 32 bits; divided by 100000000 it gives 150.
    B().SetPos(75000000);
    EXPECT_EQ(B().GetFillLength(), 150);
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 149, 10)), Hex(kStep));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 151, 10)), Hex(kTrack));
}

TEST_F(SkinProgressTest, VerticalBarFillsUpwardFromTheBottomPartOfThePicture)
{
    B().SetAttribute("vertical", "true");
    EXPECT_TRUE(B().IsVertical());
    B().SetWindowPos(NULL, 0, 0, 40, 100, SWP_NOMOVE | SWP_NOZORDER);
    // False keeps the 40 x 100 set above, so rows of the bar and rows of the 100-row step picture
    // match one to one.
    ASSERT_TRUE(B().SetBackImage(P().tall.c_str(), false));
    ASSERT_TRUE(B().SetStepImage(P().column.c_str()));
    B().SetRange(0, 100);
    // The fill is 100 * 30 / 100 = 30, that is rows 70 to 99. Were the whole picture squeezed into
    // them, or its top part used, row 71 would show the first colour.
    B().SetPos(30);
    EXPECT_EQ(B().GetFillLength(), 30);
    // The bottom 30 rows of the picture (all of the second colour) fill the bottom 30 rows of the bar.
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 20, 99)), Hex(kBottom));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 20, 71)), Hex(kBottom));
    // Rows 71 and 68 stand on either side of the edge at 70, a little away from it.
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 20, 68)), Hex(kTrack));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 20, 10)), Hex(kTrack));
    // Full: the whole picture.
    B().SetPos(100);
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 20, 10)), Hex(kTop));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 20, 90)), Hex(kBottom));
}

TEST_F(SkinProgressTest, HighlightGlidesAlongTheFillAndStartsAgainBeforeTheBar)
{
    Horizontal(0, 100, 50);  // filled to 100 pixels
    ASSERT_TRUE(B().SetFloatImage(P().floating.c_str(), 100));
    B().KillTimer(CSkinProgressCtrl::kFloatTimer);  // ticks are sent by hand below
    EXPECT_EQ(B().GetFloatSize(), CSize(20, 18));
    EXPECT_EQ(B().GetFloatOffset(), 0);
    // Each tick moves the highlight 5 pixels. Tick 20 brings it to 100, the end of the fill, and
    // tick 21 still moves on to 105, since only an offset beyond the fill starts again.
    for (int i = 1; i <= 21; ++i) {
        Tick();
        ASSERT_EQ(B().GetFloatOffset(), 5 * i);
    }
    Tick();
    // The new start is minus the picture's width of 20, so the highlight slides in from outside
    // the bar.
    EXPECT_EQ(B().GetFloatOffset(), -20);
    Tick();
    EXPECT_EQ(B().GetFloatOffset(), -15);
    // Nine ticks from -15 give -15 + 45 = 30, so the highlight covers columns 30 to 49. The
    // columns read below are 35 within it, 51 behind it and 25 before it.
    for (int i = 0; i < 9; ++i)
        Tick();
    EXPECT_EQ(B().GetFloatOffset(), 30);
    // Drawn over the fill at its offset, stretched to the bar's height.
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 35, 19)), Hex(kFloat));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 51, 10)), Hex(kStep));
    EXPECT_EQ(Hex(Shown(B().m_hWnd, 25, 10)), Hex(kStep));

    // A bar at its lower bound keeps the highlight about its start.
    B().SetPos(0);
    // With a fill of 0 the first tick finds 30 past the end and goes to -20. Then it climbs to 0,
    // makes one more step to 5 and starts again: six ticks a round, so 20 ticks pass through it
    // three times.
    for (int i = 0; i < 20; ++i) {
        Tick();
        ASSERT_LE(B().GetFloatOffset(), 5);
        ASSERT_GE(B().GetFloatOffset(), -20);
    }
}

TEST_F(SkinProgressTest, HighlightMovesOnItsOwnTimer)
{
    Horizontal(0, 100, 100);
    ASSERT_TRUE(B().SetFloatImage(P().floating.c_str(), 20));
    // An offset of 10 takes two ticks from 0, so one stray timer message is not enough to pass.
    EXPECT_TRUE(PumpUntil([&] { return B().GetFloatOffset() >= 10; }));
}

TEST(SkinProgressNoWindowTest, FloatPictureBeforeTheWindowStartsNothing)
{
    P();
    CSkinProgressCtrl bar;
    // The load succeeds without a window, but the size stays 0 x 0 and no timer can run.
    EXPECT_TRUE(bar.SetFloatImage(P().floating.c_str(), 100));
    EXPECT_EQ(bar.GetFloatSize(), CSize(0, 0));
    bar.SetAttribute("value", "5");  // no window yet: nothing
    EXPECT_EQ(bar.GetFillLength(), 0);
    CImageEx* image = bar.GetFloatImage();  // never destroyed as a window: give the picture back here
    // Gives back the reference taken by SetFloatImage. The pictures are otherwise released when
    // the window is destroyed, and a reference left here would upset the counts that later tests
    // expect for the same file.
    CRenderManager::GetInstance()->ReleaseImage(image);
}

TEST_F(SkinProgressTest, PicturesAreGivenBackWhenTheWindowIsDestroyed)
{
    Horizontal(0, 100, 40);
    B().SetFloatImage(P().floating.c_str(), 100);
    EXPECT_EQ(RefCount(P().track), 1);
    EXPECT_EQ(RefCount(P().step), 1);
    EXPECT_EQ(RefCount(P().floating), 1);
    // One picture in two roles: the old step picture loses its only reference, and the floating
    // one now has two, one as highlight and one as step.
    B().SetStepImage(P().floating.c_str());
    EXPECT_EQ(RefCount(P().step), 0);
    EXPECT_EQ(RefCount(P().floating), 2);
    // Only the window goes here. The counts must fall to 0 although the C++ object lives on until
    // TearDown.
    B().DestroyWindow();
    EXPECT_EQ(RefCount(P().track), 0);
    EXPECT_EQ(RefCount(P().floating), 0);
}

TEST(SkinProgressDescriptionTest, BuilderMakesBarsFromProgressElements)
{
    P();
    // The first bar gets its size from its pictures alone. The second has a value of 60 in a range
    // that ends at 50, and no pictures.
    const std::string xml = "<Window size=\"300,200\">"
                            "<Progress id=\"330\" bkimage=\"" + P().track + "\" stepimage=\"" + P().step + "\""
                            " floatimage=\"" + P().floating + "\" range=\"10,20\" value=\"15\" step=\"4\" floattime=\"20\"/>"
                            "<Progress id=\"331\" vertical=\"true\" range=\"0,50\" value=\"60\"/>"
                            "</Window>";
    TempFile file("progress", ".xml", xml);
    CParent parent;
    ASSERT_TRUE(parent.Open(300, 200));
    {
        CBuildDialog builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_TRUE(builder.CreateControls(&parent));
        ASSERT_EQ(builder.GetControls().size(), 2u);
        CSkinProgressCtrl* bar = dynamic_cast<CSkinProgressCtrl*>(builder.GetControls()[0]);
        CSkinProgressCtrl* column = dynamic_cast<CSkinProgressCtrl*>(builder.GetControls()[1]);
        ASSERT_TRUE(bar && column);
        EXPECT_EQ(bar->GetDlgCtrlID(), 330);
        CRect rc;
        bar->GetWindowRect(&rc);
        EXPECT_EQ(rc.Size(), CSize(200, 20));
        int lower = 0, upper = 0;
        bar->GetRange(lower, upper);
        EXPECT_EQ(lower, 10);
        EXPECT_EQ(upper, 20);
        EXPECT_EQ(bar->GetPos(), 15);
        EXPECT_EQ(bar->SetStep(1), 4);
        // 200 * (15 - 10) / (20 - 10) = 100, so size, range and value have all arrived.
        EXPECT_EQ(bar->GetFillLength(), 100);
        EXPECT_EQ(bar->GetFloatSize(), CSize(20, 18));
        // The highlight starts at 0, so any other offset shows that the timer from floattime runs.
        EXPECT_TRUE(PumpUntil([&] { return bar->GetFloatOffset() != 0; }));

        EXPECT_TRUE(column->IsVertical());
        EXPECT_EQ(column->GetPos(), 50);  // the native control keeps the position in its range
        EXPECT_EQ(column->GetBackImage(), (CImageEx*)NULL);
    }
    // The builder is already gone at this point. The count is read only after the parent window is
    // destroyed too and its last messages have run.
    parent.DestroyWindow();
    PumpPending();
    EXPECT_EQ(RefCount(P().floating), 0);
}

}  // namespace
