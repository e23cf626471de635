// Fsais: the month list window.
#include "entry/month_list_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/money.h"
#include "app/state.h"
#include "app/totals.h"
#include "app/ui/refused_write.h"
#include "app/ui/screen_growth.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "entry/month_list_panels.h"
#include "entry/piece_deletion.h"
#include "entry/validation_rules.h"
#include "platform/db/definitions.h"
#include "platform/db/recordset.h"
#include "platform/forms/text_room.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/colors.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace entry {
namespace {

// The window's inside before its growth with the screen, in twips: on a screen of 1600 pixels
// or more its grid then shows its eleven columns whole beside its vertical scroll bar.
constexpr int DesignWidth = 13400;
constexpr int DesignHeight = 7200;

// Highlight paints only Compte, Débit and Crédit, the cells setValidatedLook greys.
constexpr int ColumnsShownFrom = ColAccount;   // the cells that carry the selection colours
constexpr int ColumnsShownTo = ColCredit;

// Read-only, right-aligned and out of the focus order: the account panel's amounts are shown,
// never typed.
platform::TextBox *ShownBox(QWidget *parent)
{
    auto *box = new platform::TextBox(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));
    return box;
}

}   // namespace

// list_ works on the grid Mg points to, inside MgView.
Fsais::Fsais(QWidget *parent) : GridWindow(parent)
{
    setObjectName(QStringLiteral("Fsais"));
    SetDesignSize(DesignWidth, DesignHeight);
    MgView = new platform::FlexGridView(this);
    Mg = &MgView->grid();
    list_ = std::make_unique<MonthListGrid>(*Mg);
    MgView->setMinimumSize(platform::TwipsToPixels(8800), platform::TwipsToPixels(5400));

    Label4 = new platform::Label(QString(), this);
    app::ui::SetBold(Label4, 12);
    Label4->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // The month its load shows: room for the longest, whatever the month.
    Label4->setMinimumWidth(Label4->fontMetrics().horizontalAdvance(QStringLiteral("12 / 0000")));
    Label8 = new platform::Label(QStringLiteral("(écritures par N° de Pièce)"), this);
    Pgb = new platform::ProgressBar(this);
    Pgb->setVisible(false);

    Frame1 = new platform::Frame(QString(), this);
    Command1 = new platform::CommandButton(QStringLiteral("Fermer"), Frame1);
    app::ui::SetBold(Command1);
    (new QHBoxLayout(Frame1))->addWidget(Command1);

    Frame3 = new platform::Frame(QStringLiteral("Pièce"), this);
    Label3 = new platform::Label(QString(), Frame3);
    Label1 = new platform::Label(QString(), Frame3);
    Label1->setWordWrap(true);
    // Room for two lines of a wrapped label.
    Label1->setMinimumHeight(2 * Label1->fontMetrics().lineSpacing() + 2);
    Label2 = new platform::Label(QStringLiteral("pièce déséquilibrée"), Frame3);
    Label15 = new platform::Label(QString(), Frame3);
    for (platform::Label *l : {Label2, Label15}) {
        app::ui::SetBold(l);
        l->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    }
    Command3 = new platform::CommandButton(QStringLiteral("modifier"), Frame3);
    Command4 = new platform::CommandButton(QStringLiteral("Supprimer"), Frame3);
    auto *piece = new QVBoxLayout(Frame3);
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Label1, Label2, Label15})
        piece->addWidget(w);
    piece->addStretch();
    auto *pieceButtons = new QHBoxLayout;
    pieceButtons->addWidget(Command3);
    pieceButtons->addWidget(Command4);
    piece->addLayout(pieceButtons);

    Frame4 = new platform::Frame(QStringLiteral("Compte"), this);
    Label10 = new platform::Label(QString(), Frame4);
    Label10->setAlignment(Qt::AlignCenter);
    Label11 = new platform::Label(QString(), Frame4);
    Label11->setWordWrap(true);
    Label11->setMinimumHeight(2 * Label11->fontMetrics().lineSpacing() + 2);
    Label12 = new platform::Label(QStringLiteral("Débit"), Frame4);
    Label13 = new platform::Label(QStringLiteral("Crédit"), Frame4);
    Label14 = new platform::Label(QStringLiteral("Solde"), Frame4);
    Text1 = ShownBox(Frame4);
    Text2 = ShownBox(Frame4);
    Text3 = ShownBox(Frame4);
    Command5 = new platform::CommandButton(QStringLiteral("voir le détail"), Frame4);
    auto *account = new QGridLayout(Frame4);
    account->addWidget(Label10, 0, 0, 1, 2);
    account->addWidget(Label11, 1, 0, 1, 2);
    account->addWidget(Label12, 2, 0);
    account->addWidget(Label13, 2, 1);
    account->addWidget(Text1, 3, 0);
    account->addWidget(Text2, 3, 1);
    account->addWidget(Label14, 4, 0);
    account->addWidget(Text3, 4, 1);
    account->addWidget(Command5, 5, 0, 1, 2);

    Frame2 = new platform::Frame(QStringLiteral("Nouvelle pièce"), this);
    Command2 = new platform::CommandButton(QStringLiteral("ajouter"), Frame2);
    (new QHBoxLayout(Frame2))->addWidget(Command2);

    Label5 = new platform::Label(QStringLiteral("Solde mois"), this);
    Label6 = new platform::Label(QString(), this);
    Label7 = new platform::Label(QString(), this);
    for (platform::Label *l : {Label5, Label6, Label7})
        app::ui::SetBold(l);
    // Room for the longest month, whatever the month its load names.
    Label5->setMinimumWidth(
        platform::RoomFor(Label5->fontMetrics(), QStringLiteral("Solde mois 12 / 0000")));
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label6->setMinimumWidth(platform::TwipsToPixels(1200));
    Label7->setMinimumWidth(platform::TwipsToPixels(1200));
    Label9 = new platform::Label(QStringLiteral("Seule la dernière pièce est supprimable"), this);

    auto *head = new QHBoxLayout;
    head->addWidget(Label4);
    head->addWidget(Label8);
    head->addStretch();
    head->addWidget(Pgb);
    auto *totals = new QHBoxLayout;
    totals->addWidget(Label5);
    totals->addStretch();
    totals->addWidget(Label6);
    totals->addWidget(Label7);
    auto *left = new QVBoxLayout;
    left->addLayout(head);
    left->addWidget(MgView, 1);
    left->addLayout(totals);
    left->addWidget(Label9);
    auto *right = new QVBoxLayout;
    right->addWidget(Frame1);
    right->addWidget(Frame3, 1);
    right->addWidget(Frame4, 1);
    right->addWidget(Frame2);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // Form_Load starts it at 5; the handler sets the interval back to 0 before FillGrid, so the
    // build runs from the timer and not inside Form_Load.
    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::Timer, this, [this] {
        Timer1->SetInterval(0);
        FillGrid();
    });
    // Click goes to the same handler, so clicking the current cell again also refreshes the
    // panels.
    connect(Mg, &platform::FlexGrid::EnterCell, this, &Fsais::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::Click, this, &Fsais::Mg_EnterCell);
    connect(Command1, &platform::CommandButton::Click, this, &Fsais::Command1_Click);
    SetCloseCommand(Command1);
    connect(Command2, &platform::CommandButton::Click, this, &Fsais::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &Fsais::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &Fsais::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Fsais::Command5_Click);
}

