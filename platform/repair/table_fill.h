// The fill of the fresh file: the rows of one table of the damaged file written into its table of
// the repaired file, with their row ids; the rows refused for a row id or a unique key held aside.
#pragma once

#include "platform/repair/repair_handle.h"
#include "platform/repair/repair_report.h"
#include "platform/repair/salvage.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform::db::repairing {

// The fields of a table of the fresh file that the rows of its table in the damaged file fill, in
// the order of the insert's values, and each one's value in a row as read.
class FilledFields {
public:
    FilledFields(const SalvagedTable &source, const TableDef &target);
    FilledFields(const FilledFields &) = delete;
    FilledFields &operator=(const FilledFields &) = delete;

    // Their names in the fresh file.
    const QStringList &Names() const { return names_; }
    qsizetype Count() const { return names_.size(); }

    // The value the insert writes for its `k`th field: the row's, or for a row written before
    // the field was added (it holds fewer values), the field's default.
    pages::Value ValueAt(const pages::Row &row, qsizetype k) const;
    // Every value the insert writes for `row`, into `values`, whose room is kept from one row to
    // the next.
    void ValuesInto(const pages::Row &row, std::vector<pages::Value> &values) const;

private:
    // A field's default as a stored value, its text held here.
    pages::Value storedDefault(const FieldDef &field);

    QList<int> columns_;                    // the source columns written
    QStringList names_;                     // their fields in the fresh file, in the same order
    std::vector<pages::Value> defaults_;    // their fields' defaults, in the same order
    std::deque<QByteArray> defaultTexts_;   // what the defaults' texts point to
};

// A whole row refused for a row id or a unique key that a row written before it holds: kept
// aside, so that the witnesses may give the place back to it (giveKeysToWitnessed). Its values
// are those of the insert's fields, in their order, packed (AppendPacked) in the memory of the
// rows held with it.
struct HeldRow {
    qint64 rowid = 0;
    quint32 block = 0;   // where its packed values lie
    quint32 at = 0;
    quint32 size = 0;
    bool counted = true;   // told as a double (a copy off the trees is not)
};

// The rows of one table set aside, held while `budget`, the bytes every table's may still take,
// lasts: counted beyond it (as doubles, by the fill), not held. A row weighs its place in the
// list and its packed values, which lie end to end in blocks of their own: what they take of the
// memory is what the budget spent, and a block left partly filled.
class HeldRows {
public:
    explicit HeldRows(qint64 &budget) : budget_(budget) {}

    void Hold(qint64 rowid, bool counted, const std::vector<pages::Value> &values);
    // No row is held any more: the budget has no room left for one.
    bool Full() const { return budget_ < qint64(sizeof(HeldRow)); }
    const std::deque<HeldRow> &Rows() const { return rows_; }
    // The held row's packed values, as long as the rows are held.
    QByteArray Values(const HeldRow &row) const
    {
        return QByteArray::fromRawData(blocks_[row.block].constData() + row.at,
                                       qsizetype(row.size));
    }

private:
    std::deque<HeldRow> rows_;
    std::vector<QByteArray> blocks_;
    qint64 &budget_;
};

// Writes the rows of one table of the damaged file into its table of the repaired file, with
// their row ids; a row refused for its row id or a unique key is set aside, and may later take
// the place of the rows that hold them.
class TableFill {
public:
    TableFill(Handle &dst, const SalvagedTable &source, const TableDef &target, qint64 &budget);

    // A row from a page no tree reaches is not written over the row of the same id that a tree
    // gave.
    void add(const pages::Row &row, bool fromTree, RepairedTable &done);

    // A copy of a row given already by its row id, held only: the witnesses may prefer it.
    void addCopy(const pages::Row &row) { hold(row, false); }

    // The rows set aside for their row id or their key.
    const std::deque<HeldRow> &Held() const { return held_.Rows(); }

    // The held row's values of `fields` (a field the insert does not write is Null).
    pages::Row ValuesOf(const HeldRow &held, const QStringList &fields) const;

    // The rows kept that hold the held row's row id or one of its unique keys.
    QList<qint64> Holders(const HeldRow &held);

    // The held row takes the place of the rows `holders`, which go, held in their turn (their
    // record may be the one its entries mend); false, with nothing changed, when it still meets
    // a key.
    bool Replace(const QList<qint64> &holders, const HeldRow &held);

    // The held row written under its row id, its fields `given` taking the values given there
    // (by the fresh file's names); false, with nothing written, when a row kept holds its row id
    // or one of its unique keys.
    bool InsertGiven(const HeldRow &held, const QMap<QString, QVariant> &given);

private:
    // A row of that id is kept already.
    bool taken(qint64 rowid);

    // Runs the insert, its values bound: false when a row of that id or of one of its unique
    // keys is kept already.
    bool inserted();

    // Sets the row aside, its values as the insert would write them, while the budget has room.
    void hold(const pages::Row &row, bool counted);

    // A unique index whose every field the insert writes: its fields' places among them, and a
    // query of the rows kept that hold a key.
    struct UniqueKey {
        std::vector<qsizetype> at;
        Stmt holders{nullptr};
    };
    // The query of the rows kept that hold the key of unique index `k` whose values (by their
    // place among the insert's fields) `valueAt` gives, bound and ready to step.
    sqlite3_stmt *keyHolders(size_t k, const std::function<pages::Value(qsizetype)> &valueAt);
    // The key that `row` gives the unique index `k`, its values' types and bytes in `key`.
    void keyOf(const pages::Row &row, size_t k, std::string &key) const;
    // A key a row kept holds refuses every row that gives it, with no insert tried: a file made
    // for it brings millions of rows on one key. Keys are remembered once a refusal is found to
    // be theirs, and a row whose key is remembered is refused as the insert would refuse it.
    bool keyHeld(const pages::Row &row);
    void rememberKeys(const pages::Row &row);

    [[noreturn]] void fail(int rc);

    Handle &dst_;
    const TableDef &target_;
    const FilledFields fields_;
    HeldRows held_;
    Stmt has_{nullptr};
    Stmt insert_{nullptr};
    std::vector<pages::Value> holding_;   // the values of the row being held, room kept
    std::deque<UniqueKey> uniqueKeys_;
    std::unordered_set<std::string> keysHeld_;
    std::string key_;   // a key being weighed, room kept
};

}   // namespace platform::db::repairing
