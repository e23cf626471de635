// F2035m "Ajout Modification d'une ligne de la 2035": adds a line to the 2035-A return (AddMode
// True), its code made of its number and rubric, or changes the label, side, "A déduire" flag and
// the line it totals into of the current row of RsA2035 (AddMode False). Only top-level lines are
// offered to total into. "OK" leaves the row written as the current row of RsA2035.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"

#include <QStringList>

namespace taxreturn {

class F2035m : public platform::Form {
    Q_OBJECT
public:
    explicit F2035m(QWidget *parent = nullptr);

    platform::Frame *Frame1 = nullptr;             // "Ligne"
    platform::Label *Label4 = nullptr;             // "Numéro ligne"
    platform::TextBox *Text2 = nullptr;            // line number
    platform::Label *Label3 = nullptr;             // "Rubrique (si existe)"
    platform::TextBox *Text1 = nullptr;            // rubric
    platform::Label *Label1 = nullptr;             // "(2 caractères max)"
    platform::Label *Label6 = nullptr;             // "Désignation :"
    platform::TextBox *Text3 = nullptr;            // label
    platform::OptionButton *Option1_0 = nullptr;   // "Dépense"
    platform::OptionButton *Option1_1 = nullptr;   // "Recette"
    platform::CheckBox *Check1 = nullptr;          // "A déduire"
    platform::Label *Label2 = nullptr;             // "Totalisation en"
    platform::ComboBox *Combo1 = nullptr;          // lines to total into
    platform::Frame *Frame2 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::CommandButton *Command3 = nullptr;   // "?"
    platform::FormTimer *Timer1 = nullptr;

    // Window-level state.
    qint64 LineBookmark = 0;         // the line modified; 0 when adding
    QString LineSoustot;             // its target as loaded
    QStringList TotalisationCodes;   // the code of each entry of Combo1

protected:
    void Form_Load() override;

private:
    void FillTotalisationList();
    void Text1_LostFocus();
    bool CheckTaxLine();
    void Command1_Click();

    bool adding_ = true;
};

}   // namespace taxreturn
