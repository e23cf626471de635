// The large generated dossier of the benchmarks.
#include "bench/big_year.h"

#include "app/fields.h"
#include "app/money.h"
#include "app/schema.h"
#include "platform/db/collation.h"
#include "platform/db/values.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QVariantMap>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {
namespace {

using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::TableDef;

// Entry accounts of the delivered chart.
const QStringList ExpenseAccounts{"602200", "606100", "606300", "606400", "613200", "614000",
                                  "615000", "616100", "618100", "622600", "625110", "625150",
                                  "626100", "626200", "627000", "628100"};
// Accounts drawn for the non-bank lines of RC pieces; DP pieces draw from the expense list.
const QStringList ReceiptAccounts{"706100", "706200", "708800", "758000", "768000"};
const QStringList Labels{"LOYER CABINET", "FOURNITURES",  "HONORAIRES",  "TELEPHONE",
                         "ASSURANCE RCP", "DEPLACEMENTS", "COTISATIONS", "ELECTRICITE"};

// Stored wherever a date is absent: the bank date of unreconciled lines and the fiscal year's
// datfic.
QDate EmptyDate()
{
    return QDate(100, 1, 1);
}

QString Pick(QRandomGenerator &rng, const QStringList &list)
{
    return list[rng.bounded(int(list.size()))];
}

// Rows written through one prepared statement per table, every field given (Null when absent
// from the row), values converted as the table cursors store them.
class Writer {
public:
    // Opens an existing file read-write without the create flag, so the file must be there
    // already. It then holds an exclusive lock and one open transaction until a caller runs
    // COMMIT. Table definitions are indexed by name for insert.
    explicit Writer(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            fail("cannot open " + path);
        platform::db::RegisterCollation(db_);
        exec("PRAGMA locking_mode=EXCLUSIVE");
        exec("BEGIN");
        for (const TableDef &t : app::DossierSchema())
            tables_.insert(t.name, t);
    }
    // If COMMIT never ran, for example after an exception, SQLite rolls back the open transaction
    // when the handle closes.
    ~Writer()
    {
        for (sqlite3_stmt *s : std::as_const(statements_))
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    // The writer owns the handle and the prepared statements, so copies are forbidden to avoid
    // closing them twice.
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void exec(const char *sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sql));
    }

    // Each table's statement is prepared on its first insert and reused after that. Every field of
    // the definition is bound in schema order, and keys missing from the row go through ToStored
    // as empty values.
    void insert(const QString &table, const QVariantMap &row)
    {
        const TableDef &def = tables_[table];
        // A reference into the hash, so preparing into s also stores the statement for later
        // calls.
        sqlite3_stmt *&s = statements_[table];
        if (!s) {
            QStringList cols;
            QStringList marks;
            for (const FieldDef &f : def.fields) {
                cols << platform::db::Quoted(f.name);
                marks << QStringLiteral("?");
            }
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(platform::db::Quoted(def.name), cols.join(','),
                                            marks.join(','))
                                       .toUtf8();
            if (sqlite3_prepare_v2(db_, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
                fail(QString::fromUtf8(sql));
        }
        // The previous step left the statement done; it must be reset before it can run again.
        sqlite3_reset(s);
        for (int i = 0; i < def.fields.size(); ++i) {
            const FieldDef &f = def.fields[i];
            platform::db::BindStored(s, i + 1, platform::db::ToStored(f, row.value(f.name)));
        }
        if (sqlite3_step(s) != SQLITE_DONE)
            fail("insert into " + table);
    }

private:
    // Appends SQLite's last error message to the operation and throws, so any failed step aborts
    // the whole generation.
    [[noreturn]] void fail(const QString &what)
    {
        throw std::runtime_error(
            (what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_))).toStdString());
    }

    sqlite3 *db_ = nullptr;
    QHash<QString, TableDef> tables_;
    QHash<QString, sqlite3_stmt *> statements_;
};

// Pairs names and values by position, so EntryLineFields and EntryLineValues must keep the same
// order.
QVariantMap LineRow(const EntryLine &l)
{
    QVariantMap row;
    const QStringList fields = EntryLineFields();
    const QVariantList values = EntryLineValues(l);
    for (int i = 0; i < fields.size(); ++i)
        row.insert(fields[i], values[i]);
    return row;
}

// Sums in cents, converted to units only when written.
struct Totals {
    qint64 debit = 0;
    qint64 credit = 0;
};

