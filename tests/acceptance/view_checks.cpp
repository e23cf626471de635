// The whole-year run's checks of the views: the journals, the general ledger, the balance and
// the 2035-A, each read from its window's grid and compared with the books as typed.
#include "acceptance/whole_year.h"

#include "app/money.h"
#include "ledgers/journal_window.h"
#include "ledgers/ledger_window.h"
#include "support/scripted_ui.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/tax_return_window.h"

#include <algorithm>

namespace acceptance {

// The grid of a view window opened from the "Voir" menu, cell by cell, once built.
template <typename Window>
QList<QStringList> WholeYear::View(QAction *item, const QString &name,
                                   std::function<bool(Window &)> built)
{
    testsupport::ScriptedUi ui;
    QList<QStringList> cells;
    ui.onShow(name, [&cells, built](QWidget *widget) {
        auto &w = *qobject_cast<Window *>(widget);
        // Waits for the grid to be filled and, when a `built` condition is given, for that too; an
        // empty `built` adds no condition.
        WaitUntil([&w, built] { return w.GridReady && (!built || built(w)); });
        // Row 0 is copied as well, so each index into `cells` matches the grid's own row number.
        for (int r = 0; r < w.Mg->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < w.Mg->Cols(); ++c)
                row << w.Mg->TextMatrix(r, c);
            cells << row;
        }
        Click(w.Command1);
    });
    // `cells` is read only after this menu choice returns, so the window must have been shown and
    // copied by then; the next check asserts it was shown exactly once.
    acceptance::Choose(main->mnuvoir, item);
    EXPECT_EQ(ui.shown(), QStringList{name});
    return cells;
}

// Totals of the books as typed, by account, and for a journal.
QMap<QString, Sides> WholeYear::AccountSides() const
{
    QMap<QString, Sides> sides;
    for (const BookLine &l : books)
        (l.debit ? sides[l.account].debit : sides[l.account].credit) += l.cents;
    return sides;
}

qint64 WholeYear::JournalTotal(const QString &journal) const
{
    qint64 total = 0;
    for (const BookLine &l : books)
        total += l.journal == journal && l.debit ? l.cents : 0;
    return total;
}

// The 2035-A's result in whole euros: each line's total rounded, receipts minus expenses.
qint64 WholeYear::ReturnResult() const
{
    QMap<QString, qint64> perLine;
    for (const BookLine &l : books) {
        if (ReturnLines.contains(l.account))
            perLine[ReturnLines[l.account]] += l.debit ? -l.cents : l.cents;
    }
    qint64 euros = 0;
    for (auto it = perLine.cbegin(); it != perLine.cend(); ++it)
        euros += (it.value() < 0 ? -1 : 1) * ((std::abs(it.value()) + 50) / 100);
    return euros;
}

// The journals, the general ledger, the balance and the 2035-A tell the books' story.
void WholeYear::ExpectViewsTellTheBooks()
{
    for (const auto &[item, journal] : {std::pair{main->mnuvdep, QStringLiteral("DP")},
                                        std::pair{main->mnuvrec, QStringLiteral("RC")}}) {
        const QList<QStringList> grid = View<ledgers::Vjour>(item, QStringLiteral("Vjour"));
        ASSERT_FALSE(grid.isEmpty());
        // The journal's last row is its total row. Both columns 4 and 5 must equal the debit
        // total, so the journal must balance.
        const QStringList &total = grid.last();
        EXPECT_TRUE(total[3].startsWith(QStringLiteral("Total Ex."))) << total[3].toStdString();
        EXPECT_EQ(total[4], AmountText(JournalTotal(journal))) << journal.toStdString();
        EXPECT_EQ(total[5], AmountText(JournalTotal(journal))) << journal.toStdString();
    }

    const QMap<QString, Sides> sides = AccountSides();
    const QList<QStringList> ledger = View<ledgers::Vgl>(main->mnugl, QStringLiteral("Vgl"));
    int accountTotals = 0;
    for (const QStringList &row : ledger) {
        // Only rows whose column 1 reads "SOLDE Gl" are account totals.
        if (row[1] != QLatin1String("SOLDE Gl"))
            continue;
        ++accountTotals;
        ASSERT_TRUE(sides.contains(row[0])) << row[0].toStdString();
        const Sides &s = sides[row[0]];
        EXPECT_EQ(row[5], AmountOrEmpty(s.debit)) << row[0].toStdString();
        EXPECT_EQ(row[6], AmountOrEmpty(s.credit)) << row[0].toStdString();
        // `Balance()` is the absolute difference, so only its size is checked, not which side it
        // falls on.
        EXPECT_EQ(row[7].trimmed(), AmountText(s.Balance())) << row[0].toStdString();
    }
    // The number of account totals must equal the number of accounts in the books.
    EXPECT_EQ(accountTotals, sides.size());

    const QList<QStringList> balance = View<taxreturn::Vbal>(
        main->mnubal, QStringLiteral("Vbal"), [](taxreturn::Vbal &w) { return w.CellTracking; });
    qint64 result = 0;
    for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
        const auto row = std::find_if(balance.cbegin(), balance.cend(),
                                      [&](const QStringList &r) { return r[5] == it.key(); });
        ASSERT_NE(row, balance.cend()) << it.key().toStdString();
        EXPECT_EQ((*row)[2], AmountText(it->debit)) << it.key().toStdString();
        EXPECT_EQ((*row)[3], AmountText(it->credit)) << it.key().toStdString();
        EXPECT_EQ((*row)[4].trimmed(), AmountText(it->Balance())) << it.key().toStdString();
        // Only accounts starting with 6 or 7 go into the result: their credits minus their debits.
        if (it.key().startsWith(QLatin1Char('6')) || it.key().startsWith(QLatin1Char('7')))
            result += it->credit - it->debit;
    }
    EXPECT_EQ(balance.last()[5], QStringLiteral("8RESULTAT"));
    EXPECT_EQ(balance.last()[4], AmountText(result));

    const QList<QStringList> taxReturn = View<taxreturn::V2035>(
        main->mnuv2035, QStringLiteral("V2035"),
        [](taxreturn::V2035 &w) { return w.CellTracking; });
    ASSERT_FALSE(taxReturn.isEmpty());
    EXPECT_EQ(taxReturn.last()[1], QStringLiteral("Résultat :"));
    // The 2035-A result is compared with the per-line rounded euros from `ReturnResult`, not with
    // the cent totals.
    EXPECT_EQ(taxReturn.last()[3].trimmed(), QString::number(ReturnResult()));
}

}   // namespace acceptance
