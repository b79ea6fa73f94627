// The layout-2 and layout-4 pages on a fuzzed channel configuration: the input is the main channel
// configuration (its tail, after a line "#values", fills the signal values and the data area), then the
// layout-2 scan of every pack with its texts, the layout-4 module-table refresh, the EPARA copy and
// comparison of every pair of the first channels in both layouts, one EPARA send with its checks and end,
// and the balance commands. The same input is read as "para_cmd_2_1.txt" and as parameter box texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "os/messagesink.h"
#include "pelloran/customer/cellvoltagelimits.h"
#include "pelloran/customer/eparasend.h"
#include "pelloran/customer/layout2commands.h"
#include "pelloran/customer/layout2modules.h"
#include "pelloran/customer/layout4state.h"
#include "pelloran/engine/channelmanager.h"
#include "tests/fuzz/fuzztemp.h"

static void Quiet(const char*, const char*, void*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::SetMessageSink(Quiet, nullptr);
    const std::string input((const char*)data, size);

    CCellVoltageLimits limits;
    limits.Parse(input, nullptr);
    uint32_t value = 0;
    for (uint32_t type = 0; type <= 8; ++type)
        CEparaSend::ParseValue(input.substr(0, 64), type, &value);

    const size_t split = input.find("#values");
    const std::string config = input.substr(0, split);
    const std::string values = split == std::string::npos ? std::string() : input.substr(split + 7);
    const std::string path = FuzzTempFolder() + "/balancepages_fuzz_" + std::to_string(getpid()) + ".txt";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(config.data(), 1, config.size(), f);
    fclose(f);
    CChannelManager engine;
    engine.Init(path.c_str(), "", 1);
    remove(path.c_str());
    if (!engine.signals || !engine.channels)
        return 0;
    for (uint32_t i = 0; i < engine.signalCount && 4 * (i + 1) <= values.size(); ++i)
        memcpy(&engine.signals[i].value, values.data() + 4 * i, 4);
    if (engine.dataArea && engine.dataSize)
        for (uint32_t i = 0; i < engine.dataSize && i < values.size(); ++i)
            engine.dataArea[i] = (uint8_t)values[values.size() - 1 - i];

    for (int pack = 0; pack < 3; ++pack) {
        CLayout2Modules modules(pack);
        modules.SetLimits(limits);
        modules.Scan(&engine);
        for (int j = 0; j < modules.Count(); ++j) {
            for (int r = 0; r < kLayout2TableRows; ++r) {
                modules.TableText(r, j);
                modules.TableColour(r, j);
            }
            for (int i = 0; i < kLayout2InfoFields; ++i)
                modules.InfoText(i, j);
            for (int k = 0; k < kLayout2Cells; ++k)
                modules.CellTextColour(j, k);
        }
    }
    CLayout4State state;
    state.ResetForOverview();
    state.modules.Refresh(&engine);
    state.SwitchRequests(&engine);
    state.ApplyBalanceControl(&engine);
    state.cellCommands[0][0] = 1;
    state.ApplyCellBalance(&engine, 0);

    const uint32_t n = engine.channelCount < 6 ? engine.channelCount : 6;
    for (uint32_t c = 0; c < n; ++c) {
        for (uint32_t s = 0; s < n; ++s) {
            int positions = 0;
            CEparaSend::CountMatches(&engine, c, s, CEparaSend::kLayout2, &positions);
            CEparaSend::CountMatches(&engine, c, s, CEparaSend::kLayout4, &positions);
            CEparaSend::CopyStatus(&engine, c, s);
        }
    }
    std::string texts[kEparaParameters];
    uint32_t parsed[kEparaParameters] = {};
    for (int p = 0; p < kEparaParameters; ++p)
        texts[p] = size_t(p) * 3 < input.size() ? input.substr(size_t(p) * 3, 3) : std::string();  // short: empty
    std::string message;
    CEparaSend::ParseBoxes(&engine, 0x80, "M80", texts, parsed, &message);
    CEparaSend send(CEparaSend::kLayout2);
    send.Start(&engine, 0x80, "M1", parsed);
    for (int i = 0; i < 12 && send.Pending(); ++i)
        send.Check(&engine);
    send.Stop(&engine);
    CLayout2Commands::ForcedBalance(&engine, 0x80, 1, 1, true);
    CLayout2Commands::PackBalance(&engine, 0x80, 1);
    CLayout2Commands::SimulatedMaster(&engine, false);
    return 0;
}
