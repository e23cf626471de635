// Frapb1i: an account put under reconciliation.
#include "bankrec/account_pick_dialog.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "bankrec/account_list.h"
#include "bankrec/reconciliation_write.h"
#include "platform/db/recordset.h"
#include "platform/forms/button_row.h"
#include "platform/system/hooks.h"
#include "refdata/account_rules.h"

#include <QVBoxLayout>

namespace bankrec {
namespace {

// The dialog's inside, in twips.
constexpr int DesignWidth = 5400;
constexpr int DesignHeight = 2700;

}   // namespace

Frapb1i::Frapb1i(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frapb1i"));
    SetDesignSize(DesignWidth, DesignHeight);
    // Its load names the working year: room for the label of a year over two calendar years.
    ReserveTitle(QStringLiteral("Initialisation rapprochement bancaire [ exercice 0000-00]"));
    Frame3 = new platform::Frame(QStringLiteral("Pour quel compte ?"), this);
    Frame3->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(192, 0, 0); }"));
    app::ui::SetBold(Frame3);
    Label4 = new platform::Label(QStringLiteral("Compte non défini"), Frame3);
    Label4->setAlignment(Qt::AlignCenter);
    Command3 = new platform::CommandButton(QStringLiteral("Rechercher"), Frame3);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    SetCloseCommand(Command2);
    auto *frame = new QVBoxLayout(Frame3);
    frame->addWidget(Label4);
    frame->addWidget(Command3, 0, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame3);
    layout->addLayout(platform::ButtonRow({Command1, Command2}));
    connect(Command1, &platform::CommandButton::Click, this, &Frapb1i::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Frapb1i::Command2_Click);
    connect(Command3, &platform::CommandButton::Click, this, &Frapb1i::Command3_Click);
}

void Frapb1i::Form_Load()
{
    QString year;
    // The year's label is read from the current row of RsExo, so the title names the working year.
    app::ui::LoadStep([&year] { year = app::Rs(app::St().RsExo).Text(fields::Lib); });
    SetCaption(QStringLiteral("Initialisation rapprochement bancaire [ exercice ") + year
               + QStringLiteral("]"));
    // "OK" stays disabled until an entry-level account has been picked.
    Command1->SetEnabled(false);
}

void Frapb1i::Command3_Click()
{
    app::AppState &s = app::St();
    // Pick mode is on only while the chart window is open. It is cleared before the result is
    // read, so the next opening of the chart does not start in pick mode.
    s.PickMode = true;
    s.PickKey = QStringLiteral("51");
    app::ShowWindow(app::windows::Plancp);
    s.PickMode = false;
    // A cancelled pick keeps the account shown before and the state of "OK".
    if (!s.DialogResult)
        return;
    platform::db::Recordset &plan = app::Rs(s.RsPlancpt);
    // Only an entry-level chart row is taken; any other level is ignored without a message, and
    // the previous choice stays.
    if (!refdata::IsEntryLevel(plan.Field(fields::pcniv).toString()))
        return;
    // RsPlancpt is still on the row the chart window was closed on.
    PickedAccount = plan.Text(fields::numcp);
    Label4->SetCaption(PickedAccount + QLatin1Char(' ') + plan.Field(fields::pclib).toString());
    Command1->SetEnabled(true);
}

bool Frapb1i::CheckBankAccount()
{
    // An account the file refused stays in the dialog, to be tried again or cancelled.
    bool added = false;
    // WriteOrTell gives false after showing its message when the file refused the act; the dialog
    // stays open.
    if (!app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                              [this, &added] { added = PutUnderReconciliation(PickedAccount); }))
        return false;
    // False with nothing thrown means the account is already under reconciliation in the working
    // year.
    if (!added)
        platform::MsgBox(QStringLiteral("compte déjà sélectionné pour un rapprochement bancaire"));
    return added;
}

void Frapb1i::Command1_Click()
{
    if (!CheckBankAccount())
        return;
    // RsCrab is left on the new crab row, and the caller reads the account from that row.
    app::ui::Leave(*this, true);
}

void Frapb1i::Command2_Click()
{
    app::ui::Leave(*this, false);
}

}   // namespace bankrec
