// The reference data's windows in the window registry.
#include "refdata/register_windows.h"

#include "app/window_names.h"
#include "app/window_registry.h"
#include "refdata/chart_of_accounts.h"
#include "refdata/fiscal_year_list.h"
#include "refdata/voucher_model_list.h"

namespace refdata {

void RegisterWindows()
{
    app::RegisterWindow(app::windows::Lexo, app::ModalOpener<Lexo>());
    app::RegisterWindow(app::windows::Plancp, app::ModalOpener<Plancp>());
    app::RegisterWindow(app::windows::Lect, app::ModalOpener<Lect>());
}

} // namespace refdata
