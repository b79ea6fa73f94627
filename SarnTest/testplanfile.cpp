// The program's one test-plan file, read during static initialisation, before main. A plan without any
// section has printed ERR110 by then; the program then halts here, showing the message until the operator
// closes the console. Only the program refers to it, so tests and tools linking the library never read it.
#include <chrono>
#include <thread>

#include "SarnTest/testplan.h"

CIniFile g_TestPlanIni(SARNTEST_PLAN_FILE);

namespace {

bool HaltWithoutPlan()
{
    if (g_TestPlanIni.HasSections())
        return false;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

const bool g_planMissing = HaltWithoutPlan();

}  // namespace

bool LoadConfig()
{
    return LoadConfig(g_TestPlanIni);
}
