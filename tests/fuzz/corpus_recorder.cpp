// Records real traffic for the fuzzers' seed corpora: devsim's device models (from a scenario) and the
// channel engine (on the same configuration) talk in simulated time, the engine requesting, acknowledging
// and writing as the device window does, the devices answering. What the devices send is written as the
// inputs of the harnesses that read received frames:
//   PREFIX.replay      replay file: 16-byte records (time in ms, identifier big-endian, 8 data bytes)
//   PREFIX.serial      serial stream of 13-byte frames;  PREFIX.serialcrc  the same with CRC-32 (17 bytes)
//   PREFIX.onframe     operations of onframe_fuzz: each frame as it came (0xC7), time steps between them
//   PREFIX.frameindex  input of frameindex_fuzz: the engine's channel table, then the frames' identifiers
// usage: fuzz_corpus_recorder SCENARIO CONFIG ADDRESS SECONDS PREFIX
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/sources/serialframescanner.h"
#include "tools/devsim/scenario.h"

namespace {

uint32_t g_nowMs = 1000;
uint32_t Now()
{
    return g_nowMs;
}

struct Recorded {
    uint32_t ms;
    BusFrame frame;
};

class Bus : public CDeviceBus {
public:
    void Send(const BusFrame& frame) override { sent.push_back(frame); }
    void Event(const std::string&) override {}
    std::vector<BusFrame> sent;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

void Put32(std::vector<uint8_t>& out, uint32_t v, bool bigEndian)
{
    for (int k = 0; k < 4; ++k)
        out.push_back((uint8_t)(bigEndian ? v >> (24 - 8 * k) : v >> (8 * k)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: fuzz_corpus_recorder SCENARIO CONFIG ADDRESS SECONDS PREFIX\n");
        return 2;
    }
    std::string error;
    CScenario scenario;
    if (!scenario.Load(argv[1], DeviceOptions(), [](const std::vector<std::string>&, std::string*) { return true; },
                       &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    CChannelManager engine;
    engine.SetTickSource(Now);
    engine.Init(argv[2], "", 1);
    engine.SetNodeAddress((uint8_t)atoi(argv[3]));
    const double seconds = atof(argv[4]);
    const std::string prefix = argv[5];

    Bus bus;
    std::vector<Recorded> received;
    CanFrame out;
    for (double now = 0; now < seconds; now += 0.01) {
        g_nowMs = 1000 + (uint32_t)std::lround(now * 1000);
        engine.SendPeriodic();
        engine.SendSingleFrames();
        while (theCommonFunc.GlobalSendRing->Pop(&out)) {
            uint8_t data[8];
            memcpy(data, out.data, 8);
            BusFrame f = BusFrame::Extended(GetSendFrameId(out), 0, data);
            for (auto& device : scenario.Devices())
                device->OnFrame(f, now, bus);
        }
        for (auto& device : scenario.Devices())
            device->Tick(now, bus);
        for (const BusFrame& f : bus.sent) {
            received.push_back({g_nowMs, f});
            CanFrame r;
            r.info = CANFRAME_INFO_RECV;
            SetRecvFrameId(r, f.id);
            memcpy(r.data, f.data, 8);
            engine.OnFrame(&r);
        }
        bus.sent.clear();
        engine.CheckTimeouts();
    }

    std::vector<uint8_t> replay, serial, serialCrc, onframe, frameindex;
    uint32_t lastMs = received.empty() ? 0 : received[0].ms;
    for (const Recorded& r : received) {
        Put32(replay, r.ms, false);
        Put32(replay, r.frame.id, true);
        replay.insert(replay.end(), r.frame.data, r.frame.data + 8);
        CanFrame record;
        record.info = CANFRAME_INFO_RECV;
        SetRecvFrameId(record, r.frame.id);
        memcpy(record.data, r.frame.data, 8);
        uint8_t wire[CSerialFrameScanner::kCrcFrameBytes];
        serial.insert(serial.end(), wire, wire + CSerialFrameScanner::BuildWireFrameFromRecord(record, false, wire));
        serialCrc.insert(serialCrc.end(), wire, wire + CSerialFrameScanner::BuildWireFrameFromRecord(record, true, wire));
        // onframe_fuzz moves its clock by 997 ms a step.
        for (uint32_t steps = (r.ms - lastMs) / 997; steps > 0; steps -= steps > 255 ? 255 : steps) {
            onframe.push_back(0xC0);
            onframe.push_back((uint8_t)(steps > 255 ? 255 : steps));
        }
        lastMs += (r.ms - lastMs) / 997 * 997;
        onframe.push_back(0xC7);
        Put32(onframe, r.frame.id, true);
        onframe.insert(onframe.end(), r.frame.data, r.frame.data + 8);
    }

    // frameindex_fuzz: the count, 12 bytes a channel, then 5 bytes a frame (identifier, first byte).
    uint32_t channels = engine.channelCount < 255 ? engine.channelCount : 255;
    frameindex.push_back((uint8_t)channels);
    for (uint32_t i = 0; i < channels; ++i) {
        const ChannelRecord& c = engine.channels[i];
        frameindex.push_back((uint8_t)c.direction);
        frameindex.push_back((uint8_t)c.frameType);
        frameindex.push_back(c.command);
        frameindex.push_back(c.nodeAddressed);
        Put32(frameindex, c.frameId, true);
        Put32(frameindex, c.frameIdMask, true);
    }
    for (const Recorded& r : received) {
        Put32(frameindex, r.frame.id, true);
        frameindex.push_back(r.frame.data[0]);
    }

    bool ok = WriteFile(prefix + ".replay", replay) && WriteFile(prefix + ".serial", serial) &&
              WriteFile(prefix + ".serialcrc", serialCrc) && WriteFile(prefix + ".onframe", onframe) &&
              WriteFile(prefix + ".frameindex", frameindex);
    printf("%s: %zu frames from the devices in %.0f s\n", prefix.c_str(), received.size(), seconds);
    return ok ? 0 : 1;
}
