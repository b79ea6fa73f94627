// Test program of SarnTest's signal access, reports and threads. Started with "--child ..." it plays
// SarnTest attached to the parent's table.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/childprocess.h"

int SarnChildMain(int argc, char** argv);

int main(int argc, char** argv)
{
    testsupport::SetSelfPath(argv[0]);
    if (argc >= 2 && strcmp(argv[1], "--child") == 0)
        return SarnChildMain(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
