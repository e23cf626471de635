// The values of the entry boxes: days, amounts, places, payment methods, the balance and its
// caption, the classes of accounts.
#include "app/money.h"
#include "entry/piece_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace entry;

// DayIsValid checks a day against the length of its month, with February's 29th valid only in a
// leap year; 0 and 32 fail.
TEST(PieceRules, DaysOfTheJournalMonth)
{
    struct Case {
        int day, month, year;
        bool valid;
    };
    for (const Case &c :
         {Case{29, 2, 2024, true}, Case{29, 2, 2023, false}, Case{30, 2, 2024, false},
          Case{28, 2, 2023, true}, Case{31, 4, 2024, false}, Case{30, 4, 2024, true},
          Case{31, 11, 2024, false}, Case{31, 12, 2024, true}, Case{0, 3, 2024, false},
          Case{32, 3, 2024, false}})
        EXPECT_EQ(DayIsValid(c.day, c.month, c.year), c.valid) << c.day << "/" << c.month;
    // The number at the start of a box, past leading spaces and up to the first non-digit; an
    // empty box gives 0.
    EXPECT_EQ(LeadingInteger(QStringLiteral(" 5x")), 5);
    EXPECT_EQ(LeadingInteger(QString()), 0);
    // The day box is trimmed and the date is written unpadded, as day/month/year.
    EXPECT_EQ(EntryDateText(QStringLiteral(" 5 "), 3, 2024), QStringLiteral("5/3/2024"));
    // The payment code is the leading number of the payment box.
    EXPECT_EQ(PaymentCode(QString::fromUtf8("4 Chèque")), 4);
    EXPECT_EQ(PaymentCode(QString()), 0);
}

// The line a place writes: an account and an amount above zero; the credit wins when both
// sides hold one.
TEST(PieceRules, LineOfAPlace)
{
    struct Case {
        PlaceBoxes place;
        bool writes;
        qint64 cents;
        char side;
    };
    const QString none = NoAmountText();
    // ".4" reads as 40 cents; with both sides filled only the credit's 400 counts; a place with no
    // account still reports its 1000 cents on the debit side but writes nothing.
    const QList<Case> cases{
        {{" 606100 ", "12.50", none}, true, 1250, 'D'}, {{"512100", none, ".4"}, true, 40, 'C'},
        {{"606100", "3.00", "4.00"}, true, 400, 'C'},   {{"606100", "0.00", none}, false, 0, 0},
        {{"606100", none, none}, false, 0, 0},          {{"", "10.00", none}, false, 1000, 'D'},
        {{"606100", "-5.00", none}, false, 0, 0},
    };
    for (const Case &c : cases) {
        const PlaceLine line = LineOfPlace(c.place);
        EXPECT_EQ(line.writes, c.writes) << c.place.account.toStdString();
        EXPECT_EQ(line.cents, c.cents);
        // A side of 0 leaves the side of that case unchecked.
        if (c.side) {
            EXPECT_EQ(line.side, QLatin1Char(c.side));
        }
    }
    // The written account is trimmed of its spaces.
    EXPECT_EQ(LineOfPlace({" 606100 ", "1", none}).account, QStringLiteral("606100"));
}

TEST(PieceRules, BalanceAndItsCaption)
{
    const QString none = NoAmountText();
    // Fills the places not given with an empty account and "0.0" on both sides, as unused places
    // hold them.
    const auto places = [&](QList<PlaceBoxes> list) {
        std::array<PlaceBoxes, PlaceCount> a;
        a.fill({QString(), QStringLiteral("0.0"), QStringLiteral("0.0")});
        for (int i = 0; i < list.size(); ++i)
            a[i] = list[i];
        return a;
    };
    struct Case {
        std::array<PlaceBoxes, PlaceCount> places;
        const char *caption;
        bool save;
    };
    // The balance is debits minus credits, as the -12.50 case shows (1.00 less 13.50); only a zero
    // balance allows a save, and an empty piece at zero does not.
    const QList<Case> cases{
        {places({{"606100", "10.00", none}, {"512100", none, "10.00"}}), "Solde 0.00", true},
        {places({}), "Solde 0.00", false},
        {places({{"606100", ".40", none}}), "Solde .40", false},
        {places({{"606100", "1.00", none}, {"512100", none, "13.50"}}), "Solde -12.50", false},
        {places({{"606100", "-3.00", none}}), "Solde -3.00", false},
        // An amount with no account counts in the balance.
        {places({{"606100", "5.00", none}, {"", none, "5.00"}}), "Solde 0.00", true},
    };
    for (const Case &c : cases) {
        const Balance b = BalanceOf(c.places);
        EXPECT_EQ(BalanceCaption(b.cents()), QString::fromLatin1(c.caption));
        EXPECT_EQ(b.allowsSave(), c.save) << c.caption;
    }
    std::array<PlaceBoxes, PlaceCount> full;
    full.fill({QStringLiteral("606100"), QStringLiteral("999999.99"), none});
    // Six places of 999999.99 sum to 599999994 cents, checked in full.
    EXPECT_EQ(BalanceOf(full).debitCents, 6 * qint64(99999999));
    // A balance past the range of 64-bit cents is refused, never shown wrapped round.
    EXPECT_THROW((void)Balance({std::numeric_limits<qint64>::max(), -1}).cents(),
                 app::CentsOverflow);
}

TEST(PieceRules, AccountClasses)
{
    struct Case {
        const char *account;
        AccountClass cls;
    };
    // Accounts 108100 and 512100 are treasury while 101300 and 164000 are other, so more than the
    // first digit decides; short numbers such as 44 and 10 fall to other.
    for (const Case &c :
         {Case{"606100", AccountClass::Operating}, Case{"706100", AccountClass::Operating},
          Case{"218300", AccountClass::Operating}, Case{"108100", AccountClass::Treasury},
          Case{"512100", AccountClass::Treasury}, Case{"445660", AccountClass::Vat},
          Case{"44", AccountClass::Other}, Case{"467000", AccountClass::Other},
          Case{"164000", AccountClass::Other}, Case{"101300", AccountClass::Other},
          Case{"10", AccountClass::Other}})
        EXPECT_EQ(ClassOf(QString::fromLatin1(c.account)), c.cls) << c.account;
}

}   // namespace
