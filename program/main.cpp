// Compta Tavrin: the program's entry point.
#include "app/startup.h"
#include "app/unexpected_error.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "platform/forms/interface_look.h"
#include "platform/system/hooks.h"
#if HAVE_TAVREFDATA
#include "refdata/register_windows.h"
#endif
#if HAVE_TAVTAXRETURN
#include "taxreturn/register_windows.h"
#endif
#if HAVE_TAVENTRY
#include "entry/register_windows.h"
#endif
#if HAVE_TAVBANKREC
#include "bankrec/register_windows.h"
#endif
#if HAVE_TAVEXCHANGE
#include "exchange/register_windows.h"
#endif
#if HAVE_TAVLEDGERS
#include "ledgers/register_windows.h"
#endif

#include <exception>

int main(int argc, char **argv)
{
    app::Application qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Compta Tavrin"));
    QApplication::setOrganizationName(QStringLiteral("Compta Tavrin"));
    platform::UseInterfaceFont();
    platform::LoadToolkitTranslations(qapp);
    // Every folder built into the program puts its windows in the registry the menus open.
    app::RegisterCoreWindows();
#if HAVE_TAVREFDATA
    refdata::RegisterWindows();
#endif
#if HAVE_TAVTAXRETURN
    taxreturn::RegisterWindows();
#endif
#if HAVE_TAVENTRY
    entry::RegisterWindows();
#endif
#if HAVE_TAVBANKREC
    bankrec::RegisterWindows();
#endif
#if HAVE_TAVEXCHANGE
    exchange::RegisterWindows();
#endif
#if HAVE_TAVLEDGERS
    ledgers::RegisterWindows();
#endif
    try {
        if (!app::Main())
            return 0;
    } catch (const std::exception &e) {
        platform::ReportUnexpectedError(QString::fromUtf8(e.what()));
        return 1;
    }
    return QApplication::exec();
}