void Fsais::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage = QStringLiteral("saisie-ecritures.htm");
    HookWheel(*Mg);
    Command4->SetEnabled(false);
    // The query is taken from the application state at load; the list follows it until the next
    // load.
    query_ = MonthQuery{s.CurrentFiscalYear, s.JournalCode, s.EntryMonth, s.EntryYear,
                        s.ShowValidated};
    app::ui::LoadStep([this, &s] {
        SetCaption((IsExpenses(s.JournalCode) ? QStringLiteral("Saisie des Dépenses : Exercice ")
                                              : QStringLiteral("Saisie des Recettes : Exercice "))
                   + app::Rs(s.RsExo).Field(fields::Lib).toString());
    });
    Label4->SetCaption(MonthTitle(s.EntryMonth, s.EntryYear));
    // "Solde mois" becomes e.g. "Solde mois 3 / 2024".
    Label5->SetCaption(Label5->Caption() + QLatin1Char(' ') + Label4->Caption());
    Label15->setVisible(false);
    app::ui::LoadStep(
        [this] { app::ui::GrowGridWindow(*this, app::ui::MonthListGrowth, *MgView); });
    Frame3->setVisible(false);
    Frame4->setVisible(false);
    // A program that leaves the entry window out (a test of this folder alone) keeps these off.
    Command2->SetEnabled(app::HasWindow(app::windows::Secr));
    Command3->SetEnabled(app::HasWindow(app::windows::Secr));
    // InitGrid runs here, before the timer starts FillGrid, so the columns exist when Build runs.
    app::ui::LoadStep([this] { list_->InitGrid(); });
    Timer1->SetInterval(5);
}

