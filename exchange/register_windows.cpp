/*
 * Registers the two exchange windows, Fecgen and Fimportr, in the app window registry under their
 * app::windows names, each through a ModalOpener.
 */
#include "exchange/register_windows.h"

#include "app/window_names.h"
#include "app/window_registry.h"
#include "exchange/fec_window.h"
#include "exchange/receipts_window.h"

namespace exchange {

void RegisterWindows()
{
    app::RegisterWindow(app::windows::Fecgen, app::ModalOpener<Fecgen>());
    app::RegisterWindow(app::windows::Fimportr, app::ModalOpener<Fimportr>());
}

}   // namespace exchange
