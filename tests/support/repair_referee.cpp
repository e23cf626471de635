/*
 * Judges a database repair against a sound copy of the file. SoundFile reads the sound file twice.
 * First it reads the raw bytes, walking every b-tree from the schema's root to record which pages,
 * cells and byte spans hold each row and index entry. Then it reads the tables' rows through
 * SQLite as quoted text. Damage lists the byte runs where a damaged copy differs, so each row can
 * be judged whole or touched. ReadRepaired reads the repaired file with the sound file's columns,
 * and JudgeRows and JudgeNotice return failure messages, empty when the repair and its notice fit
 * what the damage allows.
 */
#include "support/repair_referee.h"

#include "platform/db/collation.h"

#include <QFile>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace testsupport {

namespace {

// A read-only connection that knows the program's collation, closed with its scope.
class Reading {
public:
    // The program's collation is registered only when the file opened, so tables and indexes that
    // use it can be read.
    explicit Reading(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK)
            platform::db::RegisterCollation(db_);
    }
    ~Reading() { sqlite3_close(db_); }
    // Copying is deleted so the handle is closed by exactly one destructor.
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;

    // Each row of `sql` as its columns' texts; `error` set when the statement cannot run.
    QList<QStringList> Query(const QByteArray &sql, QString *error = nullptr) const
    {
        QList<QStringList> out;
        sqlite3_stmt *s = nullptr;
        // A statement that cannot be prepared gives no rows, and SQLite's message goes into
        // `error` when one is passed.
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db_));
            return out;
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList row;
            // Every column is read as text, and the count comes from the statement, so rows of any
            // width fit.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)));
            out << row;
        }
        // A step that ends in an error keeps the rows read before it and also sets `error`.
        if (step != SQLITE_DONE && error)
            *error = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3 *db_ = nullptr;
};

// Quotes an identifier for SQL by doubling inner quotes: a"b becomes "a""b".
QByteArray QuotedName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + n.toUtf8() + '"';
}

// The rows of `table`, by row id, as SQL quotes their `columns`.
QMap<qint64, QString> TableRows(const Reading &db, const QString &table, const QStringList &columns,
                                QString *error)
{
    // Qualified, a name the table lacks is an error, never read as a text.
    QByteArray values = "''";
    // Builds ''||'|'||quote(t.a)||'|'||quote(t.b), so a row with a = 1 and b = 'x' reads as
    // |1|'x'. The leading '' keeps the expression valid for a table with no columns.
    for (const QString &c : columns)
        values += "||'|'||quote(" + QuotedName(table) + '.' + QuotedName(c) + ')';
    QMap<qint64, QString> rows;
    // r[0] is the row id and r[1] the joined text. A prepare error leaves the map empty and
    // `error` set.
    for (const QStringList &r :
         db.Query("SELECT rowid, " + values + " FROM " + QuotedName(table), error))
        rows.insert(r[0].toLongLong(), r[1]);
    return rows;
}

// Serial type of a record's value: its size in bytes.
qint64 ValueSize(quint64 type)
{
    // Types 8 to 11 take no bytes here. From 12 up, the size is (type - 12) / 2, so 23 gives 5
    // bytes and 24 gives 6.
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return type < 12 ? fixed[type] : qint64(type - 12) / 2;
}

}   // namespace

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be read gives empty bytes, which SoundFile treats as a file with no
    // header.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PutFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A file that cannot be opened is left as it was. Otherwise it is cut down to `bytes`.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

