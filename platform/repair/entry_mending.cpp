#include "platform/repair/entry_mending.h"

#include "platform/db/connection.h"
#include "platform/db/values.h"
#include "platform/repair/number_series.h"
#include "platform/repair/totals_witness.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <system_error>

namespace platform::db::repairing {

namespace {

// The values of a row's fields that two of its entries or more give alike: a record, one
// witness, gives way to them.
QMap<QString, QVariant> overruling(const WitnessedRow &w)
{
    QMap<QString, QVariant> values;
    for (const QString &f : w.overruling)
        values.insert(f, w.fields.value(f));
    return values;
}

SeriesTally *tallyOf(std::vector<std::optional<SeriesTally>> &tallies, int t)
{
    std::optional<SeriesTally> &tally = tallies[size_t(t)];
    return tally ? &*tally : nullptr;
}

// The rows still set aside for a row id or a key they met are whole on disk: their numbers
// count, unless an entry of their own row id denies them (a record damaged, or an older state
// of a row kept).
void tallyHeld(const IndexWitnesses &witnesses, int t, const TableFill *fill, SeriesTally &tally)
{
    const QStringList &fields = witnesses.Fields(t);
    if (!fill || fields.isEmpty())
        return;
    for (const HeldRow &held : fill->Held()) {
        const pages::Row row = fill->ValuesOf(held, fields);
        if (!witnesses.Denies(t, row))
            tally.Add(fields, row);
    }
}

// The rows kept of the table `t` in the fresh file, read back in row id order, against the
// entries the damaged file's own indexes still hold. With `stale`, the rows kept that no entry
// names while the entries read whole (two indexes at least, so that one index's lost entry is
// not taken for it) are put in it, each with its indexed fields as its record gives them: no
// rows of the file as it was last written, but an older copy of their page that a write lost,
// or sent elsewhere, left on disk (a row deleted since, or an earlier state of one saved again).
// With `tally`, the numbers of the rows told past those held are counted there, as judged.
void compareTable(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own, Handle &dst,
                  bool treeWhole, RepairReport &report, SeriesTally *tally,
                  QList<WitnessedRow> *stale = nullptr)
{
    const QStringList &fields = witnesses.Fields(t);
    if (fields.isEmpty())
        return;
    Stmt kept(dst.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(columnList(fields, true), Quoted(own[t].name),
                                   Quoted(QLatin1String(RowIdColumn)))));
    if (!kept.s)
        throw RebuildFailure(QStringLiteral("cannot read back %1").arg(own[t].name),
                             KindOfFailure(dst.db, sqlite3_errcode(dst.db)));
    IndexWitnesses::Unnamed unnamed;
    if (stale && witnesses.ReadWhole(t)) {
        unnamed = [&](const pages::Row &row) {
            WitnessedRow told{row.rowid, {}, false, false};
            for (int i = 0; i < fields.size(); ++i)
                told.fields.insert(fields[i], ColumnStored(kept.s, i + 1));
            *stale << told;
        };
    }
    WitnessedRows told = witnesses.Compare(
        t,
        [&](pages::Row &row) {
            const int rc = sqlite3_step(kept.s);
            if (rc == SQLITE_DONE)
                return false;
            if (rc != SQLITE_ROW)
                throw RebuildFailure(QStringLiteral("cannot read back %1").arg(own[t].name),
                                     KindOfFailure(dst.db, rc));
            row.rowid = sqlite3_column_int64(kept.s, 0);
            row.values.resize(size_t(fields.size()));
            for (int i = 0; i < fields.size(); ++i)
                row.values[size_t(i)] = storedValue(kept.s, i + 1);
            return true;
        },
        unnamed,
        tally ? IndexWitnesses::Beyond([tally](const WitnessedRow &w) { tally->Add(w.fields); })
              : IndexWitnesses::Beyond(),
        treeWhole);
    report.tables[t].witnessed = std::move(told.rows);
    report.tables[t].witnessedCount = told.count;
}

// The numbers the rows told give, as judged, counted in `tally`.
void tallyTold(const RepairedTable &done, SeriesTally *tally)
{
    if (tally) {
        for (const WitnessedRow &w : done.witnessed)
            tally->Add(w.fields);
    }
}

// Takes the rows `rowids` of table `t` out of the fresh file.
void removeRows(int t, const QList<TableDef> &own, Handle &dst, const QList<qint64> &rowids)
{
    Stmt remove(dst.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(Quoted(own[t].name), Quoted(QLatin1String(RowIdColumn)))));
    auto refused = [&](int rc) {
        return RebuildFailure(QStringLiteral("cannot read back %1").arg(own[t].name),
                              KindOfFailure(dst.db, rc));
    };
    if (!remove.s)
        throw refused(sqlite3_errcode(dst.db));
    for (const qint64 rowid : rowids) {
        sqlite3_reset(remove.s);
        sqlite3_bind_int64(remove.s, 1, rowid);
        if (const int rc = sqlite3_step(remove.s); rc != SQLITE_DONE)
            throw refused(rc);
    }
}

