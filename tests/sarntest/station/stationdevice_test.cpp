// devsim's station device (tools/devsim/stationdevice.h) on the sample station's channel configuration:
// the board's power, its wake-up sources, its own hold and its RTC alarm, driven by frames as SarnTest's
// table would send them. Literals are GBK, as the configuration's names are.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/devsim/bitfield.h"
#include "tools/devsim/framecodec.h"
#include "tools/devsim/stationdevice.h"

namespace {

class CollectingBus : public CDeviceBus {
public:
    void Send(const BusFrame& frame) override { frames.push_back(frame); }
    void Event(const std::string&) override {}
    std::vector<BusFrame> frames;
};

class StationDevice : public ::testing::Test {
protected:
    StationDevice() : m_device("station", "", -1)
    {
        std::string error;
        EXPECT_TRUE(m_device.ParseLine({"config", STATION_CONFIG}, "", &error)) << error;
        EXPECT_TRUE(m_device.Finish(&error)) << error;
    }

    const ConfigChannel* Channel(const char* name) const
    {
        for (const ConfigChannel& c : m_device.Config().Channels())
            if (c.name == name)
                return &c;
        ADD_FAILURE() << "no channel " << name;
        return nullptr;
    }

    // One transfer of a SEND channel with the given signal values (the others at 0), then a tick.
    void Write(const char* channel, const std::vector<std::pair<const char*, uint32_t>>& values)
    {
        const ConfigChannel* c = Channel(channel);
        if (!c)
            return;
        std::vector<uint8_t> payload(c->bufferSize, 0);
        for (const auto& v : values) {
            bool found = false;
            for (int i = c->firstSignal; i < c->firstSignal + c->signalCount; ++i) {
                const ConfigSignal& s = m_device.Config().Signals()[i];
                if (s.name == v.first) {
                    bitfield::Insert(payload, s.firstBit, s.lastBit, c->littleOrder, v.second);
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "no signal " << v.first << " in " << channel;
        }
        for (const BusFrame& f : framecodec::BuildDataFrames(*c, payload, m_device.Address(), 0))
            m_device.OnFrame(f, m_now, m_bus);
        m_device.Tick(m_now, m_bus);
    }

    // Time passes in steps of 10 ms; `repeat` channels are written every step meanwhile (a sending table).
    void Pass(double seconds, const std::vector<std::pair<const char*, std::vector<std::pair<const char*, uint32_t>>>>&
                                  repeat = {})
    {
        for (double end = m_now + seconds; m_now < end;) {
            m_now += 0.01;
            for (const auto& r : repeat)
                Write(r.first, r.second);
            m_device.Tick(m_now, m_bus);
        }
    }

    // Whether the board answers a request of its "IO数量" channel.
    bool Answers()
    {
        const ConfigChannel* c = Channel("IO数量");
        m_bus.frames.clear();
        m_device.OnFrame(framecodec::BuildRequest(*c, m_device.Address(), 0), m_now, m_bus);
        m_device.Tick(m_now + 0.001, m_bus);
        const uint32_t id = framecodec::FrameIdentifier(*c, m_device.Address());
        for (const BusFrame& f : m_bus.frames)
            if (f.id == id && f.data[0] == c->command)
                return true;
        return false;
    }

    void PowerOn(uint32_t defaultSource) { Write("SarnC_IOOut", {{"SarnC_HRLY1", 1}, {"SarnC_ON", defaultSource}}); }
    void ForcedPowerDown(double seconds)
    {
        Pass(seconds, {{"IO输出控制", {{"C_MCUHOLD", 0}, {"C_POWERDOWN", 1}}}});
    }
    static std::vector<std::pair<const char*, uint32_t>> FactoryMode()
    {
        return {{"C_FACTORY1", 0x5A}, {"C_FACTORY2", 0xA5}};
    }

    CStationDevice m_device;
    CollectingBus m_bus;
    double m_now = 1;
};

TEST_F(StationDevice, AnUnpoweredBoardAnswersNothingAndThePowerWithTheDefaultSourceWakesIt)
{
    Pass(0.1);
    EXPECT_FALSE(Answers());
    PowerOn(1);
    EXPECT_TRUE(Answers());
}

TEST_F(StationDevice, WithoutAWakeUpSourceTheBoardHoldsItselfForTwentySecondsAfterItStarted)
{
    PowerOn(1);
    Pass(1);
    PowerOn(0);
    Pass(17);
    EXPECT_TRUE(Answers());
    Pass(3);
    EXPECT_FALSE(Answers());
}

TEST_F(StationDevice, AForcedPowerDownPutsTheBoardDownAndItStaysDownWithoutASource)
{
    PowerOn(1);
    PowerOn(0);
    ForcedPowerDown(1);
    EXPECT_FALSE(Answers());
    Pass(10);
    EXPECT_FALSE(Answers());
}

TEST_F(StationDevice, TheRtcWakesASleepingBoardThreeSecondsAfterTheOneKeyTestModeEnded)
{
    PowerOn(1);
    Pass(21);  // its hold is over
    Pass(1, {{"一键检测模式", FactoryMode()}});
    PowerOn(0);
    Pass(1.5);
    EXPECT_FALSE(Answers()) << "asleep without a source";
    Pass(3);  // the mode ended a second after its last frame, the alarm comes three seconds later
    EXPECT_TRUE(Answers()) << "woken by its RTC";
}

TEST_F(StationDevice, AForcedPowerDownCancelsTheRtcAlarm)
{
    PowerOn(1);
    Pass(21);
    Pass(1, {{"一键检测模式", FactoryMode()}});
    PowerOn(0);
    Pass(1.5);       // the alarm is set
    ForcedPowerDown(1);
    EXPECT_FALSE(Answers());
    Pass(5);
    EXPECT_FALSE(Answers()) << "a board switched off by C_POWERDOWN is not woken by its RTC";
}

}  // namespace