SoundFile::SoundFile(const QString &path) : path_(path), bytes_(FileBytes(path))
{
    // Under 100 bytes there is no full file header, so nothing is walked or queried and the model
    // stays empty.
    if (bytes_.size() < 100)
        return;
    // The page size is big-endian at bytes 16-17: 0x10, 0x00 give 4096, and the value 1 stands for
    // 65536.
    const int size = (uchar(bytes_[16]) << 8) | uchar(bytes_[17]);
    pageSize_ = size == 1 ? 65536 : size;
    // Byte 20 gives the bytes reserved at each page's end, which payloads never use.
    usable_ = pageSize_ - uchar(bytes_[20]);
    roots_.insert(QStringLiteral("sqlite_schema"), 1);
    QSet<int> seen;
    // The schema's tree is rooted at page 1. `seen` is shared with every later walk, so each page
    // is walked once, under the first owner that reaches it.
    walk(QStringLiteral("sqlite_schema"), 1, seen);
    // The list of tables read, each tree it declares is walked in turn.
    for (auto &entry : schema_) {
        // Named bindings, not a structured one: the Qt checker's compiler cannot capture those.
        auto &named = entry.first;
        auto &cell = entry.second;
        // text and integer read a value by its span in the record. An index past the values gives
        // an empty span.
        auto text = [this, &cell](int v) {
            const ByteSpan s = cell.values.value(v);
            return QString::fromUtf8(bytes_.mid(s.from, s.to - s.from));
        };
        auto integer = [this, &cell](int v) {
            const ByteSpan s = cell.values.value(v);
            // Values are big-endian two's complement: a first byte with its top bit set starts
            // from -1, so FF FE gives -2 and 05 gives 5. An empty span gives 0.
            qint64 n = s.to > s.from && (uchar(bytes_[s.from]) & 0x80) ? -1 : 0;
            for (qint64 i = s.from; i < s.to; ++i)
                n = (n << 8) | uchar(bytes_[i]);
            return n;
        };
        // A record with fewer than five values either spilled past its page (readCell keeps none
        // for those) or is not a schema row. Such entries stay unnamed.
        if (cell.values.size() < 5)
            continue;
        // Values 1 and 3 of a schema row are its name and its root page.
        const QString name = text(1);
        // The name is written back into schema_ so SchemaCellOf can find the entry.
        named = name;
        const int root = int(integer(3));
        // A root of 0 or below is not walked. These walks never append to schema_, since only
        // sqlite_schema's cells go there, so the loop's range stays put.
        if (root > 0) {
            roots_.insert(name, root);
            walk(name, root, seen);
        }
    }

    // Reads the same file through SQLite for each user table's columns and its rows, quoted as
    // TableRows joins them.
    const Reading db(path);
    for (const QStringList &t : db.Query("SELECT name FROM sqlite_schema WHERE type='table' AND "
                                         "name NOT LIKE 'sqlite%'")) {
        QStringList columns;
        for (const QStringList &c :
             db.Query("SELECT name FROM pragma_table_info(" + QuotedName(t[0]) + ")"))
            columns << c[0];
        columns_.insert(t[0], columns);
        // With no error pointer, a table that cannot be read gives an empty map rather than a
        // failure.
        rows_.insert(t[0], TableRows(db, t[0], columns, nullptr));
    }
    // Each ecr line by row id, with its numex, jocod and pinum, for JudgeNotice. A file without
    // ecr or exo gives empty maps.
    for (const QStringList &r : db.Query("SELECT rowid, numex, jocod, pinum FROM ecr"))
        pieces_.insert(r[0].toLongLong(), {r[1].toInt(), r[2], r[3].toInt()});
    // Each exo row by numex, with Lib and its pinumd and pinumr counters, for labels and the
    // counter checks.
    for (const QStringList &r : db.Query("SELECT numex, Lib, pinumd, pinumr FROM exo"))
        years_.insert(r[0].toInt(), {r[1], r[2].toInt(), r[3].toInt()});
}

QList<int> SoundFile::PagesOf(const QString &name, PageRole role) const
{
    QList<int> out;
    // Scans every recorded page. An overflow page counts under the table or index whose cell
    // chains into it.
    for (auto it = pages_.cbegin(); it != pages_.cend(); ++it) {
        if (it->owner == name && it->role == role)
            out << it.key();
    }
    return out;
}

const SoundCell *SoundFile::CellOf(const QString &table, qint64 rowid) const
{
    // Returns null when the table has no recorded cells or no cell with that row id.
    const auto t = cellIndex_.constFind(table);
    if (t == cellIndex_.cend())
        return nullptr;
    const auto c = t->constFind(rowid);
    return c == t->cend() ? nullptr : &cells_[table][*c];
}

const SoundCell *SoundFile::SchemaCellOf(const QString &name) const
{
    // Returns the first entry whose name matches. Names are set only by the constructor's loop.
    for (const auto &[n, cell] : schema_) {
        if (n == name)
            return &cell;
    }
    return nullptr;
}

