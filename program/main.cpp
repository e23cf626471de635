// Compta Tavrin: the program's entry point.
#include "app/startup.h"
#include "app/unexpected_error.h"
#include "platform/forms/interface_look.h"
#include "platform/system/hooks.h"
#include "program/all_windows.h"

#include <exception>

int main(int argc, char **argv)
{
    app::Application qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Compta Tavrin"));
    QApplication::setOrganizationName(QStringLiteral("Compta Tavrin"));
    platform::UseInterfaceFont();
    platform::UseFrenchToolkit(qapp);
    // Every folder built into the program puts its windows in the registry the menus open.
    program::RegisterEveryWindow();
    try {
        if (!app::Main())
            return 0;
    } catch (const std::exception &e) {
        platform::ReportUnexpectedError(QString::fromUtf8(e.what()));
        return 1;
    }
    return QApplication::exec();
}
