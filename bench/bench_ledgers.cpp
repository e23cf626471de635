// The journals and ledgers on the generated big year (100,000 lines by default): the year's
// expense journal, the general ledger, the general ledger by month and the detail of the busiest
// bank account, each built into its grid, against a plain SQLite walk of the same lines in the
// same order on a copy of the same file. Also the grid's memory per cell.
// Usage: bench_ledgers [lines]
#include "app/database_open.h"
#include "app/state.h"
#include "bench/big_year.h"
#include "ledgers/account_detail_grid.h"
#include "ledgers/journal_grid.h"
#include "ledgers/ledger_grid.h"
#include "platform/db/collation.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/component.h"
#include "platform/system/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Best of three runs, in milliseconds.
double Best(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto start = bench::Clock::now();
        run();
        best = std::min(best, bench::MsSince(start));
    }
    return best;
}

// Every column of every row a statement gives, read as the grid builds read them.
qint64 Walk(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &bind)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    bind(s);
    qint64 rows = 0, sum = 0;
    const int cols = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                sum += sqlite3_column_bytes(s, c);
            else
                sum += sqlite3_column_int64(s, c);
        }
    }
    sqlite3_finalize(s);
    return rows + (sum & 1);
}

const char *const Columns = "tavrid, numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, "
                            "jomois, eclib, ecmon, ecsdc, refpi, mp, datpi";

void Row(const char *what, double built, double plain, int gridRows, int cols)
{
    std::printf("%-40s %9.1f %9.1f %7.2f %9d\n", what, built, plain, built / plain,
                gridRows * cols);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    if (argc > 1)
        year.lines = std::atoi(argv[1]);

    QTemporaryDir drive;
    platform::SetDriveRoot(drive.path());
    app::AppState &s = app::St();
    s.BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
    s.DossierFolder = QStringLiteral("c:\\Tavrin-cpt\\D1\\");
    s.DossierCode = QStringLiteral("D1");
    const QString file = platform::NativePath(s.DossierFolder + QStringLiteral("tavcptdb.mdb"));
    QDir().mkpath(QFileInfo(file).path());
    const QList<bench::EntryLine> lines = bench::WriteBigYearDossier(file, year);
    const QString plainFile = drive.filePath(QStringLiteral("plain.mdb"));
    QFile::copy(file, plainFile);

    // The busiest bank account.
    QHash<QString, int> perAccount;
    for (const bench::EntryLine &l : lines)
        ++perAccount[l.numcp];
    QString bank;
    for (const QString &account : bench::BankAccounts()) {
        if (bank.isEmpty() || perAccount.value(account) > perAccount.value(bank))
            bank = account;
    }

    if (!app::OpenDossierDatabase()) {
        std::fprintf(stderr, "cannot open the dossier\n");
        return 1;
    }
    s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    s.CurrentFiscalYear = year.numex;
    app::Rs(s.RsExo).SetIndex(QStringLiteral("exo01"));
    app::Rs(s.RsExo).Seek(QStringLiteral("="), {year.numex});

    sqlite3 *db = nullptr;
    sqlite3_open_v2(plainFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    platform::db::RegisterCollation(db);
    sqlite3_exec(db, "PRAGMA cache_size=-32000", nullptr, nullptr, nullptr);
    const int numex = year.numex;
    auto byYear = [numex](sqlite3_stmt *st) { sqlite3_bind_int(st, 1, numex); };

    std::printf("%d lines, %d on the busiest bank account %s\n", int(lines.size()),
                perAccount.value(bank), qPrintable(bank));
    std::printf("%-40s %9s %9s %7s %9s\n", "", "grid ms", "plain ms", "ratio", "cells");

    platform::FlexGrid grid;
    ledgers::InitJournalGrid(grid);
    const double journal = Best([&] {
        ledgers::FillJournal(grid, QStringLiteral("DP"), numex, 0, 0);
    });
    const double journalPlain = Best([&] {
        const QString sql = QStringLiteral("SELECT %1 FROM ecr WHERE numex=? AND jocod='DP' "
                                           "ORDER BY jocod, ecdat, pinum, brnum, tavrid")
                                .arg(QLatin1String(Columns));
        Walk(db, sql.toUtf8().constData(), byYear);
    });
    Row("expense journal, whole year", journal, journalPlain, grid.Rows(), grid.Cols());

    // Memory of the journal grid, measured on a fresh grid.
    {
        const size_t before = HeapInUse();
        auto fresh = std::make_unique<platform::FlexGrid>();
        ledgers::InitJournalGrid(*fresh);
        ledgers::FillJournal(*fresh, QStringLiteral("DP"), numex, 0, 0);
        const double cells = double(fresh->Rows()) * fresh->Cols();
        std::printf("journal grid: %.0f cells, %.1f bytes per cell\n", cells,
                    double(HeapInUse() - before) / cells);
    }

    const QString ledgerSql = QStringLiteral("SELECT %1 FROM ecr WHERE numex=? "
                                             "ORDER BY numcp, ecdat, jocod, pinum, brnum, tavrid")
                                  .arg(QLatin1String(Columns));
    ledgers::InitLedgerGrid(grid);
    const double ledger = Best([&] { ledgers::BuildLedger(grid, numex); });
    const int ledgerRows = grid.Rows();
    const double ledgerPlain = Best([&] { Walk(db, ledgerSql.toUtf8().constData(), byYear); });
    Row("general ledger", ledger, ledgerPlain, ledgerRows, grid.Cols());
    {
        const size_t before = HeapInUse();
        auto fresh = std::make_unique<platform::FlexGrid>();
        ledgers::InitLedgerGrid(*fresh);
        ledgers::BuildLedger(*fresh, numex);
        const double cells = double(fresh->Rows()) * fresh->Cols();
        std::printf("ledger grid: %.0f cells, %.1f bytes per cell\n", cells,
                    double(HeapInUse() - before) / cells);
    }

    ledgers::InitLedgerGrid(grid);
    const double monthly = Best([&] { ledgers::BuildMonthlyLedger(grid, numex); });
    Row("general ledger by month", monthly, ledgerPlain, grid.Rows(), grid.Cols());

    ledgers::InitDetailGrid(grid, true);
    const double detail = Best([&] { ledgers::BuildAccountDetail(grid, numex, bank); });
    const double detailPlain = Best([&] {
        Walk(db, QStringLiteral("SELECT %1 FROM ecr WHERE numex=? AND numcp=? "
                                "ORDER BY ecdat, jocod, pinum, brnum, tavrid")
                     .arg(QLatin1String(Columns))
                     .toUtf8()
                     .constData(),
             [&](sqlite3_stmt *st) {
                 sqlite3_bind_int(st, 1, numex);
                 const QByteArray account = bank.toUtf8();
                 sqlite3_bind_text(st, 2, account.constData(), int(account.size()),
                                   SQLITE_TRANSIENT);
             });
    });
    Row("account detail of the busiest bank", detail, detailPlain, grid.Rows(), grid.Cols());

    sqlite3_close(db);
    s.GenLib.reset();
    app::CloseDossierDatabase();
    return 0;
}