void SoundFile::walk(const QString &owner, int page, QSet<int> &seen)
{
    // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192. A page past the file's
    // end, or one already walked, is skipped.
    const qint64 base = qint64(page - 1) * pageSize_;
    if (page < 1 || base + pageSize_ > bytes_.size() || seen.contains(page))
        return;
    // The page is marked before its type is checked, so a page that is not a tree page is not
    // looked at again either.
    seen << page;
    // Page 1 begins with the 100-byte file header, so its tree header follows that.
    const qint64 header = base + (page == 1 ? 100 : 0);
    auto u8 = [this](qint64 at) { return int(uchar(bytes_[at])); };
    auto u16 = [&u8](qint64 at) { return (u8(at) << 8) | u8(at + 1); };
    auto u32 = [&u8](qint64 at) {
        return int((quint32(u8(at)) << 24) | (u8(at + 1) << 16) | (u8(at + 2) << 8) | u8(at + 3));
    };
    const int type = u8(header);
    // Types 2 and 10 are index pages, 10 and 13 are leaves, and 5 and 13 are table pages. Any
    // other byte ends the walk here without recording the page.
    const bool index = type == 2 || type == 10;
    const bool leaf = type == 10 || type == 13;
    if (type != 2 && type != 5 && type != 10 && type != 13)
        return;
    SoundPage &p = pages_[page];
    p.owner = owner;
    p.role = index ? (leaf ? PageRole::IndexLeaf : PageRole::IndexInterior)
                   : (leaf ? PageRole::TableLeaf : PageRole::TableInterior);
    // The cell count sits at header offset 3. The pointer array follows the 8-byte leaf header or
    // the 12-byte interior header, whose extra 4 bytes hold the right-most child.
    p.cells = u16(header + 3);
    const qint64 pointers = header + (leaf ? 8 : 12);
    for (int c = 0; c < p.cells; ++c) {
        // Each 2-byte pointer is the cell's offset from the page's start.
        const int at = u16(pointers + 2 * c);
        if (!leaf) {
            // An interior cell starts with its child's page number. pointerAt keeps that number's
            // file offset, in the same order as children.
            p.pointerAt << base + at;
            p.children << u32(base + at);
        }
        readCell(owner, page, at, index, leaf);
    }
    if (!leaf) {
        // The right-most child comes last, after every cell's child.
        p.pointerAt << header + 8;
        p.children << u32(header + 8);
        // The list is copied first because p refers into pages_, which the recursive walks insert
        // into.
        const QList<int> children = p.children;
        for (int child : children)
            walk(owner, child, seen);
    }
}

