// Fecgen "Génération d'un Fichier des Ecritures Comptables => services fiscaux": writes the FEC
// file of FecFiscalYear and its notice in the base folder, stamps the year and can close it.
// Opened by the fiscal-year list with FecFileName, RmeFileName and FecFiscalYear set and RsExo on
// the year's row; DialogResult is True when both files were written and the year stamped.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"

namespace exchange {

class Fecgen : public platform::Form {
    Q_OBJECT
public:
    explicit Fecgen(QWidget *parent = nullptr);

    platform::Label *Label1 = nullptr;   // the FEC file's name
    platform::Label *Label2 = nullptr;   // the notice's name
    platform::Label *Label3 = nullptr;   // where the files go
    platform::Label *Label4 = nullptr;
    platform::CheckBox *Check1 = nullptr;          // "Clöturer l'exercice"
    platform::CommandButton *Command1 = nullptr;   // "Génèrer"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::FormTimer *Timer1 = nullptr;

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
};

}   // namespace exchange
