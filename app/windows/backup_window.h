// Fsauv "Sauvegarde": copies the control database and every dossier's database into the folder
// typed (remembered in sauv), then opens the databases again.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"

namespace app {

class Fsauv : public platform::Form {
    Q_OBJECT
public:
    explicit Fsauv(QWidget *parent = nullptr);

    platform::TextBox *Text1 = nullptr;            // the folder
    platform::CommandButton *Command1 = nullptr;   // "Ok sauv."
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
};

}   // namespace app