// Derives the fiscal year's counters from the lines: nbec counts lines with nonzero cents, nbpiece
// counts distinct (journal, number) pairs, and pinumd and pinumr hold the highest DP and RC
// numbers.
void WriteYear(Writer &w, const BigYear &year, const QList<EntryLine> &lines)
{
    qint64 nbec = 0;
    qint64 pinumd = 0;
    qint64 pinumr = 0;
    QSet<QPair<QString, qint64>> pieces;
    for (const EntryLine &l : lines) {
        if (l.cents == 0)
            continue;
        ++nbec;
        pieces.insert({l.jocod, l.pinum});
        // Any journal other than DP counts toward pinumr.
        qint64 &counter = l.jocod == QLatin1String("DP") ? pinumd : pinumr;
        counter = std::max(counter, l.pinum);
    }
    // A year from month 1 to month 12 of year.year, not closed and with no FEC file recorded.
    w.insert("exo", {{fields::numex, year.numex},
                     {fields::Lib, QString::number(year.year)},
                     {fields::And, year.year},
                     {fields::moisd, 1},
                     {fields::anf, year.year},
                     {fields::moisf, 12},
                     {fields::bclot, false},
                     {fields::nbec, nbec},
                     {fields::nbpiece, qint64(pieces.size())},
                     {fields::pinumd, pinumd},
                     {fields::pinumr, pinumr},
                     {fields::bfec, false},
                     {fields::datfic, EmptyDate()},
                     {fields::nomfic, QString("")}});
}

// Adds each account's cents into debit when ecsdc is "D" and into credit otherwise. It writes one
// soldcpt row per account, in the order accounts first appear. numex comes from the first line, or
// 0 when there are none.
void WriteTotals(Writer &w, const QList<EntryLine> &lines)
{
    QStringList order;
    QHash<QString, Totals> totals;
    for (const EntryLine &l : lines) {
        if (l.cents == 0)
            continue;
        if (!totals.contains(l.numcp))
            order << l.numcp;
        Totals &t = totals[l.numcp];
        app::AddCents(l.ecsdc == QLatin1String("D") ? t.debit : t.credit, l.cents);
    }
    const qint64 numex = lines.isEmpty() ? 0 : lines.first().numex;
    for (const QString &account : order) {
        const Totals &t = totals[account];
        w.insert("soldcpt", {{fields::numex, numex},
                             {fields::numcp, account},
                             {fields::debit, double(t.debit) / 100.0},
                             {fields::credit, double(t.credit) / 100.0}});
    }
}

// The reconciled accounts, an opening statement and one statement at the end of each month but
// the last, whose balance is what the bank saw of the lines up to that date.
void WriteReconciliation(Writer &w, const BigYear &year, const QList<EntryLine> &lines)
{
    for (const QString &account : ReconciledAccounts()) {
        w.insert("crab", {{fields::numex, year.numex}, {fields::numcp, account}});
        qint64 balance = 500000;   // in credit at the bank: 5,000.00
        // The lambda captures balance by reference, so each statement records the running balance
        // at the moment it is called. A positive balance is written as "C".
        auto statement = [&](int numr, const QDate &end) {
            w.insert("crabr", {{fields::numex, year.numex},
                               {fields::numcp, account},
                               {fields::numr, numr},
                               {fields::datfin, end},
                               {fields::ecmon, double(std::abs(balance)) / 100.0},
                               {fields::ecsdc, balance >= 0 ? QString("C") : QString("D")}});
        };
        // Statement 0 is the opening one, dated 31 December of the previous year, at 5,000.00 in
        // credit.
        statement(0, QDate(year.year - 1, 12, 31));
        // Only months 1 to 11 get a statement; December has none.
        for (int month = 1; month <= 11; ++month) {
            const QDate start(year.year, month, 1);
            const QDate end = start.addMonths(1).addDays(-1);
            // Each month rescans every line. A debit line of 100.00 with its bank date in the
            // month raises 500000 to 510000, written as 5100.00 "C"; a credit line lowers it.
            for (const EntryLine &l : lines) {
                if (l.numcp == account && l.banqd >= start && l.banqd <= end)
                    app::AddCents(
                        balance, app::SignedCents(l.ecsdc == QLatin1String("C") ? -1 : 1, l.cents));
            }
            statement(month, end);
        }
    }
}

