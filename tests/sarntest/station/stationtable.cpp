// A station's shared channel table without Pelloran, for tests: this small program makes the named table
// from the station's channel configuration, as Pelloran's device window does, and runs the channel engine
// on the CAN adapter (ControlCAN.dll beside it, our stand-in talking to devsim): received frames are decoded
// into the table, the channels SarnTest enables are sent and requested, silent channels time out. It prints
// "ready" once the table (and the adapter) are up and runs until its standard input ends (or it is ended).
//
//   stationtable <channel configuration> <table name>           USBCAN-II, index 0, CAN1, 500 kbit/s
//   stationtable --fixture echo|none <configuration> <name>     no adapter: the table only; "echo" plays a
//                                                                fixture whose read-backs follow its
//                                                                commands, "none" one that never answers
//   stationtable --clock-scale N <configuration> <name>          the engine's clock runs N times as fast
//                                                                (periods and time-outs of a line test that
//                                                                runs SarnTest at the same pace)
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/engine/commonfunc.h"
#include "tools/controlcan/controlcan.h"

namespace {

const DWORD kType = VCI_TYPE_USBCAN_II;
const DWORD kIndex = 0;
const DWORD kChannel = 0;
const int kBatch = 100;

struct Adapter {
    PfnVciOpenDevice open = nullptr;
    PfnVciCloseDevice close = nullptr;
    PfnVciInitCan init = nullptr;
    PfnVciStartCan start = nullptr;
    PfnVciReceive receive = nullptr;
    PfnVciTransmit transmit = nullptr;

    bool Load()
    {
        HMODULE dll = LoadLibraryA("ControlCAN.dll");
        if (!dll)
            return false;
        open = (PfnVciOpenDevice)(void*)GetProcAddress(dll, "VCI_OpenDevice");
        close = (PfnVciCloseDevice)(void*)GetProcAddress(dll, "VCI_CloseDevice");
        init = (PfnVciInitCan)(void*)GetProcAddress(dll, "VCI_InitCAN");
        start = (PfnVciStartCan)(void*)GetProcAddress(dll, "VCI_StartCAN");
        receive = (PfnVciReceive)(void*)GetProcAddress(dll, "VCI_Receive");
        transmit = (PfnVciTransmit)(void*)GetProcAddress(dll, "VCI_Transmit");
        return open && close && init && start && receive && transmit;
    }

    bool Start()
    {
        VciInitConfig config = {};
        config.accMask = 0xFFFFFFFF;
        config.timing0 = 0x00;  // 500 kbit/s
        config.timing1 = 0x1C;
        return open(kType, kIndex, 0) == 1 && init(kType, kIndex, kChannel, &config) == 1 &&
               start(kType, kIndex, kChannel) == 1;
    }
};

std::atomic<bool> g_inputEnded{false};
uint32_t g_clockScale = 1;

uint32_t ScaledTick()
{
    return GetTickCount() * g_clockScale;
}

// The fixture of the tests without a bus: every SarnC_X read back as SarnS_X (valid), as often as asked.
void EchoFixture(CChannelManager& engine)
{
    for (uint32_t i = 0; i < engine.signalCount; ++i) {
        const SignalRecord& command = engine.signals[i];
        if (strncmp(command.name, "SarnC_", 6) != 0 || !command.valid)
            continue;
        std::string status = std::string("SarnS_") + (command.name + 6);
        int s = engine.FindSignal(status.c_str());
        if (s >= 0) {
            engine.signals[s].value = command.value;
            engine.signals[s].valid = 1;
        }
    }
}

void WaitForInputEnd()
{
    std::thread input([] {
        while (getchar() != EOF) {
        }
        g_inputEnded = true;
    });
    input.detach();
}

}  // namespace

int main(int argc, char** argv)
{
    const char* fixture = nullptr;
    for (;;) {
        if (argc >= 3 && strcmp(argv[1], "--fixture") == 0)
            fixture = argv[2];
        else if (argc >= 3 && strcmp(argv[1], "--clock-scale") == 0 && atoi(argv[2]) > 0)
            g_clockScale = (uint32_t)atoi(argv[2]);
        else
            break;
        argv += 2;
        argc -= 2;
    }
    if (argc < 3 || (fixture && strcmp(fixture, "echo") != 0 && strcmp(fixture, "none") != 0)) {
        fprintf(stderr, "usage: stationtable [--fixture echo|none] [--clock-scale N] <channel configuration> "
                        "<table name>\n");
        return 2;
    }
    CChannelManager engine;
    if (g_clockScale > 1)
        engine.SetTickSource(ScaledTick);
    engine.Init(argv[1], argv[2], 1);
    if (!engine.IsShared()) {
        fprintf(stderr, "stationtable: the shared table %s could not be made\n", argv[2]);
        return 3;
    }
    if (fixture) {
        printf("ready\n");
        fflush(stdout);
        WaitForInputEnd();
        const bool echo = strcmp(fixture, "echo") == 0;
        while (!g_inputEnded) {
            if (echo)
                EchoFixture(engine);
            Sleep(5);
        }
        return 0;
    }
    Adapter adapter;
    if (!adapter.Load() || !adapter.Start()) {
        fprintf(stderr, "stationtable: the CAN adapter did not start (is devsim running?)\n");
        return 4;
    }
    printf("ready\n");
    fflush(stdout);
    WaitForInputEnd();

    VciCanObject objects[kBatch];
    DWORD lastTimeouts = GetTickCount();
    while (!g_inputEnded) {
        ULONG n = adapter.receive(kType, kIndex, kChannel, objects, kBatch, 0);
        for (ULONG i = 0; i < n && n != (ULONG)-1; ++i) {
            if (!objects[i].externFlag || objects[i].remoteFlag)
                continue;
            CanFrame frame;
            frame.info = CANFRAME_INFO_RECV;
            SetRecvFrameId(frame, objects[i].id);
            memcpy(frame.data, objects[i].data, 8);
            engine.OnFrame(&frame);
        }
        engine.SendPeriodic();
        engine.SendSingleFrames();
        ULONG count = 0;
        CanFrame record;
        while (count < (ULONG)kBatch && theCommonFunc.GlobalSendRing->Pop(&record)) {
            VciCanObject& o = objects[count++];
            memset(&o, 0, sizeof o);
            o.id = GetSendFrameId(record);
            o.externFlag = 1;
            o.dataLen = 8;
            memcpy(o.data, record.data, 8);
        }
        if (count)
            adapter.transmit(kType, kIndex, kChannel, objects, count);
        if (GetTickCount() - lastTimeouts >= 1000 / g_clockScale) {
            lastTimeouts = GetTickCount();
            engine.CheckTimeouts();
        }
        if (n == 0 && count == 0)
            Sleep(1);
    }
    adapter.close(kType, kIndex);
    return 0;
}
