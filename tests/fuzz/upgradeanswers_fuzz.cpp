// Fuzzes the upgrade session with random sequences of received frames (answers of the device, SOC and
// Epara answers, others), send-thread passes, time steps, window timers, Start, Stop, the mode box and
// configuration loads (save-and-restore on or off, status values that coincide). Packet numbers, file reads
// and the SOC and Epara tables stay in bounds (the sanitizers watch), progress never passes 100, and a pass
// builds at most what its steps allow.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "pelloran/tools/upgradesession.h"

namespace {

uint32_t g_ms = 1000;
uint32_t TickMs()
{
    return g_ms;
}
double Seconds()
{
    return g_ms * 0.001;
}

class Outlet : public IUpgradeOutlet {
public:
    void Push(const CanFrame&) override { ++Frames; }
    void Log(const std::string&) override {}
    void Trace(const std::string&) override {}
    void TextsChanged() override {}
    void FileOpenFailed() override {}
    int Frames = 0;
};

std::string g_folder;
std::string g_configs[3];

void Prepare()
{
    if (!g_folder.empty())
        return;
    char pattern[] = "/tmp/upgradefuzz-XXXXXX";
    g_folder = mkdtemp(pattern);
    FILE* f = fopen((g_folder + "/fw.bin").c_str(), "wb");
    for (int i = 0; i < 700; ++i)
        fputc(i * 13, f);
    fclose(f);
    const char* lines[3] = {"1,ABCD,258,33,0,fw.bin,239,1,239,2,239,3,1,2,3,4,\n",
                            "1,ABCD,258,33,0,fw.bin,239,1,239,2,239,3,1,2,3,4,1,\n",
                            "1,ABCD,258,33,0,fw.bin,239,1,239,2,239,3,1,1,1,1,1,\n"};
    for (int i = 0; i < 3; ++i) {
        g_configs[i] = g_folder + "/cfg" + std::to_string(i) + ".txt";
        FILE* c = fopen(g_configs[i].c_str(), "wb");
        fputs(lines[i], c);
        fclose(c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Prepare();
    g_ms = 1000;
    UpgradeClock clock;
    clock.TickMs = &TickMs;
    clock.Seconds = &Seconds;
    Outlet outlet;
    UpgradeProcessState process;
    CUpgradeSession session(outlet, process, clock);
    session.SetDeviceAddress(5);
    session.LoadConfig(g_configs[0].c_str());
    session.SetFilePath((g_folder + "/fw.bin").c_str());
    size_t i = 0;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        const uint8_t op = next();
        switch (op % 12) {
        case 0:
        case 1: {
            static const uint32_t ids[4] = {0x18EF0321, 0x18F2FB05, 0x18EF0322, 0x18F2FA05};
            CanFrame f = {};
            f.info = CANFRAME_INFO_RECV;
            SetRecvFrameId(f, ids[(op >> 4) & 3]);
            for (int k = 0; k < 8; ++k)
                f.data[k] = next();
            if (op % 12 == 0)
                session.OnUpgradeAnswer(f);
            else
                session.OnUpgradeAnswerCounted(f);
            break;
        }
        case 2:
        case 3: {
            const int before = outlet.Frames;
            session.UpdateTick();
            if (outlet.Frames - before > 3)
                abort();  // a status request, a write-back and one upgrade frame at most
            break;
        }
        case 4:
            g_ms += (uint32_t)next() * ((op & 0x80) ? 200u : 3u);
            break;
        case 5:
            session.RequestTimeoutStep();
            break;
        case 6:
            session.EndConfirmationStep();
            break;
        case 7:
            session.SocEparaStep();
            break;
        case 8:
            session.Start();
            break;
        case 9:
            session.Stop();
            break;
        case 10:
            session.SetMultiDevice((op >> 4) & 1);
            session.TakeFlushRequest();
            break;
        case 11:
            session.LoadConfig(g_configs[(op >> 4) % 3].c_str());
            break;
        }
        if (session.Status().Progress > 100)
            abort();
    }
    return 0;
}
