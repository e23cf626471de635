/*
 * Keeps one Hooks table of replaceable functions for the program's dialogs, desktop, clock and
 * system calls, filled on first use from qtHooks with Qt and POSIX versions. The public functions
 * such as MsgBox, Today and EndProgram only dispatch through that table. Tests can call
 * useTestHooks to swap in silent answers while keeping the real clock and file calls. Actions
 * registered with AtProgramEnd run when endNow exits the process.
 */
#include "platform/system/hooks.h"

#include "platform/forms/file_dialog.h"
#include "platform/forms/message_box.h"
#include "platform/forms/opener.h"
#include "platform/print/printer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Never destroyed: what registers here may itself outlive the static objects.
std::vector<std::function<void()>> &endActions()
{
    static auto *actions = new std::vector<std::function<void()>>;
    return *actions;
}

[[noreturn]] void endNow(int code)
{
    for (const auto &action : endActions())
        action();
    // std::_Exit runs no static destructors and no atexit handlers, so the end actions above are
    // the only cleanup done here.
    std::_Exit(code);
}

MsgAnswer qtMessageBox(const QString &text, MsgButtons buttons, const QString &title)
{
    const auto box = MakeMessageBox(text, buttons, title.isEmpty() ? QString(ProgramTitle) : title);
    const ModalRun run(*box);
    // Any other result, OK included, maps to MsgAnswer::OK.
    switch (box->exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        return MsgAnswer::OK;
    }
}

// Ends a modal window's event loop when the window it watches hides (a minimised window gets a
// Hide too, but stays visible).
class HiddenEndsLoop : public QObject {
    Q_OBJECT

public:
    explicit HiddenEndsLoop(QEventLoop &loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && !static_cast<QWidget *>(o)->isVisible())
            loop_.quit();
        // Returning false lets every event, Hide included, still reach the window.
        return false;
    }

private:
    QEventLoop &loop_;
};

void qtShowModal(QWidget *w)
{
    const ModalRun run(*w);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    QEventLoop loop;
    // The window leaves the loop when it hides itself or is destroyed. A close request alone
    // does not end it: a window may refuse it (a close that is granted hides the window).
    HiddenEndsLoop watcher(loop);
    w->installEventFilter(&watcher);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QWidget> alive(w);
    // A window that hid itself while showing would send no later Hide, so the loop is entered only
    // while the window is visible.
    if (w->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The window may have been destroyed inside the loop, so the filter is removed only from a
    // window that still exists.
    if (alive)
        alive->removeEventFilter(&watcher);
}

Hooks qtHooks()
{
    Hooks h;
    h.messageBox = qtMessageBox;
    h.showModal = qtShowModal;
    h.chooseOpenFile = [](const FileChoice &c) {
        return ChooseOpenFileInDialog(QApplication::activeWindow(), c.title, c.folder, c.filter);
    };
    h.chooseFolder = [](const QString &title, const QString &start) {
        return ChooseFolderInDialog(QApplication::activeWindow(), title, start);
    };
    h.choosePrinter = [](QPrinter &p) {
        QPrintDialog d(&p, QApplication::activeWindow());
        return d.exec() == QDialog::Accepted;
    };
    h.printQueues = [] { return PrinterNames(); };
    h.chooseFont = [](QFont &f) {
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, f, QApplication::activeWindow());
        if (ok)
            f = chosen;
        return ok;
    };
    h.openDocument = [](const QString &target) {
        const QUrl url = QUrl::fromUserInput(target);
        // The desktop's opener hands a local page on without its section (#...); the system's
        // web browser, when there is one, goes to the section itself.
        if (url.isLocalFile() && url.hasFragment()
            && QProcess::startDetached(QStringLiteral("x-www-browser"),
                                       {url.toString(QUrl::FullyEncoded)}))
            return true;
        // If the browser cannot be started, or the target is not a local page with a section, the
        // URL goes to QDesktopServices.
        return QDesktopServices::openUrl(url);
    };
    h.today = [] { return QDate::currentDate(); };
    h.now = [] { return QDateTime::currentDateTime(); };
    h.beep = [] { QApplication::beep(); };
    h.endProgram = [](int code) { endNow(code); };
    h.runProgram = [](const ProgramRun &run) { return RunProgram(run); };
    // fdatasync flushes the file's data without necessarily flushing every metadata change; the
    // result is true on success.
    h.syncFile = [](int fd) { return ::fdatasync(fd) == 0; };
    h.readFile = [](int fd, void *into, qint64 size, qint64 offset) {
        // pread leaves the descriptor's file offset unchanged. It returns -1 on error, 0 at end of
        // file, and otherwise the number of bytes read.
        return qint64(::pread(fd, into, size_t(size), off_t(offset)));
    };
    h.fileIdentity = [](const QString &nativePath, quint64 &device, quint64 &inode) {
        struct stat status = {};
        // stat follows symbolic links, so a link and its target give the same device and inode.
        if (::stat(QFile::encodeName(nativePath).constData(), &status) != 0)
            return false;
        device = quint64(status.st_dev);
        inode = quint64(status.st_ino);
        return true;
    };
    h.screenArea = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // With no primary screen, the result is an empty rectangle.
        return screen ? screen->availableGeometry() : QRect();
    };
    // The user is told the operation could not finish, never the error's own text.
    h.unexpectedError = [](const QString &) {
        MsgBox(QString::fromUtf8("Une erreur inattendue s'est produite : l'opération n'a pu "
                                 "s'achever."));
    };
    return h;
}