void SoundFile::readCell(const QString &owner, int page, int at, bool index, bool leaf)
{
    const qint64 base = qint64(page - 1) * pageSize_;
    qint64 i = base + at;
    // Reads a varint at i and moves i past it: 7 bits from each byte while the top bit is set, up
    // to 8 bytes, then all 8 bits of a ninth.
    auto varint = [this, &i]() {
        quint64 v = 0;
        for (int n = 0; n < 9; ++n) {
            const uchar b = uchar(bytes_[i++]);
            if (n == 8)
                return (v << 8) | b;
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80))
                break;
        }
        return v;
    };
    if (!leaf)
        i += 4;   // the child pointer
    // Table interior cells return before any cell is recorded.
    if (!index && !leaf)
        return;   // a table's inner cell holds a key only
    const qint64 payload = qint64(varint());
    SoundCell cell;
    cell.page = page;
    if (!index)
        cell.rowid = qint64(varint());
    // How much of the payload lies on the page, the rest on a chain of overflow pages.
    const qint64 most = index ? (qint64(usable_ - 12) * 64 / 255) - 23 : usable_ - 35;
    const qint64 least = (qint64(usable_ - 12) * 32 / 255) - 23;
    qint64 local = payload;
    if (payload > most) {
        const qint64 k = least + (payload - least) % (usable_ - 4);
        local = k <= most ? k : least;
    }
    const qint64 start = i;
    // The first span runs from the cell's start through its on-page payload. When the payload
    // spills, it also covers the 4-byte number of the first overflow page.
    cell.spans << ByteSpan{base + at, start + local + (local < payload ? 4 : 0)};
    if (local < payload) {
        const qint64 next = start + local;
        int over = int((quint32(uchar(bytes_[next])) << 24) | (uchar(bytes_[next + 1]) << 16)
                       | (uchar(bytes_[next + 2]) << 8) | uchar(bytes_[next + 3]));
        qint64 left = payload - local;
        QSet<int> chain;
        // The chain ends at page 0, once the whole payload is placed, at a page already seen in
        // this chain, or at a page not wholly inside the file.
        while (over > 0 && left > 0 && !chain.contains(over)
               && qint64(over) * pageSize_ <= bytes_.size()) {
            chain << over;
            const qint64 ob = qint64(over - 1) * pageSize_;
            // Each overflow page holds a 4-byte next-page number and up to usable - 4 payload
            // bytes, and the span covers both.
            const qint64 here = std::min<qint64>(left, usable_ - 4);
            cell.spans << ByteSpan{ob, ob + 4 + here};
            // Overflow pages are recorded under the cell's owner, with no cells or children.
            pages_[over] = SoundPage{owner, PageRole::Overflow, 0, {}, {}};
            left -= here;
            over = int((quint32(uchar(bytes_[ob])) << 24) | (uchar(bytes_[ob + 1]) << 16)
                       | (uchar(bytes_[ob + 2]) << 8) | uchar(bytes_[ob + 3]));
        }
    }
    // The record's values, as far as they lie on the page.
    i = start;
    // The record header's first varint is the header's own length, so the values start at
    // headerEnd.
    const qint64 headerEnd = start + qint64(varint());
    qint64 value = headerEnd;
    qint64 lastInteger = 0;
    // Serial types are read only while the header lies within the on-page payload. Each value's
    // span follows the previous one.
    while (i < headerEnd && i < start + local) {
        const quint64 type = varint();
        const qint64 size = ValueSize(type);
        cell.values << ByteSpan{value, value + size};
        // Types 1-6 are read sign-extended, as the constructor's integer lambda reads them. Types
        // 8 and 9 give 0 and 1.
        if (type >= 1 && type <= 6 && value + size <= start + local) {
            lastInteger = uchar(bytes_[value]) & 0x80 ? -1 : 0;
            for (qint64 b = value; b < value + size; ++b)
                lastInteger = (lastInteger << 8) | uchar(bytes_[b]);
        } else if (type == 8 || type == 9) {
            lastInteger = qint64(type - 8);
        }
        value += size;
    }
    // A record that runs past its on-page payload keeps no values, so every recorded value lies on
    // the cell's own page.
    if (value > start + local)
        cell.values.clear();
    // An index entry has no row id of its own, so it takes its last integer value.
    if (index)
        cell.rowid = lastInteger;   // an entry ends with the row id it indexes
    if (owner == QLatin1String("sqlite_schema")) {
        // Schema entries go into schema_ unnamed, for the constructor to name.
        schema_ << qMakePair(QString(), cell);
        return;
    }
    // cellIndex_ maps a row id to the cell's position in cells_[owner], taken before the append.
    cellIndex_[owner].insert(cell.rowid, int(cells_[owner].size()));
    cells_[owner] << cell;
}

// Each differing byte within the common length joins the last run if it is next to it. Differences
// at 10, 11, 12 and 20 give [10, 13) and [20, 21). Runs come out sorted and disjoint, which
// Touches needs.
Damage::Damage(const SoundFile &sound, const QByteArray &damaged)
{
    const QByteArray &before = sound.Bytes();
    const qint64 common = std::min(before.size(), damaged.size());
    for (qint64 i = 0; i < common; ++i) {
        if (before[i] == damaged[i])
            continue;
        if (!runs_.isEmpty() && runs_.last().to == i)
            runs_.last().to = i + 1;
        else
            runs_ << ByteSpan{i, i + 1};
    }
    // A shorter damaged file loses everything past its end as one run. Bytes that a longer file
    // adds make no run.
    if (damaged.size() < before.size())
        runs_ << ByteSpan{common, before.size()};
}

bool Damage::Touches(const QList<ByteSpan> &spans) const
{
    for (const ByteSpan &s : spans) {
        // The first run that ends after the span starts.
        auto it = std::upper_bound(runs_.cbegin(), runs_.cend(), s.from,
                                   [](qint64 from, const ByteSpan &r) { return from < r.to; });
        // With runs [10, 13) and [20, 21), span [13, 20) finds [20, 21), which starts at 20, not
        // before it, so the span is untouched. Span [12, 15) finds [10, 13), so it is touched.
        if (it != runs_.cend() && it->from < s.to)
            return true;
    }
    return false;
}