// The rows of table `t` that compareTable found no entry names are set aside, told.
void setAsideStale(int t, const QList<TableDef> &own, Handle &dst, QList<WitnessedRow> stale,
                   RepairReport &report, SeriesTally *tally)
{
    if (stale.isEmpty())
        return;
    // Whole on disk, their numbers were given once: never to be given again.
    if (tally) {
        for (const WitnessedRow &w : std::as_const(stale))
            tally->Add(w.fields);
    }
    QList<qint64> rowids;
    for (const WitnessedRow &row : std::as_const(stale))
        rowids << row.rowid;
    removeRows(t, own, dst, rowids);
    RepairedTable &done = report.tables[t];
    done.recovered -= stale.size();
    done.stale = std::move(stale);
}

// The values of `by` that a row told gives; none when one of them is not judged.
std::optional<QList<QVariant>> groupOf(const WitnessedRow &w, const QStringList &by)
{
    QList<QVariant> group;
    for (const QString &field : by) {
        const auto it = w.fields.constFind(field);
        if (it == w.fields.cend())
            return std::nullopt;
        group << *it;
    }
    return group;
}

// Reads the indexed fields of the row `rowid` kept of table `t` in the fresh file, `use` given
// the statement on its row (their values from column 0); false when no such row is kept. A
// statement the engine refuses fails the repair as `what`.
bool readKept(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own, Handle &dst,
              qint64 rowid, const char *what, const std::function<void(sqlite3_stmt *)> &use)
{
    Stmt read(dst.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(columnList(witnesses.Fields(t), false), Quoted(own[t].name),
                                   Quoted(QLatin1String(RowIdColumn)))));
    if (!read.s)
        throw RebuildFailure(QLatin1String(what).arg(own[t].name),
                             KindOfFailure(dst.db, sqlite3_errcode(dst.db)));
    sqlite3_bind_int64(read.s, 1, rowid);
    if (sqlite3_step(read.s) != SQLITE_ROW)
        return false;
    use(read.s);
    return true;
}

// The indexed fields of the row `rowid` kept of table `t`, as its record gives them.
WitnessedRow recordOf(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own,
                      Handle &dst, qint64 rowid)
{
    const QStringList &fields = witnesses.Fields(t);
    WitnessedRow row{rowid, {}, false, false};
    readKept(witnesses, t, own, dst, rowid, "cannot read back %1", [&](sqlite3_stmt *s) {
        for (int i = 0; i < fields.size(); ++i)
            row.fields.insert(fields[i], ColumnStored(s, i));
    });
    return row;
}

