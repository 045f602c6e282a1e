// Tests of the system's exceptions and the scope guard.

#include "VEAssert.h"
#include "VEScopeGuard.h"

#include <gtest/gtest.h>

TEST(VEAssert, CarriesMessageFileAndLine)
{
    try {
        VE_ASSERT(1 + 1 == 3, "Unpaired EndGroup call");
        FAIL() << "no exception";
    } catch (const EVEAssertion& e) {
        EXPECT_EQ(e.Message(), "Unpaired EndGroup call");
        EXPECT_NE(e.File().find("VEAssertTest.cpp"), std::string::npos);
        EXPECT_GT(e.Line(), 0);
        // What the user reads names the unit and line, never the build machine's folders.
        EXPECT_EQ(std::string(e.what()), "Unpaired EndGroup call (VEAssertTest.cpp, line " + std::to_string(e.Line()) + ")");
    }
}

TEST(VEScopeGuard, RunsOnExceptionAndCanBeDismissed)
{
    int closed = 0;
    try {
        auto guard = MakeScopeGuard([&] { ++closed; });
        throw EVEError("boom");
    } catch (const EVEError&) {
    }
    EXPECT_EQ(closed, 1);
    {
        auto guard = MakeScopeGuard([&] { ++closed; });
        guard.Dismiss();
    }
    EXPECT_EQ(closed, 1);
}

TEST(VEScopeGuard, ThrowingCleanupDuringUnwindingDoesNotTerminate)
{
    EXPECT_THROW(
        {
            auto guard = MakeScopeGuard([] { throw EVEError("cleanup"); });
            throw EVEError("first");
        },
        EVEError);
}
