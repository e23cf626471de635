#include "support/at_open.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>

namespace testsupport {
namespace {

struct State {
    // Whether an action is armed: every opening of the test program passes here, most without
    // taking the lock.
    std::atomic<bool> armed{false};
    std::mutex lock;
    QByteArray path;   // empty: disarmed
    std::function<void()> action;
    bool met = false;
};

State &state()
{
    static State s;
    return s;
}

// A path as the layer compares it: absolute, without "." or "..", whatever the program wrote.
QByteArray CleanPath(const QByteArray &path)
{
    return QFile::encodeName(
        QDir::cleanPath(QFileInfo(QFile::decodeName(path)).absoluteFilePath()));
}

// Runs the action armed for `path`, once, outside the lock: the action may itself open files.
void BeforeOpen(const char *path)
{
    State &s = state();
    if (!s.armed.load())
        return;
    std::function<void()> action;
    {
        const std::lock_guard<std::mutex> held(s.lock);
        if (s.path.isEmpty() || !path || s.path != CleanPath(path))
            return;
        s.path.clear();
        s.armed = false;
        s.met = true;
        action = std::move(s.action);
    }
    if (action)
        action();
}

template <typename Fn>
Fn System(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// The mode of an open call, which only a file it may make passes.
mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t)
                                                                      : 0;
}

}   // namespace

void BeforeOpening(const QString &nativePath, std::function<void()> action)
{
    State &s = state();
    const std::lock_guard<std::mutex> held(s.lock);
    s.path = nativePath.isEmpty() ? QByteArray() : CleanPath(QFile::encodeName(nativePath));
    s.action = std::move(action);
    s.met = false;
    s.armed = !s.path.isEmpty();
}

bool OpeningMet()
{
    const std::lock_guard<std::mutex> held(state().lock);
    return state().met;
}

}   // namespace testsupport

// The system's calls, answered here first (a definition in the program comes before the C
// library's for every library the program loads).
extern "C" int open(const char *path, int flags, ...)
{
    using Fn = int (*)(const char *, int, ...);
    static const Fn system = testsupport::System<Fn>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = testsupport::ModeOf(flags, arguments);
    va_end(arguments);
    testsupport::BeforeOpen(path);
    return system(path, flags, mode);
}

// The same call under its large-file name (one call on a 64-bit system).
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));
