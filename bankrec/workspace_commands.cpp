// The workspace's commands on the data and the grid.
#include "bankrec/workspace_commands.h"

#include "app/bank_flags.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "bankrec/reconciliation_write.h"
#include "bankrec/workspace_grid.h"
#include "bankrec/workspace_lines.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"

namespace bankrec {
namespace {

using platform::db::Recordset;

Recordset &Ecr()
{
    return app::Rs(app::St().RsEcr);
}
Recordset &Ajb()
{
    return app::Rs(app::St().RsAjb);
}

}   // namespace

bool ToggleSeen(Workspace &ws, int row)
{
    // EntryBookmark gives 0 for any row that is not an entry row, including indices outside the
    // grid, so such a row writes nothing.
    const qint64 bookmark = ws.EntryBookmark(row);
    if (bookmark == 0)
        return false;
    Recordset &ecr = Ecr();
    ecr.SetBookmark(bookmark);
    const app::BankState state = app::ReadBankState(ecr);
    // States ordered at or above PreviousYear are not toggled, and the line is left unlocked and
    // unwritten.
    if (state >= app::BankState::PreviousYear)
        return false;
    ReconciliationWrite act;
    app::WaitEdit(ecr);
    app::WriteBankState(ecr, ToggledSeenState(state));
    ecr.Update();
    act.Commit();
    // The grid takes the same toggled value that was written, and only after Commit returns, so a
    // refused write leaves the status cell as it was.
    ws.SetEntryState(row, ToggledSeenState(state));
    return true;
}

bool MoveLineToDate(Workspace &ws, int row, const QDate &date)
{
    // Each getter checks the row kind, so at most one of these is nonzero; an entry row takes the
    // first branch.
    const qint64 entry = ws.EntryBookmark(row);
    const qint64 bankLine = ws.BankLineBookmark(row);
    if (entry == 0 && bankLine == 0)
        return false;
    Recordset &ecr = Ecr();
    Recordset &ajb = Ajb();
    ReconciliationWrite act;
    if (entry) {
        ecr.SetBookmark(entry);
        // Compares the new bank date with the line's own entry date: an entry of 3 March put on a
        // 31 March statement becomes NotSeenMoved, and put back on 3 March it becomes NotSeen.
        // Either way a seen mark is dropped.
        const bool moved = date != ecr.Field(fields::ecdat).toDate();
        app::WaitEdit(ecr);
        ecr.SetField(fields::banqd, date);
        app::WriteBankState(ecr, moved ? app::BankState::NotSeenMoved : app::BankState::NotSeen);
        ecr.Update();
    } else {
        ajb.SetBookmark(bankLine);
        app::WaitEdit(ajb);
        // A bank-only line has no separate bank date, so its own date field is the one rewritten.
        ajb.SetField(fields::ecdat, date);
        ajb.Update();
    }
    // What the rebuild selects is read within the act; it is selected only once the file holds
    // the new date, and nothing is read after the commit.
    const QString journal = entry ? ecr.Text(fields::jocod) : QString();
    const int piece = entry ? int(ecr.Int(fields::pinum)) : 0;
    const int line = entry ? int(ecr.Int(fields::brnum)) : 0;
    // For a bank-only line the rebuild is keyed by its piece number numpi and its bookmark.
    const int number = entry ? 0 : int(ajb.Field(fields::numpi).toLongLong());
    act.Commit();
    if (entry)
        ws.SelectEntryLine(journal, piece, line);
    else
        ws.SelectBankOnlyLine(bankLine, number);
    // -1 means no statement is selected, so the next rebuild selects the moved line.
    ws.SelectStatement = -1;
    return true;
}

std::vector<int> PlaceNewPiece(Workspace &ws, const QString &journal, int piece)
{
    app::AppState &s = app::St();
    Recordset &ecr = Ecr();
    // The piece's lines by ecr01, those on the account kept.
    std::vector<qint64> lines;
    // The walk starts at the first ecr01 key at or after (year, journal, piece), and While ends it
    // at the first row of another year, journal or piece.
    ecr.SetIndex(QStringLiteral("ecr01"));
    const auto onPiece = [&](const Recordset &r) {
        return r.Int(fields::numex) == s.CurrentFiscalYear && r.Text(fields::jocod) == journal
               && r.Int(fields::pinum) == piece;
    };
    const QVariantList from{s.CurrentFiscalYear, journal, piece};
    for (Recordset &line : ecr.RowsFrom(QStringLiteral(">="), from).While(onPiece)) {
        // Account numbers are matched regardless of case; the piece's lines on other accounts are
        // skipped.
        if (line.Text(fields::numcp).compare(ws.BankAccount, Qt::CaseInsensitive) == 0)
            lines.push_back(line.Bookmark());
    }
    // The lines the voucher entry left unmarked are marked in one act, before any is placed;
    // their rows are read within it, so that nothing is read once it is committed.
    ReconciliationWrite act;
    std::vector<GridRow> marked;
    for (qint64 bookmark : lines) {
        ecr.SetBookmark(bookmark);
        // Only lines whose bbanq flag is false are marked; a line already marked is read as it
        // stands.
        if (!ecr.Field(fields::bbanq).toBool())
            app::MarkBankLine(ecr);
        // The row is read after marking, so the grid shows the flags just written.
        marked.push_back(EntryRow(ecr));
    }
    // With no line on the account the act commits with nothing written and no row is placed.
    if (!lines.empty())
        ecr.SetBookmark(lines.front());
    act.Commit();
    std::vector<int> rows;
    for (const GridRow &line : marked) {
        // PlaceNewPieceRow returns 0 with the detail hidden, so the list can be empty even though
        // each line's amounts reached the balances.
        if (const int row = ws.PlaceNewPieceRow(line))
            rows.push_back(row);
    }
    return rows;
}

bool DeleteBankLine(Workspace &ws, int row)
{
    const qint64 bookmark = ws.BankLineBookmark(row);
    if (bookmark == 0)
        return false;
    Recordset &ajb = Ajb();
    ajb.SetBookmark(bookmark);
    ReconciliationWrite act;
    // The row and the bank-line totals change only after the commit, so a refused delete leaves
    // the grid untouched.
    app::WaitDelete(ajb);
    act.Commit();
    ws.RemoveBankLineRow(row);
    return true;
}

bool StatementDeletable(const Workspace &ws, int row)
{
    const int number = ws.RowAt(row).statement;
    // With LastStatement 7, the Statement or Compta row of statement 7 qualifies, since
    // StatementBookmark is nonzero for both; statement 6 or the opening balance (0) does not.
    return ws.StatementBookmark(row) != 0 && number != 0 && number == ws.LastStatement;
}

bool DeleteLastStatement(Workspace &ws, int row)
{
    if (!StatementDeletable(ws, row))
        return false;
    Recordset &crabr = app::Rs(app::St().RsCrabr);
    crabr.SetBookmark(ws.StatementBookmark(row));
    ReconciliationWrite act;
    app::WaitDelete(crabr);
    act.Commit();
    // Deleting statement 1 names statement 0, the opening balance.
    ws.SelectStatementRow(ws.RowAt(row).statement - 1);
    return true;
}

QDate LineDate(const Workspace &ws, int row)
{
    if (const qint64 entry = ws.EntryBookmark(row)) {
        Recordset &ecr = Ecr();
        ecr.SetBookmark(entry);
        return ecr.Date(fields::ecdat);
    }
    if (const qint64 bankLine = ws.BankLineBookmark(row)) {
        Recordset &ajb = Ajb();
        ajb.SetBookmark(bankLine);
        return ajb.Date(fields::ecdat);
    }
    return QDate();
}

QDate NewPieceDate(const Workspace &ws, int row)
{
    // RowAt gives an empty row for an index outside the grid, whose null date falls through to
    // today.
    QDate date = ws.RowAt(row).date;
    if (const qint64 entry = ws.EntryBookmark(row)) {
        Recordset &ecr = Ecr();
        ecr.SetBookmark(entry);
        date = ecr.Field(fields::ecdat).toDate();
    }
    return date.isValid() ? date : platform::Today();
}

void StoreGridRows(Workspace &ws)
{
    ReconciliationWrite act;
    Recordset &ecr = Ecr();
    Recordset &ajb = Ajb();
    ecr.SetIndex(QStringLiteral("ecr01"));
    const auto &rows = ws.Rows();
    // Row 0 is the title row and holds no line; Statement, Compta, Separator and Closing rows are
    // skipped below.
    for (int i = 1; i < int(rows.size()); ++i) {
        Recordset *rs = rows[i].kind == RowKind::Entry      ? &ecr
                        : rows[i].kind == RowKind::BankLine ? &ajb
                                                            : nullptr;
        if (!rs)
            continue;
        rs->SetBookmark(rows[i].bookmark);
        app::WaitEdit(*rs);
        // numr takes the row's index in the grid as currently shown, which depends on ShowDetail.
        rs->SetField(fields::numr, i);
        rs->Update();
    }
    // A throw from any row's lock or update skips Commit, so the rows already edited in this loop
    // are not committed either.
    act.Commit();
}

}   // namespace bankrec
