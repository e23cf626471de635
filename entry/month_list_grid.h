// The grid of the month list: the pieces of one journal month, seven rows a piece (six line rows,
// then a thin separator), with the month's debit and credit totals in whole cents. The build, the
// append of a new piece, the rewrite of a changed piece and the removal of a deleted one all place
// a piece's lines the same way, so the grid and the totals after any of them are those a fresh
// build would give. Everything here works on a FlexGrid and the shared cursors, without a window.
#pragma once

#include "platform/grid/flexgrid.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

namespace entry {

// What the list shows: the working year's lines of one journal month.
struct MonthQuery {
    int fiscalYear = 0;
    QString journal;
    int month = 0;
    int year = 0;
    bool showValidated = false;
};

struct Cents {
    qint64 debit = 0;
    qint64 credit = 0;
    bool operator==(const Cents &) const = default;
};

// Grid columns.
enum MonthListColumn {
    ColDate,
    ColPiece,
    ColPlace,
    ColAccount,
    ColDebit,
    ColCredit,
    ColLabel,
    ColReference,
    ColPieceDate,
    ColPayment,
    ColValidation,
    MonthListColumns
};

inline constexpr int RowsPerPiece = 7;
inline constexpr int LineRowHeight = 350;
inline constexpr int SeparatorHeight = 50;
// Background of the cells of a validated piece (and of the panel's boxes): light grey.
inline constexpr quint32 ValidatedBack = 0x00E0E0E0u;

class MonthListGrid {
public:
    explicit MonthListGrid(platform::FlexGrid &grid) : grid_(grid) {}

    // Titles, widths, alignments and merged columns; the title row and the top separator.
    void InitGrid();
    // Lists the month: one block per piece in number order, read from RsEcr (index ecr01).
    void Build(const MonthQuery &query);
    // Appends the block of piece `pinum` read from RsEcr; the row of its first line (-1 when the
    // piece has no line).
    int AppendPiece(int pinum);
    // Rewrites the block that holds `row` from the piece's lines as they now stand.
    void RewritePiece(int row);
    // Removes the block of piece `pinum`, with its amounts from the month totals.
    void RemovePiece(int pinum);

    // Row tables, one entry per grid row (they grow with the grid): the piece shown on the row
    // (0 on the title row and separators), the line number shown (0 when none), and whether the
    // row belongs to a piece whose first line was validated.
    int RowPiece(int row) const { return row < int(rowPiece_.size()) ? rowPiece_[row] : 0; }
    int RowLine(int row) const { return row < int(rowLine_.size()) ? rowLine_[row] : 0; }
    bool RowValidated(int row) const
    {
        return row < int(rowValidated_.size()) && rowValidated_[row];
    }

    // The month's totals of the listed lines.
    Cents MonthTotals() const { return month_; }
    // First and last rows of the block that holds `row` (a line row).
    std::pair<int, int> BlockOf(int row) const;

private:
    void growTables();
    void formatSeparator(int row);
    // Lays out the block whose separator is `separator` from the lines of piece `pinum` read
    // from RsEcr; the piece's listed amounts. `showValidation`: the validation column and look
    // are written from the piece's first line (a build); otherwise they stay as they are: a
    // piece just added shows an empty "D.valid." until the list is built again, a piece changed
    // keeps its own.
    Cents fillBlock(int separator, int pinum, bool showValidation, int *firstLineRow = nullptr);
    void setValidatedLook(int firstRow, bool validated, const QVariant &datval);

    platform::FlexGrid &grid_;
    MonthQuery query_;
    std::vector<int> rowPiece_, rowLine_;
    std::vector<char> rowValidated_;
    Cents month_;
    QHash<int, Cents> pieces_;   // listed amounts of each piece in the grid
};

// The month list's label of a month: "3 / 2024".
QString MonthTitle(int month, int year);

}   // namespace entry
