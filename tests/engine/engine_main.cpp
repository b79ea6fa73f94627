// Test program of the channel engine. Started with "--child ..." it plays the second process of the
// shared-table tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "testutil.h"

int main(int argc, char** argv)
{
    // Absolute: the tests change the current folder before they start a child.
    enginetest::g_self = std::filesystem::absolute(argv[0]).string();
    if (argc >= 2 && strcmp(argv[1], "--child") == 0)
        return enginetest::ChildMain(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
