// Fuzzes SarnTest's test-plan reading: the input is the plan file. It is read through the profile
// functions into CIniFile, and every loader of the plan runs over it into fresh records; the same file is
// also read as a dynamic temperature store.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "SarnTest/inifile.h"
#include "SarnTest/temperaturestore.h"
#include "SarnTest/testplan.h"
#include "tests/fuzz/fuzztemp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Plan files are named relative to the working folder.
    std::string folder = FuzzTempFolder() + "/sarnplan_fuzz_" + std::to_string((long)getpid());
    mkdir(folder.c_str(), 0755);
    if (chdir(folder.c_str()) != 0)
        return 0;
    // The loaders print their messages and values on the console.
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = fopen("plan.ini", "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    CIniFile ini("plan.ini");
    if (ini.HasSections()) {
        ChannelRoleConfig roles;
        DebugCommandConfig debug;
        TestSwitchConfig switches;
        TestOrderConfig order;
        DeviceInfoConfig info;
        ConfigParamTestConfig param;
        WakeupTestConfig wakeup;
        CanWakeupSwitchConfig canWakeup;
        EepromTestConfig eeprom;
        RtcTestConfig rtc;
        SpiTestConfig spi;
        SpiClearConfig spiClear;
        ExternalCommTestConfig external;
        PowerTestConfig power;
        IoTestConfig io;
        CanTestConfig can;
        InsulationTestConfig insulation;
        HighVoltageTestConfig hv;
        AfeCurrentTestConfig afe;
        LoadTestSwitches(ini, switches);
        LoadTestOrder(ini, order);
        LoadChannelRoles(ini, roles);
        LoadDebugChannel(ini, debug);
        LoadDeviceInfo(ini, info);
        LoadConfigParamItems(ini, param);
        LoadWakeupItems(ini, wakeup, canWakeup);
        LoadEepromItems(ini, eeprom);
        LoadRtcItems(ini, rtc);
        LoadSpiItems(ini, spi);
        LoadSpiClearItems(ini, spiClear);
        LoadIoItems(ini, io);
        LoadInsulationItems(ini, insulation);
        LoadCanItems(ini, can);
        LoadExternalCommItems(ini, external);
        LoadPowerItems(ini, power);
        LoadHighVoltageItems(ini, hv);
        LoadAfeCurrentItems(ini, afe);
    }
    int8_t temperatures[256];
    int64_t time = 0;
    LoadDynamicTemperaturesFrom(".\\plan.ini", temperatures, 256, &time);
    return 0;
}
