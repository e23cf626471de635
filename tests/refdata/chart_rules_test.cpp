// The checks and the writing of a chart-of-accounts row, the test of an account in use and the
// deletion it guards, and the list's options kept on the dossier row.
#include "chart_fixture.h"
#include "refdata/account_rules.h"
#include "refdata/chart_options.h"

namespace {

using charttest::ChartFixture;

class AccountRules : public ChartFixture {};

TEST_F(AccountRules, NewAccountChecks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "N°Compte obligatoire!"},
        {"    ", "N°Compte obligatoire!"},
        {"512100", "Compte existant!"},
        {" 512100  ", "Compte existant!"},
        {"512100x", ""},
        {"512", ""},   // a summary account of that number does not stand in the way
        {"6", ""},
        {"6'; --", ""},   // typed text is only ever a value
    };
    for (auto [number, refusal] : cases)
        EXPECT_EQ(refdata::CheckNewAccount(QString::fromUtf8(number)), QString::fromUtf8(refusal))
            << number;
    EXPECT_EQ(Plan().Index(), QStringLiteral("plancpt01"));
}

TEST_F(AccountRules, AddingStoresATrimmedEntryAccountLeftCurrent)
{
    refdata::SaveAccount(true, {QStringLiteral("  512300 "), QStringLiteral(" CAISSE "), "20"});
    EXPECT_EQ(Plan().Text(QStringLiteral("numcp")), QStringLiteral("512300"));
    ASSERT_TRUE(FindAccount(QStringLiteral("512300")));
    EXPECT_EQ(Plan().Text(QStringLiteral("pcniv")), QStringLiteral("9"));
    EXPECT_EQ(Plan().Text(QStringLiteral("pcent")), QStringLiteral("N"));
    EXPECT_EQ(Plan().Text(QStringLiteral("pclib")), QStringLiteral(" CAISSE "));
    // Outside classes 6 and 7 no link is stored, whatever was chosen on the way.
    EXPECT_EQ(Plan().Text(QStringLiteral("a2035")), QString());

    refdata::SaveAccount(true, {QStringLiteral("618500"), QString(), "26"});
    EXPECT_EQ(Stored(QStringLiteral("618500"), "a2035"), QStringLiteral("26"));
    EXPECT_EQ(Stored(QStringLiteral("618500"), "pclib"), QString());
    // A summary row and an entry row may share a number.
    refdata::SaveAccount(true, {QStringLiteral("606"), QStringLiteral("ACHATS"), ""});
    EXPECT_EQ(Stored(QStringLiteral("606"), "pclib"), QStringLiteral("ACHATS"));
}

TEST_F(AccountRules, ModifyingKeepsTheNumberAndDropsLinksOutsideSixAndSeven)
{
    struct Case {
        const char *account, *label, *link, *storedLink;
    };
    const Case cases[] = {
        {"606100", "EAU", "27", "27"},
        {"606400", "FOURNITURES", "99ZZ", "99ZZ"},   // a line that is gone is still kept
        {"706100", "HONORAIRES", "", ""},
        {"512100", "BANQUE", "20", ""},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(FindAccount(QString::fromLatin1(c.account)));
        const qint64 row = Plan().Bookmark();
        refdata::SaveAccount(false, {QStringLiteral("999999"), QString::fromLatin1(c.label),
                                     QString::fromLatin1(c.link)});
        EXPECT_EQ(Plan().Bookmark(), row);
        EXPECT_EQ(Stored(QString::fromLatin1(c.account), "pclib"), QString::fromLatin1(c.label));
        EXPECT_EQ(Stored(QString::fromLatin1(c.account), "a2035"),
                  QString::fromLatin1(c.storedLink))
            << c.account;
    }
    EXPECT_FALSE(FindAccount(QStringLiteral("999999")));
}

