// Repair of a damaged database file: the program's own structure is built in a fresh file, the
// rows that still read whole are copied into it table by table, and only then does the fresh file
// take the damaged one's place, which is kept beside it. A step that fails stops the repair and
// leaves the files as they were; a repair killed at any step leaves a whole file at the name.
#include "platform/repair/repair.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/repair/entry_mending.h"
#include "platform/repair/repair_handle.h"
#include "platform/repair/repair_moves.h"
#include "platform/repair/salvage.h"
#include "platform/repair/table_fill.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace platform::db {

using namespace repairing;

bool RepairReport::RowsLost() const
{
    for (const RepairedTable &t : tables) {
        if (t.RowsLost())
            return true;
    }
    return unplaced > 0;
}

namespace {

// The damaged file's list of tables read.
std::unique_ptr<Salvage> openSalvage(const QString &nativePath, const QList<TableDef> &own)
{
    try {
        return std::make_unique<Salvage>(nativePath, own);
    } catch (const DbError &e) {
        // A page the disk could not read is told as such: the file may be whole.
        if (e.kind == DbErrorKind::ReadError)
            throw;
        throw RepairFailure(RepairStep::NothingRecovered, QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc &) {
        throw RepairFailure(RepairStep::Rebuild,
                            QStringLiteral("%1: not enough memory to read it").arg(nativePath));
    }
}

// Copies every row the salvage reads into the fresh file's tables; the fill of each table, made
// when its first row comes, holds the rows it set aside, weighed against `heldBudget`, which
// outlives the fills (the rows that give way to a witnessed row are held later).
std::vector<std::unique_ptr<TableFill>> fillTables(Salvage &salvage, const QList<TableDef> &own,
                                                   Handle &dst, const QString &nativePath,
                                                   qint64 &heldBudget, RepairReport &report)
{
    const QList<SalvagedTable> &source = salvage.Tables();
    std::vector<std::unique_ptr<TableFill>> fills(size_t(source.size()));
    auto fillOf = [&](int s) -> TableFill & {
        std::unique_ptr<TableFill> &fill = fills[size_t(s)];
        if (!fill)
            fill = std::make_unique<TableFill>(dst, source[s], own[s], heldBudget);
        return *fill;
    };
    try {
        salvage.ReadRows([&](int s, const pages::Row &row,
                             bool fromTree) { fillOf(s).add(row, fromTree, report.tables[s]); },
                         [&](int s, const pages::Row &row, bool) { fillOf(s).addCopy(row); });
    } catch (const std::bad_alloc &) {
        throw RepairFailure(RepairStep::Rebuild,
                            QStringLiteral("%1: not enough memory to read it").arg(nativePath));
    }
    return fills;
}

// What the salvage could not read, told by table; false when the file held nothing unreadable.
bool tellUnread(const Salvage &salvage, RepairReport &report)
{
    bool unreadable = !salvage.HeaderSound() || salvage.ListDamaged();
    for (int s = 0; s < salvage.Tables().size(); ++s) {
        const TableSalvage &read = salvage.Read()[size_t(s)];
        // A table that a sound list of tables does not hold is no damage: the file lacks it.
        if (read.pagesLost || (!read.treeWhole && !read.treeLost))
            unreadable = true;
        RepairedTable &done = report.tables[s];
        done.unreadable += read.cellsUnreadable;
        done.pagesLost = done.pagesLost || read.pagesLost;
        done.listLost = read.treeLost && salvage.ListDamaged();
    }
    report.unplaced = salvage.Unplaced();
    return unreadable;
}

// Builds the fresh file and copies into it what can be read of the damaged one.
RepairReport rebuild(const QString &nativePath, const QString &freshPath,
                     const QList<TableDef> &own, const RowRules &rules)
{
    const std::unique_ptr<Salvage> salvage = openSalvage(nativePath, own);
    std::future<std::unique_ptr<IndexWitnesses>> witnesses = startWitnesses(*salvage, own);
    // Only the program's tables are kept, as the program declares them: rows of tables only the
    // file declares are set aside with the rows that fit no table.
    try {
        Database::Create(freshPath, own)->Close();
    } catch (const DbError &e) {
        throw RebuildFailure(QString::fromUtf8(e.what()), e.kind);
    }

    RepairReport report;
    for (const TableDef &t : own)
        report.tables << RepairedTable{t.name, 0, 0, false, {}, false, 0, {}};
    // Written by this thread alone: no mutex of the engine's is needed around its calls.
    Handle dst(freshPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    // Held as the program holds its files: the journal stays open between its uses, and so
    // keeps the system's cause of a sync it failed (a full disk, say) for the message.
    dst.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (const int rc = dst.exec(QStringLiteral("BEGIN")); rc != SQLITE_OK)
        throw RebuildFailure(QStringLiteral("cannot write %1").arg(freshPath),
                             KindOfFailure(dst.db, rc));
    // The rows set aside for their key are held in no more memory than the file's size (and
    // a little for a small file).
    qint64 heldBudget = std::max<qint64>(QFileInfo(nativePath).size(), 4LL << 20);
    std::vector<std::unique_ptr<TableFill>> fills = fillTables(*salvage, own, dst, nativePath,
                                                               heldBudget, report);
    const bool unreadable = tellUnread(*salvage, report);
    qint64 total = 0;
    for (const RepairedTable &done : report.tables)
        total += done.recovered;
    // A sound file with no rows is repaired (its missing tables made); one whose tables cannot
    // be read and that gives no row has nothing to give back.
    if (total == 0 && unreadable)
        throw RepairFailure(RepairStep::NothingRecovered,
                            QStringLiteral("%1: no row could be read").arg(nativePath));
    if (const std::unique_ptr<IndexWitnesses> entries = readWitnesses(witnesses))
        weighAgainstEntries(*entries, own, fills, dst, *salvage, report, rules);
    fills.clear();
    if (const int rc = dst.exec(QStringLiteral("COMMIT")); rc != SQLITE_OK)
        throw RebuildFailure(QStringLiteral("cannot write %1").arg(freshPath),
                             KindOfFailure(dst.db, rc));
    return report;
}

}   // namespace

RepairReport RepairDatabase(
    const QString &nativePath, const QList<TableDef> &tables,
    const std::function<void(const QString &, const RepairReport &)> &finish,
    std::optional<FileIdentity> judged, const RowRules &rules)
{
    if (!QFileInfo::exists(nativePath))
        throw DbError(QStringLiteral("no database file %1").arg(nativePath));
    SourceHold hold(nativePath, judged);
    // Whatever a repair cut short left of its fresh file (held, the file is no other copy's to
    // repair now) is no part of this one.
    const QString fresh = nativePath + QStringLiteral(".repair");
    removeFresh(fresh);
    RepairReport report;
    try {
        report = rebuild(hold.ReadPath(), fresh, tables, rules);
        if (finish)
            finish(fresh, report);
    } catch (const DbError &e) {
        removeFresh(fresh);
        // A file cut or written by another program while it was read is judged again at the
        // name; a page the disk could not read of the file as it stands is told as such.
        if (e.kind == DbErrorKind::ReadError)
            hold.CheckUnchanged();
        throw;
    } catch (...) {
        removeFresh(fresh);
        throw;
    }
    // The journal of the fresh file's last writes, all kept, stays out of the moves.
    QFile::remove(fresh + QStringLiteral("-journal"));
    report.damagedPath = freeName(nativePath + QStringLiteral(".damaged"));
    putInPlace(hold, nativePath, fresh, report.damagedPath);
    return report;
}

}   // namespace platform::db
