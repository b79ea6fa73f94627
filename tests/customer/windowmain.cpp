// The customer page sets through the real device window under Wine: the test program's own application
// object, run in the program's folder where the build copied res/.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pelloran/pelloranapp.h"

static CPelloranApp g_app;

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
