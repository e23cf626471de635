// Frapb1m "Initialisation relevé bancaire": records a new statement of the account being
// reconciled (AddMode True: the opening balance first, then statements 1, 2, ...), or changes
// the balance and side of the current statement of RsCrabr (AddMode False).
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"

#include <QDate>

namespace bankrec {

class Frapb1m : public platform::Form {
    Q_OBJECT
public:
    explicit Frapb1m(QWidget *parent = nullptr);

    platform::Label *Label4 = nullptr;             // the account
    platform::Label *Label2 = nullptr;             // "Date début"
    platform::TextBox *Text1 = nullptr;            // the previous statement's date
    platform::Label *Label3 = nullptr;             // "Solde au"
    platform::TextBox *Text2 = nullptr;            // the statement's date
    platform::Label *Label1 = nullptr;             // "Solde sur le relevé bancaire N° n"
    platform::TextBox *Text3 = nullptr;            // the balance
    platform::OptionButton *Option1[2] = {};       // "Solde débiteur", "Solde Créditeur"
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

    QString StatementAccount;
    int StatementNumber = 0;   // -1 while a statement is changed
    QDate MinStatementDate;
    QDate MaxStatementDate;

    bool CheckStatement();

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
    bool adding_ = true;
};

}   // namespace bankrec
