// The program's application object: errors escaping event handlers are reported.
#include "app/unexpected_error.h"

#include "platform/system/hooks.h"

#include <exception>

namespace app {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        platform::ReportUnexpectedError(QString::fromUtf8(e.what()));
    }
    return false;
}

}   // namespace app
