// The month list and the validation on the generated big year (100,000 lines by default):
// building the month list of the busiest month, and the time per listed line for a small and a
// large month (their ratio shows whether the build stays linear in the month's lines); deleting
// the last piece; validating every month of both journals, against a plain SQLite UPDATE of the
// same rows in one transaction.
// Usage: bench_entry [lines]   (QT_QPA_PLATFORM=offscreen on a machine with no display)
#include "app/state.h"
#include "bench/big_year.h"
#include "entry/month_list_grid.h"
#include "entry/piece_deletion.h"
#include "entry/validation_rules.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

using bench::Clock;
using bench::MsSince;

void OpenDossier(const QString &path, int numex)
{
    app::ResetState();
    app::AppState &s = app::St();
    s.DbDossier = platform::db::Database::Open(path);
    const std::pair<std::unique_ptr<platform::db::Recordset> *, const char *> tables[] = {
        {&s.RsEcr, "ecr"}, {&s.RsExo, "exo"}, {&s.RsPlancpt, "plancpt"},
        {&s.RsSoldcpt, "soldcpt"}, {&s.RsMoyenpaiement, "Moyenpaiement"}};
    for (const auto &[cursor, table] : tables)
        *cursor = s.DbDossier->OpenTable(QString::fromLatin1(table));
    s.RsEcr->SetIndex(QStringLiteral("ecr01"));
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    s.RsSoldcpt->SetIndex(QStringLiteral("soldcpt01"));
    s.RsMoyenpaiement->SetIndex(QStringLiteral("moyenpaiement1"));
    s.RsExo->SetIndex(QStringLiteral("exo01"));
    s.RsExo->Seek(QStringLiteral("="), {numex});
    s.CurrentFiscalYear = numex;
}

void CloseDossier()
{
    app::ResetState();
}

// Runs SQL on the closed file (the program's connection holds it exclusively while open).
double Sql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    platform::db::RegisterCollation(db);
    const auto start = Clock::now();
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
    }
    const double ms = MsSince(start);
    sqlite3_close(db);
    return ms;
}

// Best of `runs` builds of the month list; the number of lines it lists.
std::pair<double, int> BuildTime(const entry::MonthQuery &q, int runs)
{
    double best = 1e300;
    int lines = 0;
    for (int i = 0; i < runs; ++i) {
        platform::FlexGrid grid;
        entry::MonthListGrid list(grid);
        list.InitGrid();
        const auto start = Clock::now();
        list.Build(q);
        best = std::min(best, MsSince(start));
        lines = 0;
        for (int r = 2; r < grid.Rows(); ++r)
            lines += list.RowLine(r) != 0;
    }
    return {best, lines};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    bench::BigYear year;
    if (argc > 1)
        year.lines = std::max(10000, atoi(argv[1]));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    const auto lines = bench::WriteBigYearDossier(path, year);

    // The busiest month of the expenses; January of the expenses is thinned to one piece in
    // twenty, a small month among the same 100,000 lines.
    std::map<int, int> perMonth;
    for (const auto &l : lines)
        perMonth[int(l.jomois)] += l.jocod == QLatin1String("DP");
    int busiest = 2;
    for (const auto &[month, n] : perMonth) {
        if (month != 1 && n > perMonth[busiest])
            busiest = month;
    }
    Sql(path, "DELETE FROM ecr WHERE jocod = 'DP' AND jomois = 1 AND pinum % 20 <> 0");

    OpenDossier(path, year.numex);
    const entry::MonthQuery large{year.numex, QStringLiteral("DP"), busiest, year.year, true};
    const entry::MonthQuery small{year.numex, QStringLiteral("DP"), 1, year.year, true};
    const auto [largeMs, largeLines] = BuildTime(large, 5);
    const auto [smallMs, smallLines] = BuildTime(small, 5);
    std::printf("month list build, busiest month (%d/%d): %.1f ms, %d lines\n", busiest,
                year.year, largeMs, largeLines);
    const double perLarge = largeMs * 1000 / std::max(1, largeLines);
    const double perSmall = smallMs * 1000 / std::max(1, smallLines);
    std::printf("  per line: large month %.2f us, small month (%d lines) %.2f us, ratio %.2f\n",
                perLarge, smallLines, perSmall, perSmall / perLarge);

    // Deleting the last piece of the expenses.
    app::St().JournalCode = QStringLiteral("DP");
    const int last = int(app::St().RsExo->Int(QStringLiteral("pinumd")));
    auto start = Clock::now();
    const auto outcome = entry::DeleteLastPiece(last);
    std::printf("delete the last piece (%d): %.2f ms%s\n", last, MsSince(start),
                outcome == entry::PieceDeletion::Deleted ? "" : " (refused)");
    CloseDossier();

    // Every line a draft, then all months of both journals validated at the year's last day.
    const char *drafts = "UPDATE ecr SET bval = 0";
    Sql(path, drafts);
    OpenDossier(path, year.numex);
    const QDate date(year.year, 12, 31);
    QList<entry::ValidationMonth> months;
    start = Clock::now();
    for (const QString &journal : {QStringLiteral("DP"), QStringLiteral("RC")}) {
        for (const entry::JournalMonth &m : entry::DraftMonths(journal))
            months.append({journal, m});
    }
    const double listMs = MsSince(start);
    start = Clock::now();
    const auto check = entry::CheckValidationDate(date, date.addDays(1), months,
                                                  entry::DateRules::AllMonths);
    const double checkMs = MsSince(start);
    start = Clock::now();
    const qint64 marked = entry::ValidateMonths(months, date);
    const double validateMs = MsSince(start);
    CloseDossier();

    Sql(path, drafts);
    const QByteArray update =
        QStringLiteral("BEGIN; UPDATE ecr SET bval = 1, datval = '%1', opdat = CASE WHEN "
                       "opdat > '%1' THEN '%1' ELSE opdat END WHERE numex = %2 AND bval = 0 "
                       "AND jocod IN ('DP', 'RC'); COMMIT;")
            .arg(date.toString(Qt::ISODate))
            .arg(year.numex)
            .toUtf8();
    const double plainMs = Sql(path, update.constData());
    std::printf("validate all months of both journals (%lld lines, %lld months): list %.1f ms, "
                "date rules %.1f ms%s, marking %.1f ms\n",
                marked, qint64(months.size()), listMs, checkMs,
                check.accepted ? "" : " (refused)", validateMs);
    std::printf("  plain SQLite UPDATE of the same rows: %.1f ms, ratio %.2f\n", plainMs,
                validateMs / plainMs);
    return 0;
}