// The rule of the totals the program keeps of table `table`'s rows; none when it keeps none.
const TotalsOfRows *totalsOf(const RowRules &rules, const QString &table)
{
    const auto rule = std::find_if(
        rules.totals.cbegin(), rules.totals.cend(),
        [&](const TotalsOfRows &r) { return table.compare(r.rows, Qt::CaseInsensitive) == 0; });
    return rule == rules.totals.cend() ? nullptr : &*rule;
}

// What the totals `rule` keeps of table `t`'s rows say of its pages and its indexes'
// (OlderByTotals); unsaid when the totals were not read whole.
OlderPages olderByTotals(int t, const QList<TableDef> &own, Handle &dst, const TotalsOfRows &rule,
                         const std::vector<bool> &treesWhole,
                         const std::vector<QList<WitnessedRow>> &staleOf,
                         const RepairReport &report)
{
    const RepairedTable &done = report.tables[t];
    const auto totals = std::find_if(
        report.tables.cbegin(), report.tables.cend(), [&](const RepairedTable &r) {
            return r.name.compare(rule.totals, Qt::CaseInsensitive) == 0;
        });
    const size_t tt = size_t(totals - report.tables.cbegin());
    if (totals == report.tables.cend() || tt >= treesWhole.size() || !treesWhole[tt]
        || totals->RowsOfTheFileLost() || !totals->witnessed.isEmpty() || !staleOf[tt].isEmpty())
        return OlderPages::Unsaid;
    QSet<qint64> unnamed, replaced;
    QList<QList<QVariant>> lost, replacedGroups;
    bool ungrouped = false;
    for (const WitnessedRow &w : staleOf[size_t(t)])
        unnamed << w.rowid;
    for (const WitnessedRow &w : done.witnessed) {
        if (w.kept)
            replaced << w.rowid;
        const std::optional<QList<QVariant>> group = groupOf(w, rule.by);
        if (!group)
            ungrouped = true;
        else
            (w.kept ? replacedGroups : lost) << *group;
    }
    return OlderByTotals(dst, own, rule, unnamed, replaced, lost, replacedGroups, ungrouped);
}

// Where the pages of table `t` and those of its indexes disagree on which rows it holds (rows
// kept that no entry names, `stale`, or that their entries contradict, rows named and not
// kept), while every page of the table and of its indexes was read whole and every row told is
// at hand. The totals the program keeps of its rows, when it keeps some, say which pages are
// the older ones. Older index pages: the rows kept are the file's and stand as their records
// give them; the rows only those entries name were deleted since. Older table pages: the rows
// no entry names were deleted since and the records the entries contradict are older states
// of their rows, all taken out untold; the rows their entries give are lost, and told. Where
// nothing says which, a page of the table that holds rows no entry names is an older copy: a
// record there that its entries contradict is an older state of its row as well, not a
// damaged one, and is set aside with them rather than mended, its row told lost.
void weighOlderPages(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own,
                     Handle &dst, const RowRules &rules, const std::vector<bool> &treesWhole,
                     const std::vector<QList<WitnessedRow>> &staleOf, RepairReport &report,
                     QList<WitnessedRow> &stale)
{
    RepairedTable &done = report.tables[t];
    if (!treesWhole[size_t(t)] || !witnesses.ReadWhole(t)
        || done.witnessedCount != done.witnessed.size() || done.RowsOfTheFileLost()
        || (stale.isEmpty() && done.witnessed.isEmpty()))
        return;
    const TotalsOfRows *rule = totalsOf(rules, done.name);
    // Of a table the program keeps no totals of: rows no entry names, each added after every
    // row the entries know, while rows they name are missing, are taken for rows added since
    // older index pages were written; the rows named there alone were deleted since.
    if (!rule) {
        const qint64 highest = witnesses.HighestRowId(t);
        const bool added = !stale.isEmpty()
                           && std::all_of(stale.cbegin(), stale.cend(),
                                          [highest](const auto &w) { return w.rowid > highest; });
        const bool gone = std::any_of(done.witnessed.cbegin(), done.witnessed.cend(),
                                      [](const WitnessedRow &w) { return !w.kept; });
        if (added && gone) {
            stale.clear();
            done.witnessed.removeIf([](const WitnessedRow &w) { return !w.kept; });
            done.witnessedCount = done.witnessed.size();
            return;
        }
    }
    const OlderPages older = rule ? olderByTotals(t, own, dst, *rule, treesWhole, staleOf, report)
                                  : OlderPages::Unsaid;
    if (older == OlderPages::Indexes) {
        stale.clear();
        done.witnessed.clear();
        done.witnessedCount = 0;
        return;
    }
    if (older == OlderPages::Unsaid && stale.isEmpty())
        return;
    QList<qint64> out;
    for (const WitnessedRow &w : std::as_const(stale))
        out << w.rowid;
    for (WitnessedRow &w : done.witnessed) {
        if (!w.kept)
            continue;
        if (older == OlderPages::Unsaid)
            stale << recordOf(witnesses, t, own, dst, w.rowid);
        else
            out << w.rowid;
        w.kept = false;
        w.overruling.clear();
        w.againstRecord.clear();
    }
    if (older == OlderPages::Table) {
        removeRows(t, own, dst, out);
        done.recovered -= out.size();
        stale.clear();
    }
}

