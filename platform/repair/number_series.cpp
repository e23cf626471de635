/*
 * Keeps, for each group of rows that share the values of the series' `by` fields, the row giving
 * the highest whole `number`. Rows come in through either Add, by field name or by position, and
 * Highest lists what is held so far.
 */
#include "platform/repair/number_series.h"

#include "platform/repair/page_decoding.h"

#include <algorithm>

namespace platform::db {

void SeriesTally::Add(const QMap<QString, QVariant> &values)
{
    const QVariant number = values.value(series_.number);
    bool whole = false;
    const qint64 n = number.toLongLong(&whole);
    // A text such as "42" would still convert, so only a value held as a number counts.
    if (!whole || number.typeId() == QMetaType::QString)
        return;
    HighestNumber found{{}, n};
    QStringList key;
    for (const QString &f : series_.by) {
        const QVariant v = values.value(f);
        // One missing or Null group field drops the whole row, not just that field.
        if (!v.isValid() || v.isNull())
            return;
        found.group << v;
        key << v.toString();
    }
    // The unit separator between texts keeps ("a","b") apart from ("ab","").
    HighestNumber &group = groups_[key.join(QChar(0x1f))];
    // When `by` names fields, an entry just made here has an empty group, so a group's first
    // number is always taken.
    if (group.group.isEmpty() || group.number < n)
        group = found;
}

void SeriesTally::Add(const QStringList &fields, const pages::Row &row)
{
    QMap<QString, QVariant> values;
    // Pairing stops at the shorter list, so a field without a value reads as missing in Add.
    for (qsizetype i = 0; i < fields.size() && size_t(i) < row.values.size(); ++i)
        values.insert(fields[i], pages::VariantOf(row.values[size_t(i)]));
    Add(values);
}

QList<HighestNumber> SeriesTally::Highest() const
{
    QList<HighestNumber> highest;
    // The order is the hash's own, not by group or number.
    for (const HighestNumber &h : groups_)
        highest << h;
    return highest;
}

}   // namespace platform::db
