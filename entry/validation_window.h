// The validation windows: Farreteg "Validation des écritures en brouillard saisie" lists the
// months of both journals that hold drafts, all ticked, and validates the ticked ones at one date;
// Farrete "Arrêté brouillard saisie" offers, when a month list closes, to validate the drafts of
// that journal month. Both propose today's date and confirm with "Confirmer l'arrêté des
// écritures" before the date rules and the marking.
#pragma once

#include "entry/validation_rules.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"

namespace entry {

// What both windows share: the date box, the confirmation sequence and the cancel button.
class ValidationWindow : public platform::Form {
    Q_OBJECT
public:
    platform::Frame *Frame2 = nullptr;    // the date's frame
    platform::TextBox *Text1 = nullptr;   // the validation date
    platform::Frame *Frame1 = nullptr;
    platform::CommandButton *Command2 = nullptr;   // "Valider" / "Oui"
    platform::CommandButton *Command1 = nullptr;   // "Annuler" / "Non"

protected:
    ValidationWindow(DateRules rules, const QString &dateCaption, const QString &confirm,
                     const QString &cancel, QWidget *parent);

    // Today's date in the box.
    void Form_Load() override;
    // The journal months the confirmation validates.
    virtual QList<ValidationMonth> MonthsToValidate() const = 0;

private:
    // The confirmation sequence: the question, the date rules, the marking in one transaction,
    // "arrêté OK", DialogResult True and the window hidden.
    void Command2_Click();
    void Command1_Click();

    DateRules rules_;
};

class Farreteg : public ValidationWindow {
    Q_OBJECT
public:
    explicit Farreteg(QWidget *parent = nullptr);

    platform::Frame *Frame3 = nullptr;   // "Ecritures validables"
    platform::Label *Label2 = nullptr;   // "Dépenses"
    platform::ListBox *List1 = nullptr;
    platform::Label *Label3 = nullptr;   // "Recettes"
    platform::ListBox *List2 = nullptr;

    // Entry i of List1 (List2) is ExpenseMonths[i] (ReceiptMonths[i]).
    QList<JournalMonth> ExpenseMonths;
    QList<JournalMonth> ReceiptMonths;

protected:
    void Form_Load() override;
    QList<ValidationMonth> MonthsToValidate() const override;

private:
    void ListDraftMonths();
};

class Farrete : public ValidationWindow {
    Q_OBJECT
public:
    explicit Farrete(QWidget *parent = nullptr);

    platform::Label *Label1 = nullptr;   // the journal and the month
    platform::Label *Label2 = nullptr;   // "?"

protected:
    void Form_Load() override;
    QList<ValidationMonth> MonthsToValidate() const override;
};

}   // namespace entry
