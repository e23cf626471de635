// Frapb2: the selected row highlighted, and the panel of its statement or line.
#include "bankrec/workspace_window.h"

#include "app/bank_flags.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "app/ui/grid_guards.h"
#include "app/ui/load_step.h"
#include "bankrec/dates.h"
#include "bankrec/workspace_commands.h"
#include "bankrec/workspace_window_layout.h"
#include "platform/db/recordset.h"

namespace bankrec {
namespace {

using namespace workspace_layout;
using platform::db::Recordset;

// Converts a UTF-8 literal, so that accented captions such as "Relevé N° " keep their letters.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

}   // namespace

// Clicks, drops (Mg_MouseUp) and double-clicks all take the same path through Mg_EnterCell.
void Frapb2::Mg_Click()
{
    Mg_EnterCell();
}

void Frapb2::Mg_EnterCell()
{
    // GridReady is false from Mg_MouseDown to EndDrag, so cell entries during a drag are ignored;
    // the grid work below also runs under GridBusy over this flag.
    if (!GridReady)
        return;
    int row = Mg->Row();
    {
        app::ui::GridBusy busy(GridReady);
        const int rows = Mg->Rows();
        // A Compta row right under its Statement row stands for that statement. For example,
        // entering row 6 (Compta) under row 5 (Statement) selects row 5. The test row >= 2 keeps
        // row - 1 a data row.
        if (row >= 2 && row < rows && Ws.RowAt(row).kind == RowKind::Compta
            && Ws.RowAt(row - 1).kind == RowKind::Statement) {
            --row;
            Mg->SetRow(row);
        }
        app::ui::LoadStep([&] {
            // A PreviousRow of 0 means no row is painted yet. When the row is unchanged, its look
            // is left as it is.
            if (PreviousRow != 0 && PreviousRow != row)
                RestoreRowLook(PreviousRow);
            PreviousRow = row;
            HighlightRow(row);
        });
    }
    // This is set after the possible step up, so the panels read the Statement row rather than its
    // Compta row.
    CurrentRow = row;
    // Both panels are hidden and Command14 is disabled first, and the panel chosen below turns its
    // own back on. A row with none of the three bookmarks leaves both hidden.
    Frame1->setVisible(false);
    Frame3->setVisible(false);
    Command14->SetEnabled(false);
    app::AppState &s = app::St();
    app::ui::LoadStep([&] {
        // The first non-zero bookmark, in the order statement, entry, bank line, positions its
        // recordset. The matching Show method then reads that record.
        if (const qint64 b = Ws.StatementBookmark(row)) {
            app::Rs(s.RsCrabr).SetBookmark(b);
            ShowStatementPanel();
        } else if (const qint64 e = Ws.EntryBookmark(row)) {
            app::Rs(s.RsEcr).SetBookmark(e);
            ShowEntryPanel();
        } else if (const qint64 a = Ws.BankLineBookmark(row)) {
            app::Rs(s.RsAjb).SetBookmark(a);
            ShowBankOnlyPanel();
        }
    });
}

namespace {

// Paints columns 1 to 4 of a row; the current row is put back and the column left at 4.
void PaintRow(platform::FlexGrid &g, int row, quint32 back, quint32 fore)
{
    // Row 0 and rows past the end are skipped.
    if (row < 1 || row >= g.Rows())
        return;
    const int current = g.Row();
    g.SetRow(row);
    g.SetCol(1);
    // With FillRepeat, the colours set next cover columns 1 to 4 at once. FillSingle is restored
    // afterwards, so later colour calls touch a single cell.
    g.SetColSel(4);
    g.SetFillStyle(platform::FlexGrid::FillRepeat);
    g.SetCellBackColor(back);
    g.SetCellForeColor(fore);
    g.SetFillStyle(platform::FlexGrid::FillSingle);
    g.SetCol(4);
    g.SetRow(current);
}

}   // namespace

void Frapb2::HighlightRow(int row)
{
    platform::FlexGrid &g = *Mg;
    PaintRow(g, row, g.BackColorSel(), g.ForeColorSel());
    const RowKind kind = Ws.RowAt(row).kind;
    // A Statement row and the Compta row just under it are painted as one pair, whichever of the
    // two is given.
    if (kind == RowKind::Statement && Ws.RowAt(row + 1).kind == RowKind::Compta)
        PaintRow(g, row + 1, g.BackColorSel(), g.ForeColorSel());
    if (kind == RowKind::Compta && Ws.RowAt(row - 1).kind == RowKind::Statement)
        PaintRow(g, row - 1, g.BackColorSel(), g.ForeColorSel());
}

void Frapb2::RestoreRowLook(int row)
{
    platform::FlexGrid &g = *Mg;
    // Only the upper bound is checked here; PaintRow itself refuses rows below 1.
    if (row >= g.Rows())
        return;
    // This recolours column 4 with differenceFore after PaintRow has overwritten it, then puts the
    // current row back.
    auto difference = [this, &g](int r) {
        const int current = g.Row();
        g.SetRow(r);
        g.SetCol(4);
        g.SetCellForeColor(Colours.differenceFore);
        g.SetRow(current);
    };
    const RowKind kind = Ws.RowAt(row).kind;
    // Statement, Compta and Closing rows return to the fixed-row background, and every other row
    // to the plain one.
    if (kind == RowKind::Statement) {
        PaintRow(g, row, g.BackColorFixed(), g.ForeColor());
        if (Ws.RowAt(row + 1).kind == RowKind::Compta) {
            PaintRow(g, row + 1, g.BackColorFixed(), g.ForeColor());
            difference(row + 1);
        }
    } else if (kind == RowKind::Compta || kind == RowKind::Closing) {
        PaintRow(g, row, g.BackColorFixed(), g.ForeColor());
        difference(row);
        if (Ws.RowAt(row - 1).kind == RowKind::Statement)
            PaintRow(g, row - 1, g.BackColorFixed(), g.ForeColor());
    } else {
        PaintRow(g, row, g.BackColor(), g.ForeColor());
    }
}

void Frapb2::ShowStatementPanel()
{
    Recordset &crabr = app::Rs(app::St().RsCrabr);
    // Statement rows cannot be dragged, because Mg_MouseDown checks DragAllowed.
    DragAllowed = false;
    Command5->SetEnabled(false);
    app::ui::GridBusy busy(GridReady);
    Label16->setVisible(false);
    int r = CurrentRow;
    const int number = int(crabr.Int(fields::numr));
    Ws.SelectStatement = number;
    Frame1->SetCaption(S("Relevé N° ") + SignedNumber(number));
    afin->SetText(Dtoc(crabr.Field(fields::datfin).toDate()));
    // This steps back from a Compta row so that r is the Statement row, and r + 1 is where its
    // Compta row would be.
    if (Ws.RowAt(r).kind == RowKind::Compta)
        --r;
    // The bank's balance, then the books' one from the Compta row; the opening balance has
    // none, the books start from it.
    const SideTexts bank = BalanceTexts(Ws.RowAt(r).bank);
    Text2->SetText(bank.debit);
    Text3->SetText(bank.credit);
    // Statement 0 is the opening balance: the books start from it, so they show the bank's
    // figures.
    if (number == 0) {
        Text4->SetText(bank.debit);
        Text5->SetText(bank.credit);
    } else {
        const GridRow &compta = Ws.RowAt(r + 1);
        const bool counted = compta.kind == RowKind::Compta;
        // With no Compta row after the statement, the book fields and the difference stay blank.
        const SideTexts books = counted ? BalanceTexts(compta.books) : SideTexts{};
        Text4->SetText(books.debit);
        Text5->SetText(books.credit);
        const QString difference = counted ? app::AmountTextCents(BankMinusBooks(compta))
                                           : QString();
        if (!difference.isEmpty()) {   // none when bank and books agree
            Label16->SetCaption(S("Ecart Cpt-Banq = ") + difference);
            Label16->setVisible(true);
        }
        Command5->SetEnabled(StatementDeletable(Ws, r));
    }
    Frame1->setVisible(true);
}

void Frapb2::ShowLineAmount(bool debit)
{
    // What the amount is to the statement of the row's block, or to the statements to come.
    const GridRow &line = Ws.RowAt(CurrentRow);
    // A statement of 0 or less means the line is in no block, so it counts toward statements to
    // come.
    if (line.statement <= 0)
        Label9->SetCaption(debit ? S("Montant futur au débit des relevés")
                                 : S("Montant futur au crédit des relevés"));
    else
        Label9->SetCaption((debit ? S("Montant passé au débit du relevé ")
                                  : S("Montant passé au crédit du relevé "))
                           + BlockLabel(line.statement));
    // The amount shown is the outgoing one when it is non-zero, otherwise the incoming one.
    Text1->SetText(app::AmountTextCents(line.out != 0 ? line.out : line.in));
}

void Frapb2::ShowEntryPanel()
{
    Recordset &ecr = app::Rs(app::St().RsEcr);
    // Entry rows and bank-only rows can be dragged to another block.
    DragAllowed = true;
    Label10->setVisible(true);
    Label12->setVisible(true);
    Label12->SetCaption(Dtoc(ecr.Field(fields::ecdat).toDate()));
    Label13->SetCaption(Dtoc(ecr.Field(fields::banqd).toDate()));
    const bool expense = ecr.Field(fields::jocod).toString() == QLatin1String("DP");
    Label7->SetCaption((expense ? S("Journal: Dép. P.N°:") : S("Journal: Rec. P.N°:"))
                       + SignedNumber(ecr.Field(fields::pinum).toLongLong()) + S(" [")
                       + SignedNumber(ecr.Field(fields::brnum).toLongLong()) + S(" ]"));
    // The bank sees the line on the other side.
    const bool debit = ecr.Field(fields::ecsdc).toString() == app::SideText(app::EntrySide::Credit);
    Label14->SetCaption(app::SideText(debit ? app::EntrySide::Debit : app::EntrySide::Credit));
    ShowLineAmount(debit);
    const int state = int(app::ReadBankState(ecr));
    const bool seen = app::IsSeen(app::BankState(state));
    Frame3->setStyleSheet(ColourStyle("QGroupBox", seen ? Colours.seenBack : Colours.unseenBack));
    // States 0 to 5 index this table. Any other value leaves the brackets empty.
    static const char *const states[] = {"non vu",     "vu ",      "non - vu-dépl.",
                                         "vu - dépl.", "Ex. + 1 ", "Err Bque"};
    Frame3->SetCaption(S("Ecriture  [") + (state >= 0 && state <= 5 ? S(states[state]) : QString())
                       + S("]"));
    Frame3->setVisible(true);
    // Only the entry panel enables Command13, which Mg_DblClick relies on.
    Command13->SetEnabled(true);
}

void Frapb2::ShowBankOnlyPanel()
{
    Recordset &ajb = app::Rs(app::St().RsAjb);
    DragAllowed = true;
    Label12->setVisible(false);
    Label10->setVisible(false);
    Label13->SetCaption(Dtoc(ajb.Field(fields::ecdat).toDate()));
    const app::BankState kind = app::ReadBankState(ajb);
    Label7->SetCaption(kind == app::BankState::BankError ? S("ERREUR DE LA BANQUE")
                                                         : S("COMPTABILISE EN EX - 1"));
    const bool debit = app::IsDebitSide(ajb.Field(fields::ecsdc));
    Label14->SetCaption(app::SideText(debit ? app::EntrySide::Debit : app::EntrySide::Credit));
    ShowLineAmount(debit);
    Frame3->setStyleSheet(ColourStyle("QGroupBox", Colours.bankLineBack));
    Frame3->SetCaption(S("Ecriture  [hors compta]"));
    Frame3->setVisible(true);
    // Bank-only lines get Command14 and lose Command13.
    Command14->SetEnabled(true);
    Command13->SetEnabled(false);
}

void Frapb2::Mg_DblClick()
{
    Mg_Click();
    // Command13 is enabled only when the selected row is an entry, so a double-click does nothing
    // more on other rows.
    if (Command13->Enabled())
        Command13_Click();
}

}   // namespace bankrec
