// Fuzzes the channel configuration readers and the engine built from whatever they read: the input is
// the file. Every table the readers fill is then walked by frames, send passes and name access.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "os/messagesink.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "tests/fuzz/fuzztemp.h"

namespace {

std::string g_path;
// Simulated clock that the engine reads through Now. It advances by a minute per input that gets
// that far and is not reset in between.
uint32_t g_now = 0;

void Quiet(const char*, const char*, void*) {}
uint32_t Now()
{
    return g_now;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    os::SetMessageSink(Quiet, nullptr);
    // The process id keeps fuzzers running in parallel from overwriting each other's file.
    g_path = FuzzTempFolder() + "/pelloran_config_fuzz_" + std::to_string((long)getpid()) + ".txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = fopen(g_path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    uint8_t tabs = GetTabCount(g_path.c_str());
    // The count is a uint8_t, at most 255, so the 256 names below always have room.
    std::string names[256];
    GetTabNames(g_path.c_str(), names, tabs);

    CChannelManager m(8);
    m.SetTickSource(Now);
    m.Init(g_path.c_str(), "", 1);
    m.SetNodeAddress(size ? data[0] : 0);
    for (uint32_t i = 0; i < m.channelCount && i < 64; ++i) {
        const ChannelRecord& c = m.channels[i];
        for (uint32_t n = 0; n < 4; ++n) {
            CanFrame frame;
            frame.info = 0x88;
            // Builds an identifier meant for this channel: its own bits, plus the node address in
            // the bits its mask leaves out. With mask 0xFFFFFF00 and address 5, the low byte gets
            // 5.
            SetRecvFrameId(frame, c.frameId | (m.nodeAddress & ~c.frameIdMask));
            for (int k = 0; k < 8; ++k)
                frame.data[k] = size ? data[(i * 8 + n * 3 + (uint32_t)k) % size] : 0;
            frame.data[0] = c.command;
            frame.data[1] = 0;
            frame.data[2] = (uint8_t)n;
            unsigned sum = 0;
            for (int k = 0; k < 7; ++k)
                sum += frame.data[k];
            // The last byte is the low byte of the sum of the first seven, so a sum of 0x1FE gives
            // 0xFE.
            frame.data[7] = (uint8_t)sum;
            m.OnFrame(&frame);
        }
        m.EncodeChannel(i);
    }
    m.controlBlock->sendNow = 1;
    m.SendPeriodic();
    // Jumps a minute ahead after the periodic send, so the calls below see old timestamps.
    g_now += 60000;
    m.SendSingleFrames();
    m.CheckTimeouts();
    for (uint32_t i = 0; i < m.signalCount && i < 64; ++i) {
        char name[51];
        memcpy(name, m.signals[i].name, 50);
        // The 50 copied bytes may lack a terminator, so one is added.
        name[50] = 0;
        double d;
        theCommonFunc.GetDouble(&m, name, d);
        theCommonFunc.SetSignalFromText(&m, name, "0x1F 22 333 -4");
        theCommonFunc.CompareSignals(&m, name, m.signals[0].name);
    }
    if (m.channelCount > 1)
        theCommonFunc.CopyChannelSignals(&m, m.channels[0].name, m.channels[1].name);
    std::vector<std::string> warnings;
    m.TakeIncompleteWarnings(warnings);
    CanFrame out;
    // The ring is reached through a global and outlives m; emptying it keeps frames out of the
    // next input.
    while (theCommonFunc.GlobalSendRing->Pop(&out)) {
    }
    return 0;
}
