// Throughput of the virtual bus under Wine: devsim floods both channels with numbered frames into our
// ControlCAN.dll's receive queues while this program sends numbered frames the other way, both at the
// same rate, for a set time. It receives and sends as the program's CAN source does (receive everything
// waiting, sleep 1 ms when nothing waits; send in batches of up to 128) and counts every frame that is
// lost, out of order or damaged in either direction.
//   vbus_bench SECONDS RATE     RATE frames/s per channel and direction; 0 sends as fast as it can
// Run by bench/vbus/run through tests/vbus/run_vbus_test.sh, which starts devsim.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/vbus/vbusclient.h"

namespace {

ControlCan g_can;
const DWORD kType = VCI_TYPE_USBCAN_II;
volatile LONG g_stop = 0;

struct Counts {
    unsigned long long received = 0, lost = 0, backwards = 0, damaged = 0;
    long long next = -1;
};
Counts g_in[2];
unsigned long long g_sent[2];
double g_receiveSeconds = 0;

double Now()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / frequency.QuadPart;
}

DWORD WINAPI ReceiveThread(void*)
{
    VciCanObject* buffer = new VciCanObject[65536];
    double last = Now();
    while (!g_stop) {
        bool any = false;
        for (DWORD ch = 0; ch < 2; ch++) {
            ULONG waiting = g_can.GetReceiveNum(kType, 0, ch);
            if (waiting == 0)
                continue;
            ULONG got = g_can.Receive(kType, 0, ch, buffer, waiting < 65536 ? waiting : 65536, 0);
            any = any || got > 0;
            Counts& c = g_in[ch];
            for (ULONG i = 0; i < got; i++) {
                long long n = FrameNumber(buffer[i]);
                if (n < 0 || buffer[i].id != 0x1F000000u + ch) {
                    c.damaged++;
                    continue;
                }
                c.received++;
                if (c.next >= 0 && n > c.next)
                    c.lost += n - c.next;
                else if (c.next >= 0 && n < c.next)
                    c.backwards++;
                if (n >= c.next)
                    c.next = n + 1;
            }
            last = Now();
        }
        if (!any)
            Sleep(1);
    }
    g_receiveSeconds = last;
    delete[] buffer;
    return 0;
}

