// Mnorme "VERSION 3 : mise à niveau , mise à la norme arrêté du 31/07/2013": shown once by the
// structure upgrade when a dossier has just gained its payment-method table. Asks for the most
// common payment methods, the average payment delays and two dating rules, fills the new fields
// of every entry line (RsEcr) and unloads itself. "Ok" is the only way out.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"

#include <exception>

namespace app {

struct OnceUpgradeChoices;

class Mnorme : public platform::Form {
    Q_OBJECT
public:
    explicit Mnorme(QWidget *parent = nullptr);

    platform::ComboBox *Combo1 = nullptr;          // expenses payment method
    platform::ComboBox *Combo2 = nullptr;          // receipts payment method
    platform::ComboBox *Combo3 = nullptr;          // expenses delay, from "0  Jours"
    platform::ComboBox *Combo4 = nullptr;          // receipts delay, from "1  Jours"
    platform::OptionButton *Option1[2] = {};       // 0 "Date réelle", 1 "Date estimée"
    platform::OptionButton *Option2[2] = {};       // 0 "Date saisie", 1 "Aujourd'hui"
    platform::CommandButton *Command1 = nullptr;   // "Ok"

    // The walk over the lines failed: the failure, for the upgrade to undo its work.
    std::exception_ptr Failure() const { return failure_; }

protected:
    void Form_Load() override;

private:
    OnceUpgradeChoices Choices() const;
    bool CheckChoices();
    void Command1_Click();

    std::exception_ptr failure_;
};

// Loads the window, shows it modally (it unloads itself) and throws again the failure of its
// walk, if any, so that the upgrade undoes its work.
void ShowMnorme();

}   // namespace app
