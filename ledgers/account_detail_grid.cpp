// The account detail grid: layout and build.
#include "ledgers/account_detail_grid.h"

#include "app/money.h"
#include "app/state.h"
#include "app/ui/build_progress.h"
#include "app/ui/grid_columns.h"
#include "ledgers/account_walk.h"
#include "ledgers/grid_rows.h"
#include "ledgers/line_texts.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

namespace ledgers {

using platform::FlexGrid;

namespace {

// The last column holds the label; total rows shade from the debit column, 4, up to it.
constexpr int LastCol = DetailCols - 1;
constexpr int FirstShadedCol = 4;

// The label column is 3210 twips (214 pixels) on any screen, rather than 2700 on a screen of 800
// pixels and 3200 on a wider one, so that a label of the field's 30 characters shows whole
// ("HONORAIRES DUPONT-LAMBERT JEAN" needs 209 pixels); on a screen of 800 pixels the grid takes
// the 34 pixels from the piece panel at its side (see account_detail.cpp).
constexpr int LabelWidth = 3210;
// Narrow and wide widths differ only in columns 1 to 3.
const int NarrowWidths[DetailCols] = {1000, 450, 350, 325, 1100, 1100, 1750, LabelWidth};
const int WideWidths[DetailCols] = {1000, 600, 500, 500, 1100, 1100, 1750, LabelWidth};
// For printing, the amount, balance and label columns are wider than on screen, and the label is
// 3200 twips.
const int PrintWidths[DetailCols] = {1000, 600, 500, 500, 1200, 1200, 2000, 3200};

}   // namespace

void InitDetailGrid(FlexGrid &grid, bool wide)
{
    // SetColumns applies the narrow widths, then SetDetailScreenWidths applies the set chosen by
    // wide.
    ShapeGrid(grid, DetailCols, 4);
    app::ui::SetColumns(grid,
                        {{"Date", 1000},
                         {"N°P.", 450},
                         {"N°l", 350},
                         {"J.", 325},
                         {"Débit", 1100, FlexGrid::AlignRightCenter},
                         {"Crédit", 1100, FlexGrid::AlignRightCenter},
                         {"Solde D./C.", 1750, FlexGrid::AlignRightCenter},
                         {"Libellé", LabelWidth, FlexGrid::AlignLeftCenter, app::ui::UserText}});
    // Column 0 may merge cells of equal text across rows.
    grid.SetMergeCol(0, true);
    SetDetailScreenWidths(grid, wide);
}

void SetDetailScreenWidths(FlexGrid &grid, bool wide)
{
    for (int c = 0; c < DetailCols; ++c)
        grid.SetColWidth(c, wide ? WideWidths[c] : NarrowWidths[c]);
}

void SetDetailPrintWidths(FlexGrid &grid)
{
    for (int c = 0; c < DetailCols; ++c)
        grid.SetColWidth(c, PrintWidths[c]);
}

LedgerRows BuildAccountDetail(FlexGrid &grid, int fiscalYear, const QString &account,
                              BuildProgress *progress)
{
    LedgerRows rows;
    // Redraw is off while rows are added and turned back on at the end.
    grid.SetRedraw(false);
    EmptyGrid(grid);
    BookmarkedRows next(grid, rows.bookmarks);
    // A shaded row of totals.
    auto total = [&](const QString &col0, const Pair &totals, const QString &label) {
        // A total row is taken without a bookmark, unlike an entry row.
        const int r = next.Next();
        // A total row is tall, shows dashes in the piece, line and journal columns, and shades
        // columns 4 to 7 with the fixed-row colour.
        grid.SetRowHeight(r, TallRowHeight);
        grid.SetTextMatrix(r, 0, col0);
        grid.SetTextMatrix(r, 1, QStringLiteral(" - "));
        grid.SetTextMatrix(r, 2, QStringLiteral("-"));
        grid.SetTextMatrix(r, 3, QStringLiteral("-"));
        grid.SetTextMatrix(r, 4, app::AmountTextCents(totals.debit));
        grid.SetTextMatrix(r, 5, app::AmountTextCents(totals.credit));
        grid.SetTextMatrix(r, 6, BalanceText(totals.debit, totals.credit));
        grid.SetTextMatrix(r, 7, label);
        ColourCells(grid, r, FirstShadedCol, LastCol, grid.BackColorFixed());
    };

    // The row kind is ignored: each month row is printed as a total, with its label in column 0
    // and its text in the label column.
    const auto monthRow = [&](MonthTotals::RowKind, const QString &label, const QString &text,
                              const Pair &totals) { total(label, totals, text); };

    DateTexts dates;
    MonthTotals months;
    platform::db::Recordset &rs = app::Rs(app::St().RsEcr);
    const EcrFields f(rs);
    // Index ecr03 serves the seek from {fiscalYear, account}, and the While condition ends the run
    // at the first line of another account.
    rs.SetIndex(QStringLiteral("ecr03"));
    // The detail compares the stored account as it is (see StoredAccount).
    for (platform::db::Recordset &line :
         rs.RowsFrom(QStringLiteral(">="), {fiscalYear, account})
             .While(OnAccount(f, fiscalYear, account, StoredAccount::AsStored))) {
        const QVariant ecdat = line.FieldAt(f.ecdat);
        const QDate date = ecdat.toDate();
        if (progress)
            progress->AtDate(date);
        // months.Enter is called for every line, including a zero-amount line that adds no row.
        months.Enter(date, monthRow);
        const qint64 cents = AmountCents(line, f);
        // A zero-amount line gets no row and adds nothing to the totals.
        if (cents == 0)
            continue;
        const bool debit = IsDebit(line, f);
        const int r = next.Next(line.Bookmark());
        grid.SetTextMatrix(r, 0, dates(ecdat));
        grid.SetTextMatrix(r, 1, QString::number(IntField(line, f.pinum)));
        grid.SetTextMatrix(r, 2, QString::number(IntField(line, f.brnum)));
        grid.SetTextMatrix(r, 3, JournalMark(TextField(line, f.jocod)));
        // The amount goes in either Débit or Crédit; the other cell stays empty.
        grid.SetTextMatrix(r, debit ? 4 : 5, app::AmountTextCents(cents));
        months.Add(cents, debit);
        // The balance is built from months.Month()'s debit and credit after this line has been
        // added.
        grid.SetTextMatrix(r, 6, BalanceText(months.Month().debit, months.Month().credit));
        grid.SetTextMatrix(r, 7, TextField(line, f.eclib));
    }
    // Finish may add more month rows through monthRow before the year total row.
    months.Finish(monthRow);
    const Pair &year = months.Running();
    total(QStringLiteral("SOLDE Gl"), year, QStringLiteral("SOLDE GLOBAL EXERCICE"));
    // The returned totals are the cents of months.Running(), the same values shown on the year
    // total row.
    rows.totalDebitCents = year.debit;
    rows.totalCreditCents = year.credit;
    // The current cell ends on the last row and the label column, with the view scrolled back to
    // the top.
    grid.SetRow(next.Last());
    grid.SetCol(LastCol);
    grid.SetTopRow(1);
    grid.SetRedraw(true);
    return rows;
}

}   // namespace ledgers
