#include "app/unexpected_error.h"

#include "platform/system/hooks.h"

#include <exception>

namespace app {

void ReportUnexpectedError()
{
    platform::MsgBox(QStringLiteral("Une erreur inattendue s'est produite : l'opération n'a pu "
                                    "s'achever."));
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        ReportUnexpectedError();
    }
    return false;
}

} // namespace app