// Whether the row `rowid` kept in the fresh file agrees with each of its entries.
bool keptAgrees(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own, Handle &dst,
                qint64 rowid)
{
    bool agrees = false;
    readKept(witnesses, t, own, dst, rowid, "cannot mend a row of %1", [&](sqlite3_stmt *s) {
        pages::Row row;
        row.rowid = rowid;
        for (int i = 0; i < witnesses.Fields(t).size(); ++i)
            row.values.push_back(storedValue(s, i));
        agrees = witnesses.Agrees(t, row);
    });
    return agrees;
}

// A kept row whose record its entries contradict takes the values of its indexed fields that
// every entry holding them gives alike, two entries at least: the record was damaged, not
// they. Only where the row then agrees with each of its entries and meets no other row's key;
// it is still told, as mended.
void mendFromEntries(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own,
                     Handle &dst, RepairReport &report)
{
    const QString rowId = Quoted(QLatin1String(RowIdColumn));
    const QString table = Quoted(own[t].name);
    auto refused = [&](int rc) {
        return RebuildFailure(QStringLiteral("cannot mend a row of %1").arg(own[t].name),
                              KindOfFailure(dst.db, rc));
    };
    for (WitnessedRow &w : report.tables[t].witnessed) {
        const QMap<QString, QVariant> agreed = overruling(w);
        if (!w.kept || agreed.isEmpty())
            continue;
        QStringList sets;
        for (auto it = agreed.cbegin(); it != agreed.cend(); ++it)
            sets << QStringLiteral("%1 = ?").arg(Quoted(it.key()));
        if (const int rc = dst.exec(QStringLiteral("SAVEPOINT mend")); rc != SQLITE_OK)
            throw refused(rc);
        bool agrees = false;
        {
            Stmt update(dst.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                        .arg(table, sets.join(QStringLiteral(", ")), rowId)));
            if (!update.s)
                throw refused(sqlite3_errcode(dst.db));
            int at = 1;
            for (const QVariant &v : agreed)
                BindStored(update.s, at++, v);
            sqlite3_bind_int64(update.s, at, w.rowid);
            const int rc = sqlite3_step(update.s);
            if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT)
                throw refused(rc);
            agrees = rc == SQLITE_DONE && keptAgrees(witnesses, t, own, dst, w.rowid);
        }
        if (!agrees)
            dst.exec(QStringLiteral("ROLLBACK TO mend"));
        if (const int rc = dst.exec(QStringLiteral("RELEASE mend")); rc != SQLITE_OK)
            throw refused(rc);
        w.mended = agrees;
    }
}

