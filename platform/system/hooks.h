// The one place where the program meets the outside world in a way a test must control:
// message boxes, modal windows, choosers, opening a document, the clock, the beep and the end of
// the program. The running program gets Qt's behaviour; tests replace single hooks.
#pragma once

#include "platform/system/run_program.h"

#include <QDate>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QWidget;
class QPrinter;
class QFont;

namespace platform {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgAnswer { OK, Cancel, Yes, No };

// Title given to message boxes that bear none of their own.
inline constexpr const char *ProgramTitle = "Compta Tavrin";
inline constexpr const char *LibraryTitle = "morvex";

// Thrown by the test hook of endProgram(): a test can see that the program would have ended.
struct ProgramEnded : std::runtime_error {
    explicit ProgramEnded(int code) : std::runtime_error("program ended"), exitCode(code) {}
    int exitCode;
};

struct FileChoice {
    QString title;
    QString folder;
    QString filter;   // Qt filter text, e.g. "Fichiers CSV (*.csv)"
};

struct Hooks {
    // text, buttons, title (empty: the default title) -> the answer.
    std::function<MsgAnswer(const QString &, MsgButtons, const QString &)> messageBox;
    // Shows a window modally and returns when it is hidden; the default runs a local event loop.
    std::function<void(QWidget *)> showModal;
    std::function<QString(const FileChoice &)> chooseOpenFile;   // empty: cancelled
    std::function<QString(const QString &title, const QString &start)> chooseFolder;
    std::function<bool(QPrinter &)> choosePrinter;                // false: cancelled
    std::function<QStringList()> printQueues;                     // the system's, default first
    std::function<bool(QFont &)> chooseFont;                      // false: cancelled
    std::function<bool(const QString &pathOrUrl)> openDocument;   // shell "open"
    std::function<QDate()> today;
    std::function<QDateTime()> now;
    std::function<void()> beep;
    // Ends the process at once, with no unload code run. Never returns.
    std::function<void(int)> endProgram;
    // Runs an outside program and waits for it (the spreadsheet of the export): its exit status,
    // -1 when it could not run.
    std::function<int(const ProgramRun &)> runProgram;
    // Makes what a file descriptor has written safe on the disk (the system's data sync); for a
    // folder's descriptor, the entries renamed or created in it. False when the system reports a
    // failure, errno then holding its number.
    std::function<bool(int fd)> syncFile;
    // Reads up to `size` bytes of the file open as `fd` from `offset` on, as the system's pread:
    // how many were read (0 at the end of the file), -1 when the system refused, errno then
    // holding its number (EIO: the disk could not read them).
    std::function<qint64(int fd, void *into, qint64 size, qint64 offset)> readFile;
    // Which file the name `nativePath` gives, its links followed: the device it lies on and its
    // number there (the system's stat); false when the name gives none. The program knows a file
    // by them whatever the path that leads to it, but for a folder reached through another file
    // system (a share of the home, a mount of it again), which shows its files under numbers of
    // its own.
    std::function<bool(const QString &nativePath, quint64 &device, quint64 &inode)> fileIdentity;
    // An error no procedure of the program expected (a window's load step that failed, an error
    // escaping an event handler); `detail` is the error's own text, for tests and logs. The
    // program's hook tells the user the operation could not finish and the program goes on;
    // the test programs make it fail the running test.
    std::function<void(const QString &detail)> unexpectedError;
    // The part of the screen the program's windows may take (the primary screen less the
    // desktop's panels), in pixels; empty when there is no screen.
    std::function<QRect()> screenArea;
};

// The hooks in force. Tests may assign single members; resetHooks() puts Qt's back.
Hooks &hooks();
void resetHooks();
// Test mode: every hook that would block or leave the process is replaced by one that does not:
// message boxes answer OK/Yes, choosers cancel, the system has no print queue, the end of the
// program throws ProgramEnded, an unexpected error goes to the handler the test program gave
// (failing the running test), and the screen is one of 1024 x 768 pixels.
void useTestHooks();
void setTestUnexpectedErrorHandler(std::function<void(const QString &detail)> handler);

// Shorthands used by the whole program.
MsgAnswer MsgBox(const QString &text, MsgButtons buttons = MsgButtons::OK,
                 const QString &title = QString());
[[noreturn]] void EndProgram(int code = 0);
// Work done by the real end of the program just before the process goes, below every window
// (no unload code runs): the open databases are closed so that no journal is left beside them.
// The test hook of endProgram() does none of it.
void AtProgramEnd(std::function<void()> action);
// Reports an error no procedure expected through the hook above.
void ReportUnexpectedError(const QString &detail = QString());
QDate Today();
QDateTime Now();
void Beep();

}   // namespace platform
