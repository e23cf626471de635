// The list of accounts under reconciliation and their rows of crab.
#include "bankrec/account_list.h"

#include "app/bank_flags.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "app/ui/grid_guards.h"
#include "bankrec/reconciliation_write.h"
#include "bankrec/statement_rules.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "refdata/account_rules.h"

#include <algorithm>
#include <vector>

namespace bankrec {
namespace {

using platform::FlexGrid;
using platform::db::Recordset;

}   // namespace

void InitBankAccountGrid(FlexGrid &grid)
{
    // One fixed title row and one empty data row, the smallest shape the grid is kept in.
    grid.SetRows(2);
    grid.SetCols(3);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    const struct {
        const char *title;
        int width;
    } columns[] = {{"N° Compte", 1000}, {"Lib", 3500}, {"Nb Relevés", 1000}};
    for (int c = 0; c < 3; ++c) {
        grid.SetColWidth(c, columns[c].width);
        grid.SetTextMatrix(0, c, QString::fromUtf8(columns[c].title));
        grid.SetColAlignment(c, FlexGrid::AlignCenterCenter);
    }
    grid.SetColUserText(1, true);   // the accounts' labels
}

int StatementCount(const QString &account)
{
    // The next statement number minus one, never below 0. For example, a next number of 4 gives 3,
    // and a next number of 1 or 0 gives 0.
    return std::max(0, NextStatementNumber(account) - 1);
}

AccountList LoadBankAccountList(FlexGrid &grid, const QString &selectAccount)
{
    app::AppState &s = app::St();
    AccountList list;
    {
        app::ui::RedrawOff frozen(grid);
        // Row 0 is made current before shrinking, so the current row is never one that is removed.
        // Going down to 1 row and back up to 2 drops the old lines and leaves one empty data row.
        grid.SetRow(0);
        grid.SetRows(1);
        grid.SetRows(2);
        Recordset &crab = app::Rs(s.RsCrab);
        Recordset &plan = app::Rs(s.RsPlancpt);
        // Reading starts at the first key at or after the working year and stops at the first row
        // of another year. Only that year's accounts are read, in the index's order.
        crab.SetIndex(QStringLiteral("crab01"));
        const auto ofYear = [&](const Recordset &r) {
            return r.Field(fields::numex).toLongLong() == s.CurrentFiscalYear;
        };
        for (Recordset &listed :
             crab.RowsFrom(QStringLiteral(">="), {s.CurrentFiscalYear}).While(ofYear)) {
            const QString account = listed.Field(fields::numcp).toString();
            const qint64 bookmark = listed.Bookmark();
            // Bookmark i goes to grid row i + 1. The first account lands on row 1, under the title
            // row, and the grid grows one row at a time.
            const int row = int(list.bookmarks.size()) + 1;
            if (row >= grid.Rows())
                grid.SetRows(row + 1);
            list.bookmarks << bookmark;
            // An empty selectAccount never matches, so selectedRow stays 1.
            if (account == selectAccount && !selectAccount.isEmpty())
                list.selectedRow = row;
            grid.SetRow(row);
            grid.SetCol(0);
            grid.SetCellFontBold(true);
            grid.SetTextMatrix(row, 0, account);
            // An account missing from the chart keeps an empty label cell.
            if (refdata::SeekEntryAccount(plan, account))
                grid.SetTextMatrix(row, 1, plan.Field(fields::pclib).toString());
            grid.SetTextMatrix(row, 2, QLatin1Char(' ') + QString::number(StatementCount(account)));
            // Crab is put back on the listed row, so the walk goes on from it after the count and
            // the lookup.
            listed.SetBookmark(bookmark);
        }
    }
    // Set after drawing resumes. With no account listed, row 1 is the empty data row.
    grid.SetRow(list.selectedRow);
    grid.SetCol(0);
    grid.SetColSel(2);
    return list;
}

bool PutUnderReconciliation(const QString &account)
{
    app::AppState &s = app::St();
    // An account already there returns before anything is opened or written.
    if (app::UnderReconciliation(s.CurrentFiscalYear, account))
        return false;
    Recordset &crab = app::Rs(s.RsCrab);
    // The new crab row and the marked lines are written together; leaving through a throw before
    // Commit writes none of them.
    ReconciliationWrite act;
    app::WaitAddNew(crab);
    crab.SetField(fields::numex, s.CurrentFiscalYear);
    crab.SetField(fields::numcp, account);
    crab.Update();
    // The new row's bookmark is kept, so crab can be left on it after ecr has been walked.
    const qint64 added = crab.LastModified();

    Recordset &ecr = app::Rs(s.RsEcr);
    ecr.SetIndex(QStringLiteral("ecr03"));
    // The lines are gathered first and marked after the walk, because the walk and MarkBankLine
    // both use ecr's current row.
    std::vector<qint64> lines;
    const auto onAccount = [&](const Recordset &r) {
        return r.Field(fields::numex).toLongLong() == s.CurrentFiscalYear
               && r.Field(fields::numcp).toString().compare(account, Qt::CaseInsensitive) == 0;
    };
    const QVariantList from{s.CurrentFiscalYear, account};
    for (Recordset &line : ecr.RowsFrom(QStringLiteral(">="), from).While(onAccount)) {
        // Lines that are already bank lines are skipped, so running this twice never marks a line
        // twice.
        if (!line.Field(fields::bbanq).toBool())
            lines.push_back(line.Bookmark());
    }
    for (qint64 line : lines) {
        ecr.SetBookmark(line);
        app::MarkBankLine(ecr);
    }
    // Left on the row added, read within the act: nothing is read once it is committed.
    crab.SetBookmark(added);
    act.Commit();
    return true;
}

void TakeOffReconciliation(qint64 crabBookmark)
{
    Recordset &crab = app::Rs(app::St().RsCrab);
    // Placed before the act starts, because WaitDelete removes crab's current row.
    crab.SetBookmark(crabBookmark);
    ReconciliationWrite act;
    app::WaitDelete(crab);
    act.Commit();
}

}   // namespace bankrec
