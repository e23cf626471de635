// The voucher entry's windows in the window registry.
#include "entry/register_windows.h"

#include "app/window_registry.h"
#include "entry/month_chooser.h"
#include "entry/month_list.h"
#include "entry/validation.h"

namespace entry {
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
    app::RegisterWindow(QStringLiteral("Fsm"), modal<Fsm>());
    app::RegisterWindow(QStringLiteral("Fsmb"), modal<Fsmb>());
    app::RegisterWindow(QStringLiteral("Fsais"), modal<Fsais>());
    app::RegisterWindow(QStringLiteral("Farrete"), modal<Farrete>());
    app::RegisterWindow(QStringLiteral("Farreteg"), modal<Farreteg>());
}

} // namespace entry
