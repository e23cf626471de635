// The 2035-A and balance windows in the window registry.
#include "taxreturn/register_windows.h"

#include "app/window_registry.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/line_accounts_window.h"
#include "taxreturn/tax_line_list.h"
#include "taxreturn/tax_return_window.h"

namespace taxreturn {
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
    app::RegisterWindow(QStringLiteral("L2035"), modal<L2035>());
    app::RegisterWindow(QStringLiteral("V2035"), modal<V2035>());
    app::RegisterWindow(QStringLiteral("Vbal"), modal<Vbal>());
    app::RegisterWindow(QStringLiteral("Vbali"), modal<Vbali>());
}

} // namespace taxreturn
