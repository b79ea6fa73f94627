// Channel engine throughput on a generated configuration of a battery system: 200 channels (150 received,
// 50 sent) and 3000 signals. Measures frames decoded per second through OnFrame, with a realistic mix of
// frame types, and signal reads by name per second through the global helper. One thread.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "pelloran/engine/commonfunc.h"

namespace {

struct Plan {
    const char* type;
    const char* direction;
    int channels;
    int signals;      // per channel
    const char* kind;  // signal layout
};

// 150 received channels with 2480 signals, 50 sent ones with 520: 3000 signals.
const Plan PLANS[] = {
    {"S", "RECV", 60, 4, "status"},  // pack status: 48 bits in one frame
    {"N", "RECV", 40, 6, "single"},  // single frames of 64 bits
    {"G", "RECV", 30, 48, "cells"},  // 48 cell voltages: 24 frames
    {"E", "RECV", 10, 40, "cells"},  // 40 temperatures: 14 frames
    {"M", "RECV", 10, 16, "cells"},  // 16 values: 4 frames
    {"S", "SEND", 30, 4, "status"},
    {"G", "SEND", 20, 20, "cells"},
};

struct Channel {
    uint32_t id;
    uint8_t command;
    char type;
    int bytes;
};

std::string Generate(std::vector<Channel>& received, std::vector<std::string>& names)
{
    std::string text = ";TAB,2,Pack,Cells,\r\n";
    int index = 0;
    for (const Plan& p : PLANS) {
        for (int c = 0; c < p.channels; ++c, ++index) {
            char line[300];
            uint32_t id = 0x18FF0000u | (uint32_t)index << 8;
            snprintf(line, sizeof line, ";CH,CH_%03d,%06XXX,%d,18FE%02XXX,%s,%d,%s,%s,1,1,10,ENABLE,\r\n", index,
                     id >> 8, index % 200 + 1, index, p.direction, p.type[0] == 'N' ? 0 : 1000, p.type,
                     index % 2 ? "L" : "B");
            text += line;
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
                bits += len;
                names.push_back(name);
            }
            text += "@end\r\n";
            if (!strcmp(p.direction, "RECV")) {
                int unit = p.type[0] == 'G' ? 32 : p.type[0] == 'M' ? 64 : p.type[0] == 'N' ? 64 : 48;
                received.push_back({id | 0x07, (uint8_t)(index % 200 + 1), p.type[0], (bits + unit - 1) / unit * unit / 8});
            }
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

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main()
{
    std::vector<Channel> received;
    std::vector<std::string> names;
    std::string text = Generate(received, names);
    std::string path = "/tmp/pelloran_bench_engine_" + std::to_string((long)getpid()) + ".txt";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return 1;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);

    CChannelManager m;
    auto t0 = std::chrono::steady_clock::now();
    m.Init(path.c_str(), "", 1);
    double initSeconds = Seconds(t0);
    remove(path.c_str());
    m.SetNodeAddress(7);
    printf("engine benchmark: %u channels, %u signals, %u data bytes; Init %.1f ms\n", m.channelCount,
           m.signalCount, m.dataSize, initSeconds * 1000);

    std::vector<CanFrame> cycles[4];
    for (uint32_t k = 0; k < 4; ++k)
        cycles[k] = Traffic(received, k);
    printf("traffic: %zu frames per cycle for %zu received channels\n", cycles[0].size(), received.size());

    CanFrame sink;
    uint64_t frames = 0;
    t0 = std::chrono::steady_clock::now();
    double elapsed = 0;
    for (uint32_t k = 0; elapsed < 2.0; ++k) {
        const std::vector<CanFrame>& cycle = cycles[k % 4];
        for (const CanFrame& frame : cycle)
            m.OnFrame(&frame);
        frames += cycle.size();
        while (theCommonFunc.GlobalSendRing->Pop(&sink)) {  // the send thread's part: acknowledges
        }
        elapsed = Seconds(t0);
    }
    double fps = (double)frames / elapsed;
    uint32_t valid = 0;
    for (uint32_t i = 0; i < m.channelCount; ++i)
        valid += m.channels[i].valid;
    printf("OnFrame: %llu frames in %.2f s = %.0f frames/s (target 2,000,000): %s; %u channels valid\n",
           (unsigned long long)frames, elapsed, fps, fps >= 2e6 ? "met" : "NOT met", valid);

    uint64_t reads = 0;
    double checksum = 0;
    t0 = std::chrono::steady_clock::now();
    elapsed = 0;
    while (elapsed < 2.0) {
        for (const std::string& name : names) {
            double v;
            theCommonFunc.GetDouble(&m, name.c_str(), v);
            checksum += v;
        }
        reads += names.size();
        elapsed = Seconds(t0);
    }
    double rps = (double)reads / elapsed;
    printf("GetDouble by name: %llu reads in %.2f s = %.0f reads/s (target 10,000,000): %s (checksum %.0f)\n",
           (unsigned long long)reads, elapsed, rps, rps >= 1e7 ? "met" : "NOT met", checksum);
    return 0;
}
