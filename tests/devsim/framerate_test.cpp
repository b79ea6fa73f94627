// The bms device's "rate N" line: every channel it sends goes out by itself, at one period, N frames a
// second in all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/devsim/testfiles.h"
#include "tools/devsim/bmsdevice.h"
#include "tools/devsim/words.h"

namespace {

const char kConfig[] =
    ";CH,Pack,1810F4XX,1,1800F4XX,RECV,1000,G,B,0,0,3,ENABLE,\n"
    "@V,DEC,,16,UINT16,0.1,0,0,TRUE,,\n@I,DEC,,16,INT16,0.1,0,0,TRUE,,\n@N,DEC,,32,STR,1,0,\"ab\",FALSE,,\n@end\n"
    ";CH,Relays,1814F4XX,0,1800F4XX,RECV,500,N,L,0,0,1,ENABLE,\n@Relay1,DEC,,1,UINT8,1,0,1,TRUE,,\n@end\n"
    ";CH,Quiet,1815F4XX,6,1800F4XX,RECV,1000,S,B,0,0,1,ENABLE,\n@Q,DEC,,16,UINT16,1,0,0,TRUE,,\n@end\n"
    ";CH,Write,1820F4XX,134,1800F4XX,SEND,200,S,B,0,0,1,DISABLE,\n@W,DEC,,16,UINT16,0.1,0,0,FALSE,,\n@end\n";

struct CountingBus : CDeviceBus {
    std::vector<uint32_t> ids;
    void Send(const BusFrame& f) override { ids.push_back(f.id); }
    void Event(const std::string&) override {}
};

bool Line(CBmsDevice& d, const std::string& text, const std::string& folder, std::string* error)
{
    std::vector<std::string> w;
    return words::Split(text, &w, error) && d.ParseLine(w, folder, error);
}

TEST(FrameRate, TheDeviceSendsItsChannelsByItselfAtTheGivenFramesPerSecond)
{
    TempFolder dir;
    const std::string path = dir.Write("main.txt", kConfig);
    CBmsDevice device("bms", "", -1);
    std::string error;
    ASSERT_TRUE(Line(device, "config " + path, dir.Path(), &error)) << error;
    ASSERT_TRUE(Line(device, "channel Quiet off", dir.Path(), &error)) << error;
    ASSERT_TRUE(Line(device, "rate 2000", dir.Path(), &error)) << error;
    ASSERT_TRUE(device.Finish(&error)) << error;
    CountingBus bus;
    for (int ms = 0; ms < 2000; ++ms)
        device.Tick(ms / 1000.0, bus);
    // Two seconds at 2000 frames a second; a round is whole, so at most one round more or less.
    EXPECT_NEAR(4000.0, (double)bus.ids.size(), 10.0);
    int pack = 0, relays = 0, quiet = 0;
    for (uint32_t id : bus.ids) {
        pack += (id & 0xFFFF0000u) == 0x18100000u;
        relays += (id & 0xFFFF0000u) == 0x18140000u;
        quiet += (id & 0xFFFF0000u) == 0x18150000u;
    }
    EXPECT_GT(pack, 0);  // the requested G channel goes out by itself too
    EXPECT_GT(relays, 0);
    EXPECT_EQ(0, quiet);  // a channel switched off stays off
    EXPECT_NE(std::string::npos, device.Stats().find(", frames " + std::to_string(bus.ids.size())));
}

TEST(FrameRate, ARateNeedsAPositiveNumber)
{
    TempFolder dir;
    const std::string path = dir.Write("main.txt", kConfig);
    CBmsDevice device("bms", "", -1);
    std::string error;
    ASSERT_TRUE(Line(device, "config " + path, dir.Path(), &error));
    for (const char* bad : {"rate", "rate 0", "rate x", "rate 1 2"}) {
        error.clear();
        EXPECT_FALSE(Line(device, bad, dir.Path(), &error)) << bad;
        EXPECT_EQ("rate needs a number of frames per second from 1 to 1000000", error) << bad;
    }
}

}  // namespace
