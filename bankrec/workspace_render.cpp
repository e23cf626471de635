// The reconciliation grid's cells: its columns, and each row written from its GridRow with its
// looks (shaded rows, bold labels, the status cell in its colours).
#include "bankrec/workspace_grid.h"

#include "app/money.h"
#include "bankrec/dates.h"
#include "platform/grid/flexgrid.h"

namespace bankrec {
namespace {

using platform::FlexGrid;

// Columns 0 to 5: column 0 is the fixed label column and column 5 the diagnostic. shade() selects
// 1 to ColumnCount - 1, so it covers every column but the fixed one.
constexpr int ColumnCount = 6;
// Separator rows are squeezed to this height and shaded, so they show as a thin band between
// blocks.
constexpr int SeparatorHeight = 50;

// Converts from UTF-8 so that titles and statuses with accents, such as "Débit" and "déplacé",
// keep their characters.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Column 0 of a row in bold.
void BoldLabel(FlexGrid &g, int row, const QString &text)
{
    // The bold setting acts on the current cell, so row and column are moved to (row, 0) first.
    // The grid's current cell is left there.
    g.SetRow(row);
    g.SetCol(0);
    g.SetCellFontBold(true);
    g.SetTextMatrix(row, 0, text);
}

// The Débit and Crédit columns of a balance row.
void BalanceCells(FlexGrid &g, int row, qint64 balance)
{
    // A negative balance goes to the Débit column and a positive one to Crédit; a zero balance
    // leaves both cells empty.
    const SideTexts texts = BalanceTexts(balance);
    g.SetTextMatrix(row, 2, texts.debit);
    g.SetTextMatrix(row, 3, texts.credit);
}

}   // namespace

// Starts with a fixed header row, one body row and fixed column 0. rows_ is sized to match.
void Workspace::SetUpGrid()
{
    FlexGrid &g = grid_;
    g.SetRows(2);
    g.SetCols(ColumnCount);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetRow(0);
    struct Column {
        const char *title;
        int width, alignment;
    };
    // The diagnostic column is 1420 twips rather than 1300, so that the longest statuses
    // ("(Relevé Banque)", "non vu - déplacé", 82 pixels) show whole; the date column gives that
    // room (1180 rather than 1300: a date needs 55 pixels of its 74).
    const Column columns[ColumnCount] = {{"N° Relevé", 850, FlexGrid::AlignCenterCenter},
                                         {"Date", 1180, FlexGrid::AlignCenterCenter},
                                         {"Débit", 1150, FlexGrid::AlignRightCenter},
                                         {"Crédit", 1150, FlexGrid::AlignRightCenter},
                                         {"Pièce/Ecart", 1200, FlexGrid::AlignRightCenter},
                                         {"Diagnostic", 1420, FlexGrid::AlignLeftCenter}};
    for (int c = 0; c < ColumnCount; ++c) {
        g.SetColWidth(c, columns[c].width);
        g.SetTextMatrix(0, c, S(columns[c].title));
        g.SetColAlignment(c, columns[c].alignment);
    }
    // Row 0 is still current, so this centres only the header cells. The body cells keep the
    // column alignments set above.
    for (int c = 1; c < ColumnCount; ++c) {
        g.SetCol(c);
        g.SetCellAlignment(FlexGrid::AlignCenterCenter);
    }
    g.SetMergeCol(0, true);
    // rows_ holds one GridRow per grid row, and index 0 stands for the header. render() sizes the
    // grid from it, so the two must keep the same length.
    rows_.assign(2, GridRow{});
}

// Moves the current cell to the header before shrinking, so it never sits on a dropped row.
// Cutting down to the header and growing back gives blank body rows; renderCompta and
// renderClosing depend on that, because they write their fixed parts only when column 0 is empty.
void Workspace::render()
{
    FlexGrid &g = grid_;
    g.SetRow(0);
    g.SetCol(0);
    g.SetRows(1);
    g.SetRows(int(rows_.size()));
    // Starts at 1 because row 0 is the header.
    for (int r = 1; r < int(rows_.size()); ++r)
        renderRow(r);
}

// Column 1 to the last column is selected and FillRepeat paints the whole selection with the
// fixed-row colour. FillSingle and a one-column selection are then put back, so later cell calls
// touch only the current cell.
void Workspace::shade(int row)
{
    FlexGrid &g = grid_;
    g.SetRow(row);
    g.SetCol(1);
    g.SetColSel(ColumnCount - 1);
    g.SetFillStyle(FlexGrid::FillRepeat);
    g.SetCellBackColor(g.BackColorFixed());
    g.SetFillStyle(FlexGrid::FillSingle);
    g.SetColSel(1);
}

void Workspace::renderRow(int row)
{
    FlexGrid &g = grid_;
    const GridRow &r = rows_[row];
    switch (r.kind) {
    case RowKind::Separator:
        g.SetRowHeight(row, SeparatorHeight);
        shade(row);
        break;
    case RowKind::Statement:
        BoldLabel(g, row, S("N°") + SignedNumber(r.statement));
        g.SetTextMatrix(row, 1, Dtoc(r.date));
        BalanceCells(g, row, r.bank);
        g.SetTextMatrix(row, 5, S("(Relevé Banque)"));
        shade(row);
        // Column 4 of a statement row is centred, after shade() has moved the current cell.
        g.SetCol(4);
        g.SetCellAlignment(FlexGrid::AlignCenterCenter);
        break;
    case RowKind::Compta:
        renderCompta(row);
        break;
    case RowKind::Closing:
        renderClosing(row);
        break;
    case RowKind::Entry:
    case RowKind::BankLine:
        // BlockLabel shows "//" for a line outside any statement block, where the statement is 0
        // or less.
        BoldLabel(g, row, BlockLabel(r.statement));
        g.SetTextMatrix(row, 1, Dtoc(r.date));
        // Only one of out and in is set by LineRow, so one of these two cells stays empty. A zero
        // amount is left blank instead of shown as 0.
        g.SetTextMatrix(row, 2, r.out != 0 ? app::AmountTextCents(r.out) : QString());
        g.SetTextMatrix(row, 3, r.in != 0 ? app::AmountTextCents(r.in) : QString());
        // The piece label column is right-aligned by default; here it is switched to left for this
        // cell.
        g.SetCol(4);
        g.SetCellAlignment(FlexGrid::AlignLeftCenter);
        g.SetTextMatrix(row, 4, r.label);
        if (r.kind == RowKind::Entry) {
            ShowEntryStatus(row, int(r.state));
        } else {
            g.SetCol(5);
            g.SetCellBackColor(colours_.bankLineBack);
            g.SetCellForeColor(colours_.bankLineFore);
            g.SetTextMatrix(row, 5, S("Ecr. Banque"));
        }
        break;
    }
}

void Workspace::renderCompta(int row)
{
    FlexGrid &g = grid_;
    const GridRow &r = rows_[row];
    // Column 0 is empty only on a row that render() has just rebuilt. Label, date, shading and
    // colour are written once; when renderRow alone redraws the row, only the amounts below are
    // refreshed.
    if (g.TextMatrix(row, 0).isEmpty()) {
        BoldLabel(g, row, S("Compta"));
        g.SetTextMatrix(row, 1, Dtoc(r.date));
        shade(row);
        g.SetCol(4);
        g.SetCellForeColor(colours_.differenceFore);
    }
    // Books' balance on the side the bank would show it; then bank minus books.
    BalanceCells(g, row, r.books);
    // For example, bank 100000 and books 95000 cents give 5000 cents, shown in
    // colours_.differenceFore.
    g.SetTextMatrix(row, 4, app::AmountTextCents(BankMinusBooks(r)));
}

void Workspace::renderClosing(int row)
{
    FlexGrid &g = grid_;
    if (g.TextMatrix(row, 0).isEmpty()) {
        BoldLabel(g, row, S("Compta"));
        g.SetTextMatrix(row, 1, Dtoc(rows_[row].date));
        g.SetTextMatrix(row, 5, S("solde EX / EX+1"));
        shade(row);
    }
    // net is afterIn_ minus afterOut_ (DiffCents subtracts its second argument from its first, as
    // in BankMinusBooks). Column 4 shows its negation. For example, 3000 in and 5000 out give net
    // -2000: 2000 shows under Débit and 2000 in column 4.
    const qint64 net = app::DiffCents(afterIn_, afterOut_);
    BalanceCells(g, row, net);
    g.SetTextMatrix(row, 4, app::AmountTextCents(app::DiffCents(0, net)));
}

void Workspace::ShowEntryStatus(int row, int state)
{
    FlexGrid &g = grid_;
    g.SetRow(row);
    g.SetCol(5);
    const bool seen = app::IsSeen(app::BankState(state));
    g.SetCellBackColor(seen ? colours_.seenBack : colours_.unseenBack);
    g.SetCellForeColor(seen ? colours_.seenFore : colours_.unseenFore);
    // When EntryStatusText gives an empty text for a state outside the list, the cell gets its
    // colours but keeps the text it had.
    if (const QString text = EntryStatusText(state); !text.isEmpty())
        g.SetTextMatrix(row, 5, text);
}

}   // namespace bankrec
