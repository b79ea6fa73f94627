// The GIF block walk on our fixtures (tests/skin/fixtures, made by make-fixtures) and on cut and broken
// variants of them: frames, delays, disposal, transparency, the screen and its background, and the faults.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skinui/gifreader.h"

namespace {

std::vector<uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::string(SKIN_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Walk {
    bool result = false;
    std::vector<tagGIFFrameBlock> frames;
    CGIFReader reader;
};

Walk Read(const std::vector<uint8_t>& data, size_t size = (size_t)-1)
{
    Walk walk;
    walk.result = walk.reader.Read(data.data(), size == (size_t)-1 ? data.size() : size, [&](tagGIFFrameBlock& f) {
        walk.frames.push_back(f);
        return true;
    });
    return walk;
}

TEST(GifReader, TwoFramesWithDelaysAfterALoopingBlock)
{
    const std::vector<uint8_t> data = Fixture("two.gif");
    ASSERT_FALSE(data.empty());
    Walk walk = Read(data);
    EXPECT_TRUE(walk.result);
    ASSERT_EQ(2u, walk.frames.size());
    EXPECT_EQ(10u, walk.frames[0].delay);
    EXPECT_EQ(20u, walk.frames[1].delay);
    EXPECT_EQ(24, walk.reader.GetWidth());
    EXPECT_EQ(16, walk.reader.GetHeight());
    for (const tagGIFFrameBlock& f : walk.frames) {
        EXPECT_EQ(0, f.left);
        EXPECT_EQ(24, f.width);
        EXPECT_EQ(16, f.height);
        // A GIF of its own: the file's screen and table, the frame, a trailer.
        ASSERT_GT(f.gif.size(), 14u);
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + 13, f.gif.begin()));
        EXPECT_EQ(0x3B, f.gif.back());
    }
}

TEST(GifReader, DisposalPositionAndTransparencyPerFrame)
{
    Walk walk = Read(Fixture("dispose.gif"));
    EXPECT_TRUE(walk.result);
    ASSERT_EQ(3u, walk.frames.size());
    struct Want {
        uint32_t delay, disposal;
        bool transparent;
        uint16_t left, top, width, height;
    } want[] = {{5, 1, false, 0, 0, 24, 16}, {7, 2, true, 4, 2, 8, 8}, {9, 3, false, 12, 6, 8, 8}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const tagGIFFrameBlock& f = walk.frames[i];
        EXPECT_EQ(want[i].delay, f.delay);
        EXPECT_EQ(want[i].disposal, f.disposal);
        EXPECT_EQ(want[i].transparent, f.transparent);
        EXPECT_EQ(want[i].left, f.left);
        EXPECT_EQ(want[i].top, f.top);
        EXPECT_EQ(want[i].width, f.width);
        EXPECT_EQ(want[i].height, f.height);
    }
    // The first frame's control extension stands before the looping block: both go into the frame.
    const std::vector<uint8_t>& first = walk.frames[0].gif;
    EXPECT_NE(first.end(), std::search(first.begin(), first.end(), (const uint8_t*)"NETSCAPE", (const uint8_t*)"NETSCAPE" + 8));
}

TEST(GifReader, FrameWithoutControlExtensionAndBackground)
{
    Walk walk = Read(Fixture("still.gif"));
    EXPECT_TRUE(walk.result);
    ASSERT_EQ(1u, walk.frames.size());
    EXPECT_EQ(65535u, walk.frames[0].delay);
    EXPECT_EQ(0u, walk.frames[0].disposal);
    EXPECT_FALSE(walk.frames[0].transparent);
    // Background index 0 of the global table (the orange of the picture), as 0x00BBGGRR.
    EXPECT_EQ(0x00A5FFu, walk.reader.GetBackgroundColor());
}

TEST(GifReader, RefusedInputs)
{
    const std::vector<uint8_t> good = Fixture("still.gif");
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"five bytes", {'G', 'I', 'F', '8', '9'}},
        {"wrong signature", {'G', 'I', 'X', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0x3B}},
        {"wrong version", {'G', 'I', 'F', '8', '8', 'a', 0, 0, 0, 0, 0, 0, 0, 0x3B}},
        // Signature alone, or a descriptor cut short: nothing may be read past the end.
        {"signature only", {'G', 'I', 'F', '8', '9', 'a'}},
        {"descriptor cut", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1}},
        // A global table of 256 entries announced in a 14-byte file.
        {"table past the end", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0, 0x3B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk walk = Read(c.data);
        EXPECT_FALSE(walk.result);
        EXPECT_TRUE(walk.frames.empty());
    }
    EXPECT_FALSE(CGIFReader().Read(nullptr, 100, [](tagGIFFrameBlock&) { return true; }));
}

TEST(GifReader, BackgroundIndexPastTheTableKeepsWhite)
{
    std::vector<uint8_t> data = Fixture("still.gif");
    data[11] = 200;  // a 2-entry table
    Walk walk = Read(data);
    EXPECT_TRUE(walk.result);
    EXPECT_EQ(0xFFFFFFu, walk.reader.GetBackgroundColor());
}

TEST(GifReader, CutFilesKeepTheFramesBeforeTheCut)
{
    const std::vector<uint8_t> data = Fixture("two.gif");
    // Without the trailer both frames are there; cut inside the second frame, only the first; a file cut at
    // every length never reads past its end (the sanitizers watch) and never gives a frame it does not hold.
    Walk noTrailer = Read(data, data.size() - 1);
    EXPECT_TRUE(noTrailer.result);
    EXPECT_EQ(2u, noTrailer.frames.size());
    // (The cut frame has a control extension, whose chain is then broken.)
    Walk cut = Read(data, data.size() - 4);
    EXPECT_FALSE(cut.result);
    EXPECT_EQ(1u, cut.frames.size());
    for (size_t n = 0; n < data.size(); ++n) {
        std::vector<uint8_t> copy(data.begin(), data.begin() + n);  // exactly n bytes, so ASan sees overruns
        Walk walk = Read(copy);
        EXPECT_LE(walk.frames.size(), 2u);
        for (const tagGIFFrameBlock& f : walk.frames)
            EXPECT_LE(f.gif.size(), n + 1);
    }
}

TEST(GifReader, BrokenChainAfterControlExtensionFails)
{
    std::vector<uint8_t> data = Fixture("two.gif");
    // The first graphic control extension is followed by an unknown block.
    const uint8_t gce[] = {0x21, 0xF9};
    auto at = std::search(data.begin(), data.end(), gce, gce + 2);
    ASSERT_NE(data.end(), at);
    const size_t next = (at - data.begin()) + 8;
    data[next] = 0x77;
    Walk walk = Read(data);
    EXPECT_FALSE(walk.result);
    EXPECT_TRUE(walk.frames.empty());
}

TEST(GifReader, SinkStopsTheWalk)
{
    const std::vector<uint8_t> data = Fixture("dispose.gif");
    int seen = 0;
    CGIFReader reader;
    EXPECT_TRUE(reader.Read(data.data(), data.size(), [&](tagGIFFrameBlock&) { return ++seen < 2; }));
    EXPECT_EQ(2, seen);
}

}  // namespace
