// The reconciliation workspace's grid without its window: one bank account of the working year
// shown statement by statement. Above each statement row stand the entry lines whose bank date
// lies on that statement and the bank-only lines recorded for it; under it the Compta row gives
// the books' balance at the statement's date and the difference between bank and books. After
// the last statement come the lines on no statement, closed by a row with their balance.
//
// The grid follows the data in two ways: the full rebuild, and the placement of one row (a new
// piece, a dropped row) that moves only the balances below it. Every balance is kept in whole
// cents beside the grid, one GridRow per grid row, and is written into the cells from there:
// nothing is ever read back from a cell's text, so a placement leaves exactly the balances a
// fresh rebuild would show.
#pragma once

#include "app/bank_flags.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace bankrec {

enum class RowKind { Separator, Statement, Compta, Entry, BankLine, Closing };

// What one grid row stands for.
struct GridRow {
    RowKind kind = RowKind::Separator;
    // crabr row of a statement or Compta row, ecr line of an entry row, ajb line of a bank-only
    // row; 0 for none.
    qint64 bookmark = 0;
    // Statement and Compta rows: the statement's number. Entry and bank-only rows: the number of
    // the statement whose block holds them, 0 after the last statement.
    int statement = 0;
    QDate date;         // the date the row shows
    qint64 in = 0;      // entry and bank-only rows: money into the account, in cents
    qint64 out = 0;     // ... and money out of it
    qint64 books = 0;   // Compta rows: books' balance, money in minus money out
    qint64 bank = 0;    // statement and Compta rows: the statement's balance, in credit > 0
    app::BankState bankKind = app::BankState::NotSeen;   // bank-only rows: PreviousYear or
                                                         // BankError
    app::BankState state = app::BankState::NotSeen;      // entry rows: banqt
    int storedRow = -1;   // entry and bank-only rows: the grid row "Terminer" last stored
    QString label;        // entry and bank-only rows: column 4
};

// Bank-only lines summed by kind and by side as printed on the statement, in cents.
struct BankLineTotals {
    qint64 priorYearDebit = 0, priorYearCredit = 0, bankErrorDebit = 0, bankErrorCredit = 0;
    bool operator==(const BankLineTotals &) const = default;
};

// The colours of the rows' looks. The window keeps them in hidden boxes and gives them to the
// grid it shows.
struct RowColours {
    quint32 seenBack = 0x008000, seenFore = 0xFFFFFF;              // Text6
    quint32 unseenBack = 0x0000C0, unseenFore = 0xFFFFFF;          // Text7
    quint32 bankLineBack = 0x00FFFF, bankLineFore = 0x80000008u;   // Text13, Text14
    quint32 differenceFore = 0x0000C0;                             // Label16
};

class Workspace {
public:
    // The grid is painted with `colours`.
    explicit Workspace(platform::FlexGrid &grid, const RowColours &colours = {});

    platform::FlexGrid &Grid() { return grid_; }

    // --- State the commands and the rebuild share --------------------------------------------
    bool ShowDetail = true;
    QString BankAccount;
    qint64 AccountBookmark = 0;   // the account's row of plancpt
    int LastStatement = 0;
    // Row the next rebuild selects: a statement (-1 none), an entry line, a bank-only line.
    int SelectStatement = 0;
    QString SelectJournal;
    int SelectPiece = 0;
    int SelectLine = 0;
    qint64 SelectBankLine = 0;
    int SelectRow = 0;
    // The next rebuild selects that entry line (SelectStatement kept), that bank-only line of
    // piece number `piece` (SelectStatement kept), or that statement.
    void SelectEntryLine(const QString &journal, int piece, int line);
    void SelectBankOnlyLine(qint64 bookmark, int piece);
    void SelectStatementRow(int number);
    // Told of each row inserted (change +1) or removed (-1) at index, so that the rows kept
    // outside the workspace (the window's highlighted row) follow their rows.
    std::function<void(int index, int change)> RowsShifted;

    // --- Rows ---------------------------------------------------------------------------------
    const std::vector<GridRow> &Rows() const { return rows_; }
    const GridRow &RowAt(int row) const;
    // The bookmark of the row's record of that kind, 0 when the row is of another kind.
    qint64 StatementBookmark(int row) const;
    qint64 EntryBookmark(int row) const;
    qint64 BankLineBookmark(int row) const;

    // --- Totals -------------------------------------------------------------------------------
    qint64 AfterStatementsIn() const { return afterIn_; }
    qint64 AfterStatementsOut() const { return afterOut_; }
    const BankLineTotals &BankTotals() const { return bankTotals_; }
    // Text15/Label18 and Text16/Label19: the previous-year and bank-error balances and sides.
    struct BalanceText {
        QString amount, side;
    };
    BalanceText PriorYearBalance() const;
    BalanceText BankErrorBalance() const;
    QDate YearFirstDay() const { return yearFirst_; }
    QDate YearLastDay() const { return yearLast_; }

