// The reference data's windows in the window registry.
#include "refdata/register_windows.h"

#include "app/window_registry.h"
#include "refdata/chart_of_accounts.h"
#include "refdata/fiscal_year_list.h"
#include "refdata/voucher_model_list.h"

namespace refdata {

void RegisterWindows()
{
    app::RegisterWindow(QStringLiteral("Lexo"), app::ModalOpener<Lexo>());
    app::RegisterWindow(QStringLiteral("Plancp"), app::ModalOpener<Plancp>());
    app::RegisterWindow(QStringLiteral("Lect"), app::ModalOpener<Lect>());
}

} // namespace refdata