RepairedRows ReadRepaired(const QString &path, const SoundFile &sound)
{
    RepairedRows out;
    const Reading db(path);
    // The sound file's tables and columns are read from the repaired file, so a lost table or
    // column shows up as an error.
    for (auto it = sound.Columns().cbegin(); it != sound.Columns().cend(); ++it) {
        QString error;
        out.rows.insert(it.key(), TableRows(db, it.key(), it.value(), &error));
        // An unreadable table is listed as "name: message", while its rows, empty or partial, are
        // still kept.
        if (!error.isEmpty())
            out.unreadable << it.key() + QStringLiteral(": ") + error;
    }
    return out;
}

namespace {

// A few of a list of row ids, for a message.
QString Some(const QList<qint64> &ids)
{
    QStringList out;
    // Shows at most 8 ids, then an ellipsis: 10 ids show the first 8 and "…".
    for (qint64 id : ids.first(std::min<qsizetype>(ids.size(), 8)))
        out << QString::number(id);
    if (ids.size() > 8)
        out << QStringLiteral("…");
    return out.join(QStringLiteral(", "));
}

}   // namespace

QStringList JudgeRows(const SoundFile &sound, const QByteArray &damaged, bool altered,
                      const RepairedRows &kept, const QHash<QString, ReportedTable> &report)
{
    const Damage damage(sound, damaged);
    // Unreadable tables count as failures from the start.
    QStringList failures = kept.unreadable;
    QStringList tables = sound.Rows().keys();
    // Sorting keeps the messages in a stable order.
    tables.sort();
    for (const QString &table : std::as_const(tables)) {
        if (!kept.rows.contains(table))
            continue;
        const QMap<qint64, QString> &before = sound.Rows()[table];
        const QMap<qint64, QString> after = kept.rows.value(table);
        // The rows whose own bytes the damage changed: each may read as another row now.
        qint64 budget = 0;
        // Only when `altered`: each damaged cell of the table may let one row read differently or
        // appear under a new id. With a budget of 2, a third such row counts as invented. Without
        // `altered` the budget is 0.
        if (altered) {
            for (const SoundCell &c : sound.Cells().value(table))
                budget += damage.Touches(c) ? 1 : 0;
        }
        QList<qint64> lostWhole, changedWhole, invented;
        QSet<int> lostPages;
        bool anyLost = false;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const SoundCell *cell = sound.CellOf(table, it.key());
            // A row is whole when its cell was found and no damage run touches any of its spans,
            // overflow pages included.
            const bool whole = cell && !damage.Touches(*cell);
            const auto k = after.constFind(it.key());
            if (k == after.cend()) {
                anyLost = true;
                // Only lost whole rows are failures. anyLost still records damaged ones for the
                // report check.
                if (whole) {
                    lostWhole << it.key();
                    lostPages << cell->page;
                }
            } else if (*k != it.value()) {
                // A whole row read back with other values is always a failure, whatever the
                // budget.
                if (whole)
                    changedWhole << it.key();
                else if (--budget < 0)
                    invented << it.key();
            }
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // A row id the sound file lacks spends the same budget as a damaged row read
            // differently.
            if (!before.contains(it.key()) && --budget < 0)
                invented << it.key();
        }
        if (!lostWhole.isEmpty()) {
            // The message shows up to 8 page numbers, sorted, and the count of distinct leaf
            // pages.
            QList<int> pages = lostPages.values();
            std::sort(pages.begin(), pages.end());
            QStringList shown;
            for (int p : pages.first(std::min<qsizetype>(pages.size(), 8)))
                shown << QString::number(p);
            failures << QStringLiteral("%1: %2 of %3 rows whole on disk not kept (rows %4; on "
                                       "pages %5 of %6 leaves)")
                            .arg(table)
                            .arg(lostWhole.size())
                            .arg(before.size())
                            .arg(Some(lostWhole), shown.join(QStringLiteral(", ")))
                            .arg(pages.size());
        }
        if (!changedWhole.isEmpty())
            failures << QStringLiteral("%1: %2 rows whole on disk kept with other values (rows "
                                       "%3; first %4 for %5)")
                            .arg(table)
                            .arg(changedWhole.size())
                            .arg(Some(changedWhole), after.value(changedWhole[0]),
                                 before.value(changedWhole[0]));
        if (!invented.isEmpty())
            failures << QStringLiteral("%1: %2 rows kept that are not the sound file's nor a "
                                       "damaged row of it (rows %3; first %4)")
                            .arg(table)
                            .arg(invented.size())
                            .arg(Some(invented), after.value(invented[0]));
        // Tables the report leaves out skip the report checks.
        if (!report.contains(table))
            continue;
        const ReportedTable &r = report[table];
        // The reported count must equal the number of rows read back.
        if (r.recovered != after.size())
            failures << QStringLiteral("%1: the report counts %2 rows kept, the file holds %3")
                            .arg(table)
                            .arg(r.recovered)
                            .arg(after.size());
        // The report must admit a loss whenever any row id went missing, whole or damaged. The
        // message counts the sound row ids absent from after.
        if (anyLost && !r.rowsLost)
            failures << QStringLiteral("%1: %2 of %3 rows lost, the report says none")
                            .arg(table)
                            .arg(
                                before.size()
                                - std::count_if(before.keyBegin(), before.keyEnd(),
                                                [&after](qint64 id) { return after.contains(id); }))
                            .arg(before.size());
    }
    return failures;
}

