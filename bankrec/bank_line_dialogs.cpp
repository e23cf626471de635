// Frapb2m and Sdate: a bank-only line recorded, a statement date confirmed.
#include "bankrec/bank_line_dialogs.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "app/ui/load_step.h"
#include "app/ui/refused_write.h"
#include "bankrec/dates.h"
#include "bankrec/reconciliation_write.h"
#include "bankrec/statement_rules.h"
#include "platform/db/recordset.h"
#include "platform/forms/button_row.h"
#include "platform/system/hooks.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace bankrec {
namespace {

// The dialogs' inside sizes, in twips.
constexpr int BankLineWidth = 7905;
constexpr int BankLineHeight = 4380;
constexpr int DateWidth = 4680;
constexpr int DateHeight = 3780;

}   // namespace

// Lays out the account label over a grid of date and amount boxes with the two side buttons, and
// the OK/Annuler row at the foot. OK is wired to Command1_Click, and Annuler, also set as the
// close command, to Command2_Click.
Frapb2m::Frapb2m(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frapb2m"));
    SetCaption(QStringLiteral("Ex -1 ou Erreur banque"));
    SetDesignSize(BankLineWidth, BankLineHeight);
    Label4 = new platform::Label(QString(), this);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    app::ui::SetBold(Label4);
    Label3 = new platform::Label(QStringLiteral("Le jj/mm/aaaa"), this);
    Text2 = new platform::TextBox(this);
    Text2->setAlignment(Qt::AlignRight);
    Label1 = new platform::Label(QStringLiteral("Montant sur le relevé bancaire"), this);
    Text3 = new platform::TextBox(this);
    Text3->setAlignment(Qt::AlignRight);
    Option1[0] = new platform::OptionButton(QStringLiteral("débit"), this);
    Option1[1] = new platform::OptionButton(QStringLiteral("Crédit"), this);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    auto *grid = new QGridLayout;
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(Text2, 1, 0);
    grid->addWidget(Text3, 1, 1);
    grid->addWidget(Option1[0], 2, 1);
    grid->addWidget(Option1[1], 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(platform::ButtonRow({Command1, Command2}));
    SetCloseCommand(Command2);
    app::EditBox(*Text2, QStringLiteral("D"), nullptr, Text3, 10, 0);
    app::EditBox(*Text3, QStringLiteral("N"), Text2, Command1, 10, 3);
    connect(Command1, &platform::CommandButton::Click, this, &Frapb2m::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Frapb2m::Command2_Click);
}

// Reads the current rows of RsExo and RsPlancpt, so both must already sit on the working year and
// the reconciled account when the dialog loads. The date is preset from DialogDate and the amount
// to 0.00.
void Frapb2m::Form_Load()
{
    app::AppState &s = app::St();
    QString year;
    // The year label is read inside app::ui::LoadStep; year stays empty unless the read completes,
    // and the caption still gets its brackets.
    app::ui::LoadStep([&] { year = app::Rs(s.RsExo).Text(fields::Lib); });
    SetCaption(s.BankLineCaption + QStringLiteral(" [ exercice ") + year + QStringLiteral("]"));
    platform::db::Recordset &plan = app::Rs(s.RsPlancpt);
    // The account is copied into LineAccount so that the line is written on the account shown
    // here, whatever RsPlancpt does afterwards.
    LineAccount = plan.Text(fields::numcp);
    Label4->SetCaption(LineAccount + QLatin1Char(' ') + plan.Field(fields::pclib).toString());
    // Dtoc leaves the box empty when DialogDate is null.
    Text2->SetText(Dtoc(s.DialogDate));
    Text3->SetText(QStringLiteral("0.00"));
}

// Checks the side, the date against the working year's first and last days, and the amount through
// bankrec::CheckBankLine. The first refusal's message is shown and false is returned, so the
// caller writes nothing.
bool Frapb2m::CheckBankLine()
{
    const YearBounds year = WorkingYear();
    const QString message = bankrec::CheckBankLine(
        {Option1[0]->Value(), Option1[1]->Value(), Text2->Text(), Text3->Text()}, year.first,
        year.last);
    if (message.isEmpty())
        return true;
    platform::MsgBox(message);
    return false;
}

void Frapb2m::Command1_Click()
{
    if (!CheckBankLine())
        return;
    // The input is read again from the same controls right after the check, so the line written is
    // the one just checked. The kind written comes from AppState::BankLineType.
    const BankLineInput input{Option1[0]->Value(), Option1[1]->Value(), Text2->Text(),
                              Text3->Text()};
    // A line the file refused stays in the dialog, to be tried again or cancelled.
    if (!app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"),
                              [&] { SaveBankLine(input, LineAccount, app::St().BankLineType); }))
        return;
    // Reached only once the line's act has committed; the dialog ends with true, against false for
    // Annuler.
    app::ui::Leave(*this, true);
}

void Frapb2m::Command2_Click()
{
    app::ui::Leave(*this, false);
}

Sdate::Sdate(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Sdate"));
    SetCaption(QStringLiteral("Saisie Date sur relevé"));
    SetDesignSize(DateWidth, DateHeight);
    Text1 = new platform::TextBox(this);
    Text1->setAlignment(Qt::AlignRight);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    layout->addStretch();
    layout->addLayout(platform::ButtonRow({Command1, Command2}));
    SetCloseCommand(Command2);
    app::EditBox(*Text1, QStringLiteral("D"), Command2, Command1, 10, 0);
    connect(Command1, &platform::CommandButton::Click, this, &Sdate::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Sdate::Command2_Click);
}

void Sdate::Form_Load()
{
    // The box opens on the last date typed here, and stays empty when DialogDate is null.
    Text1->SetText(Dtoc(app::St().DialogDate));
}

bool Sdate::ConfirmDialogDate()
{
    app::AppState &s = app::St();
    // DialogDate takes the typed date before the question is asked, so it keeps that date even
    // when the user answers No or the date is refused below. An unreadable text becomes 1 January
    // 100, which the range check then refuses.
    s.DialogDate = Ctod(Text1->Text());
    if (platform::MsgBox(QStringLiteral("Confirmer la date au ") + Text1->Text()
                             + QStringLiteral(" !"),
                         platform::MsgButtons::YesNo)
        != platform::MsgAnswer::Yes)
        return false;
    // The range runs from FiscalYearStart to the day after FiscalYearEnd, both set by
    // Workspace::readYear. With a year ending 31/12/2024, 01/01/2025 (the closing row's date) is
    // accepted and 02/01/2025 refused.
    if (!DateInReach(s.DialogDate, s.FiscalYearStart, s.FiscalYearEnd)) {
        platform::MsgBox(QStringLiteral("date incorrecte (hors exercice)"));
        return false;
    }
    return true;
}

void Sdate::Command1_Click()
{
    // A refused or unconfirmed date puts the caret back in the date box and keeps the dialog open.
    if (!ConfirmDialogDate()) {
        Text1->SetFocus();
        return;
    }
    app::ui::Leave(*this, true);
}

void Sdate::Command2_Click()
{
    app::ui::Leave(*this, false);
}

}   // namespace bankrec
