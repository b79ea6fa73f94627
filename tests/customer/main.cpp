// The customer page tests under Wine: their own application object (it registers the render manager's
// fonts the pages use), run in the program's folder, where the build copied res/ (the pages load their
// pictures relative to the current folder).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pelloran/pelloranapp.h"

static CPelloranApp g_app;

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    char path[MAX_PATH];
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string dir = path;
    ::SetCurrentDirectoryA(dir.substr(0, dir.find_last_of('\\')).c_str());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
