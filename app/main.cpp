// Compta Tavrin: the program's entry point.
#include "app/startup.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#if HAVE_TAVREFDATA
#include "refdata/register_windows.h"
#endif

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Compta Tavrin"));
    QApplication::setOrganizationName(QStringLiteral("Compta Tavrin"));
    // Every folder built into the program puts its windows in the registry the menus open.
    app::RegisterCoreWindows();
#if HAVE_TAVREFDATA
    refdata::RegisterWindows();
#endif
    if (!app::Main())
        return 0;
    return QApplication::exec();
}
