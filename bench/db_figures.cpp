// Table cursors against plain SQLite, and the recalculation of totals, on the big year.
#include "bench/db_figures.h"

#include "app/fields.h"
#include "app/recalc.h"
#include "app/schema.h"
#include "app/state.h"
#include "bench/measure.h"
#include "bench/session.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <stdexcept>

namespace bench {

namespace {

using namespace platform::db;

// Scans the dossier schema for the table named ecr and returns a copy of its definition, throwing
// when the schema has none; PlainWrite uses its field definitions to convert each value to its
// stored form.
TableDef EcrDef()
{
    for (const TableDef &t : app::DossierSchema()) {
        if (t.name == QLatin1String("ecr"))
            return t;
    }
    throw std::runtime_error("no table ecr");
}

// Adds each line through the ecr cursor, then keeps its account total in soldcpt, all in one
// transaction. The total row is found by seeking (numex, numcp) on soldcpt01: it is added when
// missing and edited when found. Unlike PlainWrite, the conversion of each line to values is
// inside the timing.
double CursorWrite(Database &db, const QList<EntryLine> &lines)
{
    auto ecr = db.OpenTable(QStringLiteral("ecr"));
    auto sold = db.OpenTable(QStringLiteral("soldcpt"));
    sold->SetIndex(QStringLiteral("soldcpt01"));
    const auto t0 = Clock::now();
    const QStringList fields = EntryLineFields();
    Transaction t(db);
    for (const EntryLine &l : lines) {
        const QVariantList v = EntryLineValues(l);
        ecr->AddNew();
        for (int i = 0; i < v.size(); ++i)
            ecr->SetField(fields[i], v[i]);
        ecr->Update();
        // Any ecsdc other than "D" counts as credit, as in PlainWrite and the GROUP BY checks, so
        // both sides and the checks split amounts alike.
        const bool debit = l.ecsdc == QLatin1String("D");
        sold->Seek(QStringLiteral("="), {l.numex, l.numcp});
        if (sold->NoMatch()) {
            sold->AddNew();
            sold->SetField(fields::numex, l.numex);
            sold->SetField(fields::numcp, l.numcp);
            // A first line on an account fills only its own side: a credit line of 1250 cents
            // makes the row debit 0, credit 1250.
            sold->SetCents(fields::debit, debit ? l.cents : 0);
            sold->SetCents(fields::credit, debit ? 0 : l.cents);
        } else {
            const QString side = debit ? fields::debit : fields::credit;
            // The side is read before Edit and rewritten as before + cents: a credit of 1250
            // followed by a credit of 300 leaves 1550.
            const qint64 before = sold->Cents(side);
            sold->Edit();
            sold->SetCents(side, before + l.cents);
        }
        sold->Update();
    }
    // One commit for all lines, so the figure measures row work rather than one transaction per
    // line.
    t.Commit();
    return MsSince(t0);
}

// Converts every value with ToStored, using the ecr field of the same name, so the plain side
// stores what the cursors store. It then keeps soldcpt with a SELECT of the total row's tavrid and
// either an INSERT or an UPDATE of the debit or the credit.
double PlainWrite(const QString &path, const QList<EntryLine> &lines)
{
    // Conversions are made before the clock starts: the plain side only binds and steps.
    const TableDef ecrDef = EcrDef();
    const QStringList fields = EntryLineFields();
    QList<QVariantList> rows;
    for (const EntryLine &l : lines) {
        const QVariantList in = EntryLineValues(l);
        QVariantList out;
        for (int i = 0; i < in.size(); ++i)
            out << ToStored(ecrDef.fields[ecrDef.FieldIndex(fields[i])], in[i]);
        rows << out;
    }
    const PlainDb db(path);
    // Holds SQLite's file locks for the whole connection instead of releasing them after each
    // transaction.
    sqlite3_exec(db.Handle(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = db.Prepare(QStringLiteral(
        "INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, jomois, eclib,"
        " ecmon, ecsdc, refpi, mp, datpi, opdat, bval, datval, bbanq, banqd, banqt, numr)"
        " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    sqlite3_stmt *find = db.Prepare(
        QStringLiteral("SELECT tavrid FROM soldcpt WHERE numex=? AND numcp=?"));
    sqlite3_stmt *add = db.Prepare(
        QStringLiteral("INSERT INTO soldcpt (numex, numcp, debit, credit) VALUES (?,?,?,?)"));
    sqlite3_stmt *upD = db.Prepare(
        QStringLiteral("UPDATE soldcpt SET debit=debit+? WHERE tavrid=?"));
    sqlite3_stmt *upC = db.Prepare(
        QStringLiteral("UPDATE soldcpt SET credit=credit+? WHERE tavrid=?"));
    const auto t0 = Clock::now();
    // A single BEGIN/COMMIT around the loop, as on the cursor side.
    sqlite3_exec(db.Handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (int r = 0; r < lines.size(); ++r) {
        const EntryLine &l = lines[r];
        // Each prepared statement is reused for every row, so it is reset before it is bound
        // again.
        sqlite3_reset(ins);
        for (int i = 0; i < rows[r].size(); ++i)
            BindStored(ins, i + 1, rows[r][i]);
        sqlite3_step(ins);
        const bool debit = l.ecsdc == QLatin1String("D");
        sqlite3_reset(find);
        sqlite3_bind_int64(find, 1, l.numex);
        BindStored(find, 2, l.numcp);
        // A row means the account already has a total; its tavrid selects the row that the debit
        // or credit UPDATE adds to.
        if (sqlite3_step(find) == SQLITE_ROW) {
            sqlite3_stmt *up = debit ? upD : upC;
            sqlite3_reset(up);
            sqlite3_bind_int64(up, 1, l.cents);
            sqlite3_bind_int64(up, 2, sqlite3_column_int64(find, 0));
            sqlite3_step(up);
        } else {
            sqlite3_reset(add);
            sqlite3_bind_int64(add, 1, l.numex);
            BindStored(add, 2, l.numcp);
            sqlite3_bind_int64(add, 3, debit ? l.cents : 0);
            sqlite3_bind_int64(add, 4, debit ? 0 : l.cents);
            sqlite3_step(add);
        }
    }
    sqlite3_exec(db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
    // The time is taken before the statements are finalized, so finalizing is not counted.
    const double t = MsSince(t0);
    for (sqlite3_stmt *s : {ins, find, add, upD, upC})
        sqlite3_finalize(s);
    return t;
}

// Rows and a sum of what was read, to compare both sides.
struct Walked {
    qint64 rows = 0;
    // The walks add the account's text length to the cents, so both sides must really read numcp
    // as well as ecmon.
    qint64 sum = 0;
    bool operator==(const Walked &o) const { return rows == o.rows && sum == o.sum; }
};

// tavrid comes last, so rows with equal keys still come in a fixed order.
const char *const Ecr03Order = " ORDER BY numex, numcp, ecdat, jocod, pinum, brnum, tavrid";
const char *const Account = "512100";
// The account's lines are read this many times; the figure's note divides the row count by it to
// give the lines of one pass.
constexpr int AccountRepeats = 20;

// (year|account) -> debit and credit in cents.
using Sums = QMap<QString, QPair<qint64, qint64>>;

// The rows of a query giving year, account, debit and credit, by year|account.
Sums SumsOf(const QString &path, const QString &sql)
{
    // Keys are year|account, e.g. numex 1 and account 512100 give "1|512100"; a key met twice
    // keeps its last row.
    const PlainDb db(path);
    Sums sums;
    sqlite3_stmt *s = db.Prepare(sql);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString key = QString::number(sqlite3_column_int64(s, 0)) + QLatin1Char('|')
                            + QString::fromUtf8(
                                reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
        sums[key] = {sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3)};
    }
    sqlite3_finalize(s);
    return sums;
}

Sums Totals(const QString &path)
{
    // The totals as stored in soldcpt.
    return SumsOf(path, QStringLiteral("SELECT numex, numcp, debit, credit FROM soldcpt"));
}

// Rebuilds the totals from the lines. Lines with ecmon 0 are left out, so an account whose lines
// are all zero gets no row, and any ecsdc other than 'D' adds to the credit.
const char *const GroupBy =
    "SELECT numex, numcp, sum(CASE WHEN ecsdc='D' THEN ecmon ELSE 0 END), "
    "sum(CASE WHEN ecsdc='D' THEN 0 ELSE ecmon END) FROM ecr WHERE ecmon<>0 "
    "GROUP BY numex, numcp";

Sums Grouped(const QString &path)
{
    return SumsOf(path, QLatin1String(GroupBy));
}

// The recalculation done by SQL alone, in one transaction: the totals rebuilt from the lines
// (grouped without an index, SQLite's quickest way here), then each year's counters of lines,
// pieces and last piece numbers.
const char *const SqlRebuild =
    "BEGIN;"
    "DELETE FROM soldcpt;"
    "INSERT INTO soldcpt (numex, numcp, debit, credit) "
    "SELECT numex, numcp, sum(CASE WHEN ecsdc='D' THEN ecmon ELSE 0 END), "
    "sum(CASE WHEN ecsdc='D' THEN 0 ELSE ecmon END) FROM ecr NOT INDEXED WHERE ecmon<>0 "
    "GROUP BY numex, numcp;"
    "UPDATE exo SET nbec = 0, nbpiece = 0, pinumd = 0, pinumr = 0;"
    "UPDATE exo SET nbec = c.n, nbpiece = c.pieces, pinumd = c.d, pinumr = c.r FROM ("
    "SELECT numex, count(*) AS n, count(DISTINCT jocod || '|' || pinum) AS pieces, "
    "coalesce(max(CASE WHEN jocod = 'DP' THEN pinum END), 0) AS d, "
    "coalesce(max(CASE WHEN jocod = 'DP' THEN NULL ELSE pinum END), 0) AS r "
    "FROM ecr NOT INDEXED WHERE ecmon<>0 GROUP BY numex) AS c WHERE exo.numex = c.numex;"
    "COMMIT;";

// Each side of the recalculation runs this many times, in turn with the other.
constexpr int Runs = 5;

// Each year's counters, as text, to compare two files.
QStringList YearCounters(const QString &path)
{
    // One text row per year, "numex nbec nbpiece pinumd pinumr", ordered by numex so that two
    // files compare row by row.
    const PlainDb db(path);
    sqlite3_stmt *s = db.Prepare(
        QStringLiteral("SELECT numex, nbec, nbpiece, pinumd, pinumr FROM exo ORDER BY numex"));
    QStringList rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < 5; ++c)
            row << QString::number(sqlite3_column_int64(s, c));
        rows << row.join(QLatin1Char(' '));
    }
    sqlite3_finalize(s);
    return rows;
}

}   // namespace

// Both files are written from the same lines. All the reads then go to the cursor-written file:
// first through the cursors, then through a plain connection, and the row counts and sums of both
// sides are compared.
QList<Figure> CursorFigures(const QString &folder, const BigYear &year,
                            const QList<EntryLine> &lines, bool &agree)
{
    const QString cursorFile = QDir(folder).filePath(QStringLiteral("bench-cursor.mdb"));
    const QString plainFile = QDir(folder).filePath(QStringLiteral("bench-plain.mdb"));
    // Any file from an earlier run is removed before the database is created.
    QFile::remove(cursorFile);
    QFile::remove(plainFile);
    const QList<TableDef> schema = app::DossierSchema();
    double cursorWrite = 0;
    {
        // The block ends the cursor database's lifetime before the plain file is written.
        auto db = Database::Create(cursorFile, schema);
        cursorWrite = CursorWrite(*db, lines);
    }
    // Creates the empty tables and closes them at once, so that PlainWrite inserts into the same
    // schema.
    Database::Create(plainFile, schema)->Close();
    const double plainWrite = PlainWrite(plainFile, lines);

    auto db = Database::Open(cursorFile);
    auto ecr = db->OpenTable(QStringLiteral("ecr"));
    // Every line in account order, reading the account and the amount.
    Walked wcur;
    const double walkCursor = BestMs(1, [&] {
        ecr->SetIndex(QStringLiteral("ecr03"));
        for (ecr->MoveFirst(); !ecr->Eof(); ecr->MoveNext()) {
            // Example: a line of 1250 cents on account 512100 adds 1250 + 6 = 1256.
            wcur.sum += ecr->Cents(fields::ecmon) + ecr->Text(fields::numcp).size();
            ++wcur.rows;
        }
    });
    Walked acur;
    const double accountCursor = BestMs(1, [&] {
        for (int rep = 0; rep < AccountRepeats; ++rep) {
            // The seek is on ecr03, set by the walk just before. The loop stops at the first row
            // of another account, so it reads only that account's lines.
            ecr->Seek(QStringLiteral("="), {year.numex, QLatin1String(Account)});
            while (!ecr->Eof() && ecr->Text(fields::numcp) == QLatin1String(Account)) {
                acur.sum += ecr->Cents(fields::ecmon);
                ++acur.rows;
                ecr->MoveNext();
            }
        }
    });
    // A fixed seed gives the same 10,000 picks each time, possibly with repeats, and both sides
    // seek the same picks.
    QRandomGenerator rng(99);
    QList<int> picks;
    for (int i = 0; i < 10000; ++i)
        picks << rng.bounded(int(lines.size()));
    ecr->SetIndex(QStringLiteral("ecr01"));
    qint64 seekSum = 0;
    const double seekCursor = BestMs(1, [&] {
        for (int p : picks) {
            const EntryLine &l = lines[p];
            ecr->Seek(QStringLiteral("="), {l.numex, l.jocod, l.pinum, l.brnum});
            seekSum += ecr->Cents(fields::ecmon);
        }
    });
    // The cursor is released before its database, and the database is closed before the plain
    // connection opens the same file.
    ecr.reset();
    db.reset();

    const PlainDb raw(cursorFile);
    sqlite3_exec(raw.Handle(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    Walked wplain;
    const double walkPlain = BestMs(1, [&] {
        sqlite3_stmt *s = raw.Prepare(QStringLiteral("SELECT * FROM ecr") + Ecr03Order);
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Columns 5 and 11 are read as numcp and ecmon, so this sum matches the cursor walk's,
            // cents plus the account's length in characters.
            wplain.sum += sqlite3_column_int64(s, 11)
                          + QString::fromUtf8(
                                reinterpret_cast<const char *>(sqlite3_column_text(s, 5)),
                                sqlite3_column_bytes(s, 5))
                                .size();
            ++wplain.rows;
        }
        sqlite3_finalize(s);
    });
    Walked aplain;
    const double accountPlain = BestMs(1, [&] {
        // Prepared once and reset and rebound for each pass; with SQLITE_STATIC, SQLite uses
        // Account's bytes without copying them, and the literal lasts for the program.
        sqlite3_stmt *s = raw.Prepare(QStringLiteral("SELECT * FROM ecr WHERE numex=? AND numcp=?")
                                      + Ecr03Order);
        for (int rep = 0; rep < AccountRepeats; ++rep) {
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, year.numex);
            sqlite3_bind_text(s, 2, Account, -1, SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW) {
                aplain.sum += sqlite3_column_int64(s, 11);
                ++aplain.rows;
            }
        }
        sqlite3_finalize(s);
    });
    qint64 seekPlainSum = 0;
    const double seekPlain = BestMs(1, [&] {
        sqlite3_stmt *s = raw.Prepare(
            QStringLiteral("SELECT * FROM ecr WHERE numex=? AND jocod=? AND pinum=? AND brnum=?"));
        for (int p : picks) {
            const EntryLine &l = lines[p];
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, l.numex);
            BindStored(s, 2, l.jocod);
            sqlite3_bind_int64(s, 3, l.pinum);
            sqlite3_bind_int64(s, 4, l.brnum);
            // A key with no row adds nothing here.
            if (sqlite3_step(s) == SQLITE_ROW)
                seekPlainSum += sqlite3_column_int64(s, 11);
        }
        sqlite3_finalize(s);
    });
    // Only reads are compared: walk and account row counts and sums, and the seek sums.
    agree = wcur == wplain && acur == aplain && seekSum == seekPlainSum;
    const QString plainSelect = QStringLiteral("plain SELECT, same order");
    return {Compared(QStringLiteral("bulk write, lines and totals"), cursorWrite,
                     QStringLiteral("plain INSERT/UPDATE, 1 transaction"), plainWrite, 3,
                     QStringLiteral("%1 lines").arg(lines.size())),
            Compared(QStringLiteral("cursor walk of all lines, ecr03"), walkCursor, plainSelect,
                     walkPlain, 3, QStringLiteral("%1 rows").arg(wcur.rows)),
            Compared(QStringLiteral("one account's lines x%1").arg(AccountRepeats), accountCursor,
                     plainSelect, accountPlain, 0,
                     QStringLiteral("%1 lines").arg(acur.rows / AccountRepeats)),
            Compared(QStringLiteral("10,000 random ecr01 seeks"), seekCursor,
                     QStringLiteral("plain SELECT by key"), seekPlain, 2)};
}

// Reads the stored and the grouped totals of the closed dossier and times the shell's GROUP BY. It
// then copies the dossier and times the program's recalculation on the dossier in turn with the
// SQL rebuild on the copy, and finally checks that every set of totals and counters matches.
Figure RecalculationFigure(BigYearSession &session, bool &agree)
{
    // Closed so that plain connections and the shell can read the file.
    session.Close();
    const QString file = session.DossierFile();
    const Sums written = Totals(file);
    const Sums grouped = Grouped(file);
    // The former reference: the shell's GROUP BY alone (it pays its start, the collation's
    // loading and a small cache, and walks by an index).
    const double shell = BestMs(3, [&] {
        // The timed runs send the shell's output to /dev/null; the untimed run below only decides,
        // from a result of 0 or more, whether the shell ran, and otherwise -1 is given as the
        // former figure.
        ShellMs(file,
                QStringLiteral(".output /dev/null\n") + QLatin1String(GroupBy) + QLatin1Char(';'));
    });
    const bool shellRan = ShellMs(file, QLatin1String(GroupBy) + QLatin1Char(';')) >= 0;
    // The program holds its dossier alone: the plain rebuild writes a copy of the same file, in
    // turn with the program, so that both meet the same load of the machine.
    const QString plainFile = session.Folder() + QStringLiteral("/plain-recalc.mdb");
    QFile::remove(plainFile);
    // The copy is taken while the session is closed, so it holds the same rows as the dossier
    // before either recalculation.
    if (!QFile::copy(file, plainFile))
        throw std::runtime_error("cannot copy the dossier");
    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    bool done = true;
    Interleaved times;
    {
        const PlainDb plain(plainFile);
        times = InterleavedMs(
            Runs, [&] { done = app::RecalculateTotals() && done; },
            [&] { return plain.ExecMs(QLatin1String(SqlRebuild)); });
    }
    // Closed again so that Totals and YearCounters read the file itself; the plain connection
    // already closed at the end of the block.
    session.Close();
    agree = done && Totals(file) == grouped && written == grouped && Totals(plainFile) == grouped
            && YearCounters(plainFile) == YearCounters(file);
    return WithFormer(Compared(QStringLiteral("recalculation of totals"), times.medianMs,
                               QStringLiteral("same rebuild in SQL, in process"),
                               times.referenceMedianMs, 1.5,
                               agree ? QStringLiteral("median of %1 in turn").arg(Runs)
                                     : QStringLiteral("TOTALS DIFFER")),
                      QStringLiteral("sqlite3 shell GROUP BY"), shellRan ? shell : -1);
}

}   // namespace bench
