// frmLogin "Login comptabilité tavrin:" and Frmmp "Définition Mot de Passe": the login checks the
// password against the control database's agent table; Frmmp defines or replaces it.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"

#include <functional>

namespace app {

class frmLogin : public platform::Form {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    platform::TextBox *txtPassword = nullptr;
    platform::CommandButton *cmdOK = nullptr;
    platform::CommandButton *cmdCancel = nullptr;
    platform::FormTimer *Timer1 = nullptr;

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
    void cmdOK_Click();
    // Runs a step that reads the control database: a fault there, whether at the start-up tick or
    // at "OK", ends the login as cancelled with the database message.
    void ReadingTheBase(const std::function<void()> &step);
};

class Frmmp : public platform::Form {
    Q_OBJECT
public:
    explicit Frmmp(QWidget *parent = nullptr);

    platform::Frame *Frame1 = nullptr;
    platform::TextBox *Text1 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "Ok"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"

protected:
    void Form_Load() override;

private:
    void Command1_Click();
};

}   // namespace app
