// The reader's Wine tests: the test program's own application object, local time at UTC+8.
#include <gtest/gtest.h>

#include <windows.h>

#include "pelloran/pelloranapp.h"
#include "tests/flashhistory/fixedtimezone.h"

static CPelloranApp g_app;

int main(int argc, char** argv)
{
    static historytest::FixedTimeZone zone;
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
