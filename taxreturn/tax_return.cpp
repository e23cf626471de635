// The 2035-A return: computation and grid.
#include "taxreturn/tax_return.h"

#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "app/ui/build_progress.h"
#include "app/ui/grid_columns.h"
#include "app/ui/grid_guards.h"
#include "platform/db/recordset.h"
#include "refdata/account_rules.h"
#include "taxreturn/account_totals.h"
#include "taxreturn/tax_lines.h"

#include <QHash>
#include <algorithm>

namespace taxreturn {
namespace {

using platform::FlexGrid;

// The grid has five columns: code, label, sub-line amount, line amount and a zero-width last one.
// LastCol is the rightmost index, used to stretch each formatting selection to the row's end.
constexpr int Columns = 5;
constexpr int LastCol = Columns - 1;

// Cents brought by the accounts of the year: per line (by code key) and per class for the
// accounts linked to no line.
struct Sums {
    // Keyed by CodeKey of the line code, so AddSide finds a line's and a sub-line's cents with the
    // same key it was filed under.
    QHash<QString, qint64> byLine;
    qint64 unimputedReceipts = 0;
    qint64 unimputedExpenses = 0;
};

// Walks the chart in plancpt01 order and keeps only entry-level accounts. Each kept account goes
// to the line its a2035 field resolves to. If no line resolves, it goes to its class's unimputed
// sum, but only when FeedsTaxReturn holds. Accounts without totals in the year are skipped.
Sums SumAccounts(int fiscalYear, const TaxLineSet &lines)
{
    Sums sums;
    const YearTotalsTable year = YearTotalsTable::Read(fiscalYear);
    platform::db::Recordset &plan = app::Rs(app::St().RsPlancpt);
    plan.SetIndex(QStringLiteral("plancpt01"));
    // With an empty chart every sum stays 0, yet ComputeTaxReturn still emits the totals and
    // result rows with 0.
    if (plan.RecordCount() == 0)
        return sums;
    for (platform::db::Recordset &row : plan.Rows()) {
        if (!refdata::IsEntryLevel(row.Field(fields::pcniv).toString()))
            continue;
        const QString account = row.Field(fields::numcp).toString();
        const TaxLine *line = lines.CountingLine(row.Field(fields::a2035));
        // Only used when no line resolves, to choose between the receipts and the expenses sum.
        const bool receipts = refdata::IsReceiptAccount(account);
        if (!line && !refdata::FeedsTaxReturn(account))
            continue;
        const std::optional<YearTotals> totals = year.Find(account);
        if (!totals)
            continue;
        // ReturnAmount gives cents, which add to the running sums unrounded; rounding to euros
        // happens per row in AddSide.
        const qint64 amount = ReturnAmount(account, *totals);
        if (line)
            app::AddCents(sums.byLine[CodeKey(line->code)], amount);
        else if (receipts)
            app::AddCents(sums.unimputedReceipts, amount);
        else
            app::AddCents(sums.unimputedExpenses, amount);
    }
    return sums;
}

// The lines of one side with their sub-lines; returns the side's total in euros. One step for
// each line walked, listed or passed over, and one for each sub-line listed.
qint64 AddSide(bool receipts, const TaxLineSet &lines, const Sums &sums,
               std::vector<TaxReturnRow> &rows, app::ui::BuildProgress *progress)
{
    // Null-safe step, so the computation runs without a progress bar.
    const auto step = [progress] {
        if (progress)
            progress->Step();
    };
    qint64 total = 0;
    for (const TaxLine &top : lines.Lines()) {
        // Stepping before the filter is what makes each side's walk take one step for every line,
        // matching SetSteps' two per line.
        step();
        // Lines with a soustot are not listed at top level here, and the other side's lines are
        // passed over.
        if (!top.soustot.isEmpty() || top.brec != receipts)
            continue;
        qint64 lineTotal = 0;
        for (const TaxLine *sub : lines.LinesUnder(top)) {
            // Each sub-line is rounded on its own before it is added, so a line's amount equals
            // the sum of the sub-line amounts shown above it plus its own rounded cents.
            const qint64 euros = RoundToEuros(sums.byLine.value(CodeKey(sub->code)));
            app::AddCents(lineTotal, euros);
            // Sub-line rows are pushed before their top line, so in the grid each top line follows
            // its sub-lines.
            rows.push_back({TaxReturnRow::SubLine, sub->code, sub->lib, euros, sub->bookmark});
            step();
        }
        app::AddCents(lineTotal, RoundToEuros(sums.byLine.value(CodeKey(top.code))));
        app::AddCents(total, lineTotal);
        rows.push_back({TaxReturnRow::Line, top.code, top.lib, lineTotal, top.bookmark});
    }
    return total;
}

}   // namespace

// Builds the rows in display order: receipts lines, unimputed receipts, receipts total, then the
// same for expenses, then the result.
std::vector<TaxReturnRow> ComputeTaxReturn(int year, app::ui::BuildProgress *progress)
{
    const TaxLineSet lines = TaxLineSet::Read();
    // Two steps per line because AddSide walks the whole line set once per side.
    if (progress)
        progress->SetSteps(2 * int(lines.Lines().size()));
    const Sums sums = SumAccounts(year, lines);
    std::vector<TaxReturnRow> rows;
    // Room for every line plus the five fixed rows; this only sizes the buffer.
    rows.reserve(lines.Lines().size() + 5);

    qint64 receipts = AddSide(true, lines, sums, rows, progress);
    // The unimputed row appears only when its rounded amount is not zero; when it appears, its
    // euros also enter the receipts total.
    if (const qint64 euros = RoundToEuros(sums.unimputedReceipts); euros != 0) {
        app::AddCents(receipts, euros);
        rows.push_back({TaxReturnRow::UnimputedReceipts, QStringLiteral("///"),
                        QStringLiteral("Recettes non imputées sur la 2035"), euros, 0});
    }
    rows.push_back({TaxReturnRow::ReceiptsTotal, QStringLiteral("07AG"),
                    QStringLiteral("TOTAL DES GAINS ligne 1 - 6"), receipts, 0});

    qint64 expenses = AddSide(false, lines, sums, rows, progress);
    if (const qint64 euros = RoundToEuros(sums.unimputedExpenses); euros != 0) {
        app::AddCents(expenses, euros);
        rows.push_back({TaxReturnRow::UnimputedExpenses, QStringLiteral("//"),
                        QStringLiteral("Charges non imputées sur la 2035"), euros, 0});
    }
    rows.push_back({TaxReturnRow::ExpensesTotal, QStringLiteral("33BR"),
                    QStringLiteral("TOTAL DES CHARGES ligne 8 - 33"), expenses, 0});

    // The result is taken from the two rounded totals, so it matches the totals shown rather than
    // the raw cents.
    rows.push_back({TaxReturnRow::Result, QString(), QStringLiteral("Résultat :"),
                    app::DiffCents(receipts, expenses), 0});
    // Restores the a203501 index on RsA2035, whose rows the window later reaches through the
    // bookmarks.
    app::Rs(app::St().RsA2035).SetIndex(QStringLiteral("a203501"));
    return rows;
}

QString EurosText(qint64 euros)
{
    // A leading blank for zero and positive amounts keeps the digits level with negatives: 1235
    // gives " 1235", -2 gives "-2".
    return euros < 0 ? QString::number(euros) : QLatin1Char(' ') + QString::number(euros);
}

void InitTaxReturnGrid(FlexGrid &grid)
{
    grid.SetRows(2);
    grid.SetCols(Columns);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    app::ui::SetColumns(grid, {{"Lig/Rub", 1000, FlexGrid::AlignLeftCenter},
                               {"Intitulé", 5200, FlexGrid::AlignGeneral, app::ui::UserText},
                               {"montant", 1100, FlexGrid::AlignRightCenter},
                               {"montant", 1300, FlexGrid::AlignRightCenter},
                               {"", 0, FlexGrid::AlignGeneral}});
}

std::vector<qint64> FillTaxReturnGrid(FlexGrid &grid, const std::vector<TaxReturnRow> &rows,
                                      quint32 unimputedColour)
{
    app::ui::RedrawOff frozen(grid);
    // Row 0 is the fixed title row, so data row i goes to grid row i+1. At least one body row
    // remains when rows is empty.
    grid.SetRows(std::max<int>(2, int(rows.size()) + 1));
    // Indexed by grid row; entry 0 (titles) and rows without an a2035 line stay 0.
    std::vector<qint64> bookmarks(grid.Rows(), 0);
    const int previousFill = grid.FillStyle();
    // Repeat fill makes each cell setter below apply to the whole selection the format lambda sets
    // up. The previous style is restored after the loop.
    grid.SetFillStyle(FlexGrid::FillRepeat);
    // Formats a range of columns of row r.
    auto format = [&grid](int r, int fromCol, auto apply) {
        grid.SetRow(r);
        grid.SetCol(fromCol);
        grid.SetRowSel(r);
        grid.SetColSel(LastCol);
        apply();
    };
    int r = 0;
    for (const TaxReturnRow &row : rows) {
        ++r;
        bookmarks[r] = row.bookmark;
        grid.SetTextMatrix(r, 0, row.code);
        grid.SetTextMatrix(r, 1, row.label);
        const QString amount = EurosText(row.euros);
        // Sub-line amounts go in column 2; every other kind goes in column 3.
        grid.SetTextMatrix(r, row.kind == TaxReturnRow::SubLine ? 2 : 3, amount);
        switch (row.kind) {
        case TaxReturnRow::SubLine:
            break;
        case TaxReturnRow::Line:
            grid.SetRowHeight(r, 375);
            // Top-level lines are bold and right-aligned from the code column onward.
            format(r, 0, [&grid] {
                grid.SetCellFontBold(true);
                grid.SetCellAlignment(FlexGrid::AlignRightCenter);
            });
            break;
        case TaxReturnRow::UnimputedReceipts:
        case TaxReturnRow::UnimputedExpenses:
            grid.SetRowHeight(r, row.kind == TaxReturnRow::UnimputedReceipts ? 375 : 400);
            // Non-imputed rows take the fixed-row background and the caller's colour from the
            // label column onward.
            format(r, 1, [&grid, unimputedColour] {
                grid.SetCellBackColor(grid.BackColorFixed());
                grid.SetCellForeColor(unimputedColour);
                grid.SetCellFontBold(true);
            });
            break;
        case TaxReturnRow::ReceiptsTotal:
        case TaxReturnRow::ExpensesTotal:
        case TaxReturnRow::Result:
            grid.SetRowHeight(r, 400);
            format(r, 1, [&grid] {
                grid.SetCellBackColor(grid.BackColorFixed());
                grid.SetCellFontBold(true);
            });
            break;
        }
    }
    grid.SetFillStyle(previousFill);
    frozen.Done();
    // The last written row becomes current, or row 1 when nothing was written.
    grid.SetRow(std::max(r, 1));
    grid.SetCol(0);
    grid.SetColSel(LastCol);
    return bookmarks;
}

}   // namespace taxreturn
