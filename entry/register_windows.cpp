// The voucher entry's windows in the window registry.
#include "entry/register_windows.h"

#include "app/window_registry.h"
#include "entry/month_chooser.h"
#include "entry/month_list.h"
#include "entry/validation.h"
#include "entry/voucher_entry.h"

namespace entry {

void RegisterWindows()
{
    app::RegisterWindow(QStringLiteral("Fsm"), app::ModalOpener<Fsm>());
    app::RegisterWindow(QStringLiteral("Fsmb"), app::ModalOpener<Fsmb>());
    app::RegisterWindow(QStringLiteral("Fsais"), app::ModalOpener<Fsais>());
    app::RegisterWindow(QStringLiteral("Secr"), app::ModalOpener<Secr>());
    app::RegisterWindow(QStringLiteral("Farrete"), app::ModalOpener<Farrete>());
    app::RegisterWindow(QStringLiteral("Farreteg"), app::ModalOpener<Farreteg>());
}

} // namespace entry