TEST_F(AccountRules, AccountInUseByEntryLinesOfAnyYear)
{
    AddEntryLine(1, QStringLiteral("606100"));
    AddEntryLine(3, QStringLiteral("606400"));   // a closed year counts as well
    EXPECT_TRUE(refdata::AccountInUse(QStringLiteral("606100")));
    EXPECT_TRUE(refdata::AccountInUse(QStringLiteral("606400")));
    EXPECT_FALSE(refdata::AccountInUse(QStringLiteral("606")));   // only a prefix of one
    EXPECT_FALSE(refdata::AccountInUse(QStringLiteral("613200")));
    EXPECT_FALSE(refdata::AccountInUse(QStringLiteral("706100")));   // after the last line
    EXPECT_EQ(app::St().RsEcr->Index(), QStringLiteral("ecr04"));
}

// Only an entry account that no entry line names goes.
TEST_F(AccountRules, DeletionOfUnusedEntryAccountsOnly)
{
    AddEntryLine(3, QStringLiteral("606100"));
    const struct {
        const char *numcp;
        const char *pcniv;
        bool deleted;
    } cases[] = {{"606100", "9", false}, {"606400", "9", true}, {"7", "1", false}};
    for (const auto &c : cases) {
        auto &plan = Plan();
        const QVariantList key{QString::fromLatin1(c.numcp), QString::fromLatin1(c.pcniv)};
        plan.SetIndex(QStringLiteral("plancpt01"));
        plan.Seek(QStringLiteral("="), key);
        ASSERT_FALSE(plan.NoMatch()) << c.numcp;
        EXPECT_EQ(refdata::DeleteEntryAccount(), c.deleted) << c.numcp;
        plan.Seek(QStringLiteral("="), key);
        EXPECT_EQ(plan.NoMatch(), c.deleted) << c.numcp;
    }
}

TEST_F(AccountRules, ListOptionsKeptOnTheDossierRow)
{
    EXPECT_EQ(refdata::StoredChartOptions().entryAccountsOnly, false);
    for (const refdata::ChartOptions options :
         {refdata::ChartOptions{true, false, true}, refdata::ChartOptions{false, true, false}}) {
        refdata::SaveChartOptions(options);
        const refdata::ChartOptions stored = refdata::StoredChartOptions();
        EXPECT_EQ(stored.entryAccountsOnly, options.entryAccountsOnly);
        EXPECT_EQ(stored.only2035For67, options.only2035For67);
        EXPECT_EQ(stored.by2035Line, options.by2035Line);
        EXPECT_EQ(app::St().RsDossier->Field(QStringLiteral("bcheck3")).toBool(),
                  options.by2035Line);
    }
}

}   // namespace

// The chart's rules by number and level, which the entry checks, the 2035-A, the balance and the
// reconciliation all ask.
TEST(AccountClasses, ByNumberAndLevel)
{
    struct Case {
        const char *number;
        int digit;
        bool expense, receipt, treasury;
    };
    for (const Case &c :
         {Case{"606100", 6, true, false, false}, Case{"706000", 7, false, true, false},
          Case{"512000", 5, false, false, true}, Case{"108000", 1, false, false, true},
          Case{"108", 1, false, false, true}, Case{"101300", 1, false, false, false},
          Case{"445660", 4, false, false, false}, Case{"A12", -1, false, false, false},
          Case{"", -1, false, false, false}}) {
        const QString n = QString::fromLatin1(c.number);
        EXPECT_EQ(refdata::ClassDigit(n), c.digit) << c.number;
        EXPECT_EQ(refdata::IsExpenseAccount(n), c.expense) << c.number;
        EXPECT_EQ(refdata::IsReceiptAccount(n), c.receipt) << c.number;
        EXPECT_EQ(refdata::FeedsTaxReturn(n), c.expense || c.receipt) << c.number;
        EXPECT_EQ(refdata::IsTreasuryAccount(n), c.treasury) << c.number;
    }
    EXPECT_TRUE(refdata::IsEntryLevel(QStringLiteral("9")));
    for (const char *level : {"1", "2", "8", "", "99"})
        EXPECT_FALSE(refdata::IsEntryLevel(QString::fromLatin1(level))) << level;
}
