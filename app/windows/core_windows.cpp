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
namespace {

// Each use loads a fresh window, shows it modally and unloads it when it returns.
template <typename Window>
WindowOpener modal()
{
    return [] {
        Window window;
        window.Show(platform::Form::Modal);
    };
}

} // namespace

void RegisterCoreWindows()
{
    RegisterWindow(QStringLiteral("Accueil"), modal<Accueil>());
    RegisterWindow(QStringLiteral("frmdos"), modal<frmdos>());
    RegisterWindow(QStringLiteral("Frs"), modal<Frs>());
    RegisterWindow(QStringLiteral("Fpl"), modal<Fpl>());
    RegisterWindow(QStringLiteral("Fsauv"), modal<Fsauv>());
    RegisterWindow(QStringLiteral("Csold"), modal<Csold>());
    RegisterWindow(QStringLiteral("Mnorme"), ShowMnorme);
}

} // namespace app
