#include "exchange/register_windows.h"

#include "app/window_registry.h"
#include "exchange/fec_window.h"

namespace exchange {

void RegisterWindows()
{
    // Each use loads a fresh window, shows it modally and unloads it when it returns.
    app::RegisterWindow(QStringLiteral("Fecgen"), [] {
        Fecgen window;
        window.Show(platform::Form::Modal);
    });
}

} // namespace exchange
