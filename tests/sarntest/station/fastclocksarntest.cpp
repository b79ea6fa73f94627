// SarnTest with its clocks running N times as fast: the program itself, for the production-line test that
// runs a whole station at N times its pace (the station table and devsim's board keep the same pace).
//
//   fastclocksarntest --clock-scale N <channel configuration> <shared table name> <mode>
#include <cstdlib>
#include <cstring>

#include "SarnTest/testplan.h"
#include "SarnTest/testsequence.h"
#include "SarnTest/tickclock.h"
#include "os/tick.h"

namespace {

uint32_t g_scale = 1;

uint32_t Fast32()
{
    return os::TickMs() * g_scale;
}

uint64_t Fast64()
{
    return (uint64_t)os::TickMs() * g_scale;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "--clock-scale") == 0) {
        g_scale = (uint32_t)atoi(argv[2]);
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (g_scale > 1)
        SetTickSources(Fast32, Fast64);
    return RunSarnTest(argc, argv, g_TestPlanIni);
}
