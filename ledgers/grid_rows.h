// Writing the rows of the journal and ledger grids: rows are added one at a time as they are
// written, each with the line it shows where the grid keeps one, and a row's cells take a colour
// by moving the current cell over them, as the windows do it (their cell-entry handling is off
// meanwhile). Also the totals the ledgers and the account detail keep while they write.
#pragma once

#include "app/money.h"
#include "ledgers/ledger_grid.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace ledgers {

// The next row to write, from row 1 on; the grid gains a row when it has none left.
class RowCounter {
public:
    explicit RowCounter(platform::FlexGrid &grid) : grid_(grid) {}
    int Next();
    int Last() const { return r_; }

private:
    platform::FlexGrid &grid_;
    int r_ = 0;
};

// The next row to write, as RowCounter, with the RsEcr line it shows recorded in `bookmarks`
// (0 for a row without a line), which grows with the rows.
class BookmarkedRows {
public:
    BookmarkedRows(platform::FlexGrid &grid, std::vector<qint64> &bookmarks)
        : counter_(grid), bookmarks_(bookmarks)
    {}
    int Next(qint64 bookmark = 0)
    {
        const int r = counter_.Next();
        bookmarks_.resize(size_t(r) + 1, 0);
        bookmarks_[size_t(r)] = bookmark;
        return r;
    }
    int Last() const { return counter_.Last(); }

private:
    RowCounter counter_;
    std::vector<qint64> &bookmarks_;
};

// Debit and credit totals in cents.
struct Pair {
    qint64 debit = 0, credit = 0;
    void Add(qint64 cents, bool isDebit) { app::AddCents(isDebit ? debit : credit, cents); }
};

// The totals of a walk over lines in date order that closes each month with rows of its own
// (the general ledger by month, the account detail). A line of another month than the previous
// one, once a line was written, closes that month: its subtotal ("M. 3/2024", "SOLDE du MOIS")
// then the running totals at its end ("S. 3/2024", "SOLDE GLOBAL FIN MOIS"). A line opens its
// month even when it is not written (a zero line), so a month of zero lines still gets its rows.
// The walk's end closes the last month with its subtotal only. The rows are written by
// row(kind, label, text, totals).
class MonthTotals {
public:
    enum RowKind { Subtotal, MonthEnd, LastSubtotal };

    // Before the line of `date`, written or not.
    template <typename RowFn>
    void Enter(const QDate &date, RowFn row)
    {
        if (date.month() == month_ && date.year() == year_)
            return;
        if (lineWritten_) {
            row(Subtotal, LedgerMonthLabel("M.", month_, year_), SubtotalText(), monthTotals_);
            row(MonthEnd, LedgerMonthLabel("S.", month_, year_),
                QStringLiteral("SOLDE GLOBAL FIN MOIS"), running_);
        }
        month_ = date.month();
        year_ = date.year();
        monthTotals_ = Pair();
    }

    // A line written: its amount goes to its month and to the running totals.
    void Add(qint64 cents, bool debit)
    {
        monthTotals_.Add(cents, debit);
        running_.Add(cents, debit);
        lineWritten_ = true;
    }

    // The walk's end: the last month's subtotal, when a line was written.
    template <typename RowFn>
    void Finish(RowFn row)
    {
        if (lineWritten_)
            row(LastSubtotal, LedgerMonthLabel("M.", month_, year_), SubtotalText(), monthTotals_);
    }

    const Pair &Month() const { return monthTotals_; }
    const Pair &Running() const { return running_; }

private:
    static QString SubtotalText() { return QStringLiteral("SOLDE du MOIS"); }

    Pair monthTotals_, running_;
    int month_ = 0, year_ = 0;
    bool lineWritten_ = false;
};

// Empties the grid down to its title row and one empty row, without any height or colour that a
// previous build left on that row.
void EmptyGrid(platform::FlexGrid &grid);

// Gives the cells of columns first..last of a row a background (and text) colour, and bold when
// asked, by making them the current selection; the current cell ends on (row, first).
void ColourCells(platform::FlexGrid &grid, int row, int first, int last, quint32 back);
void ColourCells(platform::FlexGrid &grid, int row, int first, int last, quint32 back, quint32 fore,
                 bool bold = false);

// The colours the marked row of a grid window takes off: its shaded or normal look.
void NormalCells(platform::FlexGrid &grid, int row, int first, int last);
void SelectedCells(platform::FlexGrid &grid, int row, int first, int last);
void ShadedCells(platform::FlexGrid &grid, int row, int first, int last);

// The marked row of the ledgers and the account detail follows the current row: the previous
// one loses its selection colours (columns first..last) and the new one takes them, each only
// when it is a line-height row (under MarkableRowHeight); tall rows are never coloured. The
// current row stays; the current cell ends in the last column. Returns the new marked row.
int MoveLineMark(platform::FlexGrid &grid, int markedRow, int first);

}   // namespace ledgers
