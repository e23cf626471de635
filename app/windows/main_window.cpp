// Fcpt: the main window ("Comptabilité Tavrin :" and the dossier's name), its menus and toolbar,
// the choice and the closing of the working fiscal year, and the end of the program.
#include "app/windows/main_window.h"

#include "app/drafts.h"
#include "app/fields.h"
#include "app/help.h"
#include "app/state.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/system/hooks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace app {

Fcpt::Fcpt(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Fcpt"));
    // Closing never deletes the object. Form_Unload still runs in the destructor, and unloaded_
    // makes the second call do nothing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Comptabilité Tavrin :"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    // An empty central widget leaves the pale background, painted through autofill, as the whole
    // client area.
    setCentralWidget(new QWidget(this));

    QMenuBar *bar = menuBar();
    mnufic = bar->addMenu(QStringLiteral("&Fichier"));
    mnuexo = mnufic->addAction(QStringLiteral("Choix de l'exercice"));
    windowAction(mnuexo, windows::Lexo);
    connect(mnuexo, &QAction::triggered, this, &Fcpt::ChooseFiscalYear);
    mnufic->addSeparator();
    mnusave = mnufic->addAction(QStringLiteral("Sauvegarder la base de données"));
    windowAction(mnusave, windows::Fsauv);
    connect(mnusave, &QAction::triggered, this, &Fcpt::Backup);
    mnufic->addSeparator();

    mnusais = bar->addMenu(QStringLiteral("   &Saisie"));
    // Fsm serves both journals: JournalCode is set to "DP" or "RC" just before the window opens.
    mnusaisd = addItem(mnusais, QStringLiteral("Saisie des dépenses"), windows::Fsm,
                       [] { St().JournalCode = QStringLiteral("DP"); });
    mnusais->addSeparator();
    mnusaisr = addItem(mnusais, QStringLiteral("Saisie des recettes"), windows::Fsm,
                       [] { St().JournalCode = QStringLiteral("RC"); });
    mnusais->addSeparator();
    mnuvb = addItem(mnusais, QStringLiteral("Validation des écritures en brouillard"),
                    windows::Farreteg);
    mnusais->addSeparator();
    mnupoint = addItem(mnusais, QStringLiteral("Rapprochement bancaire"), windows::Frapb1);

    mnuvoir = bar->addMenu(QStringLiteral("   &Voir"));
    mnubal = addItem(mnuvoir, QStringLiteral("Balance des comptes"), windows::Vbal);
    mnugl = addItem(mnuvoir, QStringLiteral("Grand Livre"), windows::Vgl);
    mnuglvm = addItem(mnuvoir, QStringLiteral("Grand Livre (Totalisation / Mois)"), windows::Vglm);
    mnuvoir->addSeparator();
    mnuvdep = addItem(mnuvoir, QStringLiteral("Voir les dépenses (journal)"), windows::Vjour,
                      [] { St().JournalCode = QStringLiteral("DP"); });
    mnuvrec = addItem(mnuvoir, QStringLiteral("Voir les recettes (journal)"), windows::Vjour,
                      [] { St().JournalCode = QStringLiteral("RC"); });
    mnuvoir->addSeparator();
    mnuv2035 = addItem(mnuvoir, QStringLiteral("Voir la 2035"), windows::V2035);

    // A menu title that acts by itself.
    mnuimport = bar->addAction(QStringLiteral("    &Importer (Recettes)"));
    // This top-level action is also enabled again by ApplyState, which checks HasWindow itself so
    // that a missing window keeps it off.
    windowAction(mnuimport, windows::Fimportr);
    connect(mnuimport, &QAction::triggered, this, [] { ShowWindow(windows::Fimportr); });

    mnuparam = bar->addMenu(QStringLiteral("    &Paramétrage"));
    // Reached from this menu, the parameter windows open with PickMode cleared.
    auto notPicking = [] { St().PickMode = false; };
    mnu2035 = addItem(mnuparam, QStringLiteral("La 2035"), windows::L2035, notPicking);
    mnuparam->addSeparator();
    mnuplanc = addItem(mnuparam, QStringLiteral("Plan comptable"), windows::Plancp, notPicking);
    mnuparam->addSeparator();
    mnuect = addItem(mnuparam, QStringLiteral("Ecritures type"), windows::Lect, notPicking);

    mnuenv = bar->addMenu(QStringLiteral("    &Environnement"));
    mnusold = addItem(mnuenv, QStringLiteral("Recalculer les soldes"), windows::Csold);
    mnuenv->addSeparator();
    mnurs = addItem(mnuenv, QStringLiteral("Raison sociale"), windows::Frs);

    mnupi = bar->addMenu(QStringLiteral("     &?   "));
    mnuaide = mnupi->addAction(QStringLiteral("Aide en ligne"));
    connect(mnuaide, &QAction::triggered, this, [] {
        // HelpPage is emptied so that no page left set by another window is used.
        St().HelpPage.clear();
        ShowHelp();
    });

    mnuferm = bar->addAction(QStringLiteral("    Fe&rmer"));
    // close() goes through closeEvent and so through CloseRequest.
    connect(mnuferm, &QAction::triggered, this, [this] { close(); });

    // F10 reaches the menu bar, as on the other desktops; Qt gives that key only on Windows.
    auto *menuBarKey = new QAction(this);
    // The shortcut belongs to an action added to the window, so F10 works wherever focus is inside
    // it.
    menuBarKey->setShortcut(Qt::Key_F10);
    addAction(menuBarKey);
    connect(menuBarKey, &QAction::triggered, this, &Fcpt::OpenMenuBar);

    // The toolbar keeps the two keys that act; the editing keys of the original had no action.
    tlbRTF = addToolBar(QStringLiteral("tlbRTF"));
    tlbRTF->setMovable(false);
    tlbOpen = tlbRTF->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                QStringLiteral("Exercice comptable"));
    // The toolbar keys copy their menu items' enabled state only once, at construction; if Lexo or
    // Fsauv is missing, the matching key stays disabled.
    tlbOpen->setEnabled(mnuexo->isEnabled());
    connect(tlbOpen, &QAction::triggered, this, &Fcpt::ChooseFiscalYear);
    tlbSave = tlbRTF->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                QStringLiteral("Sauvegarder"));
    tlbSave->setEnabled(mnusave->isEnabled());
    connect(tlbSave, &QAction::triggered, this, &Fcpt::Backup);

    // Run from the constructor, so the title and the menu states are set before the window is
    // first shown.
    Form_Load();
}

