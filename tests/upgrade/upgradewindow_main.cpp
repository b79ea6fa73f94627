// The upgrade window tests' own application object.
#include <gtest/gtest.h>

#include <windows.h>

#include "pelloran/pelloranapp.h"

static CPelloranApp g_app;

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
