// Lect: the voucher model list and model picker.
#include "refdata/voucher_model_list_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "refdata/voucher_model_dialog.h"
#include "refdata/voucher_model_grid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace refdata {
namespace {

// The window's inside, in twips.
constexpr int DesignWidth = 12600;
constexpr int DesignHeight = 6300;

}   // namespace

Lect::Lect(QWidget *parent) : app::ui::GridWindow(parent)
{
    setObjectName(QStringLiteral("Lect"));
    SetCaption(QString::fromUtf8("Modèles de pièce"));
    SetDesignSize(DesignWidth, DesignHeight);

    Label1 = new platform::Label(QStringLiteral("Atteindre"), this);
    Text1 = new platform::TextBox(this);
    Text1->setMaximumWidth(platform::TwipsToPixels(1400));
    MgView = new platform::FlexGridView(this);
    // Mg is the grid inside its view; the view's size is fixed, and the grid scrolls inside it.
    Mg = &MgView->grid();
    MgView->setFixedSize(platform::TwipsToPixels(4600), platform::TwipsToPixels(4800));

    Frame1 = new platform::Frame(QStringLiteral("Ecritures types"), this);
    Frame1->setStyleSheet(
        QStringLiteral("QGroupBox { color: rgb(128, 0, 0); font-weight: bold; }"));
    app::ui::KeepPlace(Frame1);
    Label2 = new platform::Label(QString(), Frame1);
    Label2->setAlignment(Qt::AlignCenter);
    app::ui::SetBold(Label2, 12);
    MgeView = new platform::FlexGridView(Frame1);
    Mge = &MgeView->grid();
    MgeView->setFixedSize(platform::TwipsToPixels(6800), platform::TwipsToPixels(2000));

    Command3 = new platform::CommandButton(QStringLiteral("Ajouter"), this);
    Command4 = new platform::CommandButton(QStringLiteral("Modifier"), this);
    Command5 = new platform::CommandButton(QStringLiteral("Supprimer"), this);
    Command8 = new platform::CommandButton(QStringLiteral("Imprimer"), this);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    Command6 = new platform::CommandButton(QStringLiteral("Terminer"), this);
    Command7 = new platform::CommandButton(QStringLiteral("?"), this);
    // These three are the buttons that TakePickMode shows or hides according to the mode.
    for (platform::CommandButton *b : {Command1, Command2, Command6}) {
        app::ui::SetBold(b);
        app::ui::KeepPlace(b);
    }
    Timer1 = new platform::FormTimer(this);

    auto *search = new QHBoxLayout;
    search->addWidget(Label1);
    search->addWidget(Text1);
    search->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(search);
    left->addWidget(MgView);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(Label2);
    frame->addWidget(MgeView);
    frame->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(Frame1);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : {Command3, Command4, Command5, Command8})
        buttons->addWidget(w);
    buttons->addStretch();
    for (QWidget *w : {Command7, Command1, Command2, Command6})
        buttons->addWidget(w);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    app::EditBox(*Text1, QStringLiteral("M"), nullptr, nullptr, 8, 0);
    connect(Text1, &platform::TextBox::Change, this, &Lect::Text1_Change);
    connect(Timer1, &platform::FormTimer::Timer, this, &Lect::Timer1_Timer);
    // Both entering a cell and a click show the row's model through RowEntry, which does nothing
    // while GridReady is false.
    connect(Mg, &platform::FlexGrid::EnterCell, this, &Lect::RowEntry);
    connect(Mg, &platform::FlexGrid::Click, this, &Lect::RowEntry);
    connect(Mg, &platform::FlexGrid::DblClick, this, &Lect::Mg_DblClick);
    connect(Command1, &platform::CommandButton::Click, this, &Lect::Command1_Click);
    // Annuler and Terminer both leave with a negative result; only OK, or a double click in picker
    // mode, leaves with a positive one.
    connect(Command2, &platform::CommandButton::Click, this, [this] { Leave(false); });
    connect(Command6, &platform::CommandButton::Click, this, [this] { Leave(false); });
    connect(Command3, &platform::CommandButton::Click, this, &Lect::Command3_Click);
    connect(Command4, &platform::CommandButton::Click, this, &Lect::Command4_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Lect::Command5_Click);
    connect(Command8, &platform::CommandButton::Click, this, &Lect::Command8_Click);
    connect(Command7, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
}

