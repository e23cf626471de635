#include "app/database_open.h"
#include "app/text_helpers.h"
#include "support/app_fixture.h"
#include "platform/db/recordset.h"

#include <QLocale>

namespace {

using app::St;

TEST(AmountText, WorkedExamples)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));   // "," must not appear
    const std::pair<double, const char *> cases[] = {
        {1234.5, "1234.50"}, {7, "7.00"},        {0.5, ".50"},       {0.1, ".10"},
        {2.125, "2.13"},     {-2.125, "-2.12"},  {-0.5, "-.50"},     {-1234.5, "-1234.50"},
        {0, ""},             {0.004, "0.00"},    {-0.004, "0.00"},   {999999.99, "999999.99"},
        {12.345, "12.35"},   {1e9, "1000000000.00"},
    };
    for (auto [amount, text] : cases)
        EXPECT_EQ(app::AmountText(amount), QLatin1String(text)) << amount;
    QLocale::setDefault(previous);
}

TEST(AmountText, FromCents)
{
    const std::pair<qint64, const char *> cases[] = {
        {123450, "1234.50"}, {700, "7.00"},     {50, ".50"},          {-50, "-.50"},
        {-123450, "-1234.50"}, {0, ""},         {1, ".01"},           {-213, "-2.13"},
        {300000000000, "3000000000.00"},
    };
    for (auto [cents, text] : cases) {
        EXPECT_EQ(app::AmountTextCents(cents), QLatin1String(text)) << cents;
        if (cents != 0) {
            EXPECT_EQ(app::AmountText(double(cents) / 100), QLatin1String(text)) << cents;
        }
    }
}

TEST(DateKeyText, EightDigits)
{
    EXPECT_EQ(app::DateKeyText(QDate(2013, 7, 31)), QStringLiteral("20130731"));
    EXPECT_EQ(app::DateKeyText(QDate(100, 1, 1)), QStringLiteral("01000101"));
    EXPECT_THROW(app::DateKeyText(QDate()), std::invalid_argument);
}

class Lookups : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
    }
};

TEST_F(Lookups, PaymentMethodLabels)
{
    EXPECT_EQ(app::PaymentMethodLabel(4), QString::fromUtf8("Chèque"));
    EXPECT_EQ(app::PaymentMethodLabel(9), QString::fromUtf8("sans Règl.- OD"));
    EXPECT_EQ(app::PaymentMethodLabel(0), QStringLiteral("Autre"));
    EXPECT_EQ(app::PaymentMethodLabel(10), QStringLiteral("Autre"));
    // Another index left on the cursor does not mislead the lookup.
    St().RsMoyenpaiement->SetIndex(QString());
    EXPECT_EQ(app::PaymentMethodLabel(1), QStringLiteral("Carte Bancaire"));
}

TEST_F(Lookups, IndentedAccountNumbers)
{
    auto &plan = *St().RsPlancpt;
    plan.SetIndex(QStringLiteral("plancpt01"));
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"6", "1", "- 6"},
        {"606", "3", "- - - 606"},
        {"8RESULTAT", "9", "- - - - - - - - - 8RESULTAT"},
    };
    for (auto [account, level, text] : cases) {
        plan.Seek(QStringLiteral("="), {QLatin1String(account), QLatin1String(level)});
        if (plan.NoMatch()) {
            plan.AddNew();
            plan.SetField(QStringLiteral("numcp"), QLatin1String(account));
            plan.SetField(QStringLiteral("pcniv"), QLatin1String(level));
            plan.Update();
        }
        plan.Seek(QStringLiteral("="), {QLatin1String(account), QLatin1String(level)});
        ASSERT_FALSE(plan.NoMatch()) << account;
        EXPECT_EQ(app::IndentedAccountNumber(), QLatin1String(text));
    }
}

TEST_F(Lookups, MissingValuesAreErrorsNotCrashes)
{
    auto &plan = *St().RsPlancpt;
    plan.AddNew();
    plan.SetField(QStringLiteral("numcp"), QVariant());
    plan.SetField(QStringLiteral("pcniv"), QStringLiteral("9"));
    plan.Update();
    plan.SetBookmark(plan.LastModified());
    EXPECT_THROW(app::IndentedAccountNumber(), platform::db::DbError);

    auto &methods = *St().RsMoyenpaiement;
    methods.AddNew();
    methods.SetField(QStringLiteral("nor"), 10);
    methods.SetField(QStringLiteral("Lib"), QVariant());
    methods.Update();
    EXPECT_THROW(app::PaymentMethodLabel(10), platform::db::DbError);

    app::CloseDossierDatabase();
    EXPECT_THROW(app::PaymentMethodLabel(1), platform::db::DbError);
    EXPECT_THROW(app::IndentedAccountNumber(), platform::db::DbError);
}

} // namespace
