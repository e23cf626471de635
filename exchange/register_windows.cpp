#include "exchange/register_windows.h"

#include "app/window_registry.h"
#include "exchange/fec_window.h"
#include "exchange/receipts_window.h"

namespace exchange {

void RegisterWindows()
{
    app::RegisterWindow(QStringLiteral("Fecgen"), app::ModalOpener<Fecgen>());
    app::RegisterWindow(QStringLiteral("Fimportr"), app::ModalOpener<Fimportr>());
}

} // namespace exchange
