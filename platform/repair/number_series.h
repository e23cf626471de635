// The highest numbers of a series (NumberSeries) that the rows a repair tells give, group by
// group, however many rows there are.
#pragma once

#include "platform/repair/file_pages.h"
#include "platform/repair/witnessed_rows.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

class SeriesTally {
public:
    explicit SeriesTally(NumberSeries series) : series_(std::move(series)) {}
    // The number `values` (by field name) give in their group; nothing when one of them is
    // missing or Null, or the number is no whole number.
    void Add(const QMap<QString, QVariant> &values);
    // The same of a row whose values are those of `fields`, in their order.
    void Add(const QStringList &fields, const pages::Row &row);
    QList<HighestNumber> Highest() const;

private:
    NumberSeries series_;
    QHash<QString, HighestNumber> groups_;   // by their values' texts, joined
};

}   // namespace platform::db
