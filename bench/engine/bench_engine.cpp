// Channel engine throughput on generated configurations of a battery system with 52, 200 and 500 channels
// (three quarters received, a quarter sent; the mix of frame types of a real pack). For each size: frames
// decoded per second through OnFrame with every received channel sending its whole sequence in turn, and
// the same frames through a plain C unpack of the same signals (a direct table from identifier to channel,
// no lock, no checks) as the yardstick. Then signal reads by name per second through the global helper.
// One thread. `bench_engine SECONDS` sets the time per measurement (default 1.5).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "pelloran/engine/commonfunc.h"

namespace {

struct Plan {
    const char* type;
    const char* direction;
    int share;         // channels of this kind among 200
    int signals;       // per channel
    const char* kind;  // signal layout
};

// Per 200 channels: 150 received channels with 2480 signals, 50 sent ones with 520.
const Plan PLANS[] = {
    {"S", "RECV", 60, 4, "status"},  // pack status: 48 bits in one frame
    {"N", "RECV", 40, 6, "single"},  // single frames of 64 bits
    {"G", "RECV", 30, 48, "cells"},  // 48 cell voltages: 24 frames
    {"E", "RECV", 10, 40, "cells"},  // 40 temperatures: 14 frames
    {"M", "RECV", 10, 16, "cells"},  // 16 values: 4 frames
    {"S", "SEND", 30, 4, "status"},
    {"G", "SEND", 20, 20, "cells"},
};

struct Signal {
    int firstBit, lastBit;
};

struct Channel {
    uint32_t id;  // as the device sends it (node address 7)
    uint8_t command;
    char type;
    int bytes;
    bool little;
    std::vector<Signal> signals;
};

// Channel i of n takes the plan whose share of 200 holds i * 200 / n, so every size has the same mix.
const Plan& PlanOf(int i, int n)
{
    int at = i * 200 / n, start = 0;
    for (const Plan& p : PLANS) {
        if (at < start + p.share)
            return p;
        start += p.share;
    }
    return PLANS[0];
}

std::string Generate(int count, std::vector<Channel>& received, std::vector<std::string>& names)
{
    std::string text = ";TAB,2,Pack,Cells,\r\n";
    for (int index = 0; index < count; ++index) {
        const Plan& p = PlanOf(index, count);
        char line[300];
        uint32_t id = 0x18000000u | (uint32_t)index << 8;
        snprintf(line, sizeof line, ";CH,CH_%03d,%06XXX,%d,19%04XXX,%s,%d,%s,%s,1,1,10,ENABLE,\r\n", index, id >> 8,
                 index % 200 + 1, index, p.direction, p.type[0] == 'N' ? 0 : 1000, p.type, index % 2 ? "L" : "B");
        text += line;
        Channel c = {id | 0x07, (uint8_t)(index % 200 + 1), p.type[0], 0, index % 2 == 1, {}};
        int bits = 0;
        for (int s = 0; s < p.signals; ++s) {
            std::string name = "CH" + std::to_string(index) + "_Sig" + std::to_string(s);
            const char* type = "UINT16";
            int len = 16;
            if (!strcmp(p.kind, "status")) {
                static const char* types[] = {"UINT16", "INT16", "UINT8", "UINT8"};
                static const int lens[] = {16, 16, 8, 8};
                type = types[s];
                len = lens[s];
            } else if (!strcmp(p.kind, "single")) {
                type = s < 4 ? "UINT8" : "UINT16";
                len = s < 4 ? 8 : 16;
            }
            snprintf(line, sizeof line, "@%s,V,,%d,%s,0.001,-10,0,TRUE,,\r\n", name.c_str(), len, type);
            text += line;
            c.signals.push_back({bits, bits + len - 1});
            bits += len;
            names.push_back(name);
        }
        text += "@end\r\n";
        if (!strcmp(p.direction, "RECV")) {
            int unit = p.type[0] == 'G' ? 32 : (p.type[0] == 'M' || p.type[0] == 'N') ? 64 : 48;
            c.bytes = (bits + unit - 1) / unit * unit / 8;
            received.push_back(c);
        }
    }
    return text;
}

void AddFrame(std::vector<CanFrame>& out, uint32_t id, const uint8_t d[8])
{
    CanFrame f;
    f.info = 0x88;
    SetRecvFrameId(f, id);
    memcpy(f.data, d, 8);
    out.push_back(f);
}

uint8_t Sum7(const uint8_t* d)
{
    unsigned s = 0;
    for (int i = 0; i < 7; ++i)
        s += d[i];
    return (uint8_t)s;
}

// One cycle of the device's traffic: every received channel sends its whole sequence once.
std::vector<CanFrame> Traffic(const std::vector<Channel>& channels, uint32_t salt)
{
    std::vector<CanFrame> out;
    for (const Channel& c : channels) {
        uint8_t d[8];
        for (int i = 0; i < 8; ++i)
            d[i] = (uint8_t)(salt * 31 + (uint32_t)i * 7);
        switch (c.type) {
        case 'S':
            d[0] = c.command;
            d[7] = Sum7(d);
            AddFrame(out, c.id, d);
            break;
        case 'N':
            AddFrame(out, c.id, d);
            break;
        case 'G':
            for (int n = 0; n < c.bytes / 4; ++n) {
                d[0] = c.command;
                d[1] = (uint8_t)(n >> 8);
                d[2] = (uint8_t)n;
                d[7] = Sum7(d);
                AddFrame(out, c.id, d);
            }
            break;
        case 'E':
            for (int n = 0; n < c.bytes / 6; ++n) {
                d[0] = c.command;
                d[1] = (uint8_t)n;
                AddFrame(out, c.id, d);
            }
            break;
        case 'M':
            for (int n = c.bytes / 8 - 1; n >= 0; --n) {  // arriving out of order
                d[0] = (uint8_t)n;
                AddFrame(out, c.id, d);
            }
            break;
        }
    }
    return out;
}

// The yardstick: what a hand-written C decoder of exactly this configuration does per frame. A table
// from the identifier's channel bits straight to the channel, the payload copied into place, the
// signals unpacked once the sequence is complete.
struct PlainChannel {
    const Channel* c;
    uint8_t buffer[256];
    int received;
    uint8_t order[32];  // M frames: buffer slot of each frame number
    uint32_t values[48];
};

class PlainUnpack {
public:
    explicit PlainUnpack(const std::vector<Channel>& channels) : byId(1024, -1), state(channels.size())
    {
        for (size_t i = 0; i < channels.size(); ++i) {
            byId[(channels[i].id >> 8) & 1023] = (int)i;
            state[i] = PlainChannel();
            state[i].c = &channels[i];
        }
    }

