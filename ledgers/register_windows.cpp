// The journals' and ledgers' windows in the window registry.
#include "ledgers/register_windows.h"

#include "app/window_names.h"
#include "app/window_registry.h"
#include "ledgers/account_detail_window.h"
#include "ledgers/journal_window.h"
#include "ledgers/ledger_window.h"
#include "ledgers/piece_viewer_window.h"

namespace ledgers {

void RegisterWindows()
{
    // Each name is paired with an opener made for the form class beside it; a name matched with
    // the wrong class would open that other window under it.
    app::RegisterWindow(app::windows::Vjour, app::ModalOpener<Vjour>());
    app::RegisterWindow(app::windows::Vjourd, app::ModalOpener<Vjourd>());
    app::RegisterWindow(app::windows::Vgl, app::ModalOpener<Vgl>());
    app::RegisterWindow(app::windows::Vglm, app::ModalOpener<Vglm>());
    app::RegisterWindow(app::windows::Vcomptd, app::ModalOpener<Vcomptd>());
}

}   // namespace ledgers
