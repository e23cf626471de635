// Frapb2: the buttons. Each asks its question or opens its dialog, lets the functions of
// workspace_commands.h change the data and the grid, then shows the result.
#include "bankrec/workspace_window.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/grid_guards.h"
#include "app/ui/leave.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/reconciliation_write.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_commands.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"

namespace bankrec {
namespace {

using platform::db::Recordset;

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

}   // namespace

void Frapb2::PutAccountBack()
{
    app::ui::LoadStep([this] { Ws.PutAccountBack(); });
}

void Frapb2::EnterNewPiece()
{
    app::AppState &s = app::St();
    const QString account = Ws.BankAccount;
    int row = Mg->Row();
    const QDate month = NewPieceDate(Ws, row);
    s.EntryMonth = month.month();
    s.EntryYear = month.year();
    s.DialogResult = false;
    app::ShowWindow(app::windows::Fsmb);
    s.AddMode = true;
    if (s.DialogResult) {
        s.DialogResult = false;
        app::ui::GridBusy busy(GridReady);
        app::ui::RedrawOff frozen(*Mg);
        app::ShowWindow(app::windows::Secr);
        Ws.BankAccount = account;
        if (s.DialogResult) {
            s.DialogResult = false;
            const bool placed = app::ui::WriteOrTell(S("Enregistrement impossible"), [&] {
                Recordset &ecr = app::Rs(s.RsEcr);
                const QString journal = ecr.Text(fields::jocod);
                const int piece = int(ecr.Int(fields::pinum));
                const std::vector<int> rows = PlaceNewPiece(Ws, journal, piece);
                if (!rows.empty()) {
                    row = rows.front();
                    s.DialogResult = true;
                }
            });
            // Lines the file refused to mark are shown as the file holds them.
            if (!placed)
                app::ui::LoadStep([this] { Ws.RebuildGrid(); });
            ShowBankLineTotals();
        }
        PutAccountBack();
        frozen.Done();
        busy.Done();
        if (row > 0 && row < Mg->Rows()) {
            Mg->SetRow(row);
            Mg->SetTopRow(row);
        }
    }
    Mg_Click();
}

void Frapb2::Command9_Click()
{
    // Only the piece of an entry row can be corrected.
    const qint64 line = Ws.EntryBookmark(CurrentRow);
    if (line == 0)
        return;
    app::AppState &s = app::St();
    Recordset &ecr = app::Rs(s.RsEcr);
    ecr.SetBookmark(line);
    s.JournalCode = ecr.Text(fields::jocod);
    const QDate date = ecr.Date(fields::ecdat);
    s.EntryMonth = date.month();
    s.EntryYear = date.year();
    Ws.SelectEntryLine(s.JournalCode, int(ecr.Int(fields::pinum)), int(ecr.Int(fields::brnum)));
    s.AddMode = false;
    s.DialogResult = false;
    const QString account = Ws.BankAccount;
    app::ShowWindow(app::windows::Secr);
    Ws.BankAccount = account;
    PutAccountBack();
    if (s.DialogResult)
        RebuildGrid();
    Mg_Click();
}

void Frapb2::Command6_Click()
{
    app::AppState &s = app::St();
    const int row = CurrentRow;
    if (Ws.EntryBookmark(row) == 0 && Ws.BankLineBookmark(row) == 0)
        return;
    s.DialogDate = LineDate(Ws, row);
    {
        Sdate dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    bool moved = false;
    {
        app::ui::GridBusy busy(GridReady);
        const bool kept = app::ui::WriteOrTell(
            S("Enregistrement impossible"), [&] { moved = MoveLineToDate(Ws, row, s.DialogDate); });
        moved = kept && moved;
    }
    // A refused date leaves the grid as it was, on the same row; a kept one is shown as the file
    // holds it.
    if (moved)
        RebuildGrid();
    Mg_EnterCell();
}

void Frapb2::AddBankLine(const QString &caption, int kind)
{
    app::AppState &s = app::St();
    s.BankLineCaption = caption;
    s.BankLineType = kind;
    const QDate date = Ws.RowAt(CurrentRow).date;
    s.DialogDate = date.isValid() ? date : Ws.YearFirstDay();
    {
        Frapb2m dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    platform::WaitCursor wait;
    const Recordset &ajb = app::Rs(s.RsAjb);   // on the line the dialog wrote
    Ws.SelectBankOnlyLine(ajb.Bookmark(), int(ajb.Int(fields::numpi)));
    Ws.SelectStatement = 0;
    RebuildGrid();
}

void Frapb2::Command8_Click()
{
    AddBankLine(S("Ecriture du relevé sur EX -1"), 4);
}

void Frapb2::Command11_Click()
{
    AddBankLine(S("Erreur de banque"), 5);
}

void Frapb2::Command14_Click()
{
    const int row = CurrentRow;
    if (Ws.BankLineBookmark(row) == 0)
        return;
    if (platform::MsgBox(S("Supprimer l'écriture (hors compta) du relevé ?"),
                         platform::MsgButtons::YesNo)
        == platform::MsgAnswer::Yes) {
        app::ui::GridBusy busy(GridReady);
        // A line the file keeps keeps its row.
        app::ui::WriteOrTell(S("Suppression impossible"), [&] { DeleteBankLine(Ws, row); });
        ShowBankLineTotals();
    }
    Mg_Click();
}

void Frapb2::Command13_Click()
{
    const int row = CurrentRow;
    if (Ws.EntryBookmark(row) == 0)
        return;
    bool changed = false;
    {
        app::ui::GridBusy busy(GridReady);
        app::ui::WriteOrTell(S("Enregistrement impossible"),
                             [&] { changed = ToggleSeen(Ws, row); });
    }
    if (changed)
        Mg->SetRow(row);
    Mg_Click();
}

void Frapb2::OpenStatementDialog(bool adding)
{
    app::AppState &s = app::St();
    s.AddMode = adding;
    s.DialogResult = false;
    {
        Frapb1m dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    Ws.SelectStatementRow(int(app::Rs(s.RsCrabr).Int(fields::numr)));   // the one written
    RebuildGrid();
    if (Mg->Row() > 0)
        Mg->SetTopRow(Mg->Row());
    Mg_Click();
}

void Frapb2::Command3_Click()
{
    OpenStatementDialog(true);
}

void Frapb2::Command4_Click()
{
    if (Ws.StatementBookmark(CurrentRow) == 0)
        return;
    OpenStatementDialog(false);
}

void Frapb2::Command5_Click()
{
    const int row = CurrentRow;
    if (!StatementDeletable(Ws, row))
        return;
    if (platform::MsgBox(S("Supprimer ce dernier relevé?"), platform::MsgButtons::YesNo,
                         QStringLiteral("TAVRIN"))
        == platform::MsgAnswer::Yes) {
        // A statement the file keeps stays in the grid as it was.
        if (app::ui::WriteOrTell(S("Suppression impossible"), [&] {
                platform::WaitCursor wait;
                DeleteLastStatement(Ws, row);
            })) {
            platform::WaitCursor wait;
            RebuildGrid();
        }
    }
    if (Mg->Row() <= 0)
        Frame1->setVisible(false);
    else
        Mg_Click();
}

void Frapb2::Command1_Click()
{
    app::St().HelpPage.clear();
    Ws.ShowDetail = !Ws.ShowDetail;
    Command1->SetCaption(Ws.ShowDetail ? S("Masquer le détail") : S("Accèder au détail"));
    RebuildGrid();
}

void Frapb2::Command2_Click()
{
    // Rows the file refused are told, and the window leaves all the same: nothing else is lost
    // (the lines keep the rows stored before), and the window has no other way out.
    app::ui::WriteOrTell(S("Enregistrement impossible"), [this] { StoreGridRows(Ws); });
    app::ui::LeaveClearingHelp(*this, false);
}

}   // namespace bankrec
