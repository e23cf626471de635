// The balance and the 2035-A of the big year against a plain read of the chart joined to the
// account totals, what both read; each built as its window builds it, stepping a progress bar on
// screen once per row.
#include "bench/taxreturn_figures.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/bar_progress.h"
#include "bench/measure.h"
#include "bench/session.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid.h"
#include "taxreturn/balance.h"
#include "taxreturn/tax_lines.h"
#include "taxreturn/tax_return.h"

#include <QFile>
#include <QWidget>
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

}   // namespace

QList<Figure> TaxReturnFigures(BigYearSession &session, int extraAccounts, int repeats)
{
    const int numex = session.Year().numex;
    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    GrowChart(numex, extraAccounts);
    const qint64 accounts = app::St().RsPlancpt->RecordCount();
    session.Close();
    // The program holds its dossier alone: the plain reads go to a copy of the same file, in
    // turn with the program, so that both meet the same load of the machine.
    const QString plainFile = session.Folder() + QStringLiteral("/plain-taxreturn.mdb");
    QFile::remove(plainFile);
    if (!QFile::copy(session.DossierFile(), plainFile))
        throw std::runtime_error("cannot copy the dossier");
    const PlainDb plain(plainFile);
    const auto bindYear = [numex](sqlite3_stmt *st) { sqlite3_bind_int(st, 1, numex); };
    // What both read: the chart, each account with its totals of the year.
    const auto chartWithTotals = [&] {
        const auto start = Clock::now();
        WalkRows(plain,
                 QStringLiteral("SELECT p.numcp, p.pclib, p.pcniv, p.a2035, s.debit, s.credit "
                                "FROM plancpt p LEFT JOIN soldcpt s "
                                "ON s.numex = ?1 AND s.numcp = p.numcp ORDER BY p.numcp"),
                 bindYear);
        return MsSince(start);
    };
    // Their former reference: every line of the year, work neither does.
    const double walk = BestMs(repeats, [&] {
        WalkRows(plain, QStringLiteral("SELECT numcp, ecmon, ecsdc FROM ecr WHERE numex=?1"),
                 bindYear);
    });

    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    platform::FlexGrid grid;
    // The windows' bar at its size on screen, in a window that is shown.
    QWidget window;
    window.resize(800, 100);
    platform::ProgressBar bar(&window);
    bar.setGeometry(10, 10, 245, 9);
    bar.setTextVisible(false);
    bar.setVisible(false);
    window.show();
    std::size_t balanceRows = 0, returnRows = 0;
    const Interleaved balance = InterleavedMs(
        repeats,
        [&] {
            taxreturn::InitBalanceGrid(grid);
            app::ui::BarProgress progress(&bar);
            const auto built = taxreturn::BuildBalance(numex, progress.get());
            taxreturn::FillBalanceGrid(grid, built);
            balanceRows = built.size();
        },
        chartWithTotals);
    const Interleaved taxReturn = InterleavedMs(
        repeats,
        [&] {
            taxreturn::InitTaxReturnGrid(grid);
            app::ui::BarProgress progress(&bar);
            const auto built = taxreturn::ComputeTaxReturn(numex, progress.get());
            taxreturn::FillTaxReturnGrid(grid, built, 0x0000C0);
            returnRows = built.size();
        },
        chartWithTotals);
    session.Close();
    const QString reference = QStringLiteral("plain read of chart joined to totals");
    const QString former = QStringLiteral("plain walk of the year's lines");
    const QString runs = QStringLiteral("median of %1 in turn").arg(repeats);
    return {WithFormer(Compared(QStringLiteral("balance"), balance.medianMs, reference,
                                balance.referenceMedianMs, 3,
                                QStringLiteral("%1 rows, chart of %2 accounts; %3")
                                    .arg(balanceRows)
                                    .arg(accounts)
                                    .arg(runs)),
                       former, walk),
            WithFormer(Compared(QStringLiteral("2035-A"), taxReturn.medianMs, reference,
                                taxReturn.referenceMedianMs, 3,
                                QStringLiteral("%1 rows; %2").arg(returnRows).arg(runs)),
                       former, walk)};
}

}   // namespace bench
