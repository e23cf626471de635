/*
 * Builds the Fsauv window: a framed folder box with its labels, an "Ok sauv." button and an
 * "Annuler" button. Form_Load fills the box with the remembered folder. Ok hands the typed text to
 * SaveToFolder and leaves with a true result only when that call returns true. Annuler and the
 * close command leave with false.
 */
#include "app/windows/backup_window.h"

#include "app/backup.h"
#include "app/library.h"
#include "app/state.h"
#include "app/ui/leave.h"
#include "platform/forms/button_row.h"
#include "platform/forms/labels.h"
#include "platform/system/paths.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app {

Fsauv::Fsauv(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Fsauv"));
    // The size of the window's inside, in twips.
    SetDesignSize(6330, 3465);
    SetCaption(QStringLiteral("Sauvegarde"));
    auto *frame = new platform::Frame(
        QStringLiteral("bEffectuer une sauvegarde des bases de données Tavcpt*.mdb"), this);
    Text1 = new platform::TextBox(frame);
    auto *note = new platform::Label(
        QStringLiteral("NB: vérifiez qu'il n'y a pas de fenêtre de statistiques ouvertes dans la "
                       "barre des taches, sinon fermez les avant que de faire Ok."),
        frame);
    note->setWordWrap(true);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new platform::Label(
        QStringLiteral("Saisir un lecteur (et éventuellement un répertoire)"), frame));
    frameLayout->addWidget(Text1);
    frameLayout->addWidget(new platform::Label(
        QStringLiteral("Exemple: ") + platform::ExampleRemovableFolder(), frame));
    frameLayout->addWidget(note);

    Command1 = new platform::CommandButton(QStringLiteral("Ok sauv."), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    Command1->SetDefault(true);   // Enter in the folder box saves
    auto *buttons = platform::ButtonRow({Command1, Command2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // No neighbours: Enter and the arrows leave the focus in the box.
    EditBox(*Text1, QStringLiteral("m"), nullptr, nullptr, 50, 0);
    connect(Command1, &platform::CommandButton::Click, this, &Fsauv::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Fsauv::Command2_Click);
    // Closing the window runs Annuler, so it also leaves with a false result.
    SetCloseCommand(Command2);
}

void Fsauv::Form_Load()
{
    // Each load starts from RememberedBackupFolder(), so a fresh window never shows a folder typed
    // in an earlier window that was not kept.
    Text1->SetText(RememberedBackupFolder());
}

void Fsauv::Command1_Click()
{
    // A failed save returns without leaving: the window stays open on the typed folder, so the
    // user can correct it and try again.
    if (!SaveToFolder(Text1->Text()))
        return;
    ui::Leave(*this, true);
}

void Fsauv::Command2_Click()
{
    ui::Leave(*this, false);
}

}   // namespace app
