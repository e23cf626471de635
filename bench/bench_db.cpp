// Table cursors against plain SQLite on a generated dossier of N entry lines (default 100,000):
// writing the lines with their account totals, walking them in account order, one account's
// lines, and random piece-line seeks. Usage: bench_db [lines] [folder]
#include "app/recalc.h"
#include "app/schema.h"
#include "app/state.h"
#include "bench/big_year.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

using namespace platform::db;

namespace {

using bench::Clock;
using bench::EntryLine;
using Line = bench::EntryLine;

double ms(Clock::time_point since)
{
    return bench::MsSince(since);
}

// Stored forms for the plain statements, converted as the layer stores them.
QVariantList stored(const TableDef &ecr, const Line &l)
{
    const QStringList fields = bench::EntryLineFields();
    const QVariantList in = bench::EntryLineValues(l);
    QVariantList out;
    for (int i = 0; i < in.size(); ++i)
        out << ToStored(ecr.fields[ecr.FieldIndex(fields[i])], in[i]);
    return out;
}

double cursorWrite(Database &db, const QList<Line> &lines)
{
    auto ecr = db.OpenTable("ecr");
    auto sold = db.OpenTable("soldcpt");
    sold->SetIndex("soldcpt01");
    const auto t0 = Clock::now();
    const QStringList fields = bench::EntryLineFields();
    Transaction t(db);
    for (const Line &l : lines) {
        const QVariantList v = bench::EntryLineValues(l);
        ecr->AddNew();
        for (int i = 0; i < v.size(); ++i)
            ecr->SetField(fields[i], v[i]);
        ecr->Update();
        const bool debit = l.ecsdc == "D";
        sold->Seek("=", {l.numex, l.numcp});
        if (sold->NoMatch()) {
            sold->AddNew();
            sold->SetField("numex", l.numex);
            sold->SetField("numcp", l.numcp);
            sold->SetCents("debit", debit ? l.cents : 0);
            sold->SetCents("credit", debit ? 0 : l.cents);
        } else {
            const QString side = debit ? "debit" : "credit";
            const qint64 before = sold->Cents(side);
            sold->Edit();
            sold->SetCents(side, before + l.cents);
        }
        sold->Update();
    }
    t.Commit();
    return ms(t0);
}

sqlite3 *rawOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegisterCollation(db);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-32000", nullptr,
                 nullptr, nullptr);
    return db;
}

sqlite3_stmt *prep(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return s;
}

double plainWrite(const QString &path, const TableDef &ecrDef, const QList<Line> &lines)
{
    // Conversions are made before the clock starts: the plain side only binds and steps.
    QList<QVariantList> rows;
    for (const Line &l : lines)
        rows << stored(ecrDef, l);
    sqlite3 *db = rawOpen(path);
    sqlite3_stmt *ins = prep(db,
        "INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, jomois, eclib,"
        " ecmon, ecsdc, refpi, mp, datpi, opdat, bval, datval, bbanq, banqd, banqt, numr)"
        " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt *find = prep(db, "SELECT tavrid FROM soldcpt WHERE numex=? AND numcp=?");
    sqlite3_stmt *addD = prep(db, "INSERT INTO soldcpt (numex, numcp, debit, credit)"
                                  " VALUES (?,?,?,?)");
    sqlite3_stmt *upD = prep(db, "UPDATE soldcpt SET debit=debit+? WHERE tavrid=?");
    sqlite3_stmt *upC = prep(db, "UPDATE soldcpt SET credit=credit+? WHERE tavrid=?");
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int r = 0; r < lines.size(); ++r) {
        const Line &l = lines[r];
        sqlite3_reset(ins);
        for (int i = 0; i < rows[r].size(); ++i)
            BindStored(ins, i + 1, rows[r][i]);
        sqlite3_step(ins);
        const bool debit = l.ecsdc == "D";
        sqlite3_reset(find);
        sqlite3_bind_int64(find, 1, l.numex);
        BindStored(find, 2, l.numcp);
        if (sqlite3_step(find) == SQLITE_ROW) {
            sqlite3_stmt *up = debit ? upD : upC;
            sqlite3_reset(up);
            sqlite3_bind_int64(up, 1, l.cents);
            sqlite3_bind_int64(up, 2, sqlite3_column_int64(find, 0));
            sqlite3_step(up);
        } else {
            sqlite3_reset(addD);
            sqlite3_bind_int64(addD, 1, l.numex);
            BindStored(addD, 2, l.numcp);
            sqlite3_bind_int64(addD, 3, debit ? l.cents : 0);
            sqlite3_bind_int64(addD, 4, debit ? 0 : l.cents);
            sqlite3_step(addD);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = ms(t0);
    for (sqlite3_stmt *s : {ins, find, addD, upD, upC})
        sqlite3_finalize(s);
    sqlite3_close(db);
    return t;
}

struct Walked {
    qint64 rows = 0;
    qint64 sum = 0;
};

const char *Ecr03Order = " ORDER BY numex, numcp, ecdat, jocod, pinum, brnum, tavrid";

void row(const char *what, double cursor, double plain)
{
    std::printf("%-44s %10.1f %10.1f %7.2f\n", what, cursor, plain, cursor / plain);
}

// (year|account) -> debit and credit in cents.
using Sums = QMap<QString, QPair<qint64, qint64>>;

Sums soldcptRows(sqlite3 *db)
{
    Sums sums;
    sqlite3_stmt *s = prep(db, "SELECT numex, numcp, debit, credit FROM soldcpt");
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString key = QString::number(sqlite3_column_int64(s, 0)) + '|'
                            + reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
        sums[key] = {sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3)};
    }
    sqlite3_finalize(s);
    return sums;
}

