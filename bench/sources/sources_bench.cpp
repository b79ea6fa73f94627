// Throughput of the CAN source under Wine: devsim floods both channels of a USBCAN_II at full 1 Mbit/s load
// (about 7,600 extended frames/s each) for a set time. The CAN source runs as the launcher runs it: the
// receive thread pushes CAN1's frames into the launcher's ring, the frame pump (a 1 ms window timer on this
// GUI thread) routes them to a test device row, which counts every numbered frame; with forwarding on,
// the receive thread passes each channel's frames to the other channel, where devsim's counters count
// them. Reports frames counted, lost and out of order on each road, and the process's CPU time.
//   sources_bench SECONDS RATE      (RATE frames/s per channel)
// Run by bench/sources/run through tests/vbus/run_vbus_test.sh, which starts devsim.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pelloran/sources/adapterconfig.h"
#include "pelloran/sources/canadaptersource.h"
#include "pelloran/sources/forwardswitch.h"
#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/sendthread.h"
#include "tests/vbus/vbusclient.h"
#include "pelloran/sources/vsystem.h"

namespace {

// The test row: counts numbered frames (identifier 0x1F000000, address byte 0).
class CCountingRow : public CVSystem {
public:
    uint8_t GetAddress() override { return 0; }
    void ProcessFrames(uint32_t mode) override
    {
        if (mode != 1)
            return;
        CanFrame f;
        while (PopFrame(&f)) {
            bool whole = true;
            for (int k = 0; k < 4; k++)
                whole = whole && (uint8_t)~f.data[k] == f.data[4 + k];
            if (!whole || GetRecvFrameId(f) != 0x1F000000u) {
                damaged++;
                continue;
            }
            long long n = (long long)f.data[0] << 24 | f.data[1] << 16 | f.data[2] << 8 | f.data[3];
            received++;
            if (next >= 0 && n > next)
                lost += (unsigned long long)(n - next);
            else if (next >= 0 && n < next)
                backwards++;
            if (n >= next)
                next = n + 1;
        }
    }
    unsigned long long received = 0, lost = 0, backwards = 0, damaged = 0;
    long long next = -1;
};

CFrameRoad* g_road;
unsigned long long g_ticks = 0;

void CALLBACK PumpTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // Timer 1 as the launcher runs it.
    g_road->PumpTick();
    g_ticks++;
}

bool ParseCounter(const std::string& stats, int channel, unsigned long long v[5])
{
    std::string key = channel == 0 ? "CAN1: " : "CAN2: ";
    size_t at = stats.find(key);
    return at != std::string::npos &&
           sscanf(stats.c_str() + at + key.size(), "sent %llu, received %llu, lost %llu, backwards %llu, damaged %llu",
                  &v[0], &v[1], &v[2], &v[3], &v[4]) == 5;
}

double Seconds(const FILETIME& t)
{
    return (double)(((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? atof(argv[1]) : 60;
    double rate = argc > 2 ? atof(argv[2]) : 7600;

    CFrameRoad road;
    g_road = &road;
    CForwardSwitch forward;
    CCanAdapterSource can(road.Ring);
    can.SetForwardSwitch(&forward);
    CSendThread send;
    AdapterConfig config;
    config.SetAdapterSelection(0);  // USBCAN_II, two channels
    config.SetBaudSelection(0);     // 1000 kbit/s
    if (!can.Start(0, config)) {
        fprintf(stderr, "the CAN source did not start (is devsim running?)\n");
        return 1;
    }
    send.Start(&can);
    CCountingRow* row = new CCountingRow;
    road.AttachWindow(0, row);
    forward.Open();
    forward.ToggleForward();

    DevsimLine devsim;
    devsim.Command("counter reset");
    char command[96];
    snprintf(command, sizeof command, "flood CAN1 %.0f for %.3fs", rate, seconds);
    std::string reply1 = devsim.Command(command);
    snprintf(command, sizeof command, "flood CAN2 %.0f for %.3fs", rate, seconds);
    std::string reply2 = devsim.Command(command);
    if (reply1 != "ok" || reply2 != "ok") {
        fprintf(stderr, "devsim: %s / %s\n", reply1.c_str(), reply2.c_str());
        return 1;
    }
    FILETIME created, exited, kernelStart, userStart, kernelEnd, userEnd;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernelStart, &userStart);
    DWORD start = GetTickCount();
    UINT_PTR timer = SetTimer(nullptr, 0, 1, PumpTimer);
    // The GUI thread's message loop, for the flood and two seconds more to let the last frames arrive.
    DWORD runMs = (DWORD)(seconds * 1000) + 2000;
    while (GetTickCount() - start < runMs) {
        MSG msg;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
    }
    KillTimer(nullptr, timer);
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernelEnd, &userEnd);
    double wall = (GetTickCount() - start) / 1000.0;
    road.PumpTick();
    row->ProcessFrames(1);

    std::string stats;
    unsigned long long out[2][5] = {};
    for (int i = 0; i < 50; i++) {
        stats = devsim.Command("stats");
        if (ParseCounter(stats, 0, out[0]) && ParseCounter(stats, 1, out[1]))
            break;
        Sleep(100);
    }
    send.Stop();
    can.Stop();
    double user = Seconds(userEnd) - Seconds(userStart);
    double kernel = Seconds(kernelEnd) - Seconds(kernelStart);

    // out[ch][0] = what channel ch's counter sent; out[ch][1..4] = what it counted of the other's forwards.
    unsigned long long rowMissing = out[0][0] > row->received ? out[0][0] - row->received : 0;
    printf("run: %.0f s at %.0f frames/s per channel (devsim flood on CAN1 and CAN2), pump ticks %llu\n", seconds,
           rate, g_ticks);
    printf("CAN1 devsim -> ring -> pump -> row:  sent %llu, counted %llu, lost %llu, out of order %llu, damaged %llu, "
           "ring drops %u\n",
           out[0][0], row->received, rowMissing + row->lost, row->backwards, row->damaged, road.Ring.DroppedCount());
    bool ok = rowMissing == 0 && row->lost == 0 && row->backwards == 0 && row->damaged == 0 &&
              road.Ring.DroppedCount() == 0;
    for (int ch = 0; ch < 2; ch++) {
        int from = 1 - ch;
        unsigned long long sent = out[from][0], counted = out[ch][1];
        unsigned long long missing = sent > counted ? sent - counted : 0;
        printf("CAN%d devsim -> forwarded -> CAN%d: sent %llu, counted %llu, lost %llu, out of order %llu, damaged %llu\n",
               from + 1, ch + 1, sent, counted, missing + out[ch][2], out[ch][3], out[ch][4]);
        ok = ok && missing == 0 && out[ch][2] == 0 && out[ch][3] == 0 && out[ch][4] == 0;
    }
    printf("frames pushed %llu, forwarded %llu\n", can.FramesPushed(), can.FramesForwarded());
    printf("CPU time of the Wine process: user %.2f s, kernel %.2f s over %.1f s wall (%.1f%% of one core), %s\n", user,
           kernel, wall, 100.0 * (user + kernel) / wall, ok ? "no loss" : "LOSS");
    return ok ? 0 : 1;
}