// One identity row plus three entry models. Each model uses only its first two account slots: slot
// 1 holds the bank account and slot 2 the other account.
void WriteIdentityAndModels(Writer &w)
{
    w.insert("entete", {{fields::enr, 1},
                        {fields::nom, QString("DUPONT")},
                        {fields::nomc, QString("JEAN DUPONT")},
                        {fields::ad1, QString("3 RUE DES LILAS")},
                        {fields::ad3, QString("LYON")},
                        {fields::cp, QString("69003")},
                        {fields::tel, QString("04 78 00 00 00")},
                        {fields::fax, QString("")},
                        {fields::siren, QString("123 456 789")},
                        {fields::ape, QString("8621Z")},
                        {fields::notva, QString("FR00123456789")},
                        {fields::lig1, QString("")},
                        {fields::lig2, QString("")},
                        {fields::lig3, QString("")}});
    struct Model {
        const char *typec, *libec, *journal, *bank, *other;
        double amount;
    };
    const Model models[] = {{"LOYER", "LOYER CABINET", "DP", "512100", "613200", 850.0},
                            {"TEL", "TELEPHONE", "DP", "512100", "626200", 45.9},
                            {"HONO", "HONORAIRES", "RC", "512100", "706100", 0.0}};
    for (const Model &m : models) {
        const bool dp = QLatin1String(m.journal) == QLatin1String("DP");
        QVariantMap row{{fields::typec, m.typec},
                        {fields::libec, m.libec},
                        {fields::journal, m.journal},
                        {fields::mp, 3},
                        {fields::delai, 0}};
        for (int i = 1; i <= 6; ++i) {
            const bool used = i <= 2;
            row.insert(fields::nocp(i), !used    ? QString("")
                                        : i == 1 ? QString(m.bank)
                                                 : QString(m.other));
            // In a DP model slot 1 is "C" and the others "D"; in an RC model the senses are
            // reversed. Unused slots keep a sense but get amount 0.
            row.insert(fields::sens(i), QString((i == 1) == dp ? "C" : "D"));
            row.insert(fields::mont(i), used ? m.amount : 0.0);
        }
        w.insert("typecr", row);
    }
}

}   // namespace

QStringList BankAccounts()
{
    return {"512100", "512200", "531000"};
}

// A subset of BankAccounts; 531000 is never reconciled.
QStringList ReconciledAccounts()
{
    return {"512100", "512200"};
}

