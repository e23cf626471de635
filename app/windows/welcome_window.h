// Accueil: the welcome window. It shows the version and the publisher's contact, opens the login
// half a second after it is shown, and lets the user go on ("Go !") only after a good login.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"

namespace app {

class Accueil : public platform::Form {
    Q_OBJECT
public:
    explicit Accueil(QWidget *parent = nullptr);

    platform::Label *Label1 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::Label *Picture1 = nullptr;
    platform::Frame *Frame3 = nullptr;
    platform::Label *Label4 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "Go !"
    platform::CommandButton *Command2 = nullptr;   // the contact e-mail
    platform::CommandButton *Command3 = nullptr;   // "Fermer"
    platform::FormTimer *Timer1 = nullptr;

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
};

}   // namespace app
