// plancpm "Ajout Modification d'un compte": creates an entry account (AddMode True) or changes the
// label and the 2035-A link of the current row of RsPlancpt (AddMode False). The link is picked in
// the 2035-A line list "L2035" while that window is part of the program; without it the link
// already stored is kept and shown. "OK" leaves the row written as the current row of RsPlancpt.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"

namespace refdata {

class plancpm : public platform::Form {
    Q_OBJECT
public:
    explicit plancpm(QWidget *parent = nullptr);

    platform::Frame *Frame1 = nullptr;             // "Compte"
    platform::Label *Label3 = nullptr;             // "N°Compte"
    platform::TextBox *Text1 = nullptr;            // account number
    platform::Label *Label1 = nullptr;             // "(8 caractères max)"
    platform::Label *Label6 = nullptr;             // "Désignation :"
    platform::TextBox *Text3 = nullptr;            // label
    platform::Frame *Frame3 = nullptr;             // "Liaison 2035"
    platform::Label *Label2 = nullptr;             // the linked line's code: the value saved
    platform::Label *Label4 = nullptr;             // the linked line's label
    platform::CommandButton *Command4 = nullptr;   // "Rechercher"
    platform::Frame *Frame2 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::CommandButton *Command3 = nullptr;   // "?"
    platform::FormTimer *Timer1 = nullptr;

    bool DialogReady = false;

protected:
    void Form_Load() override;

private:
    void Text1_Change();
    void Command1_Click();
    void Command4_Click();
    // The frame "Liaison 2035" with no line chosen.
    void ShowNoLink();

    bool adding_ = true;   // AddMode when the dialog loaded
};

}   // namespace refdata
