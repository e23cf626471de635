// A test that lacks a component or a system facility skips only when a test program is run by
// hand; in the suite it fails, so that a broken build never passes as skipped tests.
#include "support/suite_run.h"

#include <QByteArray>
#include <gtest/gtest-spi.h>

namespace {

// The results SKIP_OR_FAIL records, with TAVRIN_TEST set or not.
void RecordWith(const char *suiteMark, testing::TestPartResultArray &results)
{
    const QByteArray saved = qgetenv("TAVRIN_TEST");
    const bool wasSet = qEnvironmentVariableIsSet("TAVRIN_TEST");
    if (suiteMark)
        qputenv("TAVRIN_TEST", suiteMark);
    else
        qunsetenv("TAVRIN_TEST");
    {
        testing::ScopedFakeTestPartResultReporter capture(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        [] { SKIP_OR_FAIL("no such component"); }();
    }
    if (wasSet)
        qputenv("TAVRIN_TEST", saved);
    else
        qunsetenv("TAVRIN_TEST");
}

TEST(SuiteRun, AMissingFacilityFailsInTheSuiteAndSkipsByHand)
{
    const struct {
        const char *mark;
        testing::TestPartResult::Type expected;
    } cases[] = {
        {"1", testing::TestPartResult::kFatalFailure},
        {nullptr, testing::TestPartResult::kSkip},
        {"", testing::TestPartResult::kSkip},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mark ? c.mark : "unset");
        testing::TestPartResultArray results;
        RecordWith(c.mark, results);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results.GetTestPartResult(0).type(), c.expected);
        EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("no such component"),
                  std::string::npos);
    }
}

}   // namespace
