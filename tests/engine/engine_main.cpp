// Test program of the channel engine. Started with "--child ..." it plays the second process of the
// shared-table tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/engine/testutil.h"
#include "tests/support/childprocess.h"

int main(int argc, char** argv)
{
    // Absolute: the tests change the current folder before they start a child.
    testsupport::SetSelfPath(argv[0]);
    if (argc >= 2 && strcmp(argv[1], "--child") == 0)
        return enginetest::ChildMain(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