    void Frame(const CanFrame& f)
    {
        uint32_t id = GetRecvFrameId(f);
        int k = byId[(id >> 8) & 1023];
        if (k < 0)
            return;
        PlainChannel& p = state[(size_t)k];
        const Channel& c = *p.c;
        const uint8_t* d = f.data;
        switch (c.type) {
        case 'S':
            if (d[0] != c.command || d[7] != Sum7(d))
                return;
            memcpy(p.buffer, d + 1, 6);
            p.received = 6;
            break;
        case 'N':
            memcpy(p.buffer, d, 8);
            p.received = 8;
            break;
        case 'G': {
            if (d[0] != c.command || d[7] != Sum7(d))
                return;
            int n = d[1] << 8 | d[2];
            if (n == 0)
                p.received = 0;
            memcpy(p.buffer + n * 4, d + 3, 4);
            p.received += 4;
            break;
        }
        case 'E':
            if (d[0] != c.command)
                return;
            if (d[1] == 0)
                p.received = 0;
            memcpy(p.buffer + d[1] * 6, d + 2, 6);
            p.received += 6;
            break;
        case 'M':
            memcpy(p.buffer + d[0] * 8, d, 8);
            p.received += 8;
            break;
        }
        if (p.received < c.bytes)
            return;
        p.received = 0;
        for (size_t s = 0; s < c.signals.size(); ++s) {
            const Signal& g = c.signals[s];
            uint32_t v = 0;
            int len = g.lastBit - g.firstBit + 1;
            for (int b = 0; b < len; b += 8) {  // byte-aligned signals of 8 or 16 bits
                uint32_t byte = p.buffer[(g.firstBit + b) / 8];
                v = c.little ? v | byte << b : v << 8 | byte;
            }
            p.values[s] = v;
        }
    }

private:
    std::vector<int> byId;
    std::vector<PlainChannel> state;
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <typename Feed>
double FramesPerSecond(const std::vector<CanFrame>* cycles, double seconds, Feed feed)
{
    uint64_t frames = 0;
    auto t0 = std::chrono::steady_clock::now();
    double elapsed = 0;
    for (uint32_t k = 0; elapsed < seconds; ++k) {
        const std::vector<CanFrame>& cycle = cycles[k % 4];
        for (const CanFrame& frame : cycle)
            feed(frame);
        frames += cycle.size();
        elapsed = Seconds(t0);
    }
    return (double)frames / elapsed;
}

std::string WriteConfig(const std::string& text)
{
    std::string path = "/tmp/pelloran_bench_engine_" + std::to_string((long)getpid()) + ".txt";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return "";
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return path;
}

struct Result {
    int channels;
    double engine, plain;
};

}  // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? atof(argv[1]) : 1.5;
    if (!(seconds > 0))
        seconds = 1.5;
    const int SIZES[] = {52, 200, 500};
    std::vector<Result> results;
    std::vector<std::string> names200;
    CChannelManager* m200 = nullptr;
    for (int count : SIZES) {
        std::vector<Channel> received;
        std::vector<std::string> names;
        std::string path = WriteConfig(Generate(count, received, names));
        if (path.empty())
            return 1;
        CChannelManager* m = new CChannelManager;
        auto t0 = std::chrono::steady_clock::now();
        m->Init(path.c_str(), "", 1);
        double initSeconds = Seconds(t0);
        remove(path.c_str());
        m->SetNodeAddress(7);

        std::vector<CanFrame> cycles[4];
        for (uint32_t k = 0; k < 4; ++k)
            cycles[k] = Traffic(received, k);
        CanFrame sink;
        double fps = FramesPerSecond(cycles, seconds, [&](const CanFrame& frame) {
            m->OnFrame(&frame);
            if (frame.data[0] == 0)  // now and then, the send thread's part: acknowledges
                while (theCommonFunc.GlobalSendRing->Pop(&sink)) {
                }
        });
        while (theCommonFunc.GlobalSendRing->Pop(&sink)) {
        }
        uint32_t valid = 0;
        for (uint32_t i = 0; i < m->channelCount; ++i)
            valid += m->channels[i].valid;
        PlainUnpack plain(received);
        double plainFps = FramesPerSecond(cycles, seconds, [&](const CanFrame& frame) { plain.Frame(frame); });
        printf("%3d channels (%u signals, Init %.1f ms, %zu frames per cycle, %u of %zu received channels valid): "
               "OnFrame %.2f M frames/s, plain C unpack %.2f M frames/s (%.1fx)\n",
               count, m->signalCount, initSeconds * 1000, cycles[0].size(), valid, received.size(), fps / 1e6,
               plainFps / 1e6, plainFps / fps);
        results.push_back({count, fps, plainFps});
        if (count == 200) {
            m200 = m;
            names200 = names;
        } else {
            delete m;
        }
    }
    const Result& small = results.front();
    const Result& large = results.back();
    printf("OnFrame at %d channels against %d: %.2fx slower (target at most 1.5x): %s\n", large.channels,
           small.channels, small.engine / large.engine, small.engine / large.engine <= 1.5 ? "met" : "NOT met");
    printf("OnFrame at %d channels: %.2f M frames/s (target 10 M): %s; plain C unpack %.1fx faster\n",
           large.channels, large.engine / 1e6, large.engine >= 1e7 ? "met" : "NOT met", large.plain / large.engine);

    uint64_t reads = 0;
    double checksum = 0;
    auto t0 = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (m200 && elapsed < seconds) {
        for (const std::string& name : names200) {
            double v;
            theCommonFunc.GetDouble(m200, name.c_str(), v);
            checksum += v;
        }
        reads += names200.size();
        elapsed = Seconds(t0);
    }
    double rps = (double)reads / elapsed;
    printf("GetDouble by name (200 channels): %.1f M reads/s (target 10 M): %s (checksum %.0f)\n", rps / 1e6,
           rps >= 1e7 ? "met" : "NOT met", checksum);
    delete m200;
    return 0;
}
