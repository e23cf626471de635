// Lexon "Nouvel exercice": creates a fiscal year (AddMode True) or changes the period, label or
// closed flag of the current row of RsExo (AddMode False). Its five boxes are plain boxes.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"

namespace refdata {

struct FiscalYearInput;

class Lexon : public platform::Form {
    Q_OBJECT
public:
    explicit Lexon(QWidget *parent = nullptr);

    platform::Frame *Frame2 = nullptr;
    platform::TextBox *Text5 = nullptr;            // label
    platform::TextBox *Text1 = nullptr;            // start month
    platform::TextBox *Text2 = nullptr;            // start year
    platform::TextBox *Text3 = nullptr;            // end month
    platform::TextBox *Text4 = nullptr;            // end year
    platform::CheckBox *Check1 = nullptr;          // "Clôturé"
    platform::CommandButton *Command1 = nullptr;   // "Ok"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

    // numex of the year being changed; 0 while creating one.
    int ChangedYear = 0;

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
    FiscalYearInput Input() const;
};

}   // namespace refdata
