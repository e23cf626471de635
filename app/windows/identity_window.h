// Frs "Raison sociale": the practitioner's identity, the one row of the dossier's entete table.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"

namespace app {

class Frs : public platform::Form {
    Q_OBJECT
public:
    explicit Frs(QWidget *parent = nullptr);

    platform::TextBox *nom = nullptr;
    platform::TextBox *nomc = nullptr;
    platform::TextBox *Adr1 = nullptr;
    platform::TextBox *Cpost = nullptr;
    platform::TextBox *Adr3 = nullptr;
    platform::TextBox *Text1 = nullptr;            // telephone
    platform::TextBox *Text2 = nullptr;            // fax
    platform::TextBox *Text3 = nullptr;            // SIREN
    platform::TextBox *Text4 = nullptr;            // APE
    platform::TextBox *Text5 = nullptr;            // intra-community VAT number
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

protected:
    void Form_Load() override;

private:
    void Command1_Click();
};

}   // namespace app
