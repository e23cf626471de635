// Date and number conversions of gen.
#include "genlib/gen.h"
#include "genlib/variant.h"
#include "platform/system/hooks.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

using genlib::gen;
using genlib::Null;

namespace {

// gen's members are called on named variables, and ctod writes back into its own, so each helper
// copies its arguments into locals. A literal can then be passed.
QString strn(const QVariant &n, int decimals)
{
    QVariant a = n, b = decimals;
    return gen().strn(a, b);
}
QString strz(const QVariant &n, int width)
{
    QVariant a = n, b = width;
    return gen().strz(a, b);
}
QString strc(const QVariant &n, int width)
{
    QVariant a = n, b = width;
    return gen().strc(a, b);
}

// Year 100, 1 January, is what ctod gives for anything that is not a date, and what dtoc shows as
// "01/01/100".
const QDate EmptyDate(100, 1, 1);

}   // namespace

TEST(Conversions, StrnRoundsAndPadsDecimals)
{
    struct Case {
        QVariant n;
        int decimals;
        const char *expected;
    };
    // A nonzero result under one drops its leading zero (0.5 gives ".50"), but a zero result keeps
    // it (0.004 gives "0.00"). Halves round up, so -7.5 gives -7. Negative decimals count as 0.
    // The double 1.005 lies just below 1.005, so it gives "1.00". Null, empty and non-numeric
    // values give "0.00".
    const Case cases[] = {
        {1234.5, 2, "1234.50"},  {12, 2, "12.00"},         {0.5, 2, ".50"},
        {-0.25, 2, "-.25"},      {1.005, 2, "1.00"},       {0.004, 2, "0.00"},
        {Null(), 2, "0.00"},     {QVariant(), 2, "0.00"},  {QStringLiteral("abc"), 2, "0.00"},
        {7.5, 0, "8"},           {-7.5, 0, "-7"},          {7.5, -1, "8"},
        {1234.567, 1, "1234.6"}, {-1234.5, 2, "-1234.50"}, {21474836.47, 2, "21474836.47"},
        {0.00001, 5, ".00001"},  {3, 3, "3.000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(strn(c.n, c.decimals), QString::fromLatin1(c.expected))
            << c.n.toString().toStdString() << " / " << c.decimals;
}

// Padding goes in front of the whole text, sign included, so -5 gives "0-5". Values too wide are
// filled with '#' (strz) or '*' (strc). A width of zero or less gives empty text, and 0.5 loses
// its leading zero.
TEST(Conversions, StrzAndStrcPadToWidth)
{
    EXPECT_EQ(strz(5, 3), "005");
    EXPECT_EQ(strz(1234, 3), "###");
    EXPECT_EQ(strz(-5, 3), "0-5");
    EXPECT_EQ(strz(Null(), 2), "00");
    EXPECT_EQ(strz(5, 0), "");
    EXPECT_EQ(strz(5, -1), "");
    EXPECT_EQ(strz(2.5, 4), "02.5");
    EXPECT_EQ(strc(5, 3), "  5");
    EXPECT_EQ(strc(1234, 3), "***");
    EXPECT_EQ(strc(Null(), 3), "   ");
    EXPECT_EQ(strc(5, -1), "");
    EXPECT_EQ(strc(5, 0), "");
    EXPECT_EQ(strc(0.5, 4), "  .5");
}

TEST(Conversions, Substr)
{
    struct Case {
        const char *zone;
        short from, length;
        const char *expected;
    };
    // The start is counted from 1. A start of 0 or past the end gives empty text, and a length
    // running past the end is clipped.
    const Case cases[] = {
        {"comptable", 3, 4, "mpta"}, {"abc", 2, 10, "bc"}, {"abc", 5, 1, ""},  {"abc", 0, 2, ""},
        {"abc", 1, 0, ""},           {"abc", 1, -1, ""},   {"abc", 3, 1, "c"},
    };
    for (const Case &c : cases) {
        QString zone = QString::fromLatin1(c.zone);
        short zd = c.from, zf = c.length;
        EXPECT_EQ(gen().substr(zone, zd, zf), QString::fromLatin1(c.expected)) << c.zone;
    }
}

TEST(Conversions, DtocAndMmaa)
{
    // The time is dropped. The year is not padded to four digits, and a text date is read and
    // given two-digit day and month.
    QVariant withTime = QDateTime(QDate(2012, 3, 5), QTime(10, 30));
    EXPECT_EQ(gen().dtoc(withTime), "05/03/2012");
    QVariant date = QDate(2012, 12, 31), null = Null(), empty;
    EXPECT_EQ(gen().dtoc(date), "31/12/2012");
    EXPECT_EQ(gen().dtoc(null), "");
    EXPECT_EQ(gen().dtoc(empty), "");
    QVariant oldest = EmptyDate;
    EXPECT_EQ(gen().dtoc(oldest), "01/01/100");
    QVariant text = QStringLiteral("5/3/2012");
    EXPECT_EQ(gen().dtoc(text), "05/03/2012");

    // The year is cut to two digits; a null keeps the spaces and slash.
    EXPECT_EQ(gen().mmaa(date), " 12 / 12 ");
    QVariant newYear = QDate(2013, 1, 1);
    EXPECT_EQ(gen().mmaa(newYear), " 01 / 13 ");
    EXPECT_EQ(gen().mmaa(null), "  /  ");
}

TEST(Conversions, CtodReadsDayFirstDates)
{
    struct Case {
        QVariant in;
        QDate expected;
    };
    const Case cases[] = {
        {QStringLiteral("31/12/2012"), QDate(2012, 12, 31)},
        {QStringLiteral("5/3/2024"), QDate(2024, 3, 5)},
        {QStringLiteral("05/03/2024 10:30"), QDate(2024, 3, 5)},
        {QStringLiteral("29/02/2024"), QDate(2024, 2, 29)},
        // A year of one or two digits lies in 1930..2029.
        {QStringLiteral("01/01/29"), QDate(2029, 1, 1)},
        {QStringLiteral("01/01/30"), QDate(1930, 1, 1)},
        {QStringLiteral("01/01/00"), QDate(2000, 1, 1)},
        {QStringLiteral("01/01/99"), QDate(1999, 1, 1)},
        {QStringLiteral("5/3/7"), QDate(2007, 3, 5)},
        {QDate(2012, 3, 5), QDate(2012, 3, 5)},
        {QDateTime(QDate(2012, 3, 5), QTime(23, 59)), QDate(2012, 3, 5)},
    };
    for (const Case &c : cases) {
        QVariant v = c.in;
        EXPECT_EQ(gen().ctod(v), c.expected) << c.in.toString().toStdString();
        // A readable date leaves the variable as it was; only failures write back.
        EXPECT_EQ(v, c.in) << "a date leaves the variable alone";
    }
}

TEST(Conversions, CtodGivesTheEmptyDateAndWritesItBack)
{
    // Blank input masks, impossible days (31 February, 29 February in a year that is not a leap
    // year) and values that are not text all fail. Each of them, even a number or a boolean, is
    // replaced by the text "01/01/100".
    const QVariant notDates[] = {
        QString(),
        QStringLiteral("__/__/____"),
        QStringLiteral("  /  /    "),
        QStringLiteral("__/__/__"),
        QStringLiteral("  /  /  "),
        QStringLiteral("31/02/2012"),
        QStringLiteral("29/02/2023"),
        QStringLiteral("01/13/2012"),
        QStringLiteral("total"),
        QStringLiteral("01/-1/2012"),
        Null(),
        QVariant(),
        QVariant(41000),
        QVariant(true),
    };
    for (const QVariant &in : notDates) {
        QVariant v = in;
        EXPECT_EQ(gen().ctod(v), EmptyDate) << in.toString().toStdString();
        EXPECT_EQ(v, QVariant(QStringLiteral("01/01/100"))) << in.toString().toStdString();
    }
    // Reading that written-back text again gives the empty date and leaves the text as it is, so a
    // second call changes nothing.
    QVariant emptyDateText = QStringLiteral("01/01/100");
    EXPECT_EQ(gen().ctod(emptyDateText), EmptyDate);
    EXPECT_EQ(emptyDateText, QVariant(QStringLiteral("01/01/100")));
}

TEST(Conversions, CtodOnACopyLeavesTheCallersTextAlone)
{
    const QString constant;   // what a caller passes by value
    // Only the variable handed to ctod is rewritten; the string it was copied from stays empty.
    QVariant copy = constant;
    EXPECT_EQ(gen().ctod(copy), EmptyDate);
    EXPECT_EQ(constant, QString());
    EXPECT_EQ(copy.toString(), "01/01/100");
}

TEST(Conversions, BipBeepsTwice)
{
    int beeps = 0;
    // The beep hook is swapped for a counter and put back before the check.
    auto previous = platform::hooks().beep;
    platform::hooks().beep = [&beeps] { ++beeps; };
    gen().bip();
    platform::hooks().beep = previous;
    EXPECT_EQ(beeps, 2);
}

// Values of a kind the members do not expect go through without an error: no number is 0, no
// date is the empty one, and a text of neither leaves the text members empty.
TEST(Conversions, ValuesOfTheWrongKindRaiseNoError)
{
    // Empty values, null values, text that does not convert, text whose number overflows a double,
    // a list, a null object pointer, NaN, huge values of both signs and a date are tried. Each
    // member gets every pair of them.
    const QVariant odd[] = {
        QVariant(),
        Null(),
        QStringLiteral("abc"),
        QStringLiteral("1e400"),
        QVariant(QStringList{QStringLiteral("5")}),
        QVariant::fromValue<QObject *>(nullptr),
        QVariant(std::nan("")),
        QVariant(1e300),
        QVariant(-1e300),
        QVariant(QDate(2012, 3, 5)),
    };
    gen g;
    for (const QVariant &a : odd) {
        for (const QVariant &b : odd) {
            QVariant x = a, y = b;
            short unused = 0;
            // x is set back to a after fwhl, so fwhz and the members after it start from the
            // original value whatever earlier calls wrote into it.
            EXPECT_NO_THROW({
                g.strn(x, y);
                g.strz(x, y);
                g.strc(x, y);
                g.dtoc(x);
                g.mmaa(x);
                g.fwhl(x, unused);
                x = a;
                g.fwhz(x, unused);
                g.fcpoint(x);
                g.fcp1(x);
                g.fcp2(x);
                g.nosem(x);
                g.ctod(x);
            });
        }
    }
    // A list holding a date text is not read as a date. NaN formats as "0.00" and as no date.
    QVariant list = QStringList{QStringLiteral("05/03/2012")}, two = 2;
    EXPECT_EQ(g.ctod(list), EmptyDate);
    EXPECT_EQ(list, QVariant(QStringLiteral("01/01/100")));
    QVariant nan = std::nan("");
    EXPECT_EQ(g.strn(nan, two), "0.00");
    EXPECT_EQ(g.dtoc(nan), "");
}
