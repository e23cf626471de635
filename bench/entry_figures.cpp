// The month list, saving pieces, the deletion of the last piece and the validation of the big
// year.
#include "bench/entry_figures.h"

#include "app/fields.h"
#include "app/piece_balance.h"
#include "app/state.h"
#include "bench/measure.h"
#include "bench/piece_figures.h"
#include "bench/session.h"
#include "entry/month_list_grid.h"
#include "entry/piece_deletion.h"
#include "entry/validation_rules.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

#include <map>
#include <stdexcept>

namespace bench {

namespace {

// Best of `runs` builds of the month list; the number of lines it lists.
std::pair<double, int> BuildTime(const entry::MonthQuery &q, int runs)
{
    // Each run builds a new grid and list, and the line count is reset, so the count returned is
    // that of the last run. Counting starts at grid row 2, and only rows whose RowLine is nonzero
    // count.
    int lines = 0;
    const double best = BestMs(runs, [&] {
        platform::FlexGrid grid;
        entry::MonthListGrid list(grid);
        list.InitGrid();
        list.Build(q);
        lines = 0;
        for (int r = 2; r < grid.Rows(); ++r)
            lines += list.RowLine(r) != 0;
    });
    return {best, lines};
}

void OpenOrThrow(BigYearSession &session)
{
    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
}

// Runs statements on the closed dossier (the program holds it exclusively while open).
double Sql(BigYearSession &session, const QString &sql)
{
    // Closes the session first, and the temporary connection ends with the statement; the session
    // stays closed until the caller reopens it.
    session.Close();
    return PlainDb(session.DossierFile()).ExecMs(sql);
}

}   // namespace

QList<Figure> EntryFigures(BigYearSession &session)
{
    const BigYear &year = session.Year();
    // The busiest month of the expenses; January of the expenses is thinned to one piece in
    // twenty, a small month among the same lines.
    std::map<int, int> perMonth;
    for (const EntryLine &l : session.Lines())
        perMonth[int(l.jomois)] += l.jocod == QLatin1String("DP");
    // January is never chosen, and a tie keeps the earlier month: 8,000 lines in both February and
    // March keep 2.
    int busiest = 2;
    for (const auto &[month, n] : perMonth) {
        if (month != 1 && n > perMonth[busiest])
            busiest = month;
    }
    // Keeps the DP January pieces whose number is a multiple of 20: 20 and 40 stay, 21 goes.
    Sql(session, QStringLiteral("DELETE FROM ecr WHERE jocod = 'DP' AND jomois = 1 "
                                "AND pinum % 20 <> 0"));
    OpenOrThrow(session);
    const auto [largeMs, largeLines] = BuildTime(
        {year.numex, QStringLiteral("DP"), busiest, year.year, true}, 5);
    const auto [smallMs,
                smallLines] = BuildTime({year.numex, QStringLiteral("DP"), 1, year.year, true}, 5);
    // Microseconds per line, with at least 1 line: 40 ms over 8,000 lines gives 40 * 1000 / 8000 =
    // 5.
    const double perLarge = largeMs * 1000 / std::max(1, largeLines);
    const double perSmall = smallMs * 1000 / std::max(1, smallLines);
    QList<Figure> figures;
    figures << Alone(
        QStringLiteral("month list, busiest month (%1/%2)").arg(busiest).arg(year.year), largeMs,
        QStringLiteral("%1 lines").arg(largeLines));
    Figure linear = Compared(QStringLiteral("month list, us per line: small month"), perSmall,
                             QStringLiteral("us per line of the busiest month"), perLarge, 1.5,
                             QStringLiteral("%1 lines in the small month").arg(smallLines));
    figures << linear;
    figures << PieceFigures(year);

    app::St().JournalCode = QStringLiteral("DP");
    // The last piece deleted is the year's pinumd, read from the open year record while the
    // journal is set to DP.
    const int last = int(app::St().RsExo->Int(fields::pinumd));
    auto start = Clock::now();
    // The note is empty when the piece is deleted and REFUSED otherwise.
    const auto outcome = entry::DeleteLastPiece(last);
    figures << Alone(QStringLiteral("delete the last piece"), MsSince(start),
                     outcome == entry::PieceDeletion::Deleted ? QString()
                                                              : QStringLiteral("REFUSED"));

    // Every line a draft, then all months of both journals validated at the year's last day.
    const QString drafts = QStringLiteral("UPDATE ecr SET bval = 0");
    // Every line becomes a draft again, on the closed file, before the session reopens.
    Sql(session, drafts);
    OpenOrThrow(session);
    const QDate date(year.year, 12, 31);
    QList<entry::ValidationMonth> months;
    start = Clock::now();
    // Each draft month is kept with its journal, DP first, then RC.
    for (const QString &journal : {QStringLiteral("DP"), QStringLiteral("RC")}) {
        for (const entry::JournalMonth &m : entry::DraftMonths(journal))
            months.append({journal, m});
    }
    const auto check = entry::CheckValidationDate(date, date.addDays(1), months,
                                                  entry::DateRules::AllMonths);
    // Covers both the listing and the date check.
    const double listMs = MsSince(start);
    // The checks that every piece concerned balances, on the same drafts: the validation's
    // (every month of both journals) and the year closing's.
    QString refusal;
    const double balanceMs = BestMs(3, [&] { refusal = entry::UnbalancedRefusal(months); });
    qsizetype unbalanced = 0;
    const double closingMs = BestMs(
        3, [&] { unbalanced = app::UnbalancedPiecesOf(app::YearScope(year.numex)).size(); });
    start = Clock::now();
    // Returns the number of lines marked; only this call is in validateMs.
    const qint64 marked = entry::ValidateMonths(months, date);
    const double validateMs = MsSince(start);

    // The lines become drafts again, so the plain UPDATE starts from the same state; the session
    // is left closed on return.
    Sql(session, drafts);
    const double plainMs = Sql(
        session, QStringLiteral("BEGIN; UPDATE ecr SET bval = 1, datval = '%1', opdat = CASE "
                                "WHEN opdat > '%1' THEN '%1' ELSE opdat END WHERE numex = %2 "
                                "AND bval = 0 AND jocod IN ('DP', 'RC'); COMMIT;")
                     .arg(date.toString(Qt::ISODate))
                     .arg(year.numex));
    figures << Compared(QStringLiteral("validation of all months, both journals"), validateMs,
                        QStringLiteral("plain UPDATE, one transaction"), plainMs, 3,
                        QStringLiteral("%1 lines, %2 months; listing and date rules %3 ms%4")
                            .arg(marked)
                            .arg(months.size())
                            .arg(listMs, 0, 'f', 1)
                            .arg(check.accepted ? QString() : QStringLiteral(" (REFUSED)")));
    const QString validation = QStringLiteral("the validation itself");
    figures << Compared(QStringLiteral("validation's unbalanced-piece check"), balanceMs,
                        validation, validateMs, 0.2,
                        refusal.isEmpty() ? QStringLiteral("best of 3; every piece balances")
                                          : QStringLiteral("best of 3; REFUSED"));
    figures << Compared(QStringLiteral("year closing's unbalanced-piece check"), closingMs,
                        validation, validateMs, 0.2,
                        QStringLiteral("best of 3; %1 unbalanced").arg(unbalanced));
    return figures;
}

}   // namespace bench