    // --- Building -----------------------------------------------------------------------------
    // The empty grid: six columns with their titles, widths and alignments.
    void SetUpGrid();
    // RsPlancpt back on the account's row (AccountBookmark), and BankAccount from it: the
    // voucher entry moves that cursor.
    void PutAccountBack();
    // Rebuilds the whole grid from the database: the statements of BankAccount in the working
    // year (current RsExo row), its entry lines and bank-only lines. Sets FiscalYearStart and
    // FiscalYearEnd, and SelectRow to the row the Select keys name. Drawing is off meanwhile;
    // the current cell is left where the last written cell was. RowsShifted is not told: every
    // row is new.
    void RebuildGrid();
    // The status cell of an entry row from a reconciliation state (banqt).
    void ShowEntryStatus(int row, int state);

    // --- Incremental changes --------------------------------------------------------------------
    // Inserts an empty row at index; RowsShifted is told.
    void InsertGridRow(int index);
    // Removes the row at index; RowsShifted is told.
    void RemoveGridRow(int index);
    // Takes the amount of the entry or bank-only row at index out of the balances below it.
    void RemoveRowAmounts(int index);
    // The bank-only row at index leaves the grid and the totals (its line is being deleted).
    void RemoveBankLineRow(int index);
    // Sets the state of the entry row and rewrites its status cell.
    void SetEntryState(int row, app::BankState state);
    // A new entry line saved on the account (its row as EntryRow reads it): with the detail
    // shown its row is inserted in the block its bank date belongs to, after the rows of the
    // same date; the balances below it follow. Returns the row inserted, 0 when none (detail
    // hidden).
    int PlaceNewPieceRow(GridRow line);
    // Where a row dragged from source and dropped before target lands: separators and the
    // opening statement give the next row that can take a line, a Compta row under its
    // statement gives that statement row. 0 when it stays where it is.
    int DropTarget(int source, int target) const;
    // Moves the entry or bank-only row at source before target (already adjusted by DropTarget):
    // it takes the date of the row it now stands above, its record is written, the balances
    // follow. Returns the moved row's new index. When the file refuses the new date, the grid
    // stays as it was and the error is thrown.
    int MoveRow(int source, int target);

private:
    class RowBuilder;

    // The rebuild's steps: no row but the title and no total; the working year's bounds; the
    // rows read and laid out.
    void startRows();
    void readYear();
    void buildRows();
    // The last row: the balance of the lines on no statement, dated the day after the year.
    GridRow closingRow() const;
    void render();
    void renderRow(int row);
    void renderCompta(int row);
    void renderClosing(int row);
    void countBankLine(const GridRow &row, int sign);
    int blockOf(int index) const;
    // Adds (sign +1) or takes out (-1) the amounts of `row` to the Compta rows from index
    // `below` down or, for a row after the last statement, to the closing row.
    void applyAmounts(const GridRow &row, int below, int sign);
    void placeMovedRow(int index);
    void shade(int row);

    platform::FlexGrid &grid_;
    const RowColours colours_;
    std::vector<GridRow> rows_;
    qint64 afterIn_ = 0, afterOut_ = 0;
    BankLineTotals bankTotals_;
    QDate yearFirst_, yearLast_;
};

// The texts of the grid, in one place for the rebuild and the placements.
// " 12" for 12, "-3" for -3: the number with a blank, or its minus sign, in front.
QString SignedNumber(qint64 n);
// "Dép.  12 [3]" for line 3 of piece 12 of journal "DP"; "Rec. ..." for any other journal.
QString PieceLabel(const QString &journal, int piece, int line);
// Column 0 of a line's row: its statement's number, "//" for the lines on no statement.
QString BlockLabel(int statement);
// A balance (in credit > 0) in the grid's Débit and Crédit columns: the amount on its side,
// the other side empty; both empty for 0.
struct SideTexts {
    QString debit, credit;
};
SideTexts BalanceTexts(qint64 balance);
// A Compta row's difference: the bank's balance minus the books'.
qint64 BankMinusBooks(const GridRow &compta);
// Status cell text of a reconciliation state; empty for a state outside 0 to 5.
QString EntryStatusText(int state);
// The state a line takes when moved to another bank date: not seen -> not seen and moved, seen
// -> seen and moved, others stay.
app::BankState MovedState(app::BankState state);
// The state "Vu / Non vu" gives: not seen <-> seen, moved or not; others stay.
app::BankState ToggledSeenState(app::BankState state);

}   // namespace bankrec
