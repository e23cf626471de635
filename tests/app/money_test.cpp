// Money: every kind of amount box and the receipts file, each with the texts it takes and the
// cents it stores; the amount texts.
#include "app/money.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

// The reader each kind of amount uses; nothing: the text is refused.
using Reader = std::optional<qint64> (*)(const QString &);

std::optional<qint64> Leading(const QString &text)
{
    return app::LeadingAmountCents(text);
}

std::optional<qint64> File(const QString &text)
{
    return app::FileAmountCents(text, false);
}

std::optional<qint64> FileInCents(const QString &text)
{
    return app::FileAmountCents(text, true);
}

const std::map<std::string, Reader> &Kinds()
{
    static const std::map<std::string, Reader> kinds{
        {"voucher entry box", Leading},             // Secr Text2/Text3, through entry::BoxCents
        {"voucher model box", Leading},             // Lects, refdata::SaveModel
        {"journal search box", Leading},            // Vjour Text1 and the cells it compares
        {"statement box", app::WholeAmountCents},   // Frapb1m Text3
        {"bank line box", app::WholeAmountCents},   // Frapb2m Text3
        {"receipts file", File},
        {"receipts file in cents", FileInCents},
    };
    return kinds;
}

constexpr std::optional<qint64> Refused = std::nullopt;

// One text, every kind of box: "1.005" is 1.01 wherever it is typed or read.
TEST(Money, EveryKindOfAmountReadsTheSameTextToTheSameCents)
{
    const struct {
        const char *kind;
        const char *text;
        std::optional<qint64> cents;
    } rows[] = {
        // Halves of a cent go away from zero in every box and in the file.
        {"voucher entry box", "1.005", 101},
        {"voucher model box", "1.005", 101},
        {"journal search box", "1.005", 101},
        {"statement box", "1.005", 101},
        {"bank line box", "1.005", 101},
        {"receipts file", "1.005", 101},
        {"receipts file in cents", "1.005", 1},
        {"voucher entry box", "-1.005", -101},
        {"statement box", "-1.005", -101},
        {"receipts file", "-1,005", -101},
        {"voucher entry box", "2.675", 268},   // 267.49999... in binary
        {"statement box", "2.675", 268},
        {"journal search box", "0.0049", 0},
        {"statement box", "0.0049", 0},
        // What each kind takes.
        {"voucher entry box", "12.5", 1250},
        {"voucher entry box", "0.0", 0},
        {"voucher entry box", "////////", 0},
        {"voucher entry box", "", 0},
        {"voucher entry box", "  +7.10", 710},
        {"voucher model box", "0000.00", 0},
        {"voucher model box", ".05", 5},
        {"voucher model box", "12abc", 1200},   // the number the text begins with
        {"voucher model box", "abc", 0},
        {"journal search box", "7a", 700},
        {"journal search box", "-3", -300},
        {"statement box", "", 0},
        {"statement box", " 10.50 ", 1050},
        {"statement box", "-25.10", -2510},
        {"statement box", "12a", Refused},   // "montant incorrect !"
        {"bank line box", "x", Refused},
        {"bank line box", "1,5", Refused},
        {"bank line box", "1e3", Refused},
        {"bank line box", "-", Refused},
        {"receipts file", "1 250,00 \u20ac", 125000},
        {"receipts file", "-3.1", -310},
        {"receipts file", "", 0},
        {"receipts file", "12a,50", Refused},
        {"receipts file in cents", "1250", 1250},
        {"receipts file in cents", "1250,5", 1251},
        // Beyond 18 digits no box stores a number.
        {"voucher entry box", "12345678901234567", 0},
        {"statement box", "12345678901234567", Refused},
        {"statement box", "1234567890123456", 123456789012345600},
    };
    for (const auto &row : rows) {
        const Reader read = Kinds().at(row.kind);
        EXPECT_EQ(read(QString::fromUtf8(row.text)), row.cents)
            << row.kind << " \"" << row.text << "\"";
    }
    // Every kind has its "1.005".
    for (const auto &[kind, read] : Kinds()) {
        bool pinned = false;
        for (const auto &row : rows)
            pinned = pinned || (row.kind == kind && std::string(row.text) == "1.005");
        EXPECT_TRUE(pinned) << kind;
    }
}

