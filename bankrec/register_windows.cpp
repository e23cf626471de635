// The bank reconciliation's windows in the window registry: the main window opens Frapb1.
#include "bankrec/register_windows.h"

#include "app/window_names.h"
#include "app/window_registry.h"
#include "bankrec/bank_accounts_window.h"

namespace bankrec {

void RegisterWindows()
{
    app::RegisterWindow(app::windows::Frapb1, [] {
        Frapb1 window;
        window.Show(platform::Form::Modal);
    });
}

}   // namespace bankrec
