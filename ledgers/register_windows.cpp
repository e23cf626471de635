// The journals' and ledgers' windows in the window registry.
#include "ledgers/register_windows.h"

#include "app/window_registry.h"
#include "ledgers/account_detail.h"
#include "ledgers/journal_window.h"
#include "ledgers/ledger_window.h"
#include "ledgers/piece_viewer.h"

namespace ledgers {

void RegisterWindows()
{
    app::RegisterWindow(QStringLiteral("Vjour"), app::ModalOpener<Vjour>());
    app::RegisterWindow(QStringLiteral("Vjourd"), app::ModalOpener<Vjourd>());
    app::RegisterWindow(QStringLiteral("Vgl"), app::ModalOpener<Vgl>());
    app::RegisterWindow(QStringLiteral("Vglm"), app::ModalOpener<Vglm>());
    app::RegisterWindow(QStringLiteral("Vcomptd"), app::ModalOpener<Vcomptd>());
}

} // namespace ledgers
