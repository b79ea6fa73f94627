// Fuzzes frame reception and everything around it on a fixed configuration with every frame type,
// byte order and data type (onframe_config.txt). The input is a list of operations: frames (built from a
// few bytes, or whole as recorded: 0xC7), time steps, send passes, text writes, invalidations, and
// overwrites of layout fields as a mismatching attacher could leave them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "os/messagesink.h"
#include "pelloran/engine/commonfunc.h"

namespace {

// Interprets the input as a small program for the engine: an operation byte, then as many operand
// bytes as that operation takes. Each input gets a new engine and a clock set back to its start,
// and the operations then work on that engine in input order, so an overwritten record affects the
// frames and sends that follow. Time moves only when an operation asks for it.
const uint32_t IDS[] = {0x18FF0010, 0x18FF0005, 0x00000300, 0x00000400, 0x18FF0030, 0x18FF0031, 0x18FF0040, 0x1};
// Runs parallel to IDS: entry k is the first data byte sent with identifier k, so both must be
// changed together.
const uint8_t COMMANDS[] = {16, 32, 0, 0, 48, 49, 64, 0};
const char* NAMES[] = {"s_a", "s_b", "s_c", "g_a", "g_b", "g_t", "g_c", "n_a", "n_p", "m_p", "e_p", "e2", "o_a", "o_t",
                       "on", "oe", "none"};

std::string g_path;
uint32_t g_now = 1000;

void Quiet(const char*, const char*, void*) {}
uint32_t Now()
{
    return g_now;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    os::SetMessageSink(Quiet, nullptr);
    g_path = ONFRAME_CONFIG;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh engine for every input, so that findings reproduce.
    CChannelManager m(8);
    // Set back before Init, so that no time carried over from the previous input can change the
    // outcome.
    g_now = 1000;
    m.SetTickSource(Now);
    m.Init(g_path.c_str(), "", 1);
    m.SetNodeAddress(5);
    // Without channels or signals the overwrite operation below would subtract 4 from a size of
    // zero and wrap around.
    if (m.channelCount == 0 || m.signalCount == 0)
        return 0;

    size_t p = 0;
    // Gives zeros once the input is used up, so an operation cut off at the end still completes.
    auto next = [&]() -> uint8_t { return p < size ? data[p++] : 0; };
    while (p < size) {
        uint8_t op = next();
        // The low three bits pick the table entry, 0x80 takes the identifier from the input, 0x40
        // the first data byte, and 0x20 puts the sum of bytes 0 to 6 into byte 7. For example 0x21
        // sends 0x18FF0005 with first byte 32 and a matching sum. As operations from 0xC0 up are
        // handled below, 0x80 and 0x40 never occur together here.
        if (op < 0xC0) {
            CanFrame f;
            f.info = 0x88;
            uint32_t k = op % 8;
            uint32_t id = (op & 0x80) ? (uint32_t)next() << 24 | (uint32_t)next() << 16 | next() << 8 | next() : IDS[k];
            SetRecvFrameId(f, id);
            f.data[0] = (op & 0x40) ? next() : COMMANDS[k];
            for (int i = 1; i < 8; ++i)
                f.data[i] = next();
            if (op & 0x20) {
                unsigned sum = 0;
                for (int i = 0; i < 7; ++i)
                    sum += f.data[i];
                f.data[7] = (uint8_t)sum;
            }
            m.OnFrame(&f);
        } else if (op == 0xC0) {
            // One step is at most 255 * 997 = 254235 ticks; the timeout check follows at once to
            // see the new time.
            g_now += (uint32_t)next() * 997;
            m.CheckTimeouts();
        } else if (op == 0xC1) {
            m.controlBlock->sendNow = next() & 1;
            m.SendPeriodic();
            m.SendSingleFrames();
        } else if (op == 0xC2) {
            // The added 1 lets the index also reach channelCount itself, one past the last
            // channel.
            m.SetChannelValid(next() % (m.channelCount + 1), next(), next());
        } else if (op == 0xC3) {
            const char* name = NAMES[next() % (sizeof NAMES / sizeof NAMES[0])];
            char text[17];
            // At most 15 characters, so the closing zero always fits into the 17 bytes.
            size_t n = next() % 16;
            for (size_t i = 0; i < n; ++i)
                text[i] = (char)next();
            text[n] = 0;
            theCommonFunc.SetSignalFromText(&m, name, text);
            double d;
            theCommonFunc.GetDouble(&m, name, d);
        } else if (op == 0xC4) {
            // Overwrite four bytes of a channel or signal record at a chosen place.
            size_t channelBytes = (size_t)m.channelCount * sizeof(ChannelRecord);
            size_t signalBytes = (size_t)m.signalCount * sizeof(SignalRecord);
            size_t at = ((size_t)next() << 8 | next()) % (channelBytes + signalBytes);
            // Offsets count through the channel records first and then the signal records. One in
            // the last bytes of an array is pulled back to its size minus 4, so the four bytes
            // stay inside that array.
            uint8_t* where = at < channelBytes ? (uint8_t*)m.channels + (at < channelBytes - 4 ? at : channelBytes - 4)
                                               : (uint8_t*)m.signals + (at - channelBytes < signalBytes - 4
                                                                            ? at - channelBytes
                                                                            : signalBytes - 4);
            for (int i = 0; i < 4; ++i)
                where[i] = next();
        } else if (op == 0xC5) {
            uint32_t i = next() % (m.channelCount + 1);
            m.DecodeChannel(i);
            m.EncodeChannel(i);
            m.SendAck(i);
        } else if (op == 0xC7) {
            CanFrame f;
            f.info = 0x88;
            // The identifier bytes go in as they are, without SetRecvFrameId, as in a recorded
            // frame.
            for (int i = 0; i < 4; ++i)
                f.id[i] = next();
            for (int i = 0; i < 8; ++i)
                f.data[i] = next();
            m.OnFrame(&f);
        } else if (op == 0xC6) {
            theCommonFunc.CopyChannelSignals(&m, "Out", "G1");
            // 17 is the number of entries in NAMES and must follow it when names are added.
            theCommonFunc.CompareSignals(&m, NAMES[next() % 17], NAMES[next() % 17]);
        } else {
            std::vector<std::string> warnings;
            m.TakeIncompleteWarnings(warnings);
        }
    }
    CanFrame out;
    // The ring is reached through the global theCommonFunc and not through this engine, so it is
    // emptied to keep this input's frames from staying queued.
    while (theCommonFunc.GlobalSendRing->Pop(&out)) {
    }
    return 0;
}
