// The reconciliation grid's rows and totals, and the placement, removal and moving of one row
// with the balances below it.
#include "bankrec/workspace_grid.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/state.h"
#include "bankrec/reconciliation_write.h"
#include "bankrec/workspace_lines.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

namespace bankrec {

using platform::FlexGrid;
using platform::db::Recordset;

// --- Rows --------------------------------------------------------------------------------------

Workspace::Workspace(FlexGrid &grid, const RowColours &colours)
    : grid_(grid), colours_(colours), rows_(1)
{}

// Any index outside rows_, negative included, gives a shared default row (a Separator with
// bookmark 0), which makes the three bookmark getters return 0.
const GridRow &Workspace::RowAt(int row) const
{
    static const GridRow none;
    return row >= 0 && row < int(rows_.size()) ? rows_[row] : none;
}

qint64 Workspace::StatementBookmark(int row) const
{
    const GridRow &r = RowAt(row);
    // A statement's Statement row and its Compta row carry the same crabr bookmark, so either row
    // names the statement.
    return r.kind == RowKind::Statement || r.kind == RowKind::Compta ? r.bookmark : 0;
}

qint64 Workspace::EntryBookmark(int row) const
{
    const GridRow &r = RowAt(row);
    return r.kind == RowKind::Entry ? r.bookmark : 0;
}

qint64 Workspace::BankLineBookmark(int row) const
{
    const GridRow &r = RowAt(row);
    return r.kind == RowKind::BankLine ? r.bookmark : 0;
}

namespace {

// The larger side wins and the difference is shown on it: debit 500 cents and credit 200 give
// DiffCents(500, 200) on the debit side. Equal totals, 0 and 0 included, fall on the credit side.
Workspace::BalanceText Balance(qint64 debit, qint64 credit)
{
    if (credit < debit)
        return {app::AmountTextCents(app::DiffCents(debit, credit)),
                app::SideText(app::EntrySide::Debit)};
    return {app::AmountTextCents(app::DiffCents(credit, debit)),
            app::SideText(app::EntrySide::Credit)};
}

}   // namespace

Workspace::BalanceText Workspace::PriorYearBalance() const
{
    return Balance(bankTotals_.priorYearDebit, bankTotals_.priorYearCredit);
}

Workspace::BalanceText Workspace::BankErrorBalance() const
{
    return Balance(bankTotals_.bankErrorDebit, bankTotals_.bankErrorCredit);
}

void Workspace::SelectEntryLine(const QString &journal, int piece, int line)
{
    SelectJournal = journal;
    SelectPiece = piece;
    SelectLine = line;
    // Clearing SelectBankLine leaves the entry keys alone to name the row.
    SelectBankLine = 0;
}

void Workspace::SelectBankOnlyLine(qint64 bookmark, int piece)
{
    SelectJournal.clear();
    SelectPiece = piece;
    SelectLine = 0;
    SelectBankLine = bookmark;
}

void Workspace::SelectStatementRow(int number)
{
    SelectStatement = number;
    // SelectJournal and SelectBankLine are cleared so that no line key names a row; SelectPiece
    // and SelectLine keep their values.
    SelectJournal.clear();
    SelectBankLine = 0;
}

void Workspace::PutAccountBack()
{
    Recordset &plan = app::Rs(app::St().RsPlancpt);
    plan.SetBookmark(AccountBookmark);
    BankAccount = plan.Text(fields::numcp);
}

void Workspace::SetEntryState(int row, app::BankState state)
{
    // Checked through RowAt, so the rows_[row] write below stays in range; other kinds and
    // out-of-range rows are ignored.
    if (RowAt(row).kind != RowKind::Entry)
        return;
    rows_[row].state = state;
    ShowEntryStatus(row, int(state));
}

void Workspace::countBankLine(const GridRow &row, int sign)
{
    qint64 *debit = nullptr, *credit = nullptr;
    // Only PreviousYear and BankError lines are totalled; any other bank kind returns with no
    // change.
    if (row.bankKind == app::BankState::PreviousYear) {
        debit = &bankTotals_.priorYearDebit;
        credit = &bankTotals_.priorYearCredit;
    } else if (row.bankKind == app::BankState::BankError) {
        debit = &bankTotals_.bankErrorDebit;
        credit = &bankTotals_.bankErrorCredit;
    } else {
        return;
    }
    // Money out adds to the debit total and money in to the credit total. A deleted line of 1500
    // cents out, counted with sign -1, takes 1500 off its debit total.
    app::AddCents(*debit, app::SignedCents(sign, row.out));
    app::AddCents(*credit, app::SignedCents(sign, row.in));
}

// --- Incremental changes -----------------------------------------------------------------------

void Workspace::InsertGridRow(int index)
{
    // The grid and rows_ are changed at the same index, so GridRow i keeps describing grid row i.
    // RowsShifted is told only after both changes.
    grid_.AddItem(QString(), index);
    rows_.insert(rows_.begin() + index, GridRow{});
    if (RowsShifted)
        RowsShifted(index, +1);
}

void Workspace::RemoveGridRow(int index)
{
    grid_.RemoveItem(index);
    rows_.erase(rows_.begin() + index);
    if (RowsShifted)
        RowsShifted(index, -1);
}

// Looks down from index+1: the first Statement or line row gives its statement number, because a
// line shares the number of the statement below it. The Closing row, or the end of rows_, gives 0.
int Workspace::blockOf(int index) const
{
    for (int i = index + 1; i < int(rows_.size()); ++i) {
        const GridRow &r = rows_[i];
        if (r.kind == RowKind::Statement)
            return r.statement;
        if (r.kind == RowKind::Entry || r.kind == RowKind::BankLine)
            return r.statement;
        if (r.kind == RowKind::Closing)
            return 0;
    }
    return 0;
}

void Workspace::applyAmounts(const GridRow &row, int below, int sign)
{
    if (row.kind != RowKind::Entry && row.kind != RowKind::BankLine)
        return;
    // Statement 0 is the block after the last statement. There only entry lines feed the closing
    // balance; a bank-only line there changes no total.
    if (row.statement == 0) {
        // After the last statement only entry lines make the closing row's balance.
        if (row.kind == RowKind::Entry) {
            app::AddCents(afterIn_, app::SignedCents(sign, row.in));
            app::AddCents(afterOut_, app::SignedCents(sign, row.out));
            renderClosing(int(rows_.size()) - 1);
        }
        return;
    }
    // The books' balance on each Compta row is cumulative. Placing an entry of 2000 cents in (sign
    // +1) therefore adds 2000 to every Compta row below it, and taking it out subtracts 2000.
    const qint64 delta = app::SignedCents(sign, app::DiffCents(row.in, row.out));
    for (int i = below; i < int(rows_.size()); ++i) {
        GridRow &r = rows_[i];
        if (r.kind == RowKind::Compta) {
            app::AddCents(r.books, delta);
            renderCompta(i);
        } else if (r.kind == RowKind::Closing
                   || ((r.kind == RowKind::Entry || r.kind == RowKind::BankLine)
                       && r.statement == 0)) {
            // The walk stops at the first row past the last statement's block.
            break;
        }
    }
}

void Workspace::RemoveRowAmounts(int index)
{
    // Starting at index+1 leaves the row itself out; callers do this while the row is still in
    // rows_.
    applyAmounts(RowAt(index), index + 1, -1);
}

void Workspace::RemoveBankLineRow(int index)
{
    if (RowAt(index).kind != RowKind::BankLine)
        return;
    // The totals and balances are taken out while the row still stands at index, before
    // RemoveGridRow erases it.
    countBankLine(rows_[index], -1);
    RemoveRowAmounts(index);
    RemoveGridRow(index);
}

int Workspace::PlaceNewPieceRow(GridRow line)
{
    // The block the line's bank date belongs to, after the rows of the same date there.
    int at = int(rows_.size()) - 1;
    // The line stops at the first line row dated after it, or at the first numbered statement
    // dated on or after it. With lines of 5 and 10 March above a 31 March statement, a new 10
    // March line lands after the 10 March line. The opening balance (statement 0) never stops the
    // scan.
    for (int i = 1; i < int(rows_.size()); ++i) {
        const GridRow &r = rows_[i];
        const bool lineRow = r.kind == RowKind::Entry || r.kind == RowKind::BankLine;
        if ((lineRow && r.date > line.date)
            || (r.kind == RowKind::Statement && r.statement > 0 && r.date >= line.date)) {
            at = i;
            break;
        }
        if (r.kind == RowKind::Closing) {
            at = i;
            break;
        }
    }
    const GridRow &there = rows_[at];
    // The line joins the block of the row it lands before; before the Closing row that is 0, the
    // block after the last statement.
    line.statement = there.kind == RowKind::Closing ? 0 : there.statement;
    if (!ShowDetail) {
        // With the detail hidden no row is inserted, but the balances below still take the amount,
        // so they match a rebuild.
        applyAmounts(line, at, +1);
        return 0;
    }
    InsertGridRow(at);
    rows_[at] = line;
    renderRow(at);
    // The amounts go into the Compta rows below the new row only.
    applyAmounts(rows_[at], at + 1, +1);
    return at;
}

int Workspace::DropTarget(int source, int target) const
{
    const int last = int(rows_.size()) - 1;
    // 0 means no move: the title row, an index past the end, or the row itself.
    if (target <= 0 || target > last || target == source)
        return 0;
    // Separators and the opening balance take no line: the row goes to the next that does.
    while (target < last
           && (rows_[target].kind == RowKind::Separator
               || (rows_[target].kind == RowKind::Statement && rows_[target].statement <= 0)))
        ++target;
    // A drop on the Compta row right under its statement goes to the statement row, so the line
    // ends above that statement in its block.
    if (rows_[target].kind == RowKind::Compta && rows_[target - 1].kind == RowKind::Statement)
        --target;
    // Dropping just above the row itself, or just below it, leaves the order unchanged.
    if (target == source || target == source + 1)
        return 0;
    return target;
}

void Workspace::placeMovedRow(int index)
{
    GridRow &row = rows_[index];
    // MoveRow inserts only at an index below rows_.size(), so index+1 always exists: the row takes
    // the date of the row now under it.
    const QDate date = rows_[index + 1].date;
    app::AppState &s = app::St();
    // The row as the file holds it is read within the act: once the act is committed nothing
    // is read, so that whatever fails is the write's, and the grid stays as it was.
    ReconciliationWrite act;
    GridRow written;
    if (row.kind == RowKind::Entry) {
        Recordset &ecr = app::Rs(s.RsEcr);
        ecr.SetBookmark(row.bookmark);
        app::WaitEdit(ecr);
        ecr.SetField(fields::banqd, date);
        // The state read from the file is passed through MovedState, so a seen line stays seen and
        // gains the moved mark.
        app::WriteBankState(ecr, MovedState(app::ReadBankState(ecr)));
        ecr.Update();
        written = EntryRow(ecr);
    } else if (row.kind == RowKind::BankLine) {
        Recordset &ajb = app::Rs(s.RsAjb);
        ajb.SetBookmark(row.bookmark);
        app::WaitEdit(ajb);
        ajb.SetField(fields::ecdat, date);
        ajb.Update();
        written = BankLineRow(ajb);
    } else {
        return;
    }
    act.Commit();
    // The grid row changes only after the commit. Its block is worked out from the rows under it,
    // because the row read from the file carries no statement number.
    row = written;
    row.statement = blockOf(index);
    renderRow(index);
    // The amounts are added below the new position only; MoveRow then takes them out below the old
    // one.
    applyAmounts(row, index + 1, +1);
}

int Workspace::MoveRow(int source, int target)
{
    const RowKind kind = RowAt(source).kind;
    if ((kind != RowKind::Entry && kind != RowKind::BankLine) || target <= 0
        || target >= int(rows_.size()) || target == source || target == source + 1)
        return source;
    // Copied before the insert, because the insert shifts the row at source.
    const GridRow moved = rows_[source];
    InsertGridRow(target);
    // An insert at or above source pushes the source down: source 8 with target 3 makes source 9.
    if (source >= target)
        ++source;
    // Only the kind and the bookmark are set; placeMovedRow reads everything else from the file.
    rows_[target].kind = moved.kind;
    rows_[target].bookmark = moved.bookmark;
    try {
        placeMovedRow(target);
    } catch (...) {
        // The line could not be written: the grid stays as it was.
        rows_[target] = GridRow{};
        // Removing the inserted row restores every index, and RowsShifted is told -1 to cancel the
        // earlier +1.
        RemoveGridRow(target);
        throw;
    }
    // The amounts come off the balances below the old position before that row is erased.
    RemoveRowAmounts(source);
    RemoveGridRow(source);
    // When the removed source lay above target, the moved row shifts up one: source 3 with target
    // 9 ends at 8.
    if (target > source)
        --target;
    return target;
}

}   // namespace bankrec