// Which of two rows that met on a unique key came first is no sign of which is the file's: a
// kept row its entries deny gives its key to a row set aside that its own entries vouch for
// (a damaged record, met first, would otherwise push out the sound row whose key it took). The
// row that gives way is set aside in its turn, and its entries name it as lost.
void giveKeysToWitnessed(const IndexWitnesses &witnesses, const QList<TableDef> &own,
                         std::vector<std::unique_ptr<TableFill>> &fills, Handle &dst,
                         const std::vector<bool> &treesWhole, RepairReport &report,
                         std::vector<std::optional<SeriesTally>> &tallies)
{
    for (int t = 0; t < own.size(); ++t) {
        TableFill *fill = fills[size_t(t)].get();
        RepairedTable &done = report.tables[t];
        if (!fill || fill->Held().empty() || done.witnessed.isEmpty())
            continue;
        QSet<qint64> denied;
        for (const WitnessedRow &w : std::as_const(done.witnessed)) {
            if (w.kept)
                denied.insert(w.rowid);
        }
        bool swapped = false;
        // By place: a row that gives way is held in its turn, after those.
        for (size_t i = 0, heldBefore = fill->Held().size(); i < heldBefore; ++i) {
            const HeldRow held = fill->Held()[i];
            if (!witnesses.Agrees(t, fill->ValuesOf(held, witnesses.Fields(t))))
                continue;
            // No holder left: the rows that held its place were set aside as older copies.
            const QList<qint64> holders = fill->Holders(held);
            const bool allDenied = std::all_of(holders.cbegin(), holders.cend(),
                                               [&](qint64 id) { return denied.contains(id); });
            if (!allDenied || !fill->Replace(holders, held))
                continue;
            for (const qint64 id : holders)
                denied.remove(id);
            done.recovered += 1 - holders.size();
            done.duplicates += holders.size() - (held.counted ? 1 : 0);
            swapped = true;
        }
        if (swapped) {
            compareTable(witnesses, t, own, dst, treesWhole[size_t(t)], report,
                         tallyOf(tallies, t));
            tallyTold(report.tables[t], tallyOf(tallies, t));
        }
    }
}

// A row set aside because its record met another row's row id or key, while every entry of its
// row id agrees on values that meet none (a byte of its key changed in its record alone), is
// kept with the values they give, and told as mended: the entries name it as lost until then.
// One entry is enough where it is the only one that speaks (a table whose key lies in one
// index): the record it contradicts is contradicted by the other row's entries as well, and
// the row then agrees with every entry of its row id, whose key no other row holds.
void mendHeld(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own, TableFill *fill,
              Handle &dst, RepairReport &report)
{
    RepairedTable &done = report.tables[t];
    if (!fill || fill->Held().empty() || done.witnessed.isEmpty())
        return;
    QHash<qint64, WitnessedRow *> lost;
    for (WitnessedRow &w : done.witnessed) {
        if (!w.kept)
            lost.insert(w.rowid, &w);
    }
    if (lost.isEmpty())
        return;
    auto refused = [&](int rc) {
        return RebuildFailure(QStringLiteral("cannot mend a row of %1").arg(own[t].name),
                              KindOfFailure(dst.db, rc));
    };
    for (const HeldRow &held : fill->Held()) {
        WitnessedRow *w = lost.value(held.rowid);
        if (!w || w->kept)
            continue;
        // Its record met another row's key: it is no witness of its own key, and the key its
        // entries agree on (one entry, where only one speaks) is its key, where it is free.
        const QMap<QString, QVariant> &given = w->fields;
        if (given.isEmpty())
            continue;
        if (const int rc = dst.exec(QStringLiteral("SAVEPOINT mendheld")); rc != SQLITE_OK)
            throw refused(rc);
        const bool agrees = fill->InsertGiven(held, given)
                            && keptAgrees(witnesses, t, own, dst, held.rowid);
        if (!agrees)
            dst.exec(QStringLiteral("ROLLBACK TO mendheld"));
        if (const int rc = dst.exec(QStringLiteral("RELEASE mendheld")); rc != SQLITE_OK)
            throw refused(rc);
        if (!agrees)
            continue;
        w->kept = w->mended = true;
        ++done.recovered;
        if (held.counted)
            --done.duplicates;
    }
}

}   // namespace

