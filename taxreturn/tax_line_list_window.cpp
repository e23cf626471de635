// L2035: the 2035-A line list and the line picker.
#include "taxreturn/tax_line_list_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/list_rows.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "taxreturn/tax_line_dialog.h"
#include "taxreturn/tax_lines.h"

namespace taxreturn {

using platform::TwipsRect;

// Set by ShowTaxLine to each line shown and by Command3_Click to a line just added, and cleared
// after a deletion; each build marks the row whose code matches it without regard to case.
QString L2035::SelectCode;

namespace {

// The shared RsA2035 cursor. The dialog, the panel and the delete all act on its current row, so
// the window sets the grid row's bookmark before each of them.
platform::db::Recordset &Lines()
{
    return app::Rs(app::St().RsA2035);
}

}   // namespace

L2035::L2035(QWidget *parent) : GridWindow(parent)
{
    setObjectName(QStringLiteral("L2035"));
    SetCaption(QStringLiteral("2035"));
    SetDesignSize(11700, 7455);

    MgView = new platform::FlexGridView(this);
    Mg = &MgView->grid();
    MgView->setGeometry(TwipsRect(0, 480, 6795, 6135));
    Mg->SetBackColorFixed(0x00E0E0E0);
    Mg->SetGridColor(0x00C0C0C0);
    Mg->SetGridColorFixed(0x00000000);
    Mg->SetBackColorBkg(0x00FFC0C0);

    Frame1 = new platform::Frame(QStringLiteral("Ligne"), this);
    // 4860 twips wide rather than 4875, which would end 15 twips past the window's right edge.
    Frame1->setGeometry(TwipsRect(6840, 420, 4860, 5295));
    app::ui::SetBold(Frame1);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
    Label2 = new platform::Label(QString(), Frame1);
    Label2->setGeometry(TwipsRect(60, 1500, 4635, 555));
    Label3 = new platform::Label(QString(), Frame1);
    Label3->setGeometry(TwipsRect(60, 2220, 4635, 375));
    Label1 = new platform::Label(QString(), Frame1);
    Label1->setGeometry(TwipsRect(60, 2880, 4635, 855));
    for (auto *label : {Label2, Label3, Label1}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: black;"));
    }
    Label1->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    app::ui::SetBold(Label2);
    app::ui::SetBold(Label1);

    auto button = [this](const char *caption, int left, int top, int width, int height) {
        auto *b = new platform::CommandButton(QString::fromUtf8(caption), this);
        b->setGeometry(TwipsRect(left, top, width, height));
        return b;
    };
    Command3 = button("Ajouter", 6900, 5760, 1455, 375);
    Command4 = button("Modifier", 8640, 5760, 1395, 375);
    Command5 = button("Supprimer", 10260, 5760, 1395, 375);
    Command8 = button("Imprimer", 8400, 6420, 1995, 315);
    Command1 = button("OK", 540, 6720, 1695, 495);
    Command6 = button("Terminer", 2460, 6720, 1815, 495);
    Command2 = button("Annuler", 4500, 6720, 1695, 495);
    Command7 = button("?", 11280, 0, 375, 315);
    for (auto *b : {Command1, Command6, Command2})
        app::ui::SetBold(b);

    Timer1 = new platform::FormTimer(this);
    // Form_Load starts the timer at 5. The first tick sets the interval back to 0, so the list is
    // built once, after Form_Load has returned.
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        LoadTaxLineList();
    });
    // Both events show the row under the cursor. The reentry guard in Mg_EnterCell stops a call
    // from nesting inside one that is already running.
    connect(Mg, &platform::FlexGrid::EnterCell, this, &L2035::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &L2035::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::DblClick, this, &L2035::Mg_DblClick);
    connect(Command1, &platform::CommandButton::Click, this, [this] { Leave(true); });
    connect(Command2, &platform::CommandButton::Click, this, [this] { Leave(false); });
    connect(Command6, &platform::CommandButton::Click, this, [this] { Leave(false); });
    connect(Command3, &platform::CommandButton::Click, this, &L2035::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &L2035::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &L2035::Command5_Click);
    connect(Command8, &platform::CommandButton::Click, this, &L2035::Command8_Click);
    connect(Command7, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
}

void L2035::Form_Load()
{
    app::St().HelpPage.clear();
    HookWheel(*Mg);
    TakePickMode(Command1, Command2, Command6);
    // The close box leaves as the window's shown way out does: "Annuler" when picking.
    SetCloseCommand(OpenedAsPicker ? Command2 : Command6);
    // Nothing is shown or offered until a line is entered. GridReady false makes Mg_EnterCell
    // ignore grid events while the layout is set up.
    Command4->SetEnabled(false);
    Command5->SetEnabled(false);
    Command1->SetEnabled(false);
    Frame1->setVisible(false);
    GridReady = false;
    app::ui::LoadStep([this] { InitTaxLineGrid(*Mg); });
    Timer1->SetInterval(5);
}

void L2035::LoadTaxLineList()
{
    // These are cleared first so that no handler running during the build uses the old list's
    // bookmarks.
    CurrentRow = 0;
    Rows = TaxLineList();
    {
        // The build sits in its own scope, so the GridBusy guard on GridReady has ended before the
        // rebuilt row is selected and Mg_EnterCell shows it.
        app::ui::GridBusy busy(GridReady);
        Rows = taxreturn::LoadTaxLineList(*Mg, SelectCode);
    }
    app::ui::SelectRebuiltRow(*Mg, Rows.selectRow);
    Mg->SetColSel(3);
    Mg_EnterCell();
}