void Lect::Form_Load()
{
    app::AppState &s = app::St();
    s.HelpPage = QStringLiteral("piece-modele.htm");
    HookWheel(*Mg);
    TakePickMode(Command1, Command2, Command6);
    // The window's close command follows the mode: Annuler when picking, Terminer for a list.
    SetCloseCommand(OpenedAsPicker ? Command2 : Command6);
    // Modifier, Supprimer and OK stay disabled and the model frame stays hidden until a model row
    // is shown by ShowModel.
    Command4->SetEnabled(false);
    Command5->SetEnabled(false);
    Command1->SetEnabled(false);
    Frame1->setVisible(false);
    app::ui::GridBusy busy(GridReady);
    Text1->SetText(QString());
    app::ui::LoadStep([this] { InitModelGrids(*Mg, *Mge); });
    app::ui::LoadStep([this] { LoadModelList(); });
    busy.Done();
    // Once load is done the timer puts the pick key into the search box and gives it the focus.
    Timer1->SetInterval(5);
}

void Lect::LoadModelList()
{
    app::AppState &s = app::St();
    app::ui::GridBusy busy(GridReady);
    ModelCount = 0;
    SelectRow = 0;
    // A picker lists only the models of the current journal or of no journal; a list window shows
    // all of them.
    const ModelList list = FillModelList(*Mg, app::Rs(s.RsTypecr), !OpenedAsPicker, s.JournalCode,
                                         SelectCode);
    RowBookmarks = list.bookmarks;
    ModelCount = list.count;
    SelectRow = list.selectRow;
    busy.Done();
    // The model asked for in SelectCode becomes the current row, or row 1 when it is not listed.
    // Column 0 with selection to column 1 selects the whole row.
    Mg->SetRow(SelectRow < 1 ? 1 : SelectRow);
    Mg->SetCol(0);
    Mg->SetColSel(1);
    RowEntry();
}

void Lect::RowEntry()
{
    if (!GridReady)
        return;
    // Moving to column 0 enters the cell again and runs this method anew; when that move took
    // effect, the inner call has already done the work and this one stops.
    if (Mg->Col() != 0) {
        // Moving to column 0 enters the cell again, and that entry does the work.
        Mg->SetCol(0);
        if (Mg->Col() == 0)
            return;
    }
    Mg->SetColSel(1);
    CurrentRow = Mg->Row();
    // With no models listed, or no valid bookmark for the row, the model frame is hidden and the
    // buttons that need a model are disabled.
    if (ModelCount <= 0 || !MakeShownModelCurrent()) {
        Frame1->setVisible(false);
        Command1->SetEnabled(false);
        Command4->SetEnabled(false);
        Command5->SetEnabled(false);
        return;
    }
    ShowModel();
}

// Puts RsTypecr back on the model of the current list row: the model dialog's check of a new
// code, or any window shown meanwhile, may have moved it.
bool Lect::MakeShownModelCurrent()
{
    // The row must be a listed model row (1 to ModelCount) with a bookmark at its position;
    // anything else, including the blank row of an empty list, gives false and leaves RsTypecr
    // where it is.
    if (ModelCount <= 0 || CurrentRow < 1 || CurrentRow > ModelCount
        || CurrentRow >= RowBookmarks.size())
        return false;
    app::Rs(app::St().RsTypecr).SetBookmark(RowBookmarks.at(CurrentRow));
    return true;
}

