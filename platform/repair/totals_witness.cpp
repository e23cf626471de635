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
    QSet<QString> apartGroups;
    {
        Stmt read(dst.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                  .arg(columnList(rule.by, true), Quoted(rule.amount),
                                       Quoted(rule.side), Quoted(rows->name))));
        if (!read.s)
            return OlderPages::Unsaid;
        const int by = int(rule.by.size());
        QList<QVariant> group;
        const auto add = [](Sums &sum, bool debit, qint64 cents) {
            (debit ? sum.debit : sum.credit) += cents;
        };
        while (sqlite3_step(read.s) == SQLITE_ROW) {
            group.clear();
            for (int i = 0; i < by; ++i)
                group << ColumnStored(read.s, i + 1);
            const QString key = groupKey(group);
            const qint64 cents = StoredCents(amountField, ColumnStored(read.s, by + 1));
            const bool debit = ColumnStored(read.s, by + 2).toString() == rule.debitSide;
            const qint64 rowid = sqlite3_column_int64(read.s, 0);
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
        QList<QVariant> group;
        while (sqlite3_step(read.s) == SQLITE_ROW) {
            group.clear();
            for (int i = 0; i < by; ++i)
                group << ColumnStored(read.s, i);
            Sums &sum = stored[groupKey(group)];
            sum.debit += StoredCents(debitField, ColumnStored(read.s, by));
            sum.credit += StoredCents(creditField, ColumnStored(read.s, by + 1));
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
    // A group that holds a row lost or replaced has a sum unknown: it says nothing.
    bool tableOlder = !ungrouped, tableWeighed = false;
    for (const QString &key : std::as_const(apartGroups)) {
        if (lostGroups.contains(key) || replacedAt.contains(key))
            continue;
        tableOlder = tableOlder && stored.value(key) == vouched.value(key);
        tableWeighed = tableWeighed || weighs(key);
    }
    if (indexesOlder && indexesWeighed)
        return OlderPages::Indexes;
    if (tableOlder && tableWeighed)
        return OlderPages::Table;
    return OlderPages::Unsaid;
}

}   // namespace platform::db::repairing