void L2035::Mg_EnterCell()
{
    if (!GridReady)
        return;
    app::ui::ReentryGuard guard(entering_);
    if (guard.Reentered())
        return;
    app::ui::SelectWholeRow(*Mg, 4);
    CurrentRow = Mg->Row();
    // Only rows 1 to lineCount hold lines. With an empty table the grid keeps two rows, so row 1
    // exists but lineCount is 0 and the panel stays hidden; with 3 lines, rows 1 to 3 pass.
    if (Rows.lineCount <= 0 || CurrentRow < 1 || CurrentRow > Rows.lineCount) {
        Frame1->setVisible(false);
        Command1->SetEnabled(false);
        Command4->SetEnabled(false);
        Command5->SetEnabled(false);
        return;
    }
    // Makes the row's line current in RsA2035; ShowTaxLine reads it from there, and OK in picker
    // mode leaves it as the chosen line.
    Lines().SetBookmark(Rows.bookmarks[CurrentRow]);
    ShowTaxLine();
}

void L2035::ShowTaxLine()
{
    platform::db::Recordset &rs = Lines();
    app::ui::GridBusy busy(GridReady);
    // Turned on here and off again below when LineInUse finds a sub-line or a linked account.
    Command5->SetEnabled(true);
    const QString code = rs.Text(fields::code);
    const QString soustot = rs.Field(fields::soustot).toString();
    SelectCode = code;
    Frame1->SetCaption(QStringLiteral("Ligne :")
                       + QString::number(rs.Field(fields::nol).toLongLong()));
    Label2->SetCaption(code + QLatin1Char(' ') + rs.Field(fields::Lib).toString());
    Label3->SetCaption(
        (rs.Field(fields::badeduire).toBool() ? QStringLiteral("A déduire ") : QString())
        + (rs.Field(fields::brec).toBool() ? QStringLiteral("(Recettes)")
                                           : QStringLiteral("(Dépenses)")));
    // Seeking the target moves the cursor, so the shown line's bookmark is kept and restored;
    // Modifier, the dialog and OK in picker mode rely on that row being current.
    const qint64 bookmark = rs.Bookmark();
    Label1->SetCaption(QString());
    if (!soustot.isEmpty()) {
        rs.SetIndex(QStringLiteral("a203501"));
        rs.Seek(QStringLiteral("="), {soustot});
        if (!rs.NoMatch())
            Label1->SetCaption(QStringLiteral("Cumul en ") + soustot + QLatin1Char(' ')
                               + rs.Field(fields::Lib).toString());
    }
    rs.SetBookmark(bookmark);
    if (LineInUse(code))
        Command5->SetEnabled(false);
    Frame1->setVisible(true);
    busy.Done();
    Command1->SetEnabled(true);
    Command4->SetEnabled(true);
}

void L2035::Mg_DblClick()
{
    Mg_EnterCell();
    // Mg_EnterCell runs first so that Command1 reflects the clicked row. Only a picker with a line
    // shown leaves, and it leaves with true.
    if (OpenedAsPicker && Command1->Enabled())
        Leave(true);
}

void L2035::EditLine(bool adding)
{
    app::AppState &s = app::St();
    // AddMode is the global that the dialog reads. The caller's value is put back after the
    // dialog, which is destroyed first because it sits in its own scope.
    const bool kept = s.AddMode;
    s.AddMode = adding;
    {
        F2035m dialog(this);
        dialog.Show(platform::Form::Modal);
    }
    s.AddMode = kept;
}

void L2035::Command3_Click()
{
    EditLine(true);
    // The dialog leaves the added row current, so its code becomes SelectCode and the rebuilt list
    // selects that row in its code-order place.
    if (app::St().DialogResult) {
        SelectCode = Lines().Text(fields::code);
        LoadTaxLineList();
    }
    Mg_EnterCell();
}

void L2035::Command4_Click()
{
    if (CurrentRow < 1 || CurrentRow > Rows.lineCount)
        return;
    // The dialog edits the current row of RsA2035, so that row is placed on this grid row's line
    // first.
    Lines().SetBookmark(Rows.bookmarks[CurrentRow]);
    EditLine(false);
    if (app::St().DialogResult)
        WriteTaxLineColumns(*Mg, CurrentRow, TaxLineOf(Lines()));
    Mg_EnterCell();
}

void L2035::Command5_Click()
{
    if (platform::MsgBox(QStringLiteral("Supprimer cette ligne ?"), platform::MsgButtons::YesNo,
                         QStringLiteral("TAVRIN"))
        == platform::MsgAnswer::Yes) {
        bool deleted = false;
        // A refused deletion leaves the line listed, as the file keeps it.
        if (CurrentRow >= 1 && CurrentRow <= Rows.lineCount) {
            const qint64 bookmark = Rows.bookmarks[CurrentRow];
            app::ui::WriteOrTell(QStringLiteral("Suppression impossible"), [&] {
                platform::WaitCursor wait;
                // DeleteTaxLine checks LineInUse again and gives false for a line in use, which
                // leaves the list unchanged.
                deleted = DeleteTaxLine(bookmark);
            });
        }
        if (deleted) {
            platform::WaitCursor wait;
            SelectCode.clear();
            LoadTaxLineList();
        }
    }
    if (Mg->Row() > 0)
        Mg_EnterCell();
}

void L2035::Command8_Click()
{
    // The selection is narrowed to column 0 while printing. The callback widens it back to column
    // 4, the span that Mg_EnterCell selects.
    Mg->SetColSel(0);
    PrintList(*Mg, QStringLiteral("Lignes de la 2035"), QString(), [this] { Mg->SetColSel(4); });
}

}   // namespace taxreturn
