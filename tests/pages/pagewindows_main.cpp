// The page window tests' own application object and main.
#include <gtest/gtest.h>

#include <windows.h>

#include "pelloran/pelloranapp.h"
#include "tests/pages/pagewindows.h"

static CPelloranApp g_app;

namespace pagewindows {

CPelloranApp& App()
{
    return g_app;
}

}  // namespace pagewindows

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