TEST(Money, SumsRefuseToWrap)
{
    const qint64 top = std::numeric_limits<qint64>::max();
    EXPECT_EQ(app::SumCents(-5, 7), 2);
    EXPECT_THROW((void)app::SumCents(top, 1), app::CentsOverflow);
    EXPECT_THROW((void)app::DiffCents(-2, top), app::CentsOverflow);
    EXPECT_THROW((void)app::SignedCents(-1, std::numeric_limits<qint64>::min()),
                 app::CentsOverflow);
    qint64 total = top;
    EXPECT_THROW(app::AddCents(total, 1), app::CentsOverflow);
    EXPECT_EQ(total, top);
}

TEST(Money, BalanceColumn)
{
    EXPECT_EQ(app::ColumnBalanceText(500, 150, app::AmountTextCents),
              QStringLiteral("3.50") + QString(15, QLatin1Char(' ')));
    EXPECT_EQ(app::ColumnBalanceText(150, 500, app::AmountTextCents), QStringLiteral("3.50"));
    EXPECT_EQ(app::ColumnBalanceText(7, 7, app::AmountTextCents), QString());
    EXPECT_EQ(app::ColumnBalanceText(7, 7, app::AmountTextOrZero), QStringLiteral("0.00"));
    EXPECT_EQ(app::AmountTextOrZero(-5), QStringLiteral("-.05"));
}

TEST(AmountText, WorkedExamples)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));   // "," must not appear
    const std::pair<double, const char *> cases[] = {
        {1234.5, "1234.50"},
        {7, "7.00"},
        {0.5, ".50"},
        {0.1, ".10"},
        {2.125, "2.13"},
        {-2.125, "-2.12"},
        {-0.5, "-.50"},
        {-1234.5, "-1234.50"},
        {0, ""},
        {0.004, "0.00"},
        {-0.004, "0.00"},
        {999999.99, "999999.99"},
        {12.345, "12.35"},
        {1e9, "1000000000.00"},
    };
    for (auto [amount, text] : cases)
        EXPECT_EQ(app::AmountText(amount), QLatin1String(text)) << amount;
    QLocale::setDefault(previous);
}

TEST(AmountText, FromCents)
{
    const std::pair<qint64, const char *> cases[] = {
        {123450, "1234.50"}, {700, "7.00"},         {50, ".50"},
        {-50, "-.50"},       {-123450, "-1234.50"}, {0, ""},
        {1, ".01"},          {-213, "-2.13"},       {300000000000, "3000000000.00"},
    };
    for (auto [cents, text] : cases) {
        EXPECT_EQ(app::AmountTextCents(cents), QLatin1String(text)) << cents;
        if (cents != 0) {
            EXPECT_EQ(app::AmountText(double(cents) / 100), QLatin1String(text)) << cents;
        }
    }
}

// A grid keeps one amount text per cell, by the million in a big ledger: each text holds its own
// characters and no room beyond them.
TEST(AmountText, TextsFromCentsHoldNoRoomToSpare)
{
    const auto own = [](const QString &text) { return text.capacity() == text.size(); };
    const qint64 top = std::numeric_limits<qint64>::max();
    for (qint64 cents : {qint64(1), qint64(-50), qint64(12000), qint64(-123456789), top, -top}) {
        EXPECT_TRUE(own(app::AmountTextCents(cents))) << cents;
        EXPECT_TRUE(own(app::ColumnBalanceText(cents, 0, app::AmountTextCents))) << cents;
        EXPECT_TRUE(own(app::ColumnBalanceText(0, cents, app::AmountTextCents))) << cents;
    }
}

}   // namespace
