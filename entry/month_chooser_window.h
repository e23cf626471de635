// The month choosers: Fsm, the entry launcher of the "Saisie" menu, which opens the month list of
// each month chosen with "Continuer" and carries the two entry options; and Fsmb, a plain month
// picker ("Ok" / "Annuler") that the bank reconciliation shows before it opens the voucher entry
// for a new piece. Both list exactly the months of the working year.
#pragma once

#include "entry/year_months.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"

namespace entry {

// What both choosers share: the caption, the month list and the three buttons.
class MonthChooser : public platform::Form {
    Q_OBJECT
public:
    platform::Frame *Frame2 = nullptr;      // "Mois de saisie"
    platform::ComboBox *Combo1 = nullptr;   // the months of the working year
    platform::Frame *Frame1 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "Continuer" / "Ok"
    platform::CommandButton *Command2 = nullptr;   // "Terminer" / "Annuler"
    platform::CommandButton *Command3 = nullptr;   // "?"

    // Entry i of Combo1 is ListMonths[i].
    QList<JournalMonth> ListMonths;

protected:
    MonthChooser(const QString &okCaption, const QString &closeCaption, QWidget *parent);

    // HelpPage, the caption "Saisie des dépenses (<year>) :" and the month list.
    void LoadMonths();
    // The chosen month into EntryMonth and EntryYear; false when none is chosen.
    bool TakeChosenMonth();
    // "Terminer" / "Annuler": HelpPage cleared, DialogResult False, hidden.
    void Command2_Click();
};

class Fsm : public MonthChooser {
    Q_OBJECT
public:
    explicit Fsm(QWidget *parent = nullptr);

    platform::CheckBox *Check1 = nullptr;   // PreferVoucherModels
    platform::CheckBox *Check2 = nullptr;   // ShowValidated

protected:
    void Form_Load() override;

private:
    void Command1_Click();
};

class Fsmb : public MonthChooser {
    Q_OBJECT
public:
    explicit Fsmb(QWidget *parent = nullptr);

    platform::FormTimer *Timer1 = nullptr;
    int PreselectIndex = 0;

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
    void Command1_Click();
};

// True when a voucher model serves `journalCode`: its journal is that code, or blank (a model of
// every journal). Walks RsTypecr from its first row and leaves it on the model found (past the
// last row when there is none).
bool JournalHasModels(const QString &journalCode);

}   // namespace entry
