// GIF images decoded by the system's picture loader: frames, delays, drawing in turn, positions,
// transparency, loading from files, resources and memory, and the failures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skinui/gifimage.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

std::string FixturePath(const char* name)
{
    return ProgramDir() + "\\fixtures\\" + name;
}

std::vector<BYTE> FixtureBytes(const char* name)
{
    std::ifstream in(FixturePath(name).c_str(), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GifImage, TwoFramesDrawnInTurn)
{
    CGIFImage gif;
    ASSERT_TRUE(gif.LoadFromFile(FixturePath("two.gif").c_str()));
    ASSERT_EQ(2, gif.GetFrameCount());
    EXPECT_EQ(10u, gif.GetFrame(0)->delay);
    EXPECT_EQ(20u, gif.GetFrame(1)->delay);
    EXPECT_EQ(24, gif.GetWidth());
    EXPECT_EQ(16, gif.GetHeight());
    EXPECT_EQ(0, gif.GetCurrentIndex());
    // Frame 0 is red, frame 1 blue; after the last, the first again.
    const COLORREF want[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Dib dib(40, 30, RGB(255, 255, 255));
        EXPECT_EQ(i % 2, gif.GetCurrentIndex());
        gif.Draw(dib.dc(), 5, 4);
        EXPECT_TRUE(Near(want[i], dib.Pixel(5 + 12, 4 + 8))) << Hex(dib.Pixel(17, 12));
        EXPECT_TRUE(Near(RGB(255, 255, 255), dib.Pixel(2, 2)));  // outside the picture
    }
}

TEST(GifImage, FramesAtTheirPlaceWithTransparency)
{
    CGIFImage gif;
    ASSERT_TRUE(gif.LoadFromFile(FixturePath("dispose.gif").c_str()));
    ASSERT_EQ(3, gif.GetFrameCount());
    EXPECT_EQ(1u, gif.GetFrame(0)->disposal);
    EXPECT_EQ(2u, gif.GetFrame(1)->disposal);
    EXPECT_EQ(3u, gif.GetFrame(2)->disposal);
    EXPECT_FALSE(gif.GetFrame(0)->transparent);
    EXPECT_TRUE(gif.GetFrame(1)->transparent);
    // Frame 1: an 8 x 8 yellow square at (4, 2) whose 4 x 4 centre is transparent.
    Dib dib(40, 30, RGB(0, 128, 128));
    gif.DrawFrame(dib.dc(), 10, 10, 1);
    EXPECT_TRUE(Near(RGB(255, 255, 0), dib.Pixel(10 + 4, 10 + 2))) << Hex(dib.Pixel(14, 12));
    EXPECT_TRUE(Near(RGB(0, 128, 128), dib.Pixel(10 + 4 + 3, 10 + 2 + 3))) << Hex(dib.Pixel(17, 15));
    EXPECT_TRUE(Near(RGB(0, 128, 128), dib.Pixel(10 + 2, 10 + 1)));  // outside the frame
    // Frame 2: navy at (12, 6).
    gif.DrawFrame(dib.dc(), 0, 0, 2);
    EXPECT_TRUE(Near(RGB(0, 0, 128), dib.Pixel(12 + 4, 6 + 4))) << Hex(dib.Pixel(16, 10));
    // Drawing a frame that is not there does nothing.
    Dib empty(10, 10, RGB(1, 2, 3));
    gif.DrawFrame(empty.dc(), 0, 0, 3);
    gif.DrawFrame(empty.dc(), 0, 0, -1);
    EXPECT_FALSE(empty.Contains(RGB(0, 0, 128)));
}

TEST(GifImage, NoControlExtensionAndBackground)
{
    CGIFImage gif;
    ASSERT_TRUE(gif.LoadFromFile(FixturePath("still.gif").c_str()));
    ASSERT_EQ(1, gif.GetFrameCount());
    EXPECT_EQ(65535u, gif.GetCurrentFrame()->delay);
    EXPECT_EQ(0u, gif.GetCurrentFrame()->disposal);
    EXPECT_EQ(RGB(255, 165, 0), gif.GetBackgroundColor());
    gif.Clear();
    EXPECT_TRUE(gif.IsEmpty());
    EXPECT_EQ(NULL, gif.GetCurrentFrame());
    EXPECT_EQ(RGB(255, 255, 255), gif.GetBackgroundColor());
    EXPECT_EQ(0, gif.GetWidth());
}

TEST(GifImage, FromResourceAndMemory)
{
    CGIFImage gif;
    EXPECT_TRUE(gif.LoadFromResource("TWO_GIF", "GIF"));
    EXPECT_EQ(2, gif.GetFrameCount());
    EXPECT_FALSE(gif.LoadFromResource("NO_SUCH_GIF", "GIF"));
    EXPECT_TRUE(gif.IsEmpty());
    EXPECT_FALSE(gif.LoadFromResource(NULL, "GIF"));
    EXPECT_FALSE(gif.LoadFromResource("TWO_GIF", NULL));

    const std::vector<BYTE> bytes = FixtureBytes("dispose.gif");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(gif.LoadFromMemory(bytes.data(), (DWORD)bytes.size()));
    EXPECT_EQ(3, gif.GetFrameCount());
}

TEST(GifImage, FailuresLeaveNoFrames)
{
    CGIFImage gif;
    EXPECT_FALSE(gif.LoadFromFile(NULL));
    EXPECT_FALSE(gif.LoadFromFile(FixturePath("missing.gif").c_str()));
    EXPECT_TRUE(gif.IsEmpty());
    const BYTE png[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(gif.LoadFromMemory(png, sizeof png));
    EXPECT_FALSE(gif.LoadFromMemory(NULL, 100));
    // A descriptor cut short is refused rather than read past its end.
    const BYTE cut[] = {'G', 'I', 'F', '8', '9', 'a', 24, 0};
    EXPECT_FALSE(gif.LoadFromMemory(cut, sizeof cut));
    EXPECT_TRUE(gif.IsEmpty());
}

TEST(GifImage, UndecodableFrameKeepsTheFramesBefore)
{
    std::vector<BYTE> bytes = FixtureBytes("two.gif");
    ASSERT_GT(bytes.size(), 0x60u);
    // Spoil the second frame's image data (its LZW code size byte far out of range) so the loader refuses it.
    const BYTE image[] = {0x2C};
    auto second = std::find(bytes.begin() + 0x40, bytes.end(), image[0]);
    ASSERT_NE(bytes.end(), second);
    const size_t codeSize = (second - bytes.begin()) + 10 + 6;  // descriptor, local table of 2 entries
    bytes[codeSize] = 0x40;
    CGIFImage gif;
    EXPECT_TRUE(gif.LoadFromMemory(bytes.data(), (DWORD)bytes.size()));
    EXPECT_EQ(1, gif.GetFrameCount());
}

}  // namespace
