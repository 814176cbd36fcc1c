/*
 * Serves a child-process request and exits with its code, otherwise runs the tests.
 */
#include "common/ChildProcess.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    int exitCode = 0;
    if (testing_support::RunChildIfRequested(argc, argv, exitCode))
        return exitCode;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
