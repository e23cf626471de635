// Calendar and currency helpers of gen.
#include "genlib/gen.h"
#include "genlib/variant.h"

#include <gtest/gtest.h>

using genlib::gen;

// The cases show the cut goes down to the cent, not toward zero: 100 francs give 15.38 while -100
// give -15.39, one cent further from zero.
TEST(Calendar, FrancsAndEurosCutToTheCent)
{
    struct Case {
        double in;
        double euros;
    };
    for (auto [fr, expected] : {Case{100, 15.38}, Case{-100, -15.39}, Case{65, 10}, Case{0, 0}}) {
        double v = fr;
        EXPECT_DOUBLE_EQ(gen().fe(v), expected) << fr;
    }
    // Euros back to francs use the same cut, so 1.234 gives 8.02 and not 8.03.
    for (auto [eur, expected] : {Case{10, 65}, Case{1.234, 8.02}, Case{-1, -6.5}}) {
        double v = eur;
        EXPECT_DOUBLE_EQ(gen().ef(v), expected) << eur;
    }
}

TEST(Calendar, DayNames)
{
    // Index 1 and index 8 both name Sunday, and 0 and 9 give empty text, so the days run from 1 to
    // 8.
    const char *names[] = {"",      "Dimanche", "Lundi",  "Mardi",    "Mercredi",
                           "Jeudi", "Vendredi", "Samedi", "Dimanche", ""};
    for (short i = 0; i <= 9; ++i) {
        short arg = i;
        EXPECT_EQ(gen().nomjour(arg), QString::fromLatin1(names[i])) << i;
    }
    // A negative day gives empty text as well.
    short negative = -1;
    EXPECT_EQ(gen().nomjour(negative), "");
}

TEST(Calendar, WeekNumbers)
{
    struct Case {
        QDate date;
        short week;
    };
    // The days around New Year land in the week of the neighbouring year, ISO style: 1 January
    // 2021 is in week 53, and 31 December 2024 is in week 1.
    const Case cases[] = {
        {QDate(2021, 1, 1), 53}, {QDate(2021, 1, 4), 1},    {QDate(2024, 12, 31), 1},
        {QDate(2023, 1, 1), 52}, {QDate(2020, 12, 28), 53}, {QDate(2016, 1, 3), 53},
        {QDate(2016, 1, 4), 1},  {QDate(2015, 1, 1), 1},    {QDate(2012, 3, 5), 10},
    };
    for (const Case &c : cases) {
        QVariant v = c.date;
        EXPECT_EQ(gen().nosem(v), c.week) << c.date.toString().toStdString();
    }
    // A null or a text that is not a date gives week 0.
    QVariant null = genlib::Null(), text = QStringLiteral("not a date");
    EXPECT_EQ(gen().nosem(null), 0);
    EXPECT_EQ(gen().nosem(text), 0);
}

TEST(Calendar, WeekNumbersAreIsoWeeksAllYearRound)
{
    // Every day over seven years is checked against QDate::weekNumber. ASSERT stops at the first
    // day that differs, so one mismatch does not flood the run with failures.
    for (QDate d(2019, 12, 1); d <= QDate(2027, 1, 31); d = d.addDays(1)) {
        QVariant v = d;
        ASSERT_EQ(gen().nosem(v), d.weekNumber()) << d.toString().toStdString();
    }
}
