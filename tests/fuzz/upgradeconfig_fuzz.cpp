// Fuzzes the readers of "updcfg.txt" (LoadUpgradeConfig, ReadUpgradeFileName) and of "OrderUpdateCfg.txt"
// (CUpgradeTasks::Load) on random file contents, given through the readers' file opener. Every field stays
// inside its record; names and paths fit their 250-byte fields with their terminator.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pelloran/tools/upgradeconfigreader.h"
#include "pelloran/tools/upgradetasks.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;

FILE* OpenInput(const char*, const char* mode)
{
    if (strcmp(mode, "rb") != 0)
        abort();  // the readers only read
    return g_size ? fmemopen((void*)g_data, g_size, "rb") : fopen("/dev/null", "rb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_data = data;
    g_size = size;
    SetUpgradeFileOpener(&OpenInput);

    UpgradeParameters p;
    const UpgradeConfigResult r = LoadUpgradeConfig("updcfg.txt", p);
    if (r.Status != UPGRADE_CONFIG_LOADED && p.DevNo != 0)
        abort();  // a failed load leaves the parameters cleared
    if (strnlen(p.UpgradeFileName, sizeof p.UpgradeFileName) > UPGRADE_MAX_FILE_NAME)
        abort();
    UpgradeConfigMessage(r, "updcfg.txt", true, UPGRADE_READER_PARAMETERS);

    std::string name;
    const UpgradeConfigResult n = ReadUpgradeFileName("cfg.txt", name);
    if (name.size() > UPGRADE_MAX_FILE_NAME || (n.Status == UPGRADE_CONFIG_LOADED) != (r.Status == UPGRADE_CONFIG_LOADED))
        abort();

    CUpgradeTasks tasks;
    std::string refused;
    tasks.Load("OrderUpdateCfg.txt", &refused);
    if (tasks.Count() > CUpgradeTasks::kMaxTasks)
        abort();
    for (int i = 0; i < tasks.Count(); ++i)
        if (!UpgradeParameters::PathFits(tasks.At(i).ConfigPath.c_str()) ||
            !UpgradeParameters::PathFits(tasks.At(i).FilePath.c_str()))
            abort();
    tasks.ListText(false);
    SetUpgradeFileOpener(nullptr);
    return 0;
}
