// Hours texts of gen.
#include "genlib/gen.h"
#include "genlib/variant.h"

#include <gtest/gtest.h>

using genlib::gen;
using genlib::Null;

// Checks the hours routines of gen against tables and a few single calls. valhor turns a text into
// a count of minutes. fwhl turns a variant count of minutes into an hours text and leaves the
// variant holding whole minutes. fwhz does the same but gives an empty text for zero and null.
// Each call is also checked for what it leaves in its argument.
TEST(Hours, ValhorReadsHoursTexts)
{
    struct Case {
        const char *text;
        int minutes;
    };
    const Case cases[] = {
        {"12h30", 750},       {"12H30", 750},  {"h30", 30},      {"12h", 720},
        {"12h5", 770},        {"12h305", 750}, {"12.5", 750},    {"12,25", 735},
        {"12.33", 739},       {"-1h30", -90},  {"8", 480},       {"-", 0},
        {"abc", 0},           {"", 0},         {"99999999h", 0}, {"1h3x", 63},
        {"--35791394h-8", 0},   // 2^31 once the sign is applied: beyond the range
    };
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.text);
        // Decimal hours are read as fractions of an hour and cut down: 12.33 gives 720 + 19.8,
        // kept as 739. A lone minute digit counts as tens, so 12h5 gives 720 + 50 = 770.
        EXPECT_EQ(gen().valhor(text), c.minutes) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

TEST(Hours, FwhlWritesHoursAndKeepsTheWholeValue)
{
    struct Case {
        QVariant in;
        const char *text;
        QVariant after;
    };
    const Case cases[] = {
        {750, "12h30", 750},
        {5, "0h05", 5},
        {0, "0h00", 0},
        {-90, "-1h30", -90},
        {1500, "25h00", 1500},
        {Null(), "0h00", 0},
        {90.7, "1h30", 90.0},
        {-0.5, "-0h01", -1.0},
        {QStringLiteral("abc"), "", QStringLiteral("abc")},
        // The largest count a double holds to the minute, then counts past it: no hours text.
        {9007199254740992.0, "150119987579016h32", 9007199254740992.0},
        {-9007199254740992.0, "-150119987579016h32", -9007199254740992.0},
        {1.0e25, "", 1.0e25},
        {-1.0e300, "", -1.0e300},
    };
    for (const Case &c : cases) {
        QVariant zh = c.in;
        short unused = 7;
        EXPECT_EQ(gen().fwhl(zh, unused), QString::fromLatin1(c.text))
            << c.in.toString().toStdString();
        // The cases show minutes rounded down, not toward zero: 90.7 becomes 90, and -0.5 becomes
        // -1, written -0h01. A string the routine cannot read is left as it was.
        EXPECT_EQ(zh.toDouble(), c.after.toDouble()) << c.in.toString().toStdString();
        EXPECT_FALSE(genlib::IsNull(zh));
    }
}

TEST(Hours, FwhzLeavesZeroAndNullBlank)
{
    short i = 0;
    QVariant zero = 0, null = Null(), hours = 750;
    EXPECT_EQ(gen().fwhz(zero, i), "");
    EXPECT_EQ(gen().fwhz(null, i), "");
    // Unlike fwhl, which never leaves its argument null, fwhz keeps a null variant null.
    EXPECT_TRUE(genlib::IsNull(null));
    EXPECT_EQ(gen().fwhz(hours, i), "12h30");
    QVariant fraction = 90.7;
    EXPECT_EQ(gen().fwhz(fraction, i), "1h30");
    EXPECT_EQ(fraction.toDouble(), 90.0);
}
