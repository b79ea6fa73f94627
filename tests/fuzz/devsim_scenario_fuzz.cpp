// devsim's scenario reader, on arbitrary text, against a small fixed configuration.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/devsim/scenario.h"
#include "tools/devsim/simulator.h"
#include "tests/fuzz/fuzztemp.h"

namespace {

// Feeds each input to the scenario parser under a file name inside a folder that holds this
// configuration as main.txt. The folder is made by the first input and shared by the later ones,
// and an exit handler removes it. Commands in the scenario are judged by one simulator that also
// lives for the whole process.
const char kConfig[] =
    ";CH,Pack,1810F4XX,1,1800F4XX,RECV,1000,G,B,0,0,3,ENABLE,\n"
    "@V,DEC,,16,UINT16,0.1,0,0,TRUE,,\n@I,DEC,,16,INT16,0.1,0,0,TRUE,,\n@Name,DEC,,32,STR,1,0,\"ab\",FALSE,,\n@end\n"
    ";CH,Relays,1814F4XX,0,1800F4XX,RECV,500,N,L,0,0,1,ENABLE,\n@Relay1,DEC,,1,UINT8,1,0,1,TRUE,,\n@end\n"
    ";CH,Write,1820F4XX,134,1800F4XX,SEND,200,S,B,0,0,1,DISABLE,\n@Setpoint,DEC,,16,UINT16,0.1,0,0,FALSE,,\n@end\n";

// Empty until ConfigFolder has run, which makes it the sign that the folder is still to be made;
// RemoveFolder reads the same string at exit.
std::string g_folder;

void RemoveFolder()
{
    std::string remove = "rm -rf " + g_folder;
    (void)!system(remove.c_str());
}

std::string ConfigFolder()
{
    std::string& folder = g_folder;
    if (folder.empty()) {
        folder = FuzzTempFolder() + "/devsim_scenario_fuzz." + std::to_string(getpid());
        std::string make = "mkdir -p " + folder;
        (void)!system(make.c_str());
        FILE* f = fopen((folder + "/main.txt").c_str(), "w");
        fputs(kConfig, f);
        fclose(f);
        // Registered after the name is set and only on the first call, so the handler runs once
        // and with a real folder name.
        atexit(RemoveFolder);
    }
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSimulator simulator;  // only its command check is used
    CScenario scenario;
    std::string error;
    // Captures nothing: the simulator is static, so the lambda can use it directly.
    CScenario::CommandCheck check = [](const std::vector<std::string>& w, std::string* e) {
        return simulator.CheckCommand(w, e);
    };
    // The .scn path is only a name here, as the text is passed in memory; its folder is the one
    // with main.txt.
    scenario.Parse(std::string((const char*)data, size), ConfigFolder() + "/fuzz.scn", DeviceOptions(), check, &error);
    return 0;
}
