// The account detail grid: layout and build.
#include "ledgers/account_detail_grid.h"

#include "app/money.h"
#include "app/state.h"
#include "app/ui/build_progress.h"
#include "app/ui/grid_columns.h"
#include "ledgers/grid_rows.h"
#include "ledgers/line_texts.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

namespace ledgers {

using platform::FlexGrid;

namespace {

constexpr int LastCol = DetailCols - 1;
constexpr int FirstShadedCol = 4;

// The label column is 3210 twips (214 pixels) on any screen, rather than 2700 on a screen of 800
// pixels and 3200 on a wider one, so that a label of the field's 30 characters shows whole
// ("HONORAIRES DUPONT-LAMBERT JEAN" needs 209 pixels); on a screen of 800 pixels the grid takes
// the 34 pixels from the piece panel at its side (see account_detail.cpp).
constexpr int LabelWidth = 3210;
const int NarrowWidths[DetailCols] = {1000, 450, 350, 325, 1100, 1100, 1750, LabelWidth};
const int WideWidths[DetailCols] = {1000, 600, 500, 500, 1100, 1100, 1750, LabelWidth};
const int PrintWidths[DetailCols] = {1000, 600, 500, 500, 1200, 1200, 2000, 3200};

struct Pair {
    qint64 debit = 0, credit = 0;
};

}   // namespace

void InitDetailGrid(FlexGrid &grid, bool wide)
{
    ShapeGrid(grid, DetailCols, 4);
    app::ui::SetColumns(grid, {{"Date", 1000},
                               {"N°P.", 450},
                               {"N°l", 350},
                               {"J.", 325},
                               {"Débit", 1100, FlexGrid::AlignRightCenter},
                               {"Crédit", 1100, FlexGrid::AlignRightCenter},
                               {"Solde D./C.", 1750, FlexGrid::AlignRightCenter},
                               {"Libellé", LabelWidth, FlexGrid::AlignLeftCenter}});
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
    grid.SetRedraw(false);
    EmptyGrid(grid);
    RowCounter counter(grid);
    auto nextRow = [&](qint64 bookmark) {
        const int r = counter.Next();
        rows.bookmarks.resize(size_t(r) + 1, 0);
        rows.bookmarks[size_t(r)] = bookmark;
        return r;
    };
    // A shaded row of totals.
    auto total = [&](const QString &col0, const Pair &totals, const char *label) {
        const int r = nextRow(0);
        grid.SetRowHeight(r, TallRowHeight);
        grid.SetTextMatrix(r, 0, col0);
        grid.SetTextMatrix(r, 1, QStringLiteral(" - "));
        grid.SetTextMatrix(r, 2, QStringLiteral("-"));
        grid.SetTextMatrix(r, 3, QStringLiteral("-"));
        grid.SetTextMatrix(r, 4, app::AmountTextCents(totals.debit));
        grid.SetTextMatrix(r, 5, app::AmountTextCents(totals.credit));
        grid.SetTextMatrix(r, 6, BalanceText(totals.debit, totals.credit));
        grid.SetTextMatrix(r, 7, QString::fromLatin1(label));
        ColourCells(grid, r, FirstShadedCol, LastCol, grid.BackColorFixed());
    };

    DateTexts dates;
    Pair year, month;
    int m = 0, y = 0;
    bool lineWritten = false;
    platform::db::Recordset &rs = app::Rs(app::St().RsEcr);
    const EcrFields f(rs);
    rs.SetIndex(QStringLiteral("ecr03"));
    const auto onAccount = [&](const platform::db::Recordset &r) {
        return IntField(r, f.numex) == fiscalYear && TextField(r, f.numcp) == account;
    };
    for (platform::db::Recordset &line :
         rs.RowsFrom(QStringLiteral(">="), {fiscalYear, account}).While(onAccount)) {
        const QVariant ecdat = line.FieldAt(f.ecdat);
        const QDate date = ecdat.toDate();
        if (progress)
            progress->AtDate(date);
        if (date.month() != m || date.year() != y) {
            if (lineWritten) {
                total(LedgerMonthLabel("M.", m, y), month, "SOLDE du MOIS");
                total(LedgerMonthLabel("S.", m, y), year, "SOLDE GLOBAL FIN MOIS");
            }
            m = date.month();
            y = date.year();
            month = Pair();
        }
        const qint64 cents = AmountCents(line, f);
        if (cents == 0)
            continue;
        const bool debit = IsDebit(line, f);
        const int r = nextRow(line.Bookmark());
        grid.SetTextMatrix(r, 0, dates(ecdat));
        grid.SetTextMatrix(r, 1, QString::number(IntField(line, f.pinum)));
        grid.SetTextMatrix(r, 2, QString::number(IntField(line, f.brnum)));
        grid.SetTextMatrix(r, 3, JournalMark(TextField(line, f.jocod)));
        grid.SetTextMatrix(r, debit ? 4 : 5, app::AmountTextCents(cents));
        app::AddCents(debit ? month.debit : month.credit, cents);
        app::AddCents(debit ? year.debit : year.credit, cents);
        grid.SetTextMatrix(r, 6, BalanceText(month.debit, month.credit));
        grid.SetTextMatrix(r, 7, TextField(line, f.eclib));
        lineWritten = true;
    }
    if (lineWritten)
        total(LedgerMonthLabel("M.", m, y), month, "SOLDE du MOIS");
    total(QStringLiteral("SOLDE Gl"), year, "SOLDE GLOBAL EXERCICE");
    rows.totalDebitCents = year.debit;
    rows.totalCreditCents = year.credit;
    grid.SetRow(counter.Last());
    grid.SetCol(LastCol);
    grid.SetTopRow(1);
    grid.SetRedraw(true);
    return rows;
}

}   // namespace ledgers
