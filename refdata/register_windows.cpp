// The reference data's windows in the window registry.
#include "refdata/register_windows.h"

#include "app/window_names.h"
#include "app/window_registry.h"
#include "refdata/chart_of_accounts_window.h"
#include "refdata/fiscal_year_list_window.h"
#include "refdata/voucher_model_list_window.h"

namespace refdata {

void RegisterWindows()
{
    // Each window is bound to its name with a modal opener, so showing a window by that name, as
    // the model dialog does for Plancp, opens it modally.
    app::RegisterWindow(app::windows::Lexo, app::ModalOpener<Lexo>());
    app::RegisterWindow(app::windows::Plancp, app::ModalOpener<Plancp>());
    app::RegisterWindow(app::windows::Lect, app::ModalOpener<Lect>());
}

}   // namespace refdata