void Fsais::FillGrid()
{
    // Mg_EnterCell returns at once while GridReady is false; the guard spans the rebuild and the
    // scroll, so the cell moves these cause touch neither highlight nor panels.
    app::ui::GridBusy busy(GridReady);
    {
        app::ui::RedrawOff frozen(*Mg);
        platform::WaitCursor wait;
        Pgb->SetMin(0);
        Pgb->SetMax(10);
        Pgb->SetValue(0);
        Pgb->setVisible(true);
        Frame3->setVisible(false);
        Frame4->setVisible(false);
        // Reset so the next selection does not repaint, as unselected, a row of the old grid.
        SelectedRow = 0;
        list_->Build(query_);
        ShowMonthTotals();
        // An empty month keeps only the title row and the top separator; these captions then
        // replace ShowMonthTotals's.
        if (Mg->Rows() <= 2) {
            Label6->SetCaption(QStringLiteral("0000.00"));
            Label7->SetCaption(QStringLiteral("0000.00"));
        }
    }
    // The last row is the last block's separator, so the highest-numbered pieces come into view.
    // It runs after the inner scope, once redraw is back on.
    ScrollToRow(Mg->Rows() - 1);
    Pgb->setVisible(false);
}

void Fsais::ShowMonthTotals()
{
    const Cents totals = list_->MonthTotals();
    Label6->SetCaption(app::AmountTextCents(totals.debit));
    Label7->SetCaption(app::AmountTextCents(totals.credit));
}

// Shows `row`: from a top row of 1, the top row moves on by a block while it is out of view.
void Fsais::ScrollToRow(int row)
{
    int top = 1;
    Mg->SetTopRow(top);
    // The top row stops on a block boundary and never passes Rows: with 23 rows it tries 1, 8, 15
    // and 22 at most.
    while (top + RowsPerPiece < Mg->Rows() && !Mg->RowIsVisible(row)) {
        top += RowsPerPiece;
        Mg->SetTopRow(top);
    }
}

// Colours in order of precedence: selection, the grey of a validated piece, the fixed colour of a
// separator, else the grid's own.
void Fsais::Highlight(int row, bool selected)
{
    quint32 back = Mg->BackColor(), fore = Mg->ForeColor();
    if (selected) {
        back = Mg->BackColorSel();
        fore = Mg->ForeColorSel();
    } else if (list_->RowValidated(row)) {
        back = ValidatedBack;
        fore = platform::SysWindowText;
    } else if (list_->RowPiece(row) == 0 && row > 0) {
        back = Mg->BackColorFixed();   // a separator keeps its colour
    }
    for (int c = ColumnsShownFrom; c <= ColumnsShownTo; ++c) {
        Mg->SetCellBackColorAt(row, c, back);
        Mg->SetCellForeColorAt(row, c, fore);
    }
}

void Fsais::Mg_EnterCell()
{
    if (!GridReady)
        return;
    const int row = Mg->Row();
    // The highlight moves only when the row changes; the panels below are refreshed on every call.
    if (row != SelectedRow) {
        if (SelectedRow >= 1 && SelectedRow < Mg->Rows())
            Highlight(SelectedRow, false);
        SelectedRow = row;
        if (row >= 1 && row < Mg->Rows())
            Highlight(row, true);
    }
    const int pinum = list_->RowPiece(row);
    if (pinum == 0) {
        Frame3->setVisible(false);
        Frame4->setVisible(false);
        return;
    }
    Frame3->SetCaption(
        (IsExpenses(query_.journal) ? QStringLiteral("Pièce D ") : QStringLiteral("Pièce R "))
        + QString::number(pinum));
    Label2->setVisible(false);
    Label3->setVisible(false);
    // A row showing no line gives 0, which the seek takes as the piece's first line.
    const PiecePanel piece = ReadPiecePanel(query_.fiscalYear, query_.journal, pinum,
                                            list_->RowLine(row));
    PieceCents = piece.cents;
    Label1->SetCaption(piece.label);
    Command4->SetEnabled(false);
    // Only the label, "pièce non retrouvée", shows; date and imbalance notice were hidden above.
    if (!piece.found) {
        Frame4->setVisible(false);
        Frame3->setVisible(true);
        return;
    }
    // A validated piece that no longer balances opens whole, to be completed: its modification
    // is not the limited one.
    const bool balanced = piece.cents.debit == piece.cents.credit;
    Command3->SetCaption(piece.validated && balanced ? QStringLiteral("mod. limitée")
                                                     : QStringLiteral("modifier"));
    Label15->SetCaption(QStringLiteral("Pièce validée le ") + piece.validatedOn);
    Label15->setVisible(piece.validated);
    Label3->SetCaption(piece.entryDate);
    Label3->setVisible(true);
    Label2->setVisible(!balanced);
    if (piece.lineFound) {
        // Only the journal's last piece can go, and never one holding a validated line.
        Command4->SetEnabled(pinum == app::LastPieceNumber(query_.journal) && !piece.anyValidated);

        const AccountPanel account = ReadAccountPanel(query_.fiscalYear, piece.account);
        Label10->SetCaption(piece.account);
        Label11->SetCaption(account.label);
        // Defaults for an account with no totals row for the year.
        Text1->SetText(QStringLiteral("0.00"));
        Text2->SetText(QStringLiteral("0.00"));
        Text3->SetText(QStringLiteral("0.00"));
        if (account.hasTotals) {
            Text1->SetText(app::AmountTextCents(account.totals.debit));
            Text2->SetText(app::AmountTextCents(account.totals.credit));
            // Solde is debit less credit.
            Text3->SetText(
                app::AmountTextCents(app::DiffCents(account.totals.debit, account.totals.credit)));
        }
        // The account detail needs the account as the current row of the chart.
        Command5->SetEnabled(account.found && app::HasWindow(app::windows::Vcomptd));
        Frame4->setVisible(true);
    } else {
        Frame4->setVisible(false);
    }
    Frame3->setVisible(true);
}