// The recalculation of totals of the program against the GROUP BY query that gives the same
// sums (what the sqlite3 shell runs with the collation loaded). Both must agree with the totals
// the dossier was written with.
bool recalculation(const QString &file)
{
    sqlite3 *raw = rawOpen(file);
    const Sums written = soldcptRows(raw);
    auto t0 = Clock::now();
    Sums grouped;
    sqlite3_stmt *g = prep(raw,
        "SELECT numex, numcp, sum(CASE WHEN ecsdc='D' THEN ecmon ELSE 0 END),"
        " sum(CASE WHEN ecsdc='D' THEN 0 ELSE ecmon END), count(*) FROM ecr WHERE ecmon<>0"
        " GROUP BY numex, numcp");
    while (sqlite3_step(g) == SQLITE_ROW) {
        const QString key = QString::number(sqlite3_column_int64(g, 0)) + '|'
                            + reinterpret_cast<const char *>(sqlite3_column_text(g, 1));
        grouped[key] = {sqlite3_column_int64(g, 2), sqlite3_column_int64(g, 3)};
    }
    sqlite3_finalize(g);
    const double plain = ms(t0);
    sqlite3_close(raw);

    app::AppState &s = app::St();
    s.DbDossier = Database::Open(file);
    s.RsEcr = s.DbDossier->OpenTable("ecr");
    s.RsExo = s.DbDossier->OpenTable("exo");
    s.RsExo->SetIndex("exo01");
    s.RsSoldcpt = s.DbDossier->OpenTable("soldcpt");
    t0 = Clock::now();
    const bool done = app::RecalculateTotals();
    const double cursor = ms(t0);
    s.RsEcr.reset();
    s.RsExo.reset();
    s.RsSoldcpt.reset();
    s.DbDossier.reset();

    raw = rawOpen(file);
    const Sums rebuilt = soldcptRows(raw);
    sqlite3_close(raw);
    row("recalculation of totals vs GROUP BY", cursor, plain);
    return done && rebuilt == grouped && written == grouped;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    const QString cursorFile = QDir(folder).filePath("bench-cursor.mdb");
    const QString plainFile = QDir(folder).filePath("bench-plain.mdb");
    QFile::remove(cursorFile);
    QFile::remove(plainFile);

    bench::BigYear year;
    year.lines = count;
    const QList<Line> lines = bench::GenerateLines(year);
    const QList<TableDef> schema = app::DossierSchema();
    TableDef ecrDef;
    for (const TableDef &t : schema) {
        if (t.name == "ecr")
            ecrDef = t;
    }
    std::printf("%d entry lines\n%-44s %10s %10s %7s\n", count, "operation", "cursor ms",
                "plain ms", "ratio");

    const QString bigFile = QDir(folder).filePath("bench-big-year.mdb");
    QFile::remove(bigFile);
    const auto b0 = Clock::now();
    bench::WriteBigYearDossier(bigFile, year);
    std::printf("big-year dossier written in %.1f ms\n", ms(b0));
    const bool recalcSame = recalculation(bigFile);

    double wc = 0;
    {
        auto db = Database::Create(cursorFile, schema);
        wc = cursorWrite(*db, lines);
    }
    Database::Create(plainFile, schema)->Close();
    row("write lines + account totals (1 transaction)", wc, plainWrite(plainFile, ecrDef, lines));

    auto t0 = Clock::now();
    auto db = Database::Open(cursorFile);
    const double openMs = ms(t0);
    auto ecr = db->OpenTable("ecr");

    // Walk of every line in account order, reading the account and the amount.
    t0 = Clock::now();
    Walked wcur;
    ecr->SetIndex("ecr03");
    for (ecr->MoveFirst(); !ecr->Eof(); ecr->MoveNext()) {
        wcur.sum += ecr->Cents("ecmon") + ecr->Text("numcp").size();
        ++wcur.rows;
    }
    const double walkCursor = ms(t0);

    // One account's lines.
    t0 = Clock::now();
    Walked acur;
    for (int rep = 0; rep < 20; ++rep) {
        ecr->Seek("=", {year.numex, "512100"});
        while (!ecr->Eof() && ecr->Text("numcp") == "512100") {
            acur.sum += ecr->Cents("ecmon");
            ++acur.rows;
            ecr->MoveNext();
        }
    }
    const double accountCursor = ms(t0);

    // Random piece-line seeks.
    QRandomGenerator rng(99);
    QList<int> picks;
    for (int i = 0; i < 10000; ++i)
        picks << rng.bounded(int(lines.size()));
    ecr->SetIndex("ecr01");
    t0 = Clock::now();
    qint64 seekSum = 0;
    for (int p : picks) {
        const Line &l = lines[p];
        ecr->Seek("=", {l.numex, l.jocod, l.pinum, l.brnum});
        seekSum += ecr->Cents("ecmon");
    }
    const double seekCursor = ms(t0);
    ecr.reset();
    db.reset();

    sqlite3 *raw = rawOpen(cursorFile);
    t0 = Clock::now();
    Walked wplain;
    {
        sqlite3_stmt *s = prep(raw, (QByteArray("SELECT * FROM ecr") + Ecr03Order).constData());
        while (sqlite3_step(s) == SQLITE_ROW) {
            wplain.sum += sqlite3_column_int64(s, 11)
                          + QString::fromUtf8(reinterpret_cast<const char *>(
                                                  sqlite3_column_text(s, 5)),
                                              sqlite3_column_bytes(s, 5)).size();
            ++wplain.rows;
        }
        sqlite3_finalize(s);
    }
    const double walkPlain = ms(t0);

    t0 = Clock::now();
    Walked aplain;
    {
        sqlite3_stmt *s = prep(raw, (QByteArray("SELECT * FROM ecr WHERE numex=? AND numcp=?")
                                     + Ecr03Order).constData());
        for (int rep = 0; rep < 20; ++rep) {
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, year.numex);
            sqlite3_bind_text(s, 2, "512100", -1, SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW) {
                aplain.sum += sqlite3_column_int64(s, 11);
                ++aplain.rows;
            }
        }
        sqlite3_finalize(s);
    }
    const double accountPlain = ms(t0);

    t0 = Clock::now();
    qint64 seekPlainSum = 0;
    {
        sqlite3_stmt *s = prep(raw, "SELECT * FROM ecr WHERE numex=? AND jocod=? AND pinum=?"
                                    " AND brnum=?");
        for (int p : picks) {
            const Line &l = lines[p];
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, l.numex);
            BindStored(s, 2, l.jocod);
            sqlite3_bind_int64(s, 3, l.pinum);
            sqlite3_bind_int64(s, 4, l.brnum);
            if (sqlite3_step(s) == SQLITE_ROW)
                seekPlainSum += sqlite3_column_int64(s, 11);
        }
        sqlite3_finalize(s);
    }
    const double seekPlain = ms(t0);
    sqlite3_close(raw);

    row("walk all lines in ecr03 order", walkCursor, walkPlain);
    row("one account's lines, ecr03 seek + walk (x20)", accountCursor, accountPlain);
    row("10,000 random ecr01 seeks", seekCursor, seekPlain);
    std::printf("open with integrity check: %.1f ms\n", openMs);
    const bool same = wcur.rows == wplain.rows && wcur.sum == wplain.sum
                      && acur.rows == aplain.rows && acur.sum == aplain.sum
                      && seekSum == seekPlainSum && recalcSame;
    std::printf("results agree: %s (%lld rows walked, %lld account lines, totals %s)\n",
                same ? "yes" : "NO", wcur.rows, acur.rows / 20, recalcSame ? "same" : "DIFFER");
    return same ? 0 : 1;
}
