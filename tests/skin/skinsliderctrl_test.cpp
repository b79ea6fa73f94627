// The skinned slider on a real trackbar: its own position, thumb and channel, SetPos and the native
// position, a press in the channel, dragging (also past the end), hover and pressed thumbs, the pictures it
// paints, the native scroll notifications to the parent, the description element and picture ownership.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/skin/skinlbtest.h"
#include "skinui/builddialog.h"
#include "skinui/skinsliderctrl.h"

using namespace skinlb;

namespace {

// Flat, clearly different colours: a single pixel then tells which picture the slider drew there,
// and in which state.
const COLORREF kTrack = RGB(200, 210, 220), kTrace = RGB(40, 120, 220), kDisabled = RGB(150, 150, 150),
               kNormal = RGB(230, 60, 60), kHover = RGB(60, 200, 60), kPressed = RGB(250, 200, 20),
               kThumb = RGB(120, 40, 160);

// Picture files the tests share. The back and disabled pictures are 200 x 24 and the column 24 x
// 200. The button picture is 60 x 20 with three colours, so a third of it is a 20 x 20 thumb:
// normal, hover, pressed from left to right.
struct Pictures {
    Pictures()
        : track(MakePicture("sltrack", 200, 24, {kTrack})), trace(MakePicture("sltrace", 20, 24, {kTrace})),
          disabled(MakePicture("sldis", 200, 24, {kDisabled})),
          button(MakePicture("slbutton", 60, 20, {kNormal, kHover, kPressed})),
          thumb(MakePicture("slthumb", 16, 20, {kThumb})), column(MakePicture("slcolumn", 24, 200, {kTrack}))
    {
    }
    ~Pictures()
    {
        // A picture added to the struct must be added here too, or its file stays in the temp
        // folder.
        for (const std::string* path : {&track, &trace, &disabled, &button, &thumb, &column})
            ::DeleteFileA(path->c_str());
    }
    std::string track, trace, disabled, button, thumb, column;
};

const Pictures& P()
{
    // Built on the first call and kept until the process ends, so the tests share one set of files
    // and the destructor removes them at exit.
    static Pictures pictures;
    return pictures;
}

class SkinSliderTest : public ::testing::Test {
protected:
    // Leaves a bare 10 x 10 slider without pictures or range; a test that needs the skinned
    // geometry calls Skin() itself.
    void SetUp() override
    {
        P();
        ::SetCursorPos(5, 5);
        ASSERT_TRUE(m_parent.Open(300, 260));
        m_slider.reset(new CSkinSliderCtrl);
        ASSERT_TRUE(m_slider->Create(&m_parent));
        m_slider->SetDlgCtrlID(340);
        m_slider->SetWindowPos(NULL, 10, 10, 10, 10, SWP_NOZORDER);
        PumpPending();
    }
    void TearDown() override
    {
        // A test that fails in mid-drag returns before its button-up; without this the capture
        // would carry over into the next test.
        if (::GetCapture())
            ::ReleaseCapture();
        // The slider goes before its parent window, while its own window still exists.
        m_slider.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    CSkinSliderCtrl& S() { return *m_slider; }
    // 200 x 24 from the track picture; thumb 20 x 20 from the button picture; channel 10 to 190.
    void Skin()
    {
        // With true the window takes the picture's size: it grows from 10 x 10 to 200 x 24, which
        // the coordinates in the tests rely on. A failed ASSERT in this helper leaves the helper,
        // not the calling test.
        ASSERT_TRUE(S().SetBackImage(P().track.c_str(), true));
        ASSERT_TRUE(S().SetTraceImage(P().trace.c_str()));
        ASSERT_TRUE(S().SetDisabledImage(P().disabled.c_str()));
        ASSERT_TRUE(S().SetButtonImage(P().button.c_str()));
        S().SetRange(0, 100);
    }
    void Down(int x, int y = 12) { Send(S().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
    void Move(int x, int y = 12, WPARAM keys = MK_LBUTTON) { Send(S().m_hWnd, WM_MOUSEMOVE, keys, x, y); }
    void Up(int x, int y = 12) { Send(S().m_hWnd, WM_LBUTTONUP, 0, x, y); }
    // The x of the thumb's middle, which is the point that follows the cursor; its left edge lies
    // half a thumb (10) before it.
    int ThumbCentre() const { return m_slider->GetThumbRect().CenterPoint().x; }
    COLORREF At(int x, int y = 12) { return Shown(S().m_hWnd, x, y); }

    CParent m_parent;
    std::unique_ptr<CSkinSliderCtrl> m_slider;
};

TEST_F(SkinSliderTest, CreatesATrackbarWithoutTicksAtPositionZero)
{
    EXPECT_EQ(S().GetStyle(), (DWORD)0x50010018);
    EXPECT_EQ(S().GetOwnerWindow(), m_slider.get());
    EXPECT_EQ(S().GetPos(), 0);
    EXPECT_FALSE(S().IsVertical());
    // Without a button or thumb picture there is no thumb size, so the rectangle is empty.
    EXPECT_EQ(S().GetThumbRect(), CRect(0, 0, 0, 0));
}

TEST_F(SkinSliderTest, ButtonPictureGivesAThumbOfAThirdOfItsWidthAndTheChannel)
{
    Skin();
    CRect client;
    S().GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(200, 24));
    EXPECT_EQ(S().GetThumbSize(), CSize(20, 20));
    // The channel is inset by half a thumb at both ends, so the thumb's centre can reach either
    // end without leaving the window: 20 / 2 = 10, and 200 - 10 = 190. Vertically the thumb is
    // centred: (24 - 20) / 2 = 2.
    EXPECT_EQ(S().GetChannelRect(), CRect(10, 0, 190, 24));
    EXPECT_EQ(S().GetThumbRect(), CRect(0, 2, 20, 22));

    // A single thumb picture: its own size.
    ASSERT_TRUE(S().SetThumbImage(P().thumb.c_str()));
    // The single thumb picture takes precedence over the button picture set before, and the
    // channel follows: 16 / 2 = 8, hence 8 to 192.
    EXPECT_EQ(S().GetThumbSize(), CSize(16, 20));
    EXPECT_EQ(S().GetChannelRect(), CRect(8, 0, 192, 24));
    EXPECT_FALSE(S().SetThumbImage(TempFileName("missing", ".png").c_str()));
}

TEST_F(SkinSliderTest, SetPosClampsToTheRangeAndPlacesTheThumb)
{
    Skin();
    struct Case {
        // left is the thumb's left edge: 180 * (pos - min) / (max - min), the half thumb
        // cancelling the channel's inset. For 0..3 at 1 that is 180 / 3 = 60; for 10..20 at 15 it
        // is 90.
        int min, max, pos, stored, left;
    } const cases[] = {
        {0, 100, 50, 50, 90}, {0, 100, 0, 0, 0},    {0, 100, 100, 100, 180}, {0, 100, -5, 0, 0},
        {10, 20, 15, 15, 90}, {10, 20, 25, 20, 180}, {10, 20, 3, 10, 0},     {0, 3, 1, 1, 60},
    };
    for (const Case& c : cases) {
        S().SetRange(c.min, c.max);
        S().SetPos(c.pos);
        EXPECT_EQ(S().GetPos(), c.stored) << c.min << ".." << c.max << " @" << c.pos;
        // The qualified call asks the native trackbar, whose position must stay equal to the
        // skinned one, clamped values included.
        EXPECT_EQ(S().CSliderCtrl::GetPos(), c.stored);
        EXPECT_EQ(S().GetThumbRect(), CRect(c.left, 2, c.left + 20, 22)) << c.min << ".." << c.max << " @" << c.pos;
    }
}

TEST_F(SkinSliderTest, APressInTheChannelMovesTheThumbThereAndTheParentHearsOfIt)
{
    Skin();
    Down(55);
    Up(55);
    // (55 - 10) * 100 / 180 = 25, and back: 10 + 25 * 180 / 100 = 55, so here the centre lands
    // exactly on the press.
    EXPECT_EQ(S().GetPos(), 25);
    EXPECT_EQ(ThumbCentre(), 55);
    EXPECT_FALSE(S().IsDragging());
    // The trackbar's own handling ran: its scroll notifications reached the parent.
    EXPECT_GT(m_parent.ScrollsFrom(S().m_hWnd), 0);
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    // Outside the channel (the ends) nothing moves.
    Down(3);
    Up(3);
    EXPECT_EQ(S().GetPos(), 25);
}

TEST_F(SkinSliderTest, DraggingKeepsTheThumbCentreUnderTheCursor)
{
    Skin();
    S().SetPos(50);
    Down(100);
    EXPECT_TRUE(S().IsDragging());
    EXPECT_TRUE(S().IsPressed());
    EXPECT_EQ(::GetCapture(), S().m_hWnd);
    // 11 and 189 lie one pixel inside the channel's ends and give 0 and 99.
    for (int x : {150, 60, 11, 189, 123}) {
        Move(x);
        // One position is 1.8 pixels wide and the division truncates, so the thumb may trail the
        // cursor a little: x = 150 gives 77, whose centre is about 148.6.
        EXPECT_LE(abs(ThumbCentre() - x), 2) << x;
        EXPECT_EQ(S().GetPos(), 100 * (x - 10) / 180) << x;
    }
    Up(ThumbCentre());
    EXPECT_FALSE(S().IsDragging());
    EXPECT_FALSE(S().IsPressed());
    EXPECT_NE(::GetCapture(), S().m_hWnd);
    // Moving without the button no longer drags.
    Move(40, 12, 0);
    EXPECT_EQ(S().GetPos(), 100 * (123 - 10) / 180);
}

// Let go past the end of the channel, where the clamped thumb is no longer under the cursor: the drag ends
// and the mouse is free all the same.
TEST_F(SkinSliderTest, ReleasingADragAwayFromTheThumbEndsIt)
{
    Skin();
    S().SetPos(50);
    Down(100);
    // Past the window's right edge; the position clamps to 100 and the thumb stops at 180 to 200,
    // well short of the cursor.
    Move(290);
    EXPECT_EQ(S().GetPos(), 100);
    EXPECT_EQ(S().GetThumbRect().left, 180);
    Up(290);
    EXPECT_FALSE(S().IsDragging());
    EXPECT_FALSE(S().IsPressed());
    EXPECT_NE(::GetCapture(), S().m_hWnd);
    Move(50, 12, 0);
    EXPECT_EQ(S().GetPos(), 100);
}

TEST_F(SkinSliderTest, PaintsBackTraceAndTheThumbOfItsState)
{
    Skin();
    S().SetPos(50);  // thumb 90 to 110
    EXPECT_EQ(Hex(At(150)), Hex(kTrack));
    EXPECT_EQ(Hex(At(40)), Hex(kTrace));
    // The last pixel before the thumb: the trace reaches right up to it, although its picture is
    // just 20 wide.
    EXPECT_EQ(Hex(At(89)), Hex(kTrace));
    EXPECT_EQ(Hex(At(100)), Hex(kNormal));
    EXPECT_EQ(Hex(At(100, 1)), Hex(kTrack));  // above the thumb

    // Under the mouse: the second thumb; one WM_MOUSELEAVE ends it.
    Move(100, 12, 0);
    EXPECT_TRUE(S().IsHover());
    EXPECT_EQ(Hex(At(100)), Hex(kHover));
    ::SendMessageA(S().m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(S().IsHover());
    EXPECT_EQ(Hex(At(100)), Hex(kNormal));

    // Pressed: the third (over the hover).
    Move(100, 12, 0);
    Down(100);
    EXPECT_EQ(Hex(At(100)), Hex(kPressed));
    Up(100);
    EXPECT_FALSE(S().IsPressed());
    // The release ends the pressed state but not the hover, which lasts until WM_MOUSELEAVE.
    EXPECT_TRUE(S().IsHover());
    EXPECT_EQ(Hex(At(100)), Hex(kHover));  // still under the mouse
    ::SendMessageA(S().m_hWnd, WM_MOUSELEAVE, 0, 0);

    // Disabled: the disabled picture instead of the back picture.
    S().EnableWindow(FALSE);
    EXPECT_EQ(Hex(At(150)), Hex(kDisabled));
    S().EnableWindow(TRUE);
    EXPECT_EQ(Hex(At(150)), Hex(kTrack));
}

TEST_F(SkinSliderTest, PicturesAreGivenBackWhenTheWindowIsDestroyed)
{
    Skin();
    S().SetThumbImage(P().thumb.c_str());
    // The thumb picture does not displace the button picture: both stay held, one reference
    // apiece.
    for (const std::string* path : {&P().track, &P().trace, &P().disabled, &P().button, &P().thumb})
        EXPECT_EQ(RefCount(*path), 1) << *path;
    // The window is destroyed but the object lives on, so the pictures must be released with the
    // window, not in the destructor.
    S().DestroyWindow();
    for (const std::string* path : {&P().track, &P().trace, &P().disabled, &P().button, &P().thumb})
        EXPECT_EQ(RefCount(*path), 0) << *path;
}

TEST(SkinSliderDescriptionTest, BuilderMakesSlidersFromSliderElements)
{
    P();
    // "value" before "buttonimage": the thumb still shows the position.
    const std::string xml = "<Window size=\"300,260\">"
                            "<Slider id=\"350\" bkimage=\"" + P().track + "\" range=\"0,200\" value=\"100\""
                            " buttonimage=\"" + P().button + "\" traceimage=\"" + P().trace + "\""
                            " disimage=\"" + P().disabled + "\" ticfreq=\"20\" tic=\"30\" enable=\"false\"/>"
                            "<Slider id=\"351\" vertical=\"true\" bkimage=\"" + P().column + "\""
                            " thumimage=\"" + P().thumb + "\" value=\"25\"/>"
                            "</Window>";
    TempFile file("slider", ".xml", xml);
    CParent parent;
    ASSERT_TRUE(parent.Open(300, 260));
    {
        // The inner block ends the builder before the parent window is destroyed and the
        // references are counted.
        CBuildDialog builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_TRUE(builder.CreateControls(&parent));
        ASSERT_EQ(builder.GetControls().size(), 2u);
        CSkinSliderCtrl* slider = dynamic_cast<CSkinSliderCtrl*>(builder.GetControls()[0]);
        CSkinSliderCtrl* column = dynamic_cast<CSkinSliderCtrl*>(builder.GetControls()[1]);
        ASSERT_TRUE(slider && column);
        EXPECT_EQ(slider->GetDlgCtrlID(), 350);
        CRect rc;
        slider->GetWindowRect(&rc);
        EXPECT_EQ(rc.Size(), CSize(200, 24));
        EXPECT_EQ(slider->GetRangeMax(), 200);
        EXPECT_EQ(slider->GetPos(), 100);
        // 100 in 0..200 is the middle, so the thumb sits where 50 in 0..100 would put it.
        EXPECT_EQ(slider->GetThumbRect(), CRect(90, 2, 110, 22));
        EXPECT_FALSE(slider->IsWindowEnabled());
        EXPECT_EQ(Hex(Shown(slider->m_hWnd, 150, 12)), Hex(kDisabled));
        EXPECT_EQ(::SendMessageA(slider->m_hWnd, TBM_GETTIC, 0, 0), 30);

        EXPECT_TRUE(column->IsVertical());
        EXPECT_EQ(column->GetChannelRect(), CRect(0, 10, 24, 190));
        EXPECT_EQ(column->GetPos(), 25);
        // Along y: 10 + 180 * 25 / 100 = 55 is the centre, so the top is 45. Across, (24 - 16) / 2
        // = 4. The element gives no range, so this also fixes the default of 0 to 100.
        EXPECT_EQ(column->GetThumbRect(), CRect(4, 45, 20, 65));
        // A press in a vertical channel maps its y.
        Send(column->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 12, 145);
        Send(column->m_hWnd, WM_LBUTTONUP, 0, 12, 145);
        // (145 - 10) * 100 / 180 = 75; the position grows downwards.
        EXPECT_EQ(column->GetPos(), 75);
        EXPECT_EQ(column->GetThumbRect().CenterPoint().y, 145);
    }
    parent.DestroyWindow();
    PumpPending();
    EXPECT_EQ(RefCount(P().button), 0);
}

}  // namespace
