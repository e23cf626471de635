// Frapb1m: a bank statement added or its balance changed.
#include "bankrec/statement_dialog.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/library.h"
#include "app/money.h"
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

// Background of the boxes the dialog shows but does not let the user type in.
const QString Grey = QStringLiteral("background-color: rgb(224, 224, 224);");

// The dialog's inside, in twips.
constexpr int DesignWidth = 6000;
constexpr int DesignHeight = 4500;

}   // namespace

Frapb1m::Frapb1m(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frapb1m"));
    SetDesignSize(DesignWidth, DesignHeight);
    // Its load names the working year: room for the label of a year over two calendar years.
    ReserveTitle(QStringLiteral("Initialisation relevé bancaire [ exercice 0000-00]"));
    Label4 = new platform::Label(QString(), this);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    app::ui::SetBold(Label4);
    // The date, balance and side controls sit in one frame with its own grid, between the account
    // label and the button row.
    auto *frame = new platform::Frame(QString(), this);
    Label2 = new platform::Label(QStringLiteral("Date début"), frame);
    Text1 = new platform::TextBox(frame);
    Text1->setStyleSheet(Grey);
    Label3 = new platform::Label(QStringLiteral("Solde au"), frame);
    Text2 = new platform::TextBox(frame);
    Label1 = new platform::Label(QStringLiteral("Solde sur le relevé bancaire N°"), frame);
    Label1->setAlignment(Qt::AlignCenter);
    Text3 = new platform::TextBox(frame);
    Text3->setAlignment(Qt::AlignRight);
    Option1[0] = new platform::OptionButton(QStringLiteral("Solde débiteur"), frame);
    Option1[1] = new platform::OptionButton(QStringLiteral("Solde Créditeur"), frame);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    app::ui::SetBold(Command1);
    app::ui::SetBold(Command2);
    SetCloseCommand(Command2);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Label1, 2, 0, 1, 2);
    grid->addWidget(Text3, 3, 0, 1, 2);
    grid->addWidget(Option1[0], 4, 0);
    grid->addWidget(Option1[1], 4, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addWidget(frame);
    layout->addStretch();
    layout->addLayout(platform::ButtonRow({Command1, Command2}));
    app::EditBox(*Text2, QStringLiteral("D"), nullptr, Text3, 10, 0);
    app::EditBox(*Text3, QStringLiteral("N"), Text2, Command1, 10, 3);
    connect(Command1, &platform::CommandButton::Click, this, &Frapb1m::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Frapb1m::Command2_Click);
}

// Sets the dialog up for one of three cases. When adding to an account that already has
// statements, it uses the next number and the previous statement's date as the preset and lower
// bound. When adding to an account with none, it uses statement 0, the opening balance, dated the
// day before the year's first day and not editable. When changing, it shows the current RsCrabr
// row's date, balance and side, with the date again not editable.
void Frapb1m::Form_Load()
{
    app::AppState &s = app::St();
    // adding_ is fixed here, so the later check and write follow the mode the dialog opened in
    // even if AddMode changes meanwhile.
    adding_ = s.AddMode;
    QString year;
    app::ui::LoadStep([&] { year = app::Rs(s.RsExo).Text(fields::Lib); });
    SetCaption(QStringLiteral("Initialisation relevé bancaire [ exercice ") + year
               + QStringLiteral("]"));
    platform::db::Recordset &plan = app::Rs(s.RsPlancpt);
    StatementAccount = plan.Text(fields::numcp);
    Label4->SetCaption(StatementAccount + QLatin1Char(' ') + plan.Field(fields::pclib).toString());
    // StatementNumber stays 0 in change mode; CheckStatement and Command1_Click choose 0 or -1
    // themselves from adding_.
    StatementNumber = 0;
    const YearBounds year_ = WorkingYear();
    // A new statement may be dated up to the year's last day inclusive.
    MaxStatementDate = year_.last;
    auto dateShownOnly = [this] {
        Label2->setVisible(false);
        Text1->setVisible(false);
        Text2->SetEnabled(false);
        Text2->setStyleSheet(Grey);
    };
    if (adding_) {
        // Moves RsCrabr onto the account's last statement; only the adding path does this, while
        // the change path reads RsCrabr where the caller left it.
        StatementNumber = NextStatementNumber(StatementAccount);
        if (StatementNumber != 0) {
            // The previous statement's date is both the preset and the strict lower bound: with
            // statement 2 dated 29/02, statement 3 must be dated 01/03 or later.
            MinStatementDate = StatementDate(StatementAccount, StatementNumber - 1);
            Text1->SetText(Dtoc(MinStatementDate));
            Text2->SetText(Dtoc(MinStatementDate));
            Label1->SetCaption(QStringLiteral("Solde sur le relevé bancaire N° ")
                               + QString::number(StatementNumber));
        } else {
            dateShownOnly();
            // With a year starting 01/01/2024, the opening balance is shown at 31/12/2023, the
            // same date SaveStatement writes for statement 0 whatever the box holds.
            Text2->SetText(Dtoc(year_.first.addDays(-1)));
            Label1->SetCaption(QStringLiteral("Solde début d'exercice sur relevé bancaire :"));
        }
        Text3->SetText(QStringLiteral("0.00"));
    } else {
        platform::db::Recordset &crabr = app::Rs(s.RsCrabr);
        dateShownOnly();
        Text2->SetText(Dtoc(crabr.Field(fields::datfin).toDate()));
        Text3->SetText(app::AmountTextCents(crabr.Cents(fields::ecmon)));
        // Any stored side other than the credit text checks "Solde débiteur".
        if (crabr.Field(fields::ecsdc).toString() == app::SideText(app::EntrySide::Credit))
            Option1[1]->SetValue(true);
        else
            Option1[0]->SetValue(true);
    }
    // The dialog opens in the first box it reads, never in the grey "Date début" it only shows.
    (Text2->Enabled() ? Text2 : Text3)->SetFocus();
}

// Statement 0 and a change both pass number 0, which skips the date rule; only a new numbered
// statement is held between MinStatementDate and MaxStatementDate.
bool Frapb1m::CheckStatement()
{
    const StatementInput input{Option1[0]->Value(), Option1[1]->Value(), Text2->Text(),
                               Text3->Text()};
    const QString message = bankrec::CheckStatement(input, adding_ ? StatementNumber : 0,
                                                    MinStatementDate, MaxStatementDate);
    if (message.isEmpty())
        return true;
    platform::MsgBox(message);
    return false;
}

void Frapb1m::Command1_Click()
{
    if (!CheckStatement())
        return;
    const StatementInput input{Option1[0]->Value(), Option1[1]->Value(), Text2->Text(),
                               Text3->Text()};
    // A statement the file refused stays in the dialog, to be tried again or cancelled.
    if (!app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), [&] {
            // -1 makes SaveStatement rewrite the balance and side of the current RsCrabr row; a
            // number of 0 or more adds that statement.
            SaveStatement(input, StatementAccount, adding_ ? StatementNumber : -1);
        }))
        return;
    // Reached only once the statement's act has committed.
    app::ui::Leave(*this, true);
}

void Frapb1m::Command2_Click()
{
    app::ui::Leave(*this, false);
}

}   // namespace bankrec