Hooks &current()
{
    // Built from qtHooks on the first call. Later changes go into this same object, which every
    // public function here reads.
    static Hooks h = qtHooks();
    return h;
}

std::function<void(const QString &)> &testErrorHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

}   // namespace

Hooks &hooks()
{
    return current();
}

void resetHooks()
{
    // Replaces every test stub with the Qt versions, a test error handler included.
    current() = qtHooks();
}

void useTestHooks()
{
    Hooks &h = current();
    // Starting from qtHooks keeps the real showModal, clock, file calls and unexpectedError,
    // except where they are replaced below.
    h = qtHooks();
    // YesNo and YesNoCancel boxes are answered Yes, and every other kind OK.
    h.messageBox = [](const QString &, MsgButtons b, const QString &) {
        return b == MsgButtons::YesNo || b == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                                                                      : MsgAnswer::OK;
    };
    h.chooseOpenFile = [](const FileChoice &) { return QString(); };
    h.chooseFolder = [](const QString &, const QString &) { return QString(); };
    h.choosePrinter = [](QPrinter &) { return false; };
    h.printQueues = [] { return QStringList(); };   // a test machine has no printer
    h.chooseFont = [](QFont &) { return false; };
    h.openDocument = [](const QString &) { return true; };
    h.beep = [] {};
    // Throwing stops the test's flow where the program would end, so EndProgram's fallback to
    // endNow is never reached.
    h.endProgram = [](int code) { throw ProgramEnded(code); };
    h.runProgram = [](const ProgramRun &) { return -1; };
    // The smallest screen the program serves, whatever the machine's.
    h.screenArea = [] { return QRect(0, 0, 1024, 768); };
    // A handler set before this call survives it.
    if (testErrorHandler())
        h.unexpectedError = testErrorHandler();
}

void setTestUnexpectedErrorHandler(std::function<void(const QString &)> handler)
{
    testErrorHandler() = std::move(handler);
    // An empty handler leaves the table's current unexpectedError in place.
    if (testErrorHandler())
        current().unexpectedError = testErrorHandler();
}

MsgAnswer MsgBox(const QString &text, MsgButtons buttons, const QString &title)
{
    return current().messageBox(text, buttons, title);
}

void EndProgram(int code)
{
    current().endProgram(code);
    endNow(code);   // a hook that returns still ends the program
}

void AtProgramEnd(std::function<void()> action)
{
    // The actions run only from endNow, in the order they were added.
    endActions().push_back(std::move(action));
}

void ReportUnexpectedError(const QString &detail)
{
    current().unexpectedError(detail);
}

QDate Today()
{
    return current().today();
}
QDateTime Now()
{
    return current().now();
}
void Beep()
{
    current().beep();
}

}   // namespace platform

#include "hooks.moc"
