/*
 * Builds the print orientation dialog: two option buttons with a note under "Portrait", and a row
 * with "Continue" and "Annuler". "Continue" is disabled at load and enabled by a click on either
 * option, so it cannot record a result before a choice is made. It stores true in DialogResult and
 * whether option 0 is set in PrintPortrait, then unloads. "Annuler", which is also the close
 * command, stores false, leaves PrintPortrait as it was and unloads.
 */
#include "app/windows/print_orientation_dialog.h"

#include "app/state.h"
#include "platform/forms/labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app {

Fpl::Fpl(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Fpl"));
    // The window's inside, in twips: its controls with every panel shown.
    SetDesignSize(5115, 2490);
    SetCaption(QStringLiteral("Choix Portrait Paysage"));
    auto *frame1 = new platform::Frame(QString(), this);
    auto *choices = new QVBoxLayout(frame1);
    Option1[0] = new platform::OptionButton(QStringLiteral("Portrait"), frame1);
    Option1[1] = new platform::OptionButton(QStringLiteral("Paysage"), frame1);
    choices->addWidget(Option1[0]);
    choices->addWidget(new platform::Label(
        QStringLiteral("Sans les colones réf.pièce, date pièce et mode de règlement"), frame1));
    choices->addWidget(Option1[1]);

    auto *frame2 = new platform::Frame(QString(), this);
    auto *buttons = new QHBoxLayout(frame2);
    Command2 = new platform::CommandButton(QStringLiteral("Continue"), frame2);
    Command1 = new platform::CommandButton(QStringLiteral("Annuler"), frame2);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2);

    for (auto *option : Option1)
        connect(option, &platform::OptionButton::Click, this,
                [this] { Command2->SetEnabled(true); });
    connect(Command2, &platform::CommandButton::Click, this, [this] {
        St().DialogResult = true;
        St().PrintPortrait = Option1[0]->Value();
        Unload();
    });
    connect(Command1, &platform::CommandButton::Click, this, [this] {
        St().DialogResult = false;
        Unload();
    });
    SetCloseCommand(Command1);
}

void Fpl::Form_Load()
{
    // No option is set here, so PrintPortrait is only written after the user has clicked one of
    // them.
    Command2->SetEnabled(false);
}

}   // namespace app
