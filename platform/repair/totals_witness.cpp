#include "platform/repair/totals_witness.h"

#include "platform/db/collation.h"
#include "platform/db/values.h"

#include <QHash>
#include <algorithm>

namespace platform::db::repairing {

namespace {

struct Sums {
    qint64 debit = 0;
    qint64 credit = 0;
    bool operator==(const Sums &) const = default;
};

// A group's values as one key: texts as the key order folds them, numbers as whole numbers.
QString keyPart(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('t') + FoldedText(v.toString());
    if (!v.isValid())
        return QStringLiteral("n");
    return QLatin1Char('i') + QString::number(v.toLongLong());
}

QString groupKey(const QList<QVariant> &values)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts << keyPart(v);
    return parts.join(QChar(0x1f));
}

// The key of the group that `count` columns of the statement's row, from `first`, give.
QString columnsKey(sqlite3_stmt *s, int first, int count)
{
    QList<QVariant> values;
    for (int i = first; i < first + count; ++i)
        values << ColumnStored(s, i);
    return groupKey(values);
}

const TableDef *tableNamed(const QList<TableDef> &own, const QString &name)
{
    const auto it = std::find_if(own.cbegin(), own.cend(), [&](const TableDef &t) {
        return t.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == own.cend() ? nullptr : &*it;
}

}   // namespace

OlderPages OlderByTotals(Handle &dst, const QList<TableDef> &own, const TotalsOfRows &rule,
                         const QSet<qint64> &unnamed, const QSet<qint64> &replaced,
                         const QList<QList<QVariant>> &lost,
                         const QList<QList<QVariant>> &replacedGroups, bool ungrouped)
{
    const TableDef *rows = tableNamed(own, rule.rows);
    const TableDef *totals = tableNamed(own, rule.totals);
    if (!rows || !totals || rows->FieldIndex(rule.amount) < 0 || totals->FieldIndex(rule.debit) < 0
        || totals->FieldIndex(rule.credit) < 0 || rule.by.size() != rule.totalsBy.size())
        return OlderPages::Unsaid;
    const FieldDef amountField = rows->fields[rows->FieldIndex(rule.amount)];
    const FieldDef debitField = totals->fields[totals->FieldIndex(rule.debit)];
    const FieldDef creditField = totals->fields[totals->FieldIndex(rule.credit)];

    // What the rows kept sum to in each group, all of them, the others than those apart, and the
    // rows unnamed alone.
    QHash<QString, Sums> all, vouched, ofUnnamed;
    bool negative = false;   // an amount below zero, which no act of the program's writes
    QSet<QString> apartGroups;
    {
        Stmt read(dst.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                  .arg(columnList(rule.by, true), Quoted(rule.amount),
                                       Quoted(rule.side), Quoted(rows->name))));
        if (!read.s)
            return OlderPages::Unsaid;
        const int by = int(rule.by.size());
        const auto add = [](Sums &sum, bool debit, qint64 cents) {
            (debit ? sum.debit : sum.credit) += cents;
        };
        while (sqlite3_step(read.s) == SQLITE_ROW) {
            const QString key = columnsKey(read.s, 1, by);
            const qint64 cents = StoredCents(amountField, ColumnStored(read.s, by + 1));
            const bool debit = ColumnStored(read.s, by + 2).toString() == rule.debitSide;
            const qint64 rowid = sqlite3_column_int64(read.s, 0);
            negative = negative || cents < 0;
            add(all[key], debit, cents);
            if (unnamed.contains(rowid))
                add(ofUnnamed[key], debit, cents);
            if (unnamed.contains(rowid) || replaced.contains(rowid))
                apartGroups << key;
            else
                add(vouched[key], debit, cents);
        }
    }
    QHash<QString, Sums> stored;
    {
        Stmt read(dst.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                  .arg(columnList(rule.totalsBy, false), Quoted(rule.debit),
                                       Quoted(rule.credit), Quoted(totals->name))));
        if (!read.s)
            return OlderPages::Unsaid;
        const int by = int(rule.totalsBy.size());
        while (sqlite3_step(read.s) == SQLITE_ROW) {
            Sums &sum = stored[columnsKey(read.s, 0, by)];
            sum.debit += StoredCents(debitField, ColumnStored(read.s, by));
            sum.credit += StoredCents(creditField, ColumnStored(read.s, by + 1));
            negative = negative || sum.debit < 0 || sum.credit < 0;
        }
    }
    QSet<QString> lostGroups, replacedAt;
    for (const QList<QVariant> &group : lost)
        lostGroups << groupKey(group);
    for (const QList<QVariant> &group : replacedGroups)
        replacedAt << groupKey(group);
    const auto weighs = [&](const QString &key) { return ofUnnamed.value(key) != Sums{}; };

    bool indexesOlder = true, indexesWeighed = !lost.isEmpty();
    for (const QString &key : apartGroups + lostGroups + replacedAt) {
        indexesOlder = indexesOlder && stored.value(key) == all.value(key);
        indexesWeighed = indexesWeighed || weighs(key);
    }
    // The rows lost, and the rows the records replaced stand for, add to their groups' totals
    // amounts unknown, none below zero (the program takes none): whether the totals count the
    // rows kept apart, or only the others, is then told by what is left of each total once the
    // rows it would count are taken off it: nothing where no such row lies, nothing below zero
    // where some does.
    const auto fits = [&](const QHash<QString, Sums> &counted) {
        for (const QString &key : apartGroups + lostGroups + replacedAt) {
            const Sums rest{stored.value(key).debit - counted.value(key).debit,
                            stored.value(key).credit - counted.value(key).credit};
            const bool unknown = lostGroups.contains(key) || replacedAt.contains(key);
            if (unknown ? rest.debit < 0 || rest.credit < 0 : rest != Sums{})
                return false;
        }
        return true;
    };
    const bool tableWeighed = std::any_of(apartGroups.cbegin(), apartGroups.cend(), weighs);
    if (indexesOlder && indexesWeighed)
        return OlderPages::Indexes;
    if (!ungrouped && !negative && tableWeighed && fits(vouched) && !fits(all))
        return OlderPages::Table;
    return OlderPages::Unsaid;
}

}   // namespace platform::db::repairing
