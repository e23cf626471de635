// The core's windows in the registry the menus and the start-up open them through.
#include "app/window_names.h"
#include "app/window_registry.h"
#include "app/windows/backup_window.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/entry_lines_upgrade_window.h"
#include "app/windows/identity_window.h"
#include "app/windows/print_orientation_dialog.h"
#include "app/windows/recalc_window.h"
#include "app/windows/welcome_window.h"

namespace app {

// Six names get a ModalOpener, so each ShowWindow of them builds a fresh window, shows it modally
// and destroys it. Mnorme is bound to ShowMnorme, a plain function. Registering a name again
// replaces its opener, as QHash::insert does.
void RegisterCoreWindows()
{
    RegisterWindow(windows::Accueil, ModalOpener<Accueil>());
    RegisterWindow(windows::frmdos, ModalOpener<frmdos>());
    RegisterWindow(windows::Frs, ModalOpener<Frs>());
    RegisterWindow(windows::Fpl, ModalOpener<Fpl>());
    RegisterWindow(windows::Fsauv, ModalOpener<Fsauv>());
    RegisterWindow(windows::Csold, ModalOpener<Csold>());
    RegisterWindow(windows::Mnorme, ShowMnorme);
}

}   // namespace app