// "sent N, received N, lost N, backwards N, damaged N" of the counter on channel CANn.
bool ParseCounter(const std::string& stats, int channel, unsigned long long v[5])
{
    std::string key = channel == 0 ? "CAN1: " : "CAN2: ";
    size_t at = stats.find(key);
    return at != std::string::npos &&
           sscanf(stats.c_str() + at + key.size(), "sent %llu, received %llu, lost %llu, backwards %llu, damaged %llu",
                  &v[0], &v[1], &v[2], &v[3], &v[4]) == 5;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? atof(argv[1]) : 60;
    double rate = argc > 2 ? atof(argv[2]) : 10000;
    if (!g_can.Load()) {
        fprintf(stderr, "ControlCAN.dll or one of its calls is missing\n");
        return 1;
    }
    if (g_can.OpenDevice(kType, 0, 0) != 1) {
        fprintf(stderr, "no devsim answering\n");
        return 1;
    }
    for (DWORD ch = 0; ch < 2; ch++) {
        VciInitConfig init = {0, 0xFFFFFFFF, 0, 1, 0x00, 0x14, 0};
        if (g_can.InitCAN(kType, 0, ch, &init) != 1 || g_can.StartCAN(kType, 0, ch) != 1) {
            fprintf(stderr, "channel %lu does not start\n", ch);
            return 1;
        }
    }
    DevsimLine devsim;
    devsim.Command("counter reset");
    HANDLE receiver = CreateThread(nullptr, 0, ReceiveThread, nullptr, 0, nullptr);

    // devsim's flood: as fast as asked, or far beyond what a bus carries when measuring the ceiling.
    char command[96];
    double floodRate = rate > 0 ? rate : 200000;
    snprintf(command, sizeof command, "flood %.0f for %.3fs", floodRate, seconds);
    std::string reply = devsim.Command(command);
    if (reply != "ok") {
        fprintf(stderr, "devsim: %s\n", reply.c_str());
        return 1;
    }
    double start = Now();
    unsigned long long failedCalls = 0;
    VciCanObject batch[128];
    while (Now() - start < seconds) {
        bool sent = false;
        for (DWORD ch = 0; ch < 2; ch++) {
            unsigned long long due = rate > 0 ? (unsigned long long)((Now() - start) * rate) : g_sent[ch] + 128;
            if (due <= g_sent[ch])
                continue;
            DWORD k = 0;
            for (; k < 128 && g_sent[ch] + k < due; k++)
                NumberFrame(&batch[k], 0x1F000010 + ch, (DWORD)(g_sent[ch] + k));
            ULONG n = g_can.Transmit(kType, 0, ch, batch, k);
            if (n != k)
                failedCalls++;
            g_sent[ch] += k;  // a failed transmit loses its frames, as in the program
            sent = true;
        }
        if (!sent)
            Sleep(1);
    }
    double sendSeconds = Now() - start;
    // Let the last frames arrive both ways.
    Sleep(2000);
    InterlockedExchange(&g_stop, 1);
    WaitForSingleObject(receiver, INFINITE);
    double receiveSeconds = g_receiveSeconds - start;

    std::string stats;
    unsigned long long out[2][5] = {};
    for (int i = 0; i < 50; i++) {
        stats = devsim.Command("stats");
        if (ParseCounter(stats, 0, out[0]) && ParseCounter(stats, 1, out[1]) &&
            out[0][1] + out[0][2] >= g_sent[0] && out[1][1] + out[1][2] >= g_sent[1])
            break;
        Sleep(100);
    }
    VciErrorInfo errors[2];
    for (DWORD ch = 0; ch < 2; ch++)
        g_can.ReadErrInfo(kType, 0, ch, &errors[ch]);
    g_can.CloseDevice(kType, 0);

    bool ok = true;
    printf("run: %.1f s, %s\n", seconds, rate > 0 ? (std::to_string((long)rate) + " frames/s per channel and direction").c_str()
                                                  : "as fast as possible");
    for (int ch = 0; ch < 2; ch++) {
        unsigned long long floodSent = out[ch][0];
        const Counts& c = g_in[ch];
        unsigned long long missing = floodSent > c.received ? floodSent - c.received : 0;
        printf("CAN%d devsim -> DLL queue: sent %llu, received %llu, lost %llu, out of order %llu, damaged %llu, %.0f frames/s\n",
               ch + 1, floodSent, c.received, missing, c.backwards, c.damaged, c.received / receiveSeconds);
        unsigned long long arrived = out[ch][1];
        unsigned long long lost = g_sent[ch] > arrived ? g_sent[ch] - arrived : 0;
        if (errors[ch].errCode)
            printf("CAN%d error record of the library: 0x%X\n", ch + 1, errors[ch].errCode);
        printf("CAN%d DLL -> devsim:       sent %llu, received %llu, lost %llu, out of order %llu, damaged %llu, %.0f frames/s\n",
               ch + 1, g_sent[ch], arrived, lost, out[ch][3], out[ch][4], arrived / sendSeconds);
        ok = ok && missing == 0 && c.backwards == 0 && c.damaged == 0 && lost == 0 && out[ch][3] == 0 && out[ch][4] == 0;
    }
    double inRate = (g_in[0].received + g_in[1].received) / receiveSeconds;
    double outRate = (out[0][1] + out[1][1]) / sendSeconds;
    printf("total: devsim -> DLL %.0f frames/s, DLL -> devsim %.0f frames/s, failed transmit calls %llu, %s\n", inRate,
           outRate, failedCalls, ok ? "no loss" : "LOSS");
    return ok ? 0 : 1;
}
