// The balance and the 2035-A of the big year against a plain walk of the year's lines.
#include "bench/taxreturn_figures.h"

#include "app/fields.h"
#include "app/state.h"
#include "bench/measure.h"
#include "bench/session.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "taxreturn/balance.h"
#include "taxreturn/tax_lines.h"
#include "taxreturn/tax_return.h"

#include <stdexcept>

namespace bench {

namespace {

// Adds detail accounts of classes 6 and 7, each linked to a line of its side and with totals in
// the year, so that the chart has several hundred accounts.
void GrowChart(int numex, int extra)
{
    app::AppState &s = app::St();
    const QList<taxreturn::TaxLine> lines = taxreturn::ReadTaxLines();
    QStringList receipts, expenses;
    for (const taxreturn::TaxLine &line : lines)
        (line.brec ? receipts : expenses) << line.code;
    platform::db::Transaction write(*s.DbDossier);
    for (int i = 0; i < extra; ++i) {
        const bool receipt = i % 4 == 0;
        const QString number = QStringLiteral("%1%2").arg(receipt ? 7 : 6).arg(80000 + i);
        const QStringList &codes = receipt ? receipts : expenses;
        s.RsPlancpt->AddNew();
        s.RsPlancpt->SetField(fields::numcp, number);
        s.RsPlancpt->SetField(fields::pclib, QStringLiteral("COMPTE %1").arg(i));
        s.RsPlancpt->SetField(fields::pcniv, QStringLiteral("9"));
        s.RsPlancpt->SetField(fields::pcent, QStringLiteral("N"));
        s.RsPlancpt->SetField(fields::a2035,
                              i % 10 == 0 || codes.isEmpty() ? QString() : codes[i % codes.size()]);
        s.RsPlancpt->Update();
        s.RsSoldcpt->AddNew();
        s.RsSoldcpt->SetField(fields::numex, numex);
        s.RsSoldcpt->SetField(fields::numcp, number);
        s.RsSoldcpt->SetCents(fields::debit, receipt ? 1000 : 100000 + i);
        s.RsSoldcpt->SetCents(fields::credit, receipt ? 200000 + i : 500);
        s.RsSoldcpt->Update();
    }
    write.Commit();
}

} // namespace

QList<Figure> TaxReturnFigures(BigYearSession &session, int extraAccounts, int repeats)
{
    const int numex = session.Year().numex;
    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    GrowChart(numex, extraAccounts);
    const qint64 accounts = app::St().RsPlancpt->RecordCount();
    session.Close();

    double walk = 0;
    {
        const PlainDb plain(session.DossierFile());
        walk = BestMs(repeats, [&] {
            WalkRows(plain, QStringLiteral("SELECT numcp, ecmon, ecsdc FROM ecr WHERE numex=?1"),
                     [numex](sqlite3_stmt *st) { sqlite3_bind_int(st, 1, numex); });
        });
    }

    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    platform::FlexGrid grid;
    std::size_t balanceRows = 0, returnRows = 0;
    const double balance = BestMs(repeats, [&] {
        taxreturn::InitBalanceGrid(grid);
        const auto built = taxreturn::BuildBalance(numex);
        taxreturn::FillBalanceGrid(grid, built);
        balanceRows = built.size();
    });
    const double taxReturn = BestMs(repeats, [&] {
        taxreturn::InitTaxReturnGrid(grid);
        const auto built = taxreturn::ComputeTaxReturn(numex);
        taxreturn::FillTaxReturnGrid(grid, built, 0x0000C0);
        returnRows = built.size();
    });
    session.Close();
    const QString reference = QStringLiteral("plain walk of the year's lines");
    return {Compared(QStringLiteral("balance"), balance, reference, walk, 0.1,
                     QStringLiteral("%1 rows, chart of %2 accounts").arg(balanceRows)
                         .arg(accounts)),
            Compared(QStringLiteral("2035-A"), taxReturn, reference, walk, 0.1,
                     QStringLiteral("%1 rows").arg(returnRows))};
}

} // namespace bench