// Lists each ecr group of numex, jocod and pinum that one of four queries selects, as "numex jocod
// pinum: reason". JudgeNotice splits this text at ':' and spaces, so the format must stay as it
// is.
QStringList BrokenPieces(const QString &path)
{
    const Reading db(path);
    QStringList out;
    auto add = [&](const QByteArray &sql, const QString &why) {
        for (const QStringList &r : db.Query(sql))
            out << QStringLiteral("%1 %2 %3: %4").arg(r[0], r[1], r[2], why);
    };
    // Selects groups whose ecmon sum is not zero, counting ecmon positive when ecsdc is 'D' and
    // negative otherwise.
    add("SELECT numex, jocod, pinum FROM ecr GROUP BY numex, jocod, pinum HAVING "
        "sum(CASE WHEN ecsdc='D' THEN ecmon ELSE -ecmon END) <> 0",
        QStringLiteral("does not balance"));
    add("SELECT DISTINCT numex, jocod, pinum FROM ecr WHERE numcp NOT IN (SELECT numcp FROM "
        "plancpt)",
        QStringLiteral("an account not in the chart"));
    // Dates compare as year-month text. printf pads the year to 4 digits and the month to 2, so
    // text order matches month order.
    add("SELECT DISTINCT e.numex, e.jocod, e.pinum FROM ecr e JOIN exo x ON x.numex = e.numex "
        "WHERE substr(e.ecdat, 1, 7) < printf('%04d-%02d', x.\"And\", x.moisd) OR "
        "substr(e.ecdat, 1, 7) > printf('%04d-%02d', x.anf, x.moisf)",
        QStringLiteral("dated outside its year"));
    // Selects lines whose numex has no exo row.
    add("SELECT DISTINCT numex, jocod, pinum FROM ecr WHERE numex NOT IN (SELECT numex FROM exo)",
        QStringLiteral("of a year that has no row"));
    return out;
}

