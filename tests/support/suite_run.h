// Tests that need something outside the test program itself (a component library, a locale, the
// sqlite3 shell): a developer who runs one test program by hand on a partial build sees them
// skipped, while in the suite (CTest sets TAVRIN_TEST for every test program) what is missing is
// a broken build or set-up, and the test fails.
#pragma once

#include <QtGlobal>
#include <gtest/gtest.h>

namespace testsupport {

inline bool InSuite()
{
    return !qEnvironmentVariableIsEmpty("TAVRIN_TEST");
}

}   // namespace testsupport

// Skips the running test by hand, fails it in the suite; returns from the test (or SetUp) either
// way.
#define SKIP_OR_FAIL(why)                                                                          \
    do {                                                                                           \
        if (::testsupport::InSuite())                                                              \
            GTEST_FAIL() << (why) << " (required in the suite)";                                   \
        else                                                                                       \
            GTEST_SKIP() << (why);                                                                 \
    } while (0)
