// The workspace's two small dialogs. Frapb2m records a bank-only line of the account being
// reconciled: a statement line booked in the previous year (BankLineType 4) or a bank error (5).
// Sdate "Saisie Date sur relevé" asks the statement date a line moves to.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"

namespace bankrec {

class Frapb2m : public platform::Form {
    Q_OBJECT
public:
    explicit Frapb2m(QWidget *parent = nullptr);

    platform::Label *Label4 = nullptr;             // the account
    platform::Label *Label3 = nullptr;             // "Le jj/mm/aaaa"
    platform::TextBox *Text2 = nullptr;            // the date
    platform::Label *Label1 = nullptr;             // "Montant sur le relevé bancaire"
    platform::TextBox *Text3 = nullptr;            // the amount
    platform::OptionButton *Option1[2] = {};       // "débit", "Crédit"
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

    QString LineAccount;

    bool CheckBankLine();

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
};

class Sdate : public platform::Form {
    Q_OBJECT
public:
    explicit Sdate(QWidget *parent = nullptr);

    platform::TextBox *Text1 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

    bool ConfirmDialogDate();

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
};

}   // namespace bankrec
