/*
 * Main clears the help page, creates the library component (calling EndProgram(1) when it cannot
 * be created), points the base and dossier folders at the fixed base folder, and stops when
 * neither the control database nor its template is found there. StartApplication sets the start-up
 * flags, opens the control database, then shows the welcome window and the dossier choice in turn.
 * Each of those must leave DialogResult true for the start to go on; a false one ends it with
 * nullptr. Only after both does the main window get built, sized to the screen and shown
 * maximised.
 */
#include "app/startup.h"

#include "app/database_open.h"
#include "app/state.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "platform/system/component.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace app {

Fcpt *Main()
{
    AppState &s = St();
    s.HelpPage.clear();
    try {
        s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    } catch (const platform::CannotCreateObject &) {
        platform::MsgBox(QStringLiteral("Impossible de créer l'objet TAVMorvex.gen : la "
                                        "bibliothèque libtavmorvex.so est absente ou illisible."));
        platform::EndProgram(1);
    }
    s.BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
    // The dossier folder starts as the base folder itself.
    s.DossierFolder = s.BaseFolder;
    const QString base = platform::NativePath(s.BaseFolder);
    // Either the control database or its template is enough to go on; with neither, the message
    // names the folder and no window is opened.
    if (!QFileInfo::exists(base + QStringLiteral("tavctl.mdb"))
        && !QFileInfo::exists(base + QStringLiteral("tavctlvid.mdb"))) {
        platform::MsgBox(QStringLiteral("La base de données Tavrin Tavctl.mdb n'est pas retrouvée "
                                        "dans ")
                         + platform::ShownPath(s.BaseFolder)
                         + QStringLiteral(". La retrouver manuellement et la glisser dans un de "
                                          "ces répertoires"));
        return nullptr;
    }
    return StartApplication();
}

Fcpt *StartApplication()
{
    AppState &s = St();
    s.DialogResult = true;
    s.AppVersion = 4.02;
    s.PaymentTableCreated = false;
    s.DossierDbOpen = false;
    if (!OpenControlDatabase())
        platform::EndProgram(1);

    ShowWindow(windows::Accueil);
    // Each window leaves its answer in DialogResult; false (a cancel, or a failed login) ends the
    // start here.
    if (!s.DialogResult)
        return nullptr;
    ShowWindow(windows::frmdos);
    if (!s.DialogResult)
        return nullptr;
    auto *main = new Fcpt;
    // The window frees itself when it closes, so the caller never deletes the returned pointer.
    main->setAttribute(Qt::WA_DeleteOnClose);
    // The whole screen even where no window manager maximises it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    return main;
}

}   // namespace app