QStringList JudgeNotice(const SoundFile &sound, const QByteArray &damaged, const RepairedRows &kept,
                        const QString &repairedPath, const QString &notice)
{
    QStringList failures;
    const Damage damage(sound, damaged);
    const Reading db(repairedPath);
    // Labels come from the sound file's years. A year that only the repaired file has takes its
    // repaired Lib, because value() keeps any label already there.
    QMap<int, QString> labels;
    for (auto it = sound.Years().cbegin(); it != sound.Years().cend(); ++it)
        labels.insert(it.key(), it->label);
    for (const QStringList &r : db.Query("SELECT numex, Lib FROM exo"))
        labels.insert(r[0].toInt(), labels.value(r[0].toInt(), r[1]));

    // The pieces named, and how many there are in all.
    QList<QStringList> named;
    qint64 total = 0;
    static const QRegularExpression line(
        QString::fromUtf8("^    journal (.+), exercice (.+), pièce (\\d+)$"),
        QRegularExpression::MultilineOption);
    qsizetype after = 0;
    // Each listed line is counted, and `after` ends up at the end of the last one.
    for (auto m = line.globalMatch(notice); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        named << QStringList{one.captured(1), one.captured(2), one.captured(3)};
        after = one.capturedEnd();
        ++total;
    }
    // The count of those left out follows the list's last line shown.
    static const QRegularExpression more(QString::fromUtf8("^    … et (\\d+) autres$"),
                                         QRegularExpression::MultilineOption);
    // Anchored one character past that line's end, on the newline's far side, so it must be the
    // very next line. It counts only when some line was listed.
    const QRegularExpressionMatch others = more.match(
        notice, after + 1, QRegularExpression::NormalMatch,
        QRegularExpression::AnchorAtOffsetMatchOption);
    if (!named.isEmpty() && others.hasMatch())
        total += others.captured(1).toLongLong();
    // Lines told past those the repair held name no piece: the count of them follows the list,
    // each the line of a piece not named, perhaps.
    static const QRegularExpression linesPast(
        QString::fromUtf8("^    … et (?:les pièces de (\\d+) autres lignes|la pièce d'une autre "
                          "ligne) "),
        QRegularExpression::MultilineOption);
    // Unlike `more`, this one may come anywhere after the list. The plural form gives its count,
    // the singular one 1.
    const QRegularExpressionMatch past = linesPast.match(notice, after);
    const qint64 unlisted = !past.hasMatch()             ? 0
                            : past.captured(1).isEmpty() ? 1
                                                         : past.captured(1).toLongLong();
    total += unlisted;
    // A piece counts as named when a listed line has its jocod and pinum and an exercice text
    // containing its year's label, or its numex when no label is known.
    auto isNamed = [&](const SoundPiece &p) {
        const QString label = labels.value(p.numex, QString::number(p.numex));
        return std::any_of(named.cbegin(), named.cend(), [&](const QStringList &n) {
            return n[0] == p.jocod && n[2].toInt() == p.pinum && n[1].contains(label);
        });
    };

    // Each requirement: one of these pieces must be named, for this reason.
    struct Required {
        QList<SoundPiece> any;
        QString why;
    };
    QList<Required> required;
    QMap<qint64, SoundPiece> keptPieces;
    // Pieces as the repaired file holds them, by ecr row id.
    for (const QStringList &r : db.Query("SELECT rowid, numex, jocod, pinum FROM ecr"))
        keptPieces.insert(r[0].toLongLong(), {r[1].toInt(), r[2], r[3].toInt()});
    const QMap<qint64, QString> &soundLines = sound.Rows().value(QStringLiteral("ecr"));
    const QMap<qint64, QString> keptLines = kept.rows.value(QStringLiteral("ecr"));
    // Each kept ecr row that is new or differs from the sound one requires its repaired piece, or
    // for an existing row its sound piece.
    for (auto it = keptLines.cbegin(); it != keptLines.cend(); ++it) {
        if (soundLines.value(it.key()) == it.value())
            continue;
        Required r{{keptPieces.value(it.key())},
                   QStringLiteral("line %1 kept as %2, not as the sound file held it")
                       .arg(it.key())
                       .arg(it.value())};
        if (sound.Pieces().contains(it.key()))
            r.any << sound.Pieces()[it.key()];
        required << r;
    }
    QSet<qint64> witnessed;
    // A lost line whose row id an undamaged entry of ecr01, ecr02 or ecr03 still holds must have
    // its piece named.
    for (const char *index : {"ecr01", "ecr02", "ecr03"}) {
        for (const SoundCell &c : sound.Cells().value(QLatin1String(index))) {
            if (!damage.Touches(c))
                witnessed << c.rowid;
        }
    }
    for (auto it = soundLines.cbegin(); it != soundLines.cend(); ++it) {
        if (!keptLines.contains(it.key()) && witnessed.contains(it.key()))
            required << Required{
                {sound.Pieces()[it.key()]},
                QStringLiteral("line %1 lost, still witnessed by an index entry").arg(it.key())};
    }
    // Each broken piece of the repaired file is required under its own text, split back into
    // numex, jocod and pinum.
    for (const QString &broken : BrokenPieces(repairedPath)) {
        const QStringList f = broken.section(QLatin1Char(':'), 0, 0).split(QLatin1Char(' '));
        required << Required{{{f[0].toInt(), f[1], f[2].toInt()}}, broken};
    }

    // Only requirements with a single candidate add to this lower bound, each distinct piece once.
    // With two candidates, either may be the one named.
    QSet<QString> distinct;
    for (const Required &r : std::as_const(required)) {
        const SoundPiece &p = r.any[0];
        if (r.any.size() == 1)
            distinct << QStringLiteral("%1 %2 %3").arg(p.numex).arg(p.jocod).arg(p.pinum);
    }
    int unnamed = 0;
    for (const Required &r : std::as_const(required)) {
        // When a count cuts the list short or lines past are reported, unnamed pieces may be among
        // those, so no requirement is checked.
        if ((!named.isEmpty() && others.hasMatch()) || unlisted > 0
            || std::any_of(r.any.cbegin(), r.any.cend(), isNamed))
            continue;
        // Only the first 5 unnamed pieces are spelled out, and a summary line follows when there
        // are more.
        if (++unnamed <= 5)
            failures << QStringLiteral("piece %1 %2 %3 not named (%4)")
                            .arg(labels.value(r.any[0].numex), r.any[0].jocod,
                                 QString::number(r.any[0].pinum), r.why);
    }
    if (unnamed > 5)
        failures << QStringLiteral("… %1 requirements unnamed in all").arg(unnamed);
    // The notice's total, listed plus counted, must reach the number of distinct pieces required.
    if (total < distinct.size())
        failures << QStringLiteral("%1 pieces named, %2 at least must be")
                        .arg(total)
                        .arg(distinct.size());

    // "Every line could be read" only when every row came back as it was.
    if (notice.contains(QString::fromUtf8("Toutes les lignes ont pu être relues"))) {
        QStringList untrue;
        for (auto it = sound.Rows().cbegin(); it != sound.Rows().cend(); ++it) {
            const QMap<qint64, QString> after = kept.rows.value(it.key());
            // The totals and the years' counts of lines are the recalculation's.
            if (it.key() == QLatin1String("soldcpt"))
                continue;
            // exo is compared by row ids alone, while every other table must match row for row.
            if (it.key() == QLatin1String("exo") ? after.keys() != it->keys() : after != *it)
                untrue << it.key();
        }
        // The claim also fails when anything had to be named, and the message quotes the first
        // reason.
        if (!untrue.isEmpty() || !required.isEmpty())
            failures << QStringLiteral("\"Toutes les lignes ont pu être relues\" told, yet %1%2")
                            .arg(untrue.isEmpty() ? QString()
                                                  : QStringLiteral("rows of %1 differ from the "
                                                                   "sound file's")
                                                        .arg(untrue.join(QStringLiteral(", "))),
                                 required.isEmpty()
                                     ? QString()
                                     : QStringLiteral(" pieces to name: ") + required[0].why);
    }

    // Counters.
    for (const QStringList &r : db.Query(
             "SELECT x.numex, x.pinumd, x.pinumr, (SELECT max(pinum) FROM ecr WHERE numex = "
             "x.numex AND jocod = 'DP'), (SELECT max(pinum) FROM ecr WHERE numex = x.numex AND "
             "jocod = 'RC') FROM exo x")) {
        const int numex = r[0].toInt();
        const SoundYear before = sound.Years().value(numex);
        const int d = r[1].toInt(), rc = r[2].toInt();
        // Neither counter may fall below the sound file's value for the same numex.
        if (d < before.pinumd || rc < before.pinumr)
            failures << QStringLiteral("year %1: counters DP %2, RC %3 went down from %4, %5")
                            .arg(numex)
                            .arg(d)
                            .arg(rc)
                            .arg(before.pinumd)
                            .arg(before.pinumr);
        // Nor may either fall below the highest piece number kept in its journal. A journal with
        // no line gives NULL, which reads as empty text and so as 0.
        if (d < r[3].toInt() || rc < r[4].toInt())
            failures << QStringLiteral("year %1: counters DP %2, RC %3 below the pieces kept, "
                                       "%4 and %5")
                            .arg(numex)
                            .arg(d)
                            .arg(rc)
                            .arg(r[3], r[4]);
    }
    return failures;
}

}   // namespace testsupport
