// The receipts check and import of a 50,000-line file on the big year.
#include "bench/receipts_figures.h"

#include "bench/measure.h"
#include "bench/session.h"
#include "exchange/receipts_check.h"
#include "exchange/receipts_csv.h"
#include "exchange/receipts_grid.h"
#include "exchange/receipts_import.h"
#include "platform/grid/flexgrid.h"

#include <QDate>
#include <QFile>
#include <stdexcept>

namespace bench {

namespace {

// A receipts file in the default layout: pieces of two lines, a bank account under
// reconciliation debited and a receipt account credited, paid through the year.
QByteArray ReceiptsFile(int lines, int year)
{
    // The file has two title lines, the column names and an empty row, followed by 13
    // semicolon-separated columns; the shell import below skips exactly 2 lines and creates 13
    // columns to match.
    QByteArray bytes = "Journal;Piece;Ligne;Extraction;Compte;Facture;Libelle;Debit;Credit;"
                       "Reglement;Code;Moyen;Date facture\r\n;;;;;;;;;;;;\r\n";
    const QDate first(year, 1, 1);
    // Each piece writes two lines, so 50,000 lines give 25,000 pieces; with an odd count such as
    // 5, only 2 pieces (4 lines) are written.
    for (int piece = 1; 2 * piece <= lines; ++piece) {
        // The payment day cycles through the year: piece 365 falls back on 1 January.
        const QByteArray paid = first.addDays(piece % 365).toString("yyyyMMdd").toLatin1();
        // The amount has a comma decimal: the units run from 1 to 997 and the cents from 10 to 99,
        // so two digits are always written; piece 1 gives "2,11".
        const QByteArray amount = QByteArray::number(piece % 997 + 1) + ','
                                  + QByteArray::number(10 + piece % 90);
        const QByteArray n = QByteArray::number(piece);
        const QByteArray tail = ";" + paid + ";3;Virement;" + paid + "\r\n";
        const QByteArray head = "RC;" + n;
        bytes += head + ";1;" + paid + ";" + ReconciledAccounts().first().toLatin1() + ";F" + n
                 + ";Honoraires client " + n + ";" + amount + ";" + tail;
        bytes += head + ";2;" + paid + ";706100;F" + n + ";Honoraires client " + n + ";;" + amount
                 + tail;
    }
    return bytes;
}

// Each side of the import runs this many times, in turn with the other.
constexpr int ImportRuns = 3;

// Plain SQLite writing the checked lines into ecr, with its keys, in one transaction: the time
// in milliseconds.
double PlainEntryInserts(const QString &dossier, const exchange::ReceiptsCheck &check, int numex)
{
    PlainDb db(dossier);
    sqlite3_stmt *st = db.Prepare(QStringLiteral(
        "INSERT INTO ecr (numex, pinum, brnum, jocod, opdat, joan, jomois, ecday, ecdat, numcp, "
        "eclib, ecmon, ecsdc, refpi, mp, datpi) "
        "VALUES (?, ?, ?, 'RC', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The clock starts after Prepare, so compiling the statement is excluded, while BEGIN and
    // COMMIT are included.
    const auto start = Clock::now();
    db.ExecMs(QStringLiteral("BEGIN"));
    // Piece numbers start at 1,000,001 and rise by one per checked piece.
    int piece = 1000000;
    for (const exchange::CheckedPiece &p : check.pieces) {
        ++piece;
        for (std::size_t i = p.firstLine; i <= p.lastLine; ++i) {
            const exchange::CheckedReceipt &r = check.lines[i];
            const QByteArray date = r.paymentDate->toString(Qt::ISODate).toUtf8();
            const QByteArray account = r.account.toUtf8(), label = r.label.toUtf8();
            const QByteArray ref = r.reference.toUtf8();
            // k walks the 15 placeholders in the order of the column list; jocod is the literal
            // 'RC', so it takes no slot.
            int k = 0;
            sqlite3_bind_int(st, ++k, numex);
            sqlite3_bind_int(st, ++k, piece);
            sqlite3_bind_int64(st, ++k, r.lineNumber);
            // SQLITE_TRANSIENT makes SQLite copy the text, because these byte arrays end with each
            // loop turn.
            sqlite3_bind_text(st, ++k, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, ++k, r.paymentDate->year());
            sqlite3_bind_int(st, ++k, r.paymentDate->month());
            sqlite3_bind_int(st, ++k, r.paymentDate->day());
            sqlite3_bind_text(st, ++k, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, ++k, account.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, ++k, label.constData(), -1, SQLITE_TRANSIENT);
            // A line carries either a credit or a debit: the credit wins when it is non-zero, and
            // the side letter follows it, so a piece's second line is stored as "C".
            sqlite3_bind_int64(st, ++k, r.creditCents ? r.creditCents : r.debitCents);
            sqlite3_bind_text(st, ++k, r.creditCents ? "C" : "D", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, ++k, ref.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, ++k, r.method);
            sqlite3_bind_text(st, ++k, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            // Resetting lets the one prepared statement serve every line; every binding is
            // overwritten on the next turn.
            sqlite3_reset(st);
        }
    }
    db.ExecMs(QStringLiteral("COMMIT"));
    const double ms = MsSince(start);
    sqlite3_finalize(st);
    return ms;
}

}   // namespace

QList<Figure> ReceiptsFigures(BigYearSession &session, int lines)
{
    const QString file = session.Folder() + QStringLiteral("/ECR2_bench.csv");
    {
        // The inner scope closes the file, flushing it, before the shell and the reader open it.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the receipts file");
        f.write(ReceiptsFile(lines, session.Year().year));
    }
    // The dossier is closed while the shell runs, so the program holds no file during that
    // measure.
    session.Close();
    const QString plainTable = session.Folder() + QStringLiteral("/receipts.db");
    QString columns;
    // This gives "c1 TEXT, c2 TEXT, …, c13 TEXT", one text column per column of the file.
    for (int c = 1; c <= 13; ++c)
        columns += QStringLiteral("%1c%2 TEXT").arg(c > 1 ? ", " : "").arg(c);
    const double shellMs = BestMs(3, [&] {
        // The table file is removed before each of the 3 runs, so every import creates its table
        // afresh.
        QFile::remove(plainTable);
        ShellMs(plainTable, QStringLiteral("CREATE TABLE t(%1);\n.separator ;\n"
                                           ".import --skip 2 '%2' t")
                                .arg(columns, file));
    });
    // If the shell produced no table file, its time is reported as -1 below.
    const bool shellRan = QFile::exists(plainTable);

    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    const exchange::ReceiptsLayout layout;
    exchange::ReceiptsCheck check;
    // check is assigned in every run; the import loop uses the result of the last run.
    const double checkMs = BestMs(3, [&] {
        const exchange::ReceiptsFile read = exchange::ReadReceiptsFile(file, layout.titleLines);
        check = exchange::CheckReceipts(read.lines, layout);
        // A fresh grid each run makes initialising and filling it part of every timed run.
        platform::FlexGrid grid;
        exchange::InitImportGrid(grid);
        exchange::FillImportGrid(grid, check, layout);
    });
    session.Close();

    // Each import starts from the freshly written dossier: the program's into the session's
    // file, plain SQLite's into a copy of it, in turn.
    const QString plainCopy = session.Folder() + QStringLiteral("/plain-receipts.mdb");
    std::vector<double> imports, plainInserts;
    exchange::ReceiptsImport imported;
    bool allImported = true;
    // Each run puts back the freshly written dossier, copies it for plain SQLite, times the plain
    // inserts, then opens the session's file and times the program's import, so both start from
    // the same data.
    for (int run = 0; run < ImportRuns; ++run) {
        session.Reset();
        // QFile::copy does not overwrite an existing file, so the former copy is removed first.
        QFile::remove(plainCopy);
        QFile::copy(session.DossierFile(), plainCopy);
        plainInserts.push_back(PlainEntryInserts(plainCopy, check, session.Year().numex));
        if (!session.Open())
            throw std::runtime_error("cannot open the dossier");
        const auto start = Clock::now();
        imported = exchange::ImportReceipts(check);
        imports.push_back(MsSince(start));
        session.Close();
        // One failed run, or a run that wrote a different line count, marks the whole import as
        // not imported.
        allImported = allImported && imported.written && imported.lines == lines;
    }

    // On failure the note carries the error of the last run.
    const QString note =
        allImported
            ? QStringLiteral("median of %1 in turn, each into the fresh dossier").arg(ImportRuns)
            : QStringLiteral("NOT IMPORTED ") + imported.error;
    const QString shellImport = QStringLiteral("sqlite3 .import of the file");
    const double shellImportMs = shellRan ? shellMs : -1;
    return {Compared(QStringLiteral("receipts check of %1 lines").arg(lines), checkMs, shellImport,
                     shellImportMs, 3, check.Passed() ? QString() : QStringLiteral("NOT PASSED")),
            WithFormer(Compared(QStringLiteral("receipts import of %1 lines").arg(lines),
                                Median(imports),
                                QStringLiteral("plain SQLite inserts into ecr, indexed"),
                                Median(plainInserts), 1.5, note),
                       shellImport, shellImportMs)};
}

}   // namespace bench