// The entries the damaged file's indexes hold; none when they cannot be read at all (they only
// witness).
std::unique_ptr<IndexWitnesses> readWitnesses(std::future<std::unique_ptr<IndexWitnesses>> &read)
{
    try {
        return read.get();
    } catch (const DbError &e) {
        // A page the disk could not read stops the repair as a read of the rows does.
        if (e.kind == DbErrorKind::ReadError)
            throw;
    } catch (const std::bad_alloc &) {
    }
    return nullptr;
}

// The file's index entries are read while its rows are copied: neither waits on the other.
// Without a thread to spare, they are read once the rows are. They are read from the same file
// as the rows, each through its own reading.
std::future<std::unique_ptr<IndexWitnesses>> startWitnesses(const Salvage &salvage,
                                                            const QList<TableDef> &own)
{
    const auto readEntries = [image = std::make_shared<pages::Image>(salvage.Pages()), &own] {
        return std::make_unique<IndexWitnesses>(*image, own);
    };
    try {
        return std::async(std::launch::async, readEntries);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, readEntries);
    }
}

// The rows kept, weighed against the file's index entries: told where they disagree, set aside
// when none names them, a held row given its key back, a record mended.
void weighAgainstEntries(const IndexWitnesses &entries, const QList<TableDef> &own,
                         std::vector<std::unique_ptr<TableFill>> &fills, Handle &dst,
                         const Salvage &salvage, RepairReport &report, const RowRules &rules)
{
    std::vector<std::optional<SeriesTally>> tallies(size_t(own.size()));
    for (auto it = rules.series.cbegin(); it != rules.series.cend(); ++it) {
        for (int t = 0; t < own.size(); ++t) {
            if (own[t].name.compare(it.key(), Qt::CaseInsensitive) == 0)
                tallies[size_t(t)].emplace(*it);
        }
    }
    // A table whose tree vouched for every page, none lost: a row it lacks is none of its rows
    // that a page of it held.
    std::vector<bool> treesWhole;
    for (int t = 0; t < own.size(); ++t) {
        if (size_t(t) >= salvage.Read().size()) {
            treesWhole.push_back(false);
            continue;
        }
        const TableSalvage &read = salvage.Read()[size_t(t)];
        treesWhole.push_back(read.treeWhole && !read.treeLost && !read.pagesLost
                             && read.cellsUnreadable == 0 && read.rowsElsewhere == 0);
    }
    std::vector<QList<WitnessedRow>> stale(size_t(own.size()));
    for (int t = 0; t < own.size(); ++t)
        compareTable(entries, t, own, dst, treesWhole[size_t(t)], report, tallyOf(tallies, t),
                     &stale[size_t(t)]);
    for (int t = 0; t < own.size(); ++t) {
        QList<WitnessedRow> apart = stale[size_t(t)];
        weighOlderPages(entries, t, own, dst, rules, treesWhole, stale, report, apart);
        tallyTold(report.tables[t], tallyOf(tallies, t));
        setAsideStale(t, own, dst, std::move(apart), report, tallyOf(tallies, t));
    }
    giveKeysToWitnessed(entries, own, fills, dst, treesWhole, report, tallies);
    for (int t = 0; t < own.size(); ++t) {
        mendFromEntries(entries, t, own, dst, report);
        mendHeld(entries, t, own, fills[size_t(t)].get(), dst, report);
        if (SeriesTally *tally = tallyOf(tallies, t)) {
            tallyHeld(entries, t, fills[size_t(t)].get(), *tally);
            report.tables[t].highest = tally->Highest();
        }
    }
}

}   // namespace platform::db::repairing
