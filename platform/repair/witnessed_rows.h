// Rows of a damaged file that its own indexes still witness, as the repair tells them.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace platform::db {

// A row of the damaged file that the file's own indexes still witness: the fields their entries give
// of it, by the program's field names (qint64, double or QString values), and whether a row with
// its id was kept, which then disagrees with them, or not. A kept row whose record every entry
// contradicts alike on some fields took their values (`mended`), and agrees with them now.
struct WitnessedRow {
    qint64 rowid = 0;
    QMap<QString, QVariant> fields;
    bool kept = false;
    bool mended = false;
    // The values of its indexed fields that at least two of its entries give and every entry
    // holding the field agrees on. Where a record of its row id says otherwise, it is the
    // record that was damaged.
    QMap<QString, QVariant> agreed = {};
};

// The most rows told of one table that are held in memory: the first ones in row id order. A
// file whose index entries witness millions of rows is told how many, not each.
inline constexpr qsizetype WitnessedKept = 1000;

// The rows some entry witnesses that were not kept, or that were and disagree with one of their
// entries: the first WitnessedKept of them, in row id order, and how many there were.
struct WitnessedRows {
    QList<WitnessedRow> rows;
    qint64 count = 0;
};

}   // namespace platform::db
