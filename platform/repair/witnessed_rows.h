// Rows of a damaged file that its own indexes still witness, as the repair tells them.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

// A row of the damaged file that the file's own indexes still witness, and whether a row with
// its id was kept, which then disagrees with them, or not. Its indexed fields are judged once
// (platform/repair/evidence.h): `fields` holds the values its witnesses agree on (its entries,
// and its record when it was kept), by the program's field names (qint64, double or QString
// values); a field they disagree on is `disputed` and has no value. A row set aside as an older
// copy gives its record's values. A kept row whose record its entries overruled took their
// values (`mended`), and agrees with them now.
struct WitnessedRow {
    qint64 rowid = 0;
    QMap<QString, QVariant> fields;
    bool kept = false;
    bool mended = false;
    QStringList disputed = {};
    // For a disputed field of a kept row, the value its entries all give against its record,
    // too few to overrule it: a rule of the app that brings witnesses of its own (a year's
    // lines, for a year's number) may weigh it; no piece is named and no counter raised on it.
    QMap<QString, QVariant> againstRecord = {};
    // The fields of `fields` that two entries or more give alike: a record, one witness, gives
    // way to them.
    QStringList overruling = {};
};

// Numbers a table gives its rows one after another within each group of rows alike on `by`
// (a journal's pieces in a year): a number once given is never given again.
struct NumberSeries {
    QStringList by;
    QString number;
};

// Totals a table keeps of another's rows, written in the same act as they are: for each group
// of rows alike on `by`, the sum of `amount` over the rows whose `side` is `debitSide` in the
// totals row's `debit`, over the others in its `credit` (the totals row's own group fields are
// `totalsBy`, in the order of `by`). Where a table's pages and its indexes' pages disagree, the
// totals tell which rows the file held when it was last written.
struct TotalsOfRows {
    QString rows;
    QStringList by;
    QString amount;
    QString side;
    QString debitSide;
    QString totals;
    QStringList totalsBy;
    QString debit;
    QString credit;
};

// What the program knows of its own rows that a file's pages do not say: the numbers a table
// gives its rows (by table name), and the totals it keeps of them.
struct RowRules {
    QMap<QString, NumberSeries> series;
    QList<TotalsOfRows> totals;
};

// The highest number of a series within one group (the values of its `by`, in their order).
struct HighestNumber {
    QList<QVariant> group;
    qint64 number = 0;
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
