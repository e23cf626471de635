// The 2035-A and balance windows in the window registry.
#include "taxreturn/register_windows.h"

#include "app/window_names.h"
#include "app/window_registry.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/line_accounts_window.h"
#include "taxreturn/tax_line_list_window.h"
#include "taxreturn/tax_return_window.h"

namespace taxreturn {

void RegisterWindows()
{
    // Each name maps to a modal opener of its class; the four entries match the four windows of
    // this folder.
    app::RegisterWindow(app::windows::L2035, app::ModalOpener<L2035>());
    app::RegisterWindow(app::windows::V2035, app::ModalOpener<V2035>());
    app::RegisterWindow(app::windows::Vbal, app::ModalOpener<Vbal>());
    app::RegisterWindow(app::windows::Vbali, app::ModalOpener<Vbali>());
}

}   // namespace taxreturn
