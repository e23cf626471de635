// Frapb1i "Initialisation rapprochement bancaire": picks an account of the chart ("Rechercher")
// and puts it under reconciliation in the working year ("OK").
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"

namespace bankrec {

class Frapb1i : public platform::Form {
    Q_OBJECT
public:
    explicit Frapb1i(QWidget *parent = nullptr);

    platform::Frame *Frame3 = nullptr;             // "Pour quel compte ?"
    platform::Label *Label4 = nullptr;             // the account picked
    platform::CommandButton *Command3 = nullptr;   // "Rechercher"
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

    QString PickedAccount;

    // Puts the account under reconciliation; false, after its message, when it is there already
    // or when the file refused it (nothing written then).
    bool CheckBankAccount();

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
};

}   // namespace bankrec