void Fsais::Command2_Click()
{
    app::AppState &s = app::St();
    // AddMode tells the entry window it adds a piece; DialogResult is cleared first, so only a
    // save there leads to the append.
    s.AddMode = true;
    s.DialogResult = false;
    app::ShowWindow(app::windows::Secr);
    if (s.DialogResult) {
        app::ui::GridBusy busy(GridReady);
        int first = -1;
        {
            app::ui::RedrawOff frozen(*Mg);
            platform::WaitCursor wait;
            // The new piece's number is read from RsEcr's current row, where the entry window left
            // it.
            const int pinum = int(app::Rs(s.RsEcr).Int(fields::pinum));
            first = list_->AppendPiece(pinum);
            ShowMonthTotals();
        }
        ScrollToRow(Mg->Rows() - 1);
        // first is -1 when none of the new piece's lines is listed for this month; the selection
        // then stays.
        if (first > 0)
            Mg->SetRow(first);
    }
    // Called whatever the outcome, so the panels match the current row.
    Mg_EnterCell();
}

void Fsais::Command3_Click()
{
    app::AppState &s = app::St();
    const int row = Mg->Row();
    if (list_->RowPiece(row) == 0)
        return;
    s.AddMode = false;
    // The piece is sought again: another window may have moved RsEcr since the selection.
    auto &ecr = app::Rs(s.RsEcr);
    ecr.SetIndex(QStringLiteral("ecr01"));
    // The line number in the key leaves RsEcr on the selected line for the entry window.
    ecr.Seek(QStringLiteral(">="),
             {query_.fiscalYear, query_.journal, list_->RowPiece(row), list_->RowLine(row)});
    s.DialogResult = false;
    app::ShowWindow(app::windows::Secr);
    if (s.DialogResult) {
        app::ui::GridBusy busy(GridReady);
        app::ui::RedrawOff frozen(*Mg);
        platform::WaitCursor wait;
        // The block keeps its place, so the same row still finds it.
        list_->RewritePiece(row);
        ShowMonthTotals();
    }
    Mg_EnterCell();
}

void Fsais::Command4_Click()
{
    const bool yes = platform::MsgBox(QStringLiteral("Supprimer la dernière pièce ?"),
                                      platform::MsgButtons::YesNo)
                     == platform::MsgAnswer::Yes;
    // The row is read after the question is answered.
    const int pinum = list_->RowPiece(Mg->Row());
    if (yes && pinum != 0) {
        app::ui::GridBusy busy(GridReady);
        // The grid loses the block only when DeleteLastPiece reports Deleted; any other outcome
        // leaves grid and totals as they are.
        PieceDeletion outcome = PieceDeletion::NotLast;
        {
            app::ui::RedrawOff frozen(*Mg);
            app::ui::WriteOrTell(QStringLiteral("Suppression impossible"), [&] {
                platform::WaitCursor wait;
                outcome = DeleteLastPiece(pinum);
            });
            if (outcome == PieceDeletion::Deleted) {
                list_->RemovePiece(pinum);
                ShowMonthTotals();
                SelectedRow = 0;
            }
        }
    }
    // Panels and the delete button go off whatever the answer or outcome, until a row is selected
    // again.
    Command4->SetEnabled(false);
    Frame3->setVisible(false);
    Frame4->setVisible(false);
}

void Fsais::Command1_Click()
{
    // A month with drafts shows the Farrete window before the list hides.
    if (MonthHasDrafts(query_.journal, JournalMonth{query_.month, query_.year}))
        app::ShowWindow(app::windows::Farrete);
    Hide();
}

void Fsais::Command5_Click()
{
    app::AppState &s = app::St();
    const int row = Mg->Row();
    // Nothing opens on a separator or when the line's account is not in the chart.
    if (list_->RowPiece(row) == 0
        || !SeekLineAccount(query_.fiscalYear, query_.journal, list_->RowPiece(row),
                            list_->RowLine(row)))
        return;
    // The journal code is kept and restored around the account detail, so the app state's journal
    // is the same after it.
    const QString journal = s.JournalCode;
    app::ShowWindow(app::windows::Vcomptd);
    s.JournalCode = journal;
}

}   // namespace entry
