// The reference data's windows in the window registry.
#include "refdata/register_windows.h"

#include "app/window_registry.h"
#include "refdata/chart_of_accounts.h"
#include "refdata/fiscal_year_list.h"
#include "refdata/voucher_model_list.h"

namespace refdata {
namespace {

// Each use loads a fresh window, shows it modally and unloads it when it returns.
template <typename Window>
app::WindowOpener modal()
{
    return [] {
        Window window;
        window.Show(platform::Form::Modal);
    };
}

} // namespace

void RegisterWindows()
{
    app::RegisterWindow(QStringLiteral("Lexo"), modal<Lexo>());
    app::RegisterWindow(QStringLiteral("Plancp"), modal<Plancp>());
    app::RegisterWindow(QStringLiteral("Lect"), modal<Lect>());
}

} // namespace refdata
