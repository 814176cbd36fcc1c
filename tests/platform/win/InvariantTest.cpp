// A broken invariant stops the test build at its line.
#include <gtest/gtest.h>

#include "win/Invariant.h"

TEST(Invariant, HoldingPassesAndBrokenAbortsNamingFileLineAndCondition)
{
#ifdef NDEBUG
    GTEST_SKIP() << "invariants are not checked in this build";
#else
    int evaluated = 0;
    QEL_INVARIANT(++evaluated == 1);
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(QEL_INVARIANT(evaluated == 2), "InvariantTest\\.cpp:[0-9]+: invariant broken: evaluated == 2");
#endif
}
