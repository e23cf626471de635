// The core's windows in the registry the menus and the start-up open them through.
#include "app/window_registry.h"
#include "app/windows/backup_window.h"
#include "app/windows/dossiers.h"
#include "app/windows/entry_lines_upgrade_window.h"
#include "app/windows/identity.h"
#include "app/windows/print_orientation.h"
#include "app/windows/recalc_window.h"
#include "app/windows/welcome.h"

namespace app {

void RegisterCoreWindows()
{
    RegisterWindow(QStringLiteral("Accueil"), ModalOpener<Accueil>());
    RegisterWindow(QStringLiteral("frmdos"), ModalOpener<frmdos>());
    RegisterWindow(QStringLiteral("Frs"), ModalOpener<Frs>());
    RegisterWindow(QStringLiteral("Fpl"), ModalOpener<Fpl>());
    RegisterWindow(QStringLiteral("Fsauv"), ModalOpener<Fsauv>());
    RegisterWindow(QStringLiteral("Csold"), ModalOpener<Csold>());
    RegisterWindow(QStringLiteral("Mnorme"), ShowMnorme);
}

} // namespace app
