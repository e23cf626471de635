#include "exchange/fec_window.h"

#include "app/state.h"
#include "app/ui/controls.h"
#include "exchange/fec_file.h"
#include "platform/forms/button_row.h"
#include "platform/forms/wait_cursor.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace exchange {

Fecgen::Fecgen(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Fecgen"));
    SetCaption(QStringLiteral("Génération d'un Fichier des Ecritures Comptables => services "
                              "fiscaux"));
    auto *frame1 =
        new platform::Frame(QStringLiteral("Conforme à l'arrêté du 31/07/2013 pour les BNC"), this);
    frame1->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(128, 0, 0); }"));
    Label1 = new platform::Label(QString(), frame1);
    Label2 = new platform::Label(QString(), frame1);
    Label3 = new platform::Label(QString(), frame1);
    auto *inFrame1 = new QVBoxLayout(frame1);
    for (platform::Label *label : {Label1, Label2, Label3}) {
        label->setAlignment(Qt::AlignCenter);
        inFrame1->addWidget(label);
    }
    Label4 = new platform::Label(
        QStringLiteral("NB: structure des noms de fichier:  N° siren + (FEC ou RME) + date dernier "
                       "jour Ex (aaaammjj)"),
        this);
    Label4->setAlignment(Qt::AlignCenter);
    auto *frame3 = new platform::Frame(QStringLiteral("Exercice"), this);
    Check1 = new platform::CheckBox(QStringLiteral("Clöturer l'exercice"), frame3);
    auto *inFrame3 = new QVBoxLayout(frame3);
    inFrame3->addWidget(Check1, 0, Qt::AlignCenter);
    Command1 = new platform::CommandButton(QStringLiteral("Génèrer"), this);
    Command2 = new platform::CommandButton(QStringLiteral("Annuler"), this);
    for (QWidget *w : {static_cast<QWidget *>(frame1), static_cast<QWidget *>(frame3),
                       static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2)})
        app::ui::SetBold(w);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(Label4);
    layout->addWidget(frame3);
    layout->addLayout(platform::ButtonRow({Command1, Command2}));
    Timer1 = new platform::FormTimer(this);

    connect(Timer1, &platform::FormTimer::Timer, this, &Fecgen::Timer1_Timer);
    connect(Command1, &platform::CommandButton::Click, this, &Fecgen::Command1_Click);
    connect(Command2, &platform::CommandButton::Click, this, &Fecgen::Command2_Click);
}

void Fecgen::Form_Load()
{
    const app::AppState &s = app::St();
    Label1->SetCaption(QStringLiteral("Tavrin va générer le fichier\n") + s.FecFileName +
                       QStringLiteral("\ncontenant vos écritures comptables."));
    Label2->SetCaption(QStringLiteral("Tavrin va générer le fichier\n") + s.RmeFileName +
                       QStringLiteral("\nles indications nécessaires au fisc.\n"
                                      "fichier texte à imprimer sur demande"));
    Label3->SetCaption(QStringLiteral("Ces fichiers seront dans ")
                       + platform::ShownPath(s.BaseFolder)
                       + QStringLiteral(".\nIl vous appartient d'en faire les sauvegardes ad "
                                        "hoc."));
    Check1->SetValue(0);
    Timer1->SetInterval(5);
}

void Fecgen::Timer1_Timer()
{
    Timer1->SetInterval(0);
    if (!YearHasDrafts(app::St().FecFiscalYear))
        return;
    platform::MsgBox(QStringLiteral("Des écritures non validées figurent encore dans les "
                                    "brouillards de saisie:\nVeuillez les valider préalablement."));
    app::St().DialogResult = false;
    Hide();
}

void Fecgen::Command1_Click()
{
    app::AppState &s = app::St();
    const QString path =
        QDir(platform::NativePath(s.BaseFolder)).filePath(s.FecFileName);
    if (QFileInfo::exists(path) &&
        platform::MsgBox(QStringLiteral("le fichier a déjà été généré - l'écraser ?"),
                         platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return;
    QString error;
    FecOutcome outcome;
    {
        platform::WaitCursor wait;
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
    case FecOutcome::Unstamped:
        platform::MsgBox(error);
        break;
    }
    s.DialogResult = outcome == FecOutcome::Written;
    Hide();
}

void Fecgen::Command2_Click()
{
    app::St().DialogResult = false;
    Hide();
}

} // namespace exchange
