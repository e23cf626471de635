// Statements, bank-only lines and the statement date: numbering, date rules, amounts.
#include "bankrec_fixture.h"

#include "bankrec/statement_rules.h"

namespace {

using bankrec::BankLineInput;
using bankrec::StatementInput;
using bankrectest::Account;

// Uses only the fixture's data: no statements exist when a test begins.
class StatementRules : public bankrectest::BankFixture {};

TEST_F(StatementRules, NumberingFollowsTheAccountsOwnHighestStatement)
{
    EXPECT_EQ(bankrec::NextStatementNumber(Account), 0);
    // Other accounts and other years do not count.
    auto &rs = *app::St().RsCrabr;
    // A statement 7 of year 2 on Account and a statement 7 of year 1 on 512200; the current year
    // is 1, so neither changes the next number.
    for (const auto &[year, account] :
         {std::pair{2, Account}, std::pair{1, QStringLiteral("512200")}}) {
        rs.AddNew();
        rs.SetField(QStringLiteral("numex"), year);
        rs.SetField(QStringLiteral("numcp"), account);
        rs.SetField(QStringLiteral("numr"), 7);
        rs.Update();
    }
    EXPECT_EQ(bankrec::NextStatementNumber(Account), 0);
    AddStatement(0, QDate(2023, 12, 31), 0, "C");
    // With only statement 0, the next is 1: the highest number plus one.
    EXPECT_EQ(bankrec::NextStatementNumber(Account), 1);
    // Past 999 the numbers go on and are never given twice.
    AddStatement(1000, QDate(2024, 3, 1), 0, "C");
    // 1000 gives 1001, not a lower or reused number.
    EXPECT_EQ(bankrec::NextStatementNumber(Account), 1001);
    EXPECT_EQ(bankrec::StatementDate(Account, 1000), QDate(2024, 3, 1));
    // A statement that does not exist has no date, so an invalid QDate comes back.
    EXPECT_FALSE(bankrec::StatementDate(Account, 5).isValid());
}

TEST_F(StatementRules, StatementChecks)
{
    // previous is statement 1's date; last is the year's last day.
    const QDate previous(2024, 1, 31), last(2024, 12, 31);
    const QString noSide = QStringLiteral("Sur le relevé, le solde est débiteur ou créditeur ?");
    const QString badDate = QStringLiteral("date incorrecte !");
    const QString badAmount = QStringLiteral("montant incorrect !");
    const struct {
        bool debit, credit;
        const char *date, *amount;
        int number;
        QString message;
    } cases[] = {
        {false, false, "15/13/2024", "1", 2, noSide},   // no side: first, even with a bad date
        {true, false, "01/02/2024", "10.50", 2, {}},
        {false, true, "31/12/2024", "0.00", 2, {}},     // the year's last day
        {true, false, "31/01/2024", "1", 2, badDate},   // the previous statement's date
        {true, false, "30/01/2024", "1", 2, badDate},
        {true, false, "01/01/2025", "1", 2, badDate},   // after the year
        {true, false, "", "1", 2, badDate},
        {true, false, "32/01/2024", "1", 2, badDate},
        {true, false, "01/01/1990", "1", 0, {}},   // the opening balance: no date rule
        {true, false, "", "", -1, {}},             // a change: empty amount is 0
        {true, false, "01/03/2024", "12a", 2, badAmount},
        {true, false, "01/03/2024", "-25.10", 2, {}},
    };
    for (const auto &c : cases) {
        StatementInput in{c.debit, c.credit, QString::fromLatin1(c.date),
                          QString::fromLatin1(c.amount)};
        // The message must match exactly; an empty QString means the input is accepted.
        EXPECT_EQ(bankrec::CheckStatement(in, c.number, previous, last), c.message)
            << c.date << " " << c.amount;
    }
}

TEST_F(StatementRules, BalancesAreStoredPositiveWithTheirSide)
{
    auto &rs = *app::St().RsCrabr;
    // Number 0 is dated 31/12/2023 even with no date typed; 1250.5 becomes 125050 cents on the
    // credit side.
    bankrec::SaveStatement({false, true, QString(), QStringLiteral("1250.5")}, Account, 0);
    EXPECT_EQ(rs.Int(QStringLiteral("numr")), 0);
    EXPECT_EQ(rs.Date(QStringLiteral("datfin")), QDate(2023, 12, 31));
    EXPECT_EQ(rs.Cents(QStringLiteral("ecmon")), 125050);
    EXPECT_EQ(rs.Text(QStringLiteral("ecsdc")), QStringLiteral("C"));
    // A negative amount is stored positive on the other side: -40 debit becomes 4000 cents credit.
    bankrec::SaveStatement({true, false, QStringLiteral("29/02/2024"), QStringLiteral("-40")},
                           Account, 1);
    EXPECT_EQ(rs.Date(QStringLiteral("datfin")), QDate(2024, 2, 29));
    EXPECT_EQ(rs.Cents(QStringLiteral("ecmon")), 4000);
    EXPECT_EQ(rs.Text(QStringLiteral("ecsdc")), QStringLiteral("C"));
    // A change keeps number and date.
    bankrec::SaveStatement({true, false, QStringLiteral("01/01/2000"), QStringLiteral("7")},
                           Account, -1);
    EXPECT_EQ(rs.Int(QStringLiteral("numr")), 1);
    EXPECT_EQ(rs.Date(QStringLiteral("datfin")), QDate(2024, 2, 29));
    EXPECT_EQ(rs.Cents(QStringLiteral("ecmon")), 700);
    EXPECT_EQ(rs.Text(QStringLiteral("ecsdc")), QStringLiteral("D"));
    // Half a cent goes away from zero, as in the voucher entry's boxes (not 1.00 from a double).
    bankrec::SaveStatement({true, false, QString(), QStringLiteral("1.005")}, Account, -1);
    EXPECT_EQ(rs.Cents(QStringLiteral("ecmon")), 101);
    // Changes add no rows: two statements saved, two rows.
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_F(StatementRules, BankLineChecksAndSequence)
{
    // The year runs from 01/01/2024 to 31/12/2024, both days accepted.
    const QDate first(2024, 1, 1), last(2024, 12, 31);
    const struct {
        bool debit, credit;
        const char *date, *amount;
        const char *message;
    } cases[] = {
        {false, false, "01/02/2024", "5", "Sur le relevé, le solde est débiteur ou créditeur ?"},
        {true, false, "01/01/2024", "5", ""},
        {false, true, "31/12/2024", "-5", ""},
        {true, false, "31/12/2023", "5", "date incorrecte (hors exercice)"},
        {true, false, "01/01/2025", "5", "date incorrecte (hors exercice)"},
        {true, false, "", "5", "date incorrecte (hors exercice)"},
        {true, false, "01/02/2024", "0.00", "montant incorrect !"},
        {true, false, "01/02/2024", "", "montant incorrect !"},
        {true, false, "01/02/2024", "x", "montant incorrect !"},
    };
    for (const auto &c : cases) {
        BankLineInput in{c.debit, c.credit, QString::fromLatin1(c.date),
                         QString::fromLatin1(c.amount)};
        EXPECT_EQ(bankrec::CheckBankLine(in, first, last), QString::fromUtf8(c.message))
            << c.date << " " << c.amount;
    }

    auto &ajb = *app::St().RsAjb;
    const QString d1 = QStringLiteral("05/03/2024"), d2 = QStringLiteral("06/03/2024");
    // First line on 05/03: numpi 1, credit, banqt 4 and numr -1.
    bankrec::SaveBankLine({false, true, d1, QStringLiteral("12.30")}, Account, 4);
    EXPECT_EQ(ajb.Int(QStringLiteral("numpi")), 1);
    EXPECT_EQ(ajb.Text(QStringLiteral("ecsdc")), QStringLiteral("C"));
    EXPECT_EQ(ajb.Int(QStringLiteral("banqt")), 4);
    EXPECT_EQ(ajb.Int(QStringLiteral("numr")), -1);
    bankrec::SaveBankLine({true, false, d1, QStringLiteral("-1")}, Account, 5);
    // A second line on the same date gets numpi 2; -1 debit becomes 100 cents credit.
    EXPECT_EQ(ajb.Int(QStringLiteral("numpi")), 2);
    EXPECT_EQ(ajb.Text(QStringLiteral("ecsdc")), QStringLiteral("C"));
    EXPECT_EQ(ajb.Cents(QStringLiteral("ecmon")), 100);
    bankrec::SaveBankLine({true, false, d2, QStringLiteral("1")}, Account, 5);
    // A new date starts numpi again at 1.
    EXPECT_EQ(ajb.Int(QStringLiteral("numpi")), 1);
    EXPECT_EQ(ajb.Text(QStringLiteral("ecsdc")), QStringLiteral("D"));
}

TEST_F(StatementRules, StatementDateReachesTheDayAfterTheYear)
{
    // A year from July to June, to show that the reach does not depend on the calendar year.
    const QDate first(2024, 7, 1), last(2025, 6, 30);
    const struct {
        QDate date;
        bool accepted;
    } cases[] = {{{2024, 7, 1}, true},
                 {{2025, 7, 1}, true},
                 {{2024, 6, 30}, false},
                 {{2025, 7, 2}, false},
                 {{100, 1, 1}, false}};
    // Accepted from the first day through the day after the last: 01/07/2025 yes, 02/07/2025 and
    // 30/06/2024 no.
    for (const auto &c : cases)
        EXPECT_EQ(bankrec::DateInReach(c.date, first, last), c.accepted)
            << c.date.toString().toStdString();
}

}   // namespace
