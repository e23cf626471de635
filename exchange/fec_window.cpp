/*
 * A dialog that presents the FEC file and its notice, lets the user ask for the year to be closed,
 * and runs GenerateFec for the year and file names held in the app state. Form_Load fills the
 * labels and arms Timer1; its first tick checks the year for drafts and leaves the window when it
 * finds any or cannot read the dossier. Command1 asks before replacing an existing FEC file,
 * generates under a wait cursor, tells the outcome and leaves, passing true only when the files
 * were written. Command2 leaves with false.
 */
#include "exchange/fec_window.h"

#include "app/state.h"
#include "app/ui/controls.h"
#include "app/ui/leave.h"
#include "exchange/fec_file.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/twips.h"

#include <QDir>
#include <QFileInfo>

namespace exchange {

using platform::TwipsRect;

Fecgen::Fecgen(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Fecgen"));
    SetDesignSize(8100, 6465);
    SetCaption(QStringLiteral("Génération d'un Fichier des Ecritures Comptables => services "
                              "fiscaux"));
    auto *frame1 = new platform::Frame(
        QStringLiteral("Conforme à l'arrêté du 31/07/2013 pour les BNC"), this);
    frame1->setGeometry(TwipsRect(600, 300, 6855, 3435));
    frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
    Label1 = new platform::Label(QString(), frame1);
    // Three lines of text: 660 high rather than 555, which holds only two and a half.
    Label1->setGeometry(TwipsRect(960, 600, 4935, 660));
    Label2 = new platform::Label(QString(), frame1);
    Label2->setGeometry(TwipsRect(960, 1380, 4935, 975));
    Label3 = new platform::Label(QString(), frame1);
    Label3->setGeometry(TwipsRect(960, 2520, 4935, 495));
    for (platform::Label *label : {Label1, Label2, Label3})
        label->setAlignment(Qt::AlignCenter);
    Label4 = new platform::Label(
        QStringLiteral("NB: structure des noms de fichier:  N° siren + (FEC ou RME) + date dernier "
                       "jour Ex (aaaammjj)"),
        this);
    // 7020 wide from 540 rather than 6795 from 660, about the same centre: the note needs 462
    // pixels.
    Label4->setGeometry(TwipsRect(540, 3840, 7020, 315));
    Label4->setAlignment(Qt::AlignCenter);
    auto *frame3 = new platform::Frame(QStringLiteral("Exercice"), this);
    frame3->setGeometry(TwipsRect(600, 4200, 6855, 1155));
    Check1 = new platform::CheckBox(QStringLiteral("Clöturer l'exercice"), frame3);
    // 1935 wide rather than 1755: "Clöturer l'exercice" and its box need 121 px.
    Check1->setGeometry(TwipsRect(2580, 480, 1935, 315));
    auto *frame2 = new platform::Frame(QString(), this);
    frame2->setGeometry(TwipsRect(1140, 5400, 5655, 975));
    Command1 = new platform::CommandButton(QStringLiteral("Génèrer"), frame2);
    Command1->setGeometry(TwipsRect(660, 360, 1755, 375));
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), frame2);
    Command2->setGeometry(TwipsRect(3300, 360, 1755, 375));
    for (QWidget *w : {static_cast<QWidget *>(frame1), static_cast<QWidget *>(frame3),
                       static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2)})
        app::ui::SetBold(w);
    // The labels inside the bold frame keep the window's plain font.
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(Check1)})
        w->setFont(font());
    Timer1 = new platform::FormTimer(this);

    connect(Timer1, &platform::FormTimer::Timer, this, &Fecgen::Timer1_Timer);
    connect(Command1, &platform::CommandButton::Click, this, &Fecgen::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Fecgen::Command2_Click);
    SetCloseCommand(Command2);
}

void Fecgen::Form_Load()
{
    const app::AppState &s = app::St();
    Label1->SetCaption(QStringLiteral("Tavrin va générer le fichier\n") + s.FecFileName
                       + QStringLiteral("\ncontenant vos écritures comptables."));
    Label2->SetCaption(QStringLiteral("Tavrin va générer le fichier\n") + s.RmeFileName
                       + QStringLiteral("\nles indications nécessaires au fisc.\n"
                                        "fichier texte à imprimer sur demande"));
    Label3->SetCaption(QStringLiteral("Ces fichiers seront dans ")
                       + platform::ShownPath(s.BaseFolder)
                       + QStringLiteral(".\nIl vous appartient d'en faire les sauvegardes ad "
                                        "hoc."));
    Check1->SetValue(0);
    // The drafts check is not run here but on Timer1's first tick, after Form_Load has returned.
    Timer1->SetInterval(5);
}

void Fecgen::Timer1_Timer()
{
    // The interval is set to 0 before anything else so that the check runs once, even while a
    // message box below is open.
    Timer1->SetInterval(0);
    // Told at once; the generation itself refuses such a year too, if asked before this.
    QString drafts;
    try {
        drafts = FecDraftsRefusal(app::St().FecFiscalYear);
    } catch (const platform::db::DbError &e) {
        // The dossier could not be read: the window has nothing to generate from.
        if (!platform::db::RefusalTold(e))
            platform::MsgBox(FecReadRefusal(e));
        app::ui::Leave(*this, false);
        return;
    }
    // No drafts: the window stays open and waits for Command1 or Command2.
    if (drafts.isEmpty())
        return;
    platform::MsgBox(drafts);
    app::ui::Leave(*this, false);
}

void Fecgen::Command1_Click()
{
    app::AppState &s = app::St();
    const QString path = QDir(platform::NativePath(s.BaseFolder)).filePath(s.FecFileName);
    // Only the FEC file's name is checked, not the notice's. Any answer but Yes returns before
    // anything is removed or written, so both files stay as they were.
    if (QFileInfo::exists(path)
        && platform::MsgBox(QStringLiteral("le fichier a déjà été généré - l'écraser ?"),
                            platform::MsgButtons::YesNo)
               != platform::MsgAnswer::Yes)
        return;
    QString error;
    FecOutcome outcome;
    {
        // The wait cursor lives only in this block, so it is gone before the message boxes below
        // open.
        platform::WaitCursor wait;
        // Any non-zero value of Check1 asks GenerateFec to close the year in the same transaction
        // that stamps it.
        outcome = GenerateFec(s.FecFiscalYear, s.FecFileName, s.RmeFileName, Check1->Value() != 0,
                              &error);
    }
    switch (outcome) {
    case FecOutcome::Written:
        platform::MsgBox(QStringLiteral("Fichiers générés Ok"));
        break;
    case FecOutcome::NoLines:
        platform::MsgBox(QStringLiteral("Ecritures non retrouvées !"));
        break;
    case FecOutcome::Failed:
        // An empty error on Failed means the dossier refused the mark and has already told the
        // user, so nothing more is shown.
        if (!error.isEmpty())
            platform::MsgBox(error);
        break;
    }
    // Leave is told true only for Written; NoLines and Failed leave with false, like Command2.
    app::ui::Leave(*this, outcome == FecOutcome::Written);
}

void Fecgen::Command2_Click()
{
    app::ui::Leave(*this, false);
}

}   // namespace exchange
