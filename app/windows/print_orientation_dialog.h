// Fpl "Choix Portrait Paysage": before a general ledger prints, portrait without three columns or
// landscape with all of them. Leaves DialogResult and PrintPortrait, and unloads itself.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"

namespace app {

class Fpl : public platform::Form {
    Q_OBJECT
public:
    explicit Fpl(QWidget *parent = nullptr);

    platform::OptionButton *Option1[2] = {};       // 0 "Portrait", 1 "Paysage"
    platform::CommandButton *Command1 = nullptr;   // "Annuler"
    platform::CommandButton *Command2 = nullptr;   // "Continue"

protected:
    void Form_Load() override;
};

}   // namespace app
