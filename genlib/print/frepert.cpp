/*
 * Builds the "Sauvegarde" dialog in twips and loads its text box from
 * moduleState().print.ExportFolder. "Rechercher" fills the box from the folder chooser. "Ok"
 * normalises the typed path, checks the folder or creates it through fmd, then stores it with a
 * trailing "/" and sets ExportConfirmed. "Annuler" clears ExportConfirmed. Both buttons only hide
 * the dialog, so the caller reads the outcome from the print state afterwards.
 */
#include "genlib/print/frepert.h"

#include "genlib/gen_state.h"
#include "genlib/print/dialog_button.h"
#include "platform/forms/form.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace genlib {

using platform::TwipsRect;

// No close box: only its buttons leave it (platform::Form refuses Escape and the close).
Frepert::Frepert(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frepert"));
    setWindowTitle(QStringLiteral("Sauvegarde"));
    // The window cannot be resized; its size comes from the twips rectangle.
    setFixedSize(TwipsRect(0, 0, 6330, 3465).size());

    Frame1 = new QGroupBox(QStringLiteral("Répertoire de destination des fichiers exportés"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(120, 120, 6015, 1935));
    QFont bold = Frame1->font();
    bold.setBold(true);
    Frame1->setFont(bold);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: #C00000; }"));
    Label1 = new platform::Label(
        QStringLiteral("Saisir un lecteur (et éventuellement un répertoire)"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(240, 360, 5535, 285));
    // The labels and the text box would inherit the frame's bold font, so they are given a
    // non-bold copy.
    QFont normal = bold;
    normal.setBold(false);
    Label1->setFont(normal);
    // The label uses the palette's window-text colour instead of the frame title's red.
    Label1->setStyleSheet(QStringLiteral("color: palette(window-text);"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(TwipsRect(240, 720, 3975, 315));
    Text1->setFont(normal);
    Label2 = new platform::Label(QStringLiteral("Exemple: ") + platform::ExampleRemovableFolder()
                                     + QStringLiteral("/tavrin/export"),
                                 Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsRect(240, 1140, 3975, 285));
    Label2->setFont(normal);
    Label2->setStyleSheet(QStringLiteral("color: palette(window-text);"));
    Command3 = DialogButton(Frame1, "Command3", QStringLiteral("Rechercher"),
                            TwipsRect(4440, 690, 1335, 375), false);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(TwipsRect(120, 2160, 6015, 855));
    Command1 = DialogButton(Frame2, "Command1", QStringLiteral("Ok"),
                            TwipsRect(960, 240, 1695, 435), true);
    Command2 = DialogButton(Frame2, "Command2", QStringLiteral("Annuler"),
                            TwipsRect(3360, 240, 1695, 435), true);

    connect(Command1, &QPushButton::clicked, this, &Frepert::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frepert::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frepert::Command3_Click);

    // Load.
    Text1->setText(moduleState().print.ExportFolder);
}

QString Frepert::BrowseDir(const QString &title)
{
    // The chooser starts at the folder typed in the box, converted by NativePath.
    QString chosen = platform::hooks().chooseFolder(title, platform::NativePath(Text1->text()));
    if (chosen.isEmpty())
        return QString();
    // An empty answer means the chooser was cancelled. Otherwise a "/" is appended: "/media/usb"
    // becomes "/media/usb/".
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen.append(QLatin1Char('/'));
    return chosen;
}

bool Frepert::fmd(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    const auto answer = platform::MsgBox(QStringLiteral("Le répertoire ") + path
                                             + QStringLiteral("n'existe pas ! Voulez-vous le "
                                                              "créer ? "),
                                         platform::MsgButtons::YesNo,
                                         QString::fromLatin1(platform::LibraryTitle));
    if (answer != platform::MsgAnswer::Yes)
        return false;
    // QDir::mkdir creates only the last level, so a path whose parent is missing stays missing.
    // The result is checked by testing whether the path exists, and in that case it is false.
    QDir().mkdir(path);
    return QFileInfo::exists(path);
}

void Frepert::Command3_Click()
{
    const QString chosen = BrowseDir(
        QStringLiteral("Veuillez sélectionner le chemin pour la recherche de 'Korvadat.mdb'"));
    if (!chosen.isEmpty())
        Text1->setText(chosen);
}

void Frepert::Command1_Click()
{
    // A folder typed the original's way ("c:\tavrin") names the same folder here.
    QString path = platform::NativePath(Text1->text());
    // An empty path shows a message and keeps the dialog open.
    if (path.isEmpty()) {
        platform::MsgBox(QStringLiteral("chemin invalide"), platform::MsgButtons::OK,
                         QString::fromLatin1(platform::LibraryTitle));
        return;
    }
    // The trailing "/" is removed before the existence check, except for the root "/".
    if (path.endsWith(QLatin1Char('/')) && path != QLatin1String("/"))
        path.chop(1);
    if (!fmd(path))
        return;
    PrintState &s = moduleState().print;
    // The stored folder always ends with "/": "/media/usb/" is chopped to "/media/usb" and stored
    // again as "/media/usb/".
    s.ExportFolder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    s.ExportConfirmed = true;
    hide();
}

void Frepert::Command2_Click()
{
    // Cancelling leaves ExportFolder as it was and only clears the confirmation.
    moduleState().print.ExportConfirmed = false;
    hide();
}

}   // namespace genlib