Fcpt::~Fcpt()
{
    // Covers destruction without a prior closeEvent; unloaded_ keeps the databases from being
    // closed twice.
    Form_Unload();
}

QAction *Fcpt::windowAction(QAction *action, const QString &window)
{
    // An item whose window this build does not hold stays disabled for good.
    action->setProperty("window", window);
    action->setEnabled(HasWindow(window));
    return action;
}

QAction *Fcpt::addItem(QMenu *menu, const QString &caption, const QString &window,
                       std::function<void()> before)
{
    QAction *a = menu->addAction(caption);
    windowAction(a, window);
    // The lambda keeps its own copies of window and before, so the caller's arguments may go out
    // of scope.
    connect(a, &QAction::triggered, this, [window, before] {
        if (before)
            before();
        ShowWindow(window);
    });
    return a;
}

void Fcpt::OpenMenuBar()
{
    // The first menu that acts opens; the arrow keys then go from menu to menu.
    for (QAction *menu : menuBar()->actions()) {
        // The plain title actions, "Importer" and "Fermer", have no menu and are skipped. With a
        // year open, "Fichier" is disabled, so "Saisie" opens, or "Voir" if the year is closed.
        if (menu->menu() && menu->isEnabled() && menu->isVisible()) {
            menuBar()->setActiveAction(menu);
            return;
        }
    }
}

