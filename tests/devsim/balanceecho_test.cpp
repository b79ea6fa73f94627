// Balancing modules on the bus: a command written into a 2-bit field of a state byte (an echo into bits),
// and module reports that flow only while the master asks for them (a periodic channel gated by a SEND
// channel the program writes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/devsim/testfiles.h"
#include "tools/devsim/bmsdevice.h"
#include "tools/devsim/framecodec.h"
#include "tools/devsim/words.h"

namespace {

const char kConfig[] =
    ";CH,Balance,1820F4XX,134,1800F4XX,SEND,200,S,B,0,0,1,DISABLE,\n"
    "@B1,DEC,,8,UINT8,1,0,0,FALSE,,\n@B2,DEC,,8,UINT8,1,0,0,FALSE,,\n@end\n"
    ";CH,State,1815F4XX,6,1800F4XX,RECV,500,N,B,0,0,1,ENABLE,\n"
    "@CellBal,DEC,,8,UINT8,1,0,0,TRUE,,\n@Other,DEC,,8,UINT8,1,0,0,TRUE,,\n@end\n";

struct CountingBus : CDeviceBus {
    int frames = 0;
    void Send(const BusFrame&) override { ++frames; }
    void Event(const std::string&) override {}
};

class BalanceEchoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Line("config " + m_dir.Write("main.txt", kConfig))) << m_error; }
    bool Line(const std::string& text)
    {
        std::vector<std::string> w;
        m_error.clear();
        return words::Split(text, &w, &m_error) && m_device.ParseLine(w, m_dir.Path(), &m_error);
    }
    void Write(uint8_t b1, uint8_t b2, double t)
    {
        uint8_t d[8] = {134, b1, b2, 0, 0, 0, 0, 0};
        d[7] = framecodec::Sum(d);
        m_device.OnFrame(BusFrame::Extended(0x1820F401, 0, d), t, m_bus);
    }
    uint8_t CellBal(double t)
    {
        m_device.Tick(t, m_bus);
        return m_device.BuildPayload(1, t)[0];
    }

    TempFolder m_dir;
    CBmsDevice m_device{"bms", "", 1};
    CountingBus m_bus;
    std::string m_error;
};

TEST_F(BalanceEchoTest, EachCommandLandsInItsTwoBitsOfTheStateByte)
{
    ASSERT_TRUE(Line("CellBal = 0xC0 raw")) << m_error;
    ASSERT_TRUE(Line("echo B1 -> CellBal bits 0 2 after 100ms")) << m_error;
    ASSERT_TRUE(Line("echo B2 -> CellBal bits 2 2")) << m_error;
    ASSERT_TRUE(m_device.Finish(&m_error)) << m_error;
    EXPECT_EQ(0xC0, CellBal(0.5));
    Write(2, 1, 1.0);
    EXPECT_EQ(0xC4, CellBal(1.05));  // B2 at once, B1 after 100 ms
    EXPECT_EQ(0xC6, CellBal(1.2));
    Write(0, 7, 2.0);                // 7 is cut to the field's two bits
    EXPECT_EQ(0xCC, CellBal(2.2));
}

TEST_F(BalanceEchoTest, BadBitsAreRefused)
{
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"echo B1 -> CellBal bits 31 2", "expected 'bits SHIFT WIDTH' inside 32 bits after the two signals"},
        {"echo B1 -> CellBal bits x 2", "expected 'bits SHIFT WIDTH' inside 32 bits after the two signals"},
        {"echo B1 -> CellBal bits 2", "expected 'bits SHIFT WIDTH' inside 32 bits after the two signals"},
        {"channel State periodic 500ms while State", "'while' takes a SEND channel of the configuration, not \"State\""},
        {"channel State periodic 500ms while Nothing", "'while' takes a SEND channel of the configuration, not \"Nothing\""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Line(c.line)) << c.line;
        EXPECT_EQ(c.error, m_error) << c.line;
    }
}

TEST_F(BalanceEchoTest, AGatedChannelFlowsOnlyWhileItsMasterWrites)
{
    ASSERT_TRUE(Line("channel State periodic 500ms while Balance")) << m_error;
    ASSERT_TRUE(m_device.Finish(&m_error)) << m_error;
    for (double t = 0; t < 3; t += 0.1)
        m_device.Tick(t, m_bus);
    EXPECT_EQ(0, m_bus.frames);  // never asked
    Write(0, 0, 3.0);
    for (double t = 3.0; t < 4.45; t += 0.1)  // within 1.5 s of the write
        m_device.Tick(t, m_bus);
    EXPECT_EQ(3, m_bus.frames);
    const int before = m_bus.frames;
    for (double t = 4.6; t < 8; t += 0.1)  // the master stopped asking
        m_device.Tick(t, m_bus);
    EXPECT_EQ(before, m_bus.frames);
    Write(0, 0, 8.0);
    m_device.Tick(8.01, m_bus);
    EXPECT_EQ(before + 1, m_bus.frames);  // at once when asked again
}

}  // namespace
