// The voucher entry's windows in the window registry.
#include "entry/register_windows.h"

#include "app/window_names.h"
#include "app/window_registry.h"
#include "entry/month_chooser_window.h"
#include "entry/month_list_window.h"
#include "entry/validation_window.h"
#include "entry/voucher_entry_window.h"

namespace entry {

// Registers six windows of the voucher entry in the window registry, each under its name from
// app::windows and with a modal opener built for its own window class, so the registry can open
// each one by name as a modal window.
void RegisterWindows()
{
    app::RegisterWindow(app::windows::Fsm, app::ModalOpener<Fsm>());
    app::RegisterWindow(app::windows::Fsmb, app::ModalOpener<Fsmb>());
    app::RegisterWindow(app::windows::Fsais, app::ModalOpener<Fsais>());
    app::RegisterWindow(app::windows::Secr, app::ModalOpener<Secr>());
    app::RegisterWindow(app::windows::Farrete, app::ModalOpener<Farrete>());
    app::RegisterWindow(app::windows::Farreteg, app::ModalOpener<Farreteg>());
}

}   // namespace entry