void Fcpt::Form_Load()
{
    QString lib;
    // Without a dossier record, the title keeps its prefix with nothing after it.
    if (St().RsDossier)
        lib = St().RsDossier->Field(fields::Lib).toString();
    setWindowTitle(QStringLiteral("Comptabilité Tavrin : ") + lib);
    ApplyState();
}

void Fcpt::ApplyState()
{
    // With no year open, only "Fichier" and the toolbar work. With a year open, "Voir" works, and
    // "Saisie" and "Importer" work only while the year is not closed. "Paramétrage",
    // "Environnement" and "?" are never changed here.
    const bool open = St().FiscalYearOpen;
    mnufic->setEnabled(!open);
    mnufic->menuAction()->setEnabled(!open);
    tlbRTF->setVisible(!open);
    mnuvoir->menuAction()->setEnabled(open);
    mnusais->menuAction()->setEnabled(open && !yearClosed_);
    mnuimport->setEnabled(open && !yearClosed_ && HasWindow(windows::Fimportr));
}

void Fcpt::ChooseFiscalYear()
{
    // The toolbar is hidden while a year is open, but the guard also covers a call reaching this
    // code directly.
    if (St().FiscalYearOpen)
        return;
    // The reset makes only a confirming Lexo count; a missing Lexo window also ends here.
    St().DialogResult = false;
    if (!ShowWindow(windows::Lexo) || !St().DialogResult)
        return;
    auto &exo = *St().RsExo;
    // bclot is read from RsExo's record after Lexo has returned.
    yearClosed_ = exo.Field(fields::bclot).toBool();
    St().FiscalYearOpen = true;
    ApplyState();
    if (yearClosed_)
        platform::MsgBox(QStringLiteral("Attention : exercice clôturé !"));
    setWindowTitle(QStringLiteral("Comptabilité : exercice ") + exo.Field(fields::Lib).toString());
}

void Fcpt::Backup()
{
    if (St().FiscalYearOpen)
        return;
    // Reset so that only Fsauv can ask for the close.
    St().CloseAfterBackup = false;
    if (!ShowWindow(windows::Fsauv))
        return;
    // The close runs only when Fsauv both asked for it and confirmed. CloseRequest then allows it,
    // since no year is open here.
    if (St().CloseAfterBackup && St().DialogResult)
        close();
}

bool Fcpt::CloseRequest()
{
    // With a year open, every path below returns false: "Yes" closes the year, not the program,
    // and a second close is needed to quit.
    if (!St().FiscalYearOpen)
        return true;
    if (platform::MsgBox(QStringLiteral("fermer l'exercice en cours ?"),
                         platform::MsgButtons::YesNo)
        != platform::MsgAnswer::Yes)
        return false;
    // Validation of drafts is offered only when the year still has some. The year is closed
    // whatever the answer is and whatever Farreteg does.
    if (YearHasDrafts(St().CurrentFiscalYear)
        && platform::MsgBox(QStringLiteral("Des écritures non validées figurent encore dans les "
                                           "brouillards de saisie !\nVoulez vous les valider ?"),
                            platform::MsgButtons::YesNo)
               == platform::MsgAnswer::Yes)
        ShowWindow(windows::Farreteg);
    St().FiscalYearOpen = false;
    yearClosed_ = false;
    setWindowTitle(QStringLiteral("Comptabilité"));
    ApplyState();
    return false;
}

void Fcpt::closeEvent(QCloseEvent *event)
{
    if (!CloseRequest()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Fcpt::Form_Unload()
{
    // unloaded_ makes this run once, whether it is reached first from closeEvent or from the
    // destructor.
    if (unloaded_)
        return;
    unloaded_ = true;
    AppState &s = St();
    s.GenLib.reset();
    // Only a database marked open and still present is closed; both flags are cleared either way.
    if (s.DossierDbOpen && s.DbDossier)
        s.DbDossier->Close();
    if (s.ControlDbOpen && s.DbControl)
        s.DbControl->Close();
    s.DossierDbOpen = false;
    s.ControlDbOpen = false;
}

}   // namespace app
