// The locale-independent text of a number.
#include "platform/system/number_text.h"
#include "support/suite_run.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(NumberText, SignDigitsAndPoint)
{
    struct Case {
        double x;
        const char *text;
    };
    // A positive number gets a space where the sign would go, and a zero before the point is
    // dropped (0.5 gives " .5"). Minus zero prints as " 0", and 0.1 + 0.2 as " .3". Beyond 15
    // digits (1e15), or below 1E-04, the exponent form is used.
    const Case cases[] = {
        {1234.5, " 1234.5"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {12, " 12"},
        {0, " 0"},
        {-0.0, " 0"},
        {-7, "-7"},
        {0.1 + 0.2, " .3"},
        {123456789012345.0, " 123456789012345"},
        {21474836.47, " 21474836.47"},
        {1e15, " 1E+15"},
        {0.00001, " 1E-05"},
        {0.0001, " .0001"},
        {2.0 / 3, " .666666666666667"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::NumberText(c.x), QString::fromLatin1(c.text)) << c.x;
}

TEST(NumberText, IgnoresTheUsersLocale)
{
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may return null, so the value to restore falls back to "C".
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        SKIP_OR_FAIL("no French locale on this machine");
    const QString text = platform::NumberText(1234.5);
    // The locale is put back before the check, so a failure cannot leave French number formatting
    // to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, " 1234.5");
}
