// Csold "Recalcul": rebuilds the account totals and the counters of every fiscal year of the open
// dossier from its entry lines ("Recalcule tous les soldes en cas d'anomalie.").
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"

namespace app {

class Csold : public platform::Form {
    Q_OBJECT
public:
    explicit Csold(QWidget *parent = nullptr);

    platform::ProgressBar *Pgb = nullptr;
    platform::Label *Label1 = nullptr;
    platform::Label *Label2 = nullptr;             // "Patientez quelques instants."
    platform::CommandButton *Command1 = nullptr;   // "Calculer"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
    // One step, stopping one short of the maximum.
    void Advance();
};

}   // namespace app
