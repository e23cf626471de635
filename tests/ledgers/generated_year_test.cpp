// A generated year of a few thousand lines: the totals of the journal, of the ledgers and of an
// account's detail equal the sums of ecr computed here by a plain walk of the table.
#include "app/money.h"
#include "ledgers/account_detail_grid.h"
#include "ledgers/journal_grid.h"
#include "ledgers/journal_panels.h"
#include "ledgers/ledger_grid.h"
#include "ledgers_fixture.h"
#include "platform/db/database.h"

#include <QHash>
#include <QRandomGenerator>

namespace {

using platform::FlexGrid;

struct Sums {
    qint64 debit = 0, credit = 0;
    void Add(qint64 cents, bool debitSide) { (debitSide ? debit : credit) += cents; }
};

class GeneratedYear : public ledgerstest::LedgersFixture {
protected:
    void SetUp() override
    {
        LedgersFixture::SetUp();
        // A fresh year 3 in 2026, pieces of two to five lines on accounts of the chart.
        AddYear(3, QStringLiteral("2026"), 2026, 1, 2026, 12);
        SelectYear(3);
        const char *const accounts[] = {"445660", "512100", "512200", "606100",
                                        "606400", "613200", "618100", "706100"};
        QRandomGenerator rng(2026);
        platform::db::Transaction writes(*app::St().DbDossier);
        int pieces[2] = {0, 0};
        for (int n = 0; n < 900; ++n) {
            const bool expense = rng.bounded(3) != 0;
            const char *journal = expense ? "DP" : "RC";
            const int piece = ++pieces[expense ? 0 : 1];
            const QDate date = QDate(2026, 1, 1).addDays(rng.bounded(365));
            const int size = 2 + rng.bounded(4);
            for (int b = 1; b <= size; ++b) {
                // Now and then a line of amount 0; amounts up to 25,000,000.00 so that the
                // year's totals pass what 32 bits of cents hold.
                const qint64 cents = rng.bounded(12) == 0 ? 0 : 1 + rng.bounded(2500000000LL);
                AddLine({journal, piece, b, accounts[rng.bounded(8)], date, cents,
                         rng.bounded(2) ? 'D' : 'C', "GENERE", "", 1 + int(rng.bounded(9)), 3});
            }
        }
        writes.Commit();

        auto &ecr = *app::St().RsEcr;
        ecr.SetIndex(QString());
        for (ecr.MoveFirst(); !ecr.Eof(); ecr.MoveNext()) {
            if (ecr.Int(QStringLiteral("numex")) != 3)
                continue;
            const qint64 cents = ecr.Cents(QStringLiteral("ecmon"));
            const bool debit = ecr.Text(QStringLiteral("ecsdc")) == QLatin1String("D");
            all.Add(cents, debit);
            byJournal[ecr.Text(QStringLiteral("jocod"))].Add(cents, debit);
            byAccount[ecr.Text(QStringLiteral("numcp"))].Add(cents, debit);
        }
    }

    static QString Amount(qint64 cents) { return app::AmountTextCents(cents); }

    FlexGrid grid;
    Sums all;
    QHash<QString, Sums> byJournal, byAccount;
};

TEST_F(GeneratedYear, TotalsEqualTheSumsOfTheLines)
{
    ASSERT_GT(all.debit, qint64(1) << 31);   // past the 32-bit range of cents

    for (const char *journal : {"DP", "RC"}) {
        ledgers::InitJournalGrid(grid);
        const ledgers::JournalRows rows = ledgers::FillJournal(grid, QString::fromLatin1(journal),
                                                               3, 0, 0);
        const Sums &sums = byJournal[QString::fromLatin1(journal)];
        EXPECT_EQ(rows.yearDebitCents, sums.debit) << journal;
        EXPECT_EQ(rows.yearCreditCents, sums.credit) << journal;
        const int last = grid.Rows() - 1;
        EXPECT_EQ(grid.TextMatrix(last, 4), Amount(sums.debit)) << journal;
        EXPECT_EQ(grid.TextMatrix(last, 5), Amount(sums.credit)) << journal;
        // The month totals add up to the year.
        qint64 months = 0;
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, 3).startsWith(QLatin1String("Tot. Mois")))
                months += app::LeadingAmountCents(grid.TextMatrix(r, 4));
        }
        EXPECT_EQ(months, sums.debit) << journal;
    }

    ledgers::InitLedgerGrid(grid);
    ledgers::LedgerRows rows = ledgers::BuildLedger(grid, 3);
    EXPECT_EQ(rows.totalDebitCents, all.debit);
    EXPECT_EQ(rows.totalCreditCents, all.credit);
    // Each account's header and subtotal carry its sums, and its last line's balance is theirs.
    int accounts = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!grid.MergeRow(r))
            continue;
        ++accounts;
        const Sums &sums = byAccount[grid.TextMatrix(r, 0)];
        int subtotal = r + 1;
        while (grid.TextMatrix(subtotal, 1) != QLatin1String("SOLDE Gl"))
            ++subtotal;
        for (int row : {r, subtotal}) {
            EXPECT_EQ(grid.TextMatrix(row, 5), Amount(sums.debit)) << row;
            EXPECT_EQ(grid.TextMatrix(row, 6), Amount(sums.credit)) << row;
        }
        EXPECT_EQ(grid.TextMatrix(subtotal - 1, 7), grid.TextMatrix(subtotal, 7)) << subtotal;
    }
    EXPECT_EQ(accounts, 8);

    ledgers::InitLedgerGrid(grid);
    rows = ledgers::BuildMonthlyLedger(grid, 3);
    EXPECT_EQ(rows.totalDebitCents, all.debit);
    EXPECT_EQ(rows.totalCreditCents, all.credit);
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 2, 6), Amount(all.credit));

    ledgers::InitDetailGrid(grid, false);
    rows = ledgers::BuildAccountDetail(grid, 3, QStringLiteral("512100"));
    EXPECT_EQ(rows.totalDebitCents, byAccount[QStringLiteral("512100")].debit);
    EXPECT_EQ(rows.totalCreditCents, byAccount[QStringLiteral("512100")].credit);
}

}   // namespace
