// The exchange files on generated data: the FEC export of the 100,000-line big year against plain
// SQLite and the sqlite3 shell writing the same columns of the same lines to a "|"-separated file;
// the receipts check and import of a 50,000-line receipts file against the sqlite3 shell's
// ".import" of the same file into a plain table (plain SQLite inserts when there is no shell).
// Usage: bench_exchange [fec lines] [receipt lines]
#include "app/database_open.h"
#include "app/state.h"
#include "bench/big_year.h"
#include "exchange/fec_file.h"
#include "exchange/receipts_check.h"
#include "exchange/receipts_csv.h"
#include "exchange/receipts_grid.h"
#include "exchange/receipts_import.h"
#include "platform/db/collation.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/codepage.h"
#include "platform/system/component.h"
#include "platform/system/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

using bench::Clock;
using bench::MsSince;

// The FEC's columns of the year's lines through plain SQLite, formatted and written as the file
// is: "|" between fields, CR LF after each line.
double PlainFecExport(const QString &db, const QString &out, int numex)
{
    const auto start = Clock::now();
    sqlite3 *h = nullptr;
    sqlite3_open_v2(db.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    platform::db::RegisterCollation(h);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT e.jocod, e.opdat, e.numcp, p.pclib, e.refpi, e.datpi, e.eclib, "
                       "e.ecmon, e.ecsdc, e.datval, e.ecdat, e.mp FROM ecr e LEFT JOIN plancpt p "
                       "ON p.numcp = e.numcp AND p.pcniv = '9' WHERE e.numex = ? "
                       "ORDER BY e.rowid",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, numex);
    QFile file(out);
    file.open(QIODevice::WriteOnly);
    QByteArray buffer;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 12; ++c) {
            if (c)
                buffer += '|';
            buffer += reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        }
        buffer += "\r\n";
        if (buffer.size() > (1 << 20)) {
            file.write(buffer);
            buffer.clear();
        }
    }
    file.write(buffer);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return MsSince(start);
}

// Runs the sqlite3 shell on `db` with `commands` on its standard input; -1 without a shell.
double Shell(const QString &db, const QByteArray &commands, const QString &out = QString())
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return -1;
    QProcess p;
    if (!out.isEmpty())
        p.setStandardOutputFile(out);
    const auto start = Clock::now();
    p.start(shell, {db});
    p.write(commands);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return MsSince(start);
}

void Figure(const char *what, double ms, double reference, const char *referenceName)
{
    if (reference <= 0) {
        std::printf("  %-34s %9.1f ms\n", what, ms);
        return;
    }
    std::printf("  %-34s %9.1f ms   %s %9.1f ms   ratio %.2f\n", what, ms, referenceName,
                reference, ms / reference);
}

