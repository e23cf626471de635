/*
 * Checks the text helpers: the eight-digit date key, the payment method label read from
 * RsMoyenpaiement, and the account number indented by its level read from the current RsPlancpt
 * row. A fixture opens dossier D1's database for the lookups, and the last test shows that null
 * fields or a closed database raise DbError rather than crash.
 */
#include "app/database_open.h"
#include "app/text_helpers.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"

namespace {

using app::St;

TEST(DateKeyText, EightDigits)
{
    // Year, month and day are zero-padded to four, two and two digits: year 100 gives "0100", then
    // "01" and "01"; an invalid date throws.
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
    // Codes 0 and 10, which have no row, fall back to "Autre".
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
    // One "- " per level before the number: level 3 gives three dashes before 606, and level 9
    // gives nine.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"6", "1", "- 6"},
        {"606", "3", "- - - 606"},
        {"8RESULTAT", "9", "- - - - - - - - - 8RESULTAT"},
    };
    for (auto [account, level, text] : cases) {
        // The row is added only when missing, then sought again so it is the current row that
        // IndentedAccountNumber reads.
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
    // Code 10 gave "Autre" without a row; with a row whose Lib is null, the lookup throws instead.
    methods.SetField(QStringLiteral("nor"), 10);
    methods.SetField(QStringLiteral("Lib"), QVariant());
    methods.Update();
    EXPECT_THROW(app::PaymentMethodLabel(10), platform::db::DbError);

    app::CloseDossierDatabase();
    EXPECT_THROW(app::PaymentMethodLabel(1), platform::db::DbError);
    EXPECT_THROW(app::IndentedAccountNumber(), platform::db::DbError);
}

}   // namespace
