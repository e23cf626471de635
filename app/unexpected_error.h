// What happens to an error no procedure of the program expected (a file that cannot be copied, a
// database that fails under a window): the user is told the operation could not finish, never by
// the error's number or text, and the program goes on (platform::ReportUnexpectedError).
#pragma once

#include <QApplication>

namespace app {

// The application object of the program: an error escaping an event handler is reported, and the
// event loop goes on instead of ending the process.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

}   // namespace app