void Lect::ShowModel()
{
    app::AppState &s = app::St();
    app::ui::GridBusy busy(GridReady);
    // The frame's heading is the code and label returned by ShowModelLines.
    Label2->SetCaption(ShowModelLines(*Mge, app::Rs(s.RsTypecr), app::Rs(s.RsPlancpt)));
    Frame1->setVisible(true);
    busy.Done();
    Command1->SetEnabled(true);
    Command4->SetEnabled(true);
    Command5->SetEnabled(true);
}

void Lect::Timer1_Timer()
{
    // In picker mode the pick key goes into the search box, and Text1_Change then moves the list
    // to the first code that starts with it.
    if (OpenedAsPicker)
        Text1->SetText(app::St().PickKey);
    Text1->SetFocus();
}

void Lect::Text1_Change()
{
    const int row = FindModelRow(*Mg, Text1->Text());
    // A blank search (-1) or a search with no match (0) leaves the list where it is.
    if (row <= 0)
        return;
    Mg->SetRow(row);
    // The found row is scrolled to the top of the grid's view.
    Mg->SetTopRow(row);
    RowEntry();
}

void Lect::Mg_DblClick()
{
    RowEntry();
    // A double click in picker mode accepts the row as OK does, but only once a model is shown.
    if (OpenedAsPicker && Command1->Enabled())
        Command1_Click();
}

void Lect::Command1_Click()
{
    // RsTypecr is put back on the chosen model so that the caller finds it as the current row
    // after the window leaves.
    if (!MakeShownModelCurrent())
        return;
    Leave(true);
}

void Lect::Command3_Click()
{
    app::AppState &s = app::St();
    s.AddMode = true;
    {
        // The dialog lives in its own scope, so it is destroyed before the list is rebuilt.
        Lects dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    // After a successful add the dialog leaves the new row current in RsTypecr; its code is kept
    // so that the rebuilt list selects it.
    SelectCode = app::Rs(s.RsTypecr).Field(fields::typec).toString();
    LoadModelList();
    if (Mg->Row() > 0)
        Mg->SetTopRow(Mg->Row());
    RowEntry();
}

void Lect::Command4_Click()
{
    app::AppState &s = app::St();
    if (!MakeShownModelCurrent())
        return;
    // RsTypecr was made current on the shown model just above, because the dialog edits its
    // current row.
    s.AddMode = false;
    {
        Lects dialog;
        dialog.Show(platform::Form::Modal);
    }
    if (!s.DialogResult)
        return;
    // Only the label column is rewritten, since the dialog keeps a changed model's code.
    Mg->SetTextMatrix(CurrentRow, 1, app::Rs(s.RsTypecr).Field(fields::libec).toString());
    RowEntry();
}

void Lect::Command5_Click()
{
    if (platform::MsgBox(QString::fromUtf8("Supprimer ce modèle de pièce ?"),
                         platform::MsgButtons::YesNo, QStringLiteral("TAVRIN"))
        == platform::MsgAnswer::Yes) {
        // A refused deletion leaves the model listed and shown, as the file keeps it.
        const bool deleted = MakeShownModelCurrent()
                             && app::ui::WriteOrTell(QStringLiteral("Suppression impossible"), [] {
                                    platform::WaitCursor wait;
                                    DeleteModel(app::Rs(app::St().RsTypecr));
                                });
        if (deleted) {
            platform::WaitCursor wait;
            // With the selection cleared the rebuilt list goes back to row 1.
            SelectCode.clear();
            LoadModelList();
        }
    }
    // Whatever the answer, the shown model and the buttons are refreshed from the current row.
    if (Mg->Row() > 0)
        RowEntry();
}

void Lect::Command8_Click()
{
    // The list is printed from its code column; the whole row is selected again afterwards.
    Mg->SetColSel(0);
    PrintList(*Mg, QString::fromUtf8("Modèles de pièce"), QStringLiteral("Ecritures type"), [this] {
        Mg->SetCol(0);
        Mg->SetColSel(1);
    });
}

}   // namespace refdata
