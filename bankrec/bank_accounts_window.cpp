// Frapb1: the accounts under reconciliation.
#include "bankrec/bank_accounts_window.h"

#include "app/fields.h"
#include "app/help.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "bankrec/account_list.h"
#include "bankrec/account_pick_dialog.h"
#include "bankrec/reconciliation_write.h"
#include "bankrec/workspace_window.h"
#include "platform/db/recordset.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "refdata/account_rules.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace bankrec {
namespace {

// The window's inside, in twips.
constexpr int DesignWidth = 10200;
constexpr int DesignHeight = 5700;
// The account panel's width, in twips: room for an account's number and label.
constexpr int PanelWidth = 3600;

}   // namespace

Frapb1::Frapb1(QWidget *parent) : GridWindow(parent)
{
    setObjectName(QStringLiteral("Frapb1"));
    SetCaption(QStringLiteral("Rapprochements bancaires"));
    SetDesignSize(DesignWidth, DesignHeight);
    Label1 = new platform::Label(QStringLiteral("Choix du compte"), this);
    MgView = new platform::FlexGridView(this);
    // All the grid work goes through Mg, the grid held by the view.
    Mg = &MgView->grid();
    MgView->setMinimumSize(400, 260);
    Frame1 = new platform::Frame(QStringLiteral("Compte"), this);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
    app::ui::SetBold(Frame1);
    Frame1->setFixedWidth(platform::TwipsToPixels(PanelWidth));
    Label2 = new platform::Label(QString(), Frame1);
    Label2->setAlignment(Qt::AlignCenter);
    app::ui::SetBold(Label2, 12);
    // An account's label of 30 characters needs two lines in the large bold face.
    Label2->setWordWrap(true);
    // Room for two lines at the label's own font, plus 2 pixels.
    Label2->setMinimumHeight(2 * Label2->fontMetrics().lineSpacing() + 2);
    Label5 = new platform::Label(QString(), Frame1);
    Label5->setAlignment(Qt::AlignCenter);
    auto *panel = new QVBoxLayout(Frame1);
    panel->addWidget(Label2);
    panel->addWidget(Label5);
    panel->addStretch();

    auto *actions = new platform::Frame(QString(), this);
    Command3 = new platform::CommandButton(QStringLiteral("Ajouter"), actions);
    Command5 = new platform::CommandButton(QStringLiteral("Supprimer"), actions);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->addWidget(Command3);
    actionRow->addWidget(Command5);
    Command1 = new platform::CommandButton(QStringLiteral("Continuer"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Terminer"), this);
    app::ui::SetBold(Command2);
    SetCloseCommand(Command2);
    Command7 = new platform::CommandButton(QStringLiteral("?"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(MgView, 1);
    auto *leave = new QHBoxLayout;
    leave->addWidget(Command1);
    leave->addWidget(Command2);
    left->addLayout(leave);
    auto *right = new QVBoxLayout;
    right->addWidget(Command7, 0, Qt::AlignRight);
    right->addWidget(Frame1, 1);
    right->addWidget(actions);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(Mg, &platform::FlexGrid::EnterCell, this, &Frapb1::Mg_EnterCell);
    // Click is routed to Mg_EnterCell too, so a click on the current cell still refreshes the
    // panel and moves the selection back to column 0.
    connect(Mg, &platform::FlexGrid::Click, this, &Frapb1::Mg_EnterCell);
    connect(Mg, &platform::FlexGrid::DblClick, this, &Frapb1::Mg_DblClick);
    connect(Command1, &platform::CommandButton::Click, this, &Frapb1::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Frapb1::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &Frapb1::Command3_Click);
    connect(Command5, &platform::CommandButton::Click, this, &Frapb1::Command5_Click);
    connect(Command7, &platform::CommandButton::Click, this, [] { app::ShowHelp(); });
}

void Frapb1::Form_Load()
{
    app::AppState &s = app::St();
    // The help page is cleared, so "?" opens the general help.
    s.HelpPage.clear();
    HookWheel(*Mg);
    app::ui::LoadStep([this, &s] {
        if (s.RsDossier)
            SetCaption(QStringLiteral("Rapprochements bancaires ")
                       + s.RsDossier->Field(fields::Lib).toString());
    });
    Command5->SetEnabled(false);
    Command1->SetEnabled(false);
    // The panel stays hidden until a listed row is shown.
    Frame1->setVisible(false);
    // Cleared, so the first load selects row 1.
    ReselectAccount.clear();
    {
        // While the guard over GridReady is held, Mg_EnterCell returns at once for the cell moves
        // that building the grid causes.
        app::ui::GridBusy busy(GridReady);
        app::ui::LoadStep([this] { InitBankAccountGrid(*Mg); });
    }
    app::ui::LoadStep([this] { LoadBankAccountList(); });
}

void Frapb1::LoadBankAccountList()
{
    {
        app::ui::GridBusy busy(GridReady);
        AccountRowBookmarks = bankrec::LoadBankAccountList(*Mg, ReselectAccount).bookmarks;
    }
    // Called after the guard is released, so the panel and RsCrab follow the row the list
    // selected.
    Mg_EnterCell();
}

void Frapb1::HidePanel()
{
    Frame1->setVisible(false);
    Command1->SetEnabled(false);
}

void Frapb1::Mg_EnterCell()
{
    // Cell moves made while the grid is being filled or reset do nothing here.
    if (!GridReady)
        return;
    if (Mg->Col() > 0) {
        // Guarded so that the SetCol below does not run this handler again; the whole row, columns
        // 0 to 2, stays selected.
        app::ui::GridBusy busy(GridReady);
        Mg->SetCol(0);
        Mg->SetColSel(2);
    }
    const int row = Mg->Row();
    // Only rows 1 to the number of bookmarks hold accounts. With an empty list, row 1 is the empty
    // row, so the panel hides and "Supprimer" is disabled.
    if (row >= 1 && row <= AccountRowBookmarks.size()) {
        // RsCrab is moved to the row's account, so ShowBankAccount and "Supprimer" act on that
        // account.
        app::Rs(app::St().RsCrab).SetBookmark(AccountRowBookmarks.at(row - 1));
        ShowBankAccount();
    } else {
        HidePanel();
        Command5->SetEnabled(false);
    }
}

void Frapb1::ShowBankAccount()
{
    app::AppState &s = app::St();
    // "Supprimer" is enabled for any listed row, even when the account is not in the chart.
    // "Continuer" needs the chart row.
    Command5->SetEnabled(true);
    app::ui::GridBusy busy(GridReady);
    platform::db::Recordset &plan = app::Rs(s.RsPlancpt);
    const QString account = app::Rs(s.RsCrab).Text(fields::numcp);
    if (refdata::SeekEntryAccount(plan, account)) {
        const int row = Mg->Row();
        Frame1->SetCaption(QStringLiteral("Compte N° ") + account);
        // The label and the count are taken from the grid's cells, as the last load filled them,
        // and are not read again.
        Label2->SetCaption(Mg->TextMatrix(row, 1));
        Label5->SetCaption(QStringLiteral("nombre de relevés :") + Mg->TextMatrix(row, 2));
        Frame1->setVisible(true);
        Command1->SetEnabled(true);
    } else {
        HidePanel();
    }
}

void Frapb1::Mg_DblClick()
{
    Mg_EnterCell();
    // A double-click opens the workspace only when the panel accepted the row.
    if (Command1->Enabled())
        Command1_Click();
}

void Frapb1::Command1_Click()
{
    app::AppState &s = app::St();
    s.HelpPage.clear();
    const int row = Mg->Row();
    // The row is checked again and RsCrab and RsPlancpt are placed on its account, since they may
    // have moved since the row was entered.
    if (row < 1 || row > AccountRowBookmarks.size())
        return;
    app::Rs(s.RsCrab).SetBookmark(AccountRowBookmarks.at(row - 1));
    const QString account = app::Rs(s.RsCrab).Text(fields::numcp);
    platform::db::Recordset &plan = app::Rs(s.RsPlancpt);
    if (!refdata::SeekEntryAccount(plan, account))
        return;
    {
        // The workspace is destroyed at the end of this block, before the list is reloaded.
        Frapb2 workspace;
        workspace.Show(platform::Form::Modal);
    }
    // The statements added in the workspace show in the count at once.
    ReselectAccount = account;
    LoadBankAccountList();
}

void Frapb1::Command2_Click()
{
    Leave(false);
}

void Frapb1::Command3_Click()
{
    {
        // The dialog is destroyed before DialogResult, which it left behind, is read.
        Frapb1i dialog;
        dialog.Show(platform::Form::Modal);
    }
    app::AppState &s = app::St();
    if (!s.DialogResult)
        return;
    // Frapb1i leaves RsCrab on the new row, so its account is the one selected after the reload.
    ReselectAccount = app::Rs(s.RsCrab).Text(fields::numcp);
    LoadBankAccountList();
    // The new account's row is scrolled to the top of the view.
    if (Mg->Row() > 0)
        Mg->SetTopRow(Mg->Row());
}

void Frapb1::Command5_Click()
{
    // The row is taken before the question is asked, so the answer applies to the row that was
    // selected.
    const int row = Mg->Row();
    if (platform::MsgBox(QStringLiteral("Supprimer ce compte des rapprochements bancaires ?"),
                         platform::MsgButtons::YesNo, QStringLiteral("TAVRIN"))
        == platform::MsgAnswer::Yes) {
        if (row >= 1 && row <= AccountRowBookmarks.size()) {
            // The result is not used: the reload below shows either outcome.
            app::ui::WriteOrTell(QStringLiteral("Suppression impossible"), [&] {
                platform::WaitCursor wait;
                TakeOffReconciliation(AccountRowBookmarks.at(row - 1));
            });
        }
        // The list shows what the file holds, the account still there when it was refused.
        platform::WaitCursor wait;
        LoadBankAccountList();
    }
    // Row 0 or less means there is no row to show. Otherwise Mg_EnterCell moves RsCrab and the
    // panel to the reloaded row.
    if (Mg->Row() <= 0)
        HidePanel();
    else
        Mg_EnterCell();
}

}   // namespace bankrec
