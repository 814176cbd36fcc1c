#include "support/ChildProcess.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    int exitCode = 0;
    if (testing_support::RunChildIfRequested(argc, argv, exitCode))
        return exitCode;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Fontconfig keeps its configuration and font caches for the life of the process and never frees
// them; SDL keeps the error text of a thread it did not make (the tuner control's operation thread
// starts the player's sound) in that thread's own block and never frees it either, and the D-Bus
// library keeps what SDL's video start had it allocate. The leak checker is told of these, and
// only of them. Defined here so every test program has it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libdbus-1.so\n";
}