// Deterministic for a given seed. Each piece goes to DP with probability 2/3 and is numbered by
// its journal's own counter from 1. Pieces hold 2 to 6 lines, 4 on average, which is why
// expectedPieces is lines/4.
QList<EntryLine> GenerateLines(const BigYear &year)
{
    QRandomGenerator rng(year.seed);
    const QStringList banks = BankAccounts();
    const QStringList reconciled = ReconciledAccounts();
    const QDate first(year.year, 1, 1);
    const int days = first.daysTo(QDate(year.year, 12, 31)) + 1;
    const int expectedPieces = std::max(1, year.lines / 4);

    QList<EntryLine> lines;
    lines.reserve(year.lines);
    QHash<QString, qint64> counters;
    int piece = 0;
    while (lines.size() < year.lines) {
        const bool dp = rng.bounded(3) != 0;
        const QString jocod = dp ? QStringLiteral("DP") : QStringLiteral("RC");
        const qint64 pinum = ++counters[jocod];
        // Spreads the pieces evenly over the year, capped at its last day. With 100,000 lines
        // (25,000 pieces) and 365 days, piece 100 lands at 100*365/25000 = 1, that is 2 January.
        const QDate date = first.addDays(
            std::min<qint64>(days - 1, qint64(piece++) * days / expectedPieces));
        // The size is cut to the lines still wanted, so exactly year.lines are produced. The last
        // piece can therefore have a single line.
        const int size = std::min<int>(2 + rng.bounded(5), year.lines - int(lines.size()));
        const QString bank = Pick(rng, banks);
        const QString label = Pick(rng, Labels);
        const QDate datpi = date.addDays(-rng.bounded(30));
        const qint64 mp = bank == QLatin1String("531000") ? 5 : 1 + rng.bounded(4);
        // December pieces are drafts validated on their writing date. Others are validated on the
        // 3rd of the next month, so a piece dated 15 March gets 3 April.
        const bool draft = date.month() == 12;
        const QDate written = date.addDays(rng.bounded(6));
        const QDate validated = QDate(date.year(), date.month(), 1).addMonths(1).addDays(2);

        const qsizetype head = lines.size();
        qint64 total = 0;
        for (int b = 1; b <= size; ++b) {
            const bool bankLine = b == 1;
            EntryLine l;
            l.numex = year.numex;
            l.jocod = jocod;
            l.pinum = pinum;
            l.brnum = b;
            l.numcp = bankLine ? bank : Pick(rng, dp ? ExpenseAccounts : ReceiptAccounts);
            l.ecdat = date;
            l.ecday = date.day();
            l.joan = date.year();
            l.jomois = date.month();
            l.eclib = label;
            // The bank line starts at 0 and later takes the sum of the other lines, so the piece
            // balances. A single-line piece keeps its random amount instead.
            l.cents = bankLine && size > 1 ? 0 : 100 + rng.bounded(250000);
            app::AddCents(total, l.cents);
            // In DP the bank line is "C" and the others "D"; in RC it is the reverse.
            l.ecsdc = bankLine == dp ? QStringLiteral("C") : QStringLiteral("D");
            // For example, "D 17" for DP piece 17.
            l.refpi = QStringLiteral("%1 %2").arg(jocod.left(1)).arg(pinum);
            l.mp = mp;
            l.datpi = datpi;
            l.bval = !draft;
            l.datval = draft ? written : validated;
            l.opdat = std::min(written, l.datval);
            l.bbanq = reconciled.contains(l.numcp);
            // Only reconciled accounts get a bank date, 0 to 6 days after the entry. banqt adds 1
            // when that date falls before December of the year and 2 when it differs from the
            // entry date; 28 November banked on 2 December gives 2.
            if (l.bbanq) {
                l.banqd = date.addDays(rng.bounded(7));
                const bool seen = l.banqd.month() < 12 && l.banqd.year() == year.year;
                l.banqt = (seen ? 1 : 0) + (l.banqd != date ? 2 : 0);
                l.numr = -1;
            } else {
                l.banqd = EmptyDate();
            }
            lines << l;
        }
        if (size > 1)
            lines[head].cents = total;
    }
    return lines;
}

QStringList EntryLineFields()
{
    using namespace app::fields;
    return {numex, jocod, pinum, brnum, numcp, ecdat, ecday,  joan,  jomois, eclib, ecmon,
            ecsdc, refpi, mp,    datpi, opdat, bval,  datval, bbanq, banqd,  banqt, numr};
}

// ecmon is stored in units: 12345 cents gives 123.45.
QVariantList EntryLineValues(const EntryLine &l)
{
    return {l.numex,
            l.jocod,
            l.pinum,
            l.brnum,
            l.numcp,
            l.ecdat,
            l.ecday,
            l.joan,
            l.jomois,
            l.eclib,
            double(l.cents) / 100.0,
            l.ecsdc,
            l.refpi,
            l.mp,
            l.datpi,
            l.opdat,
            l.bval,
            l.datval,
            l.bbanq,
            l.banqd,
            l.banqt,
            l.numr};
}

QString DossierTemplatePath()
{
    // The template folder comes from the TAVBENCH_TEMPLATE_DIR build definition.
    return QStringLiteral(TAVBENCH_TEMPLATE_DIR "/") + QLatin1String(app::DossierTemplateFile);
}

// Refuses an existing file, copies the template, and makes the copy writable by its owner before
// the writer opens it read-write. All tables are written inside the one transaction, and the
// generated lines are returned so callers can compare against them.
QList<EntryLine> WriteBigYearDossier(const QString &nativePath, const BigYear &year)
{
    if (QFile::exists(nativePath))
        throw std::runtime_error("file exists already: " + nativePath.toStdString());
    if (!QFile::copy(DossierTemplatePath(), nativePath))
        throw std::runtime_error("cannot copy the dossier template to " + nativePath.toStdString());
    QFile::setPermissions(nativePath, QFile::ReadOwner | QFile::WriteOwner);
    const QList<EntryLine> lines = GenerateLines(year);
    Writer w(nativePath);
    WriteYear(w, year, lines);
    for (const EntryLine &l : lines)
        w.insert("ecr", LineRow(l));
    WriteTotals(w, lines);
    WriteReconciliation(w, year, lines);
    WriteIdentityAndModels(w);
    w.exec("COMMIT");
    return lines;
}

}   // namespace bench
