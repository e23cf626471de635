// Compta Tavrin: the program's entry point.
#include "app/startup.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Compta Tavrin"));
    QApplication::setOrganizationName(QStringLiteral("Compta Tavrin"));
    app::RegisterCoreWindows();
    if (!app::Main())
        return 0;
    return QApplication::exec();
}