// A receipts file in the default layout: pieces of two lines, the bank account debited and a
// receipt account credited, paid through the year.
QByteArray ReceiptsFile(int lines, int year)
{
    QByteArray bytes = "Journal;Piece;Ligne;Extraction;Compte;Facture;Libelle;Debit;Credit;"
                       "Reglement;Code;Moyen;Date facture\r\n;;;;;;;;;;;;\r\n";
    const QDate first(year, 1, 1);
    for (int piece = 1; 2 * piece <= lines; ++piece) {
        const QByteArray paid = first.addDays(piece % 365).toString("yyyyMMdd").toLatin1();
        const QByteArray amount = QByteArray::number(piece % 997 + 1) + ','
            + QByteArray::number(10 + piece % 90);
        const QByteArray n = QByteArray::number(piece);
        const QByteArray common = ";" + paid + ";3;Virement;" + paid + "\r\n";
        bytes += "RC;" + n + ";1;" + paid + ";512100;F" + n + ";Honoraires client " + n + ";"
            + amount + ";" + common;
        bytes += "RC;" + n + ";2;" + paid + ";706100;F" + n + ";Honoraires client " + n + ";;"
            + amount + common;
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    if (argc > 1)
        year.lines = std::max(1000, std::atoi(argv[1]));
    const int receiptLines = argc > 2 ? std::max(100, std::atoi(argv[2])) : 50000;

    QTemporaryDir drive;
    platform::SetDriveRoot(drive.path());
    app::AppState &s = app::St();
    s.BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
    s.DossierFolder = QStringLiteral("c:\\Tavrin-cpt\\D1\\");
    s.DossierCode = QStringLiteral("D1");
    const QString file = platform::NativePath(s.DossierFolder + QStringLiteral("tavcptdb.mdb"));
    QDir().mkpath(QFileInfo(file).path());
    bench::WriteBigYearDossier(file, year);
    const QString plainFile = drive.filePath(QStringLiteral("plain.mdb"));
    QFile::copy(file, plainFile);

    if (!app::OpenDossierDatabase()) {
        std::fprintf(stderr, "cannot open the dossier\n");
        return 1;
    }
    s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    s.CurrentFiscalYear = year.numex;
    app::Rs(s.RsExo).SetIndex(QStringLiteral("exo01"));
    app::Rs(s.RsExo).Seek(QStringLiteral("="), {year.numex});

    // The FEC of the year; each figure is the best of three runs on this shared machine.
    constexpr int runs = 3;
    auto start = Clock::now();
    double fecMs = 1e300, plainFecMs = 1e300, shellFecMs = 1e300;
    for (int run = 0; run < runs; ++run) {
        start = Clock::now();
        QString error;
        const auto outcome = exchange::GenerateFec(
            year.numex, QStringLiteral("123456789FEC.csv"), QStringLiteral("123456789RME.txt"),
            false, &error);
        fecMs = std::min(fecMs, MsSince(start));
        if (outcome != exchange::FecOutcome::Written)
            std::fprintf(stderr, "FEC not written: %s\n", qPrintable(error));
        plainFecMs = std::min(plainFecMs, PlainFecExport(plainFile, drive.filePath("plain.txt"),
                                                         year.numex));
    }
    // The shell reads the program's text collation from its loadable extension.
    const QString collation =
        QDir(platform::LibraryFolder()).filePath(QStringLiteral("libtavtext"));
    const QByteArray shellQuery =
        QStringLiteral(".load '%1'\n.mode list\n.separator | \"\\r\\n\"\n"
                       "SELECT e.jocod, e.opdat, e.numcp, p.pclib, e.refpi, e.datpi, e.eclib, "
                       "e.ecmon, e.ecsdc, e.datval, e.ecdat, e.mp FROM ecr e LEFT JOIN plancpt p "
                       "ON p.numcp = e.numcp AND p.pcniv = '9' WHERE e.numex = %2 "
                       "ORDER BY e.rowid;\n")
            .arg(collation)
            .arg(year.numex)
            .toUtf8();
    for (int run = 0; run < runs; ++run)
        shellFecMs =
            std::min(shellFecMs, Shell(plainFile, shellQuery, drive.filePath("shell.txt")));
    std::printf("FEC export of the year (%d lines):\n", year.lines);
    Figure("FEC file and notice", fecMs, plainFecMs, "plain SQLite");
    Figure("FEC file and notice", fecMs, shellFecMs, "sqlite3 shell");

    // The receipts file: check (read, check, grid) and import.
    const QString receipts = drive.filePath(QStringLiteral("ECR2_bench.csv"));
    {
        QFile f(receipts);
        f.open(QIODevice::WriteOnly);
        f.write(ReceiptsFile(receiptLines, year.year));
    }
    const exchange::ReceiptsLayout layout;
    double checkMs = 1e300;
    exchange::ReceiptsCheck check;
    for (int run = 0; run < runs; ++run) {
        start = Clock::now();
        const exchange::ReceiptsFile read =
            exchange::ReadReceiptsFile(receipts, layout.titleLines);
        check = exchange::CheckReceipts(read.lines, layout);
        platform::FlexGrid grid;
        exchange::InitImportGrid(grid);
        exchange::FillImportGrid(grid, check, layout);
        checkMs = std::min(checkMs, MsSince(start));
    }
    start = Clock::now();
    const exchange::ReceiptsImport imported = exchange::ImportReceipts(check);
    const double importMs = MsSince(start);
    if (!imported.written)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(imported.error));

    const QString importDb = drive.filePath(QStringLiteral("import.db"));
    QByteArray columns;
    for (int c = 1; c <= 13; ++c)
        columns += (c > 1 ? ", c" : "c") + QByteArray::number(c) + " TEXT";
    const QByteArray shellImport = "CREATE TABLE t(" + columns + ");\n.separator ;\n"
        ".import --skip 2 '" + receipts.toUtf8() + "' t\n";
    double importRef = 1e300;
    for (int run = 0; run < runs && importRef >= 0; ++run) {
        QFile::remove(importDb);
        importRef = std::min(importRef, Shell(importDb, shellImport));
    }
    const char *refName = "sqlite3 .import";
    if (importRef < 0) {
        // No shell: plain SQLite reads the same lines and inserts them in one transaction.
        refName = "plain SQLite";
        start = Clock::now();
        sqlite3 *h = nullptr;
        sqlite3_open(importDb.toUtf8().constData(), &h);
        sqlite3_exec(h, ("CREATE TABLE t(" + columns + ")").constData(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st,
                           nullptr);
        QFile f(receipts);
        f.open(QIODevice::ReadOnly);
        f.readLine();
        f.readLine();
        while (!f.atEnd()) {
            const QList<QByteArray> fields = f.readLine().trimmed().split(';');
            for (int c = 0; c < 13; ++c) {
                const QByteArray v = c < fields.size() ? fields[c] : QByteArray();
                sqlite3_bind_text(st, c + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        importRef = MsSince(start);
    }
    // What the database itself needs to take the same lines with ecr's keys: plain SQLite inserts
    // of the same rows into the table of a copy of the dossier, in one transaction.
    double keyedRef = 0;
    {
        sqlite3 *h = nullptr;
        sqlite3_open(plainFile.toUtf8().constData(), &h);
        platform::db::RegisterCollation(h);
        start = Clock::now();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO ecr (numex, pinum, brnum, jocod, opdat, joan, jomois, "
                           "ecday, ecdat, numcp, eclib, ecmon, ecsdc, refpi, mp, datpi, bval) "
                           "VALUES (?, ?, ?, 'RC', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                           -1, &st, nullptr);
        int piece = 100000;
        for (const exchange::CheckedPiece &p : check.pieces) {
            ++piece;
            for (std::size_t i = p.firstLine; i <= p.lastLine; ++i) {
                const exchange::CheckedReceipt &r = check.lines[i];
                const QByteArray date = r.paymentDate->toString(Qt::ISODate).toUtf8();
                const QByteArray account = r.account.toUtf8(), label = r.label.toUtf8();
                const QByteArray ref = r.reference.toUtf8();
                int k = 0;
                sqlite3_bind_int(st, ++k, year.numex);
                sqlite3_bind_int(st, ++k, piece);
                sqlite3_bind_int64(st, ++k, r.lineNumber);
                sqlite3_bind_text(st, ++k, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, ++k, r.paymentDate->year());
                sqlite3_bind_int(st, ++k, r.paymentDate->month());
                sqlite3_bind_int(st, ++k, r.paymentDate->day());
                sqlite3_bind_text(st, ++k, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, ++k, account.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, ++k, label.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(st, ++k, r.creditCents ? r.creditCents : r.debitCents);
                sqlite3_bind_text(st, ++k, r.creditCents ? "C" : "D", -1, SQLITE_STATIC);
                sqlite3_bind_text(st, ++k, ref.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, ++k, r.method);
                sqlite3_bind_text(st, ++k, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        keyedRef = MsSince(start);
        sqlite3_close(h);
    }
    std::printf("receipts file of %d lines (%d pieces written):\n", int(check.lines.size()),
                imported.pieces);
    Figure("check (read, check, grid)", checkMs, importRef, refName);
    Figure("import", importMs, importRef, refName);
    Figure("import", importMs, keyedRef, "plain SQLite into ecr");
    s.GenLib.reset();
    app::ResetState();
    return 0;
}
