/*
 * Intercepts rename, renameat and renameat2 in the test program and refuses one chosen rename with
 * a chosen errno, without calling the system's own. One mutex-guarded State is shared.
 * ArmNthRenameFailure resets it, Refused counts and decides on each call, and RenamesCounted and
 * RenameFailed report afterwards. Each interceptor finds the next definition of its call with
 * dlsym(RTLD_NEXT) and forwards every rename that is not refused.
 */
#include "support/failing_rename.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>

namespace testsupport {
namespace {

struct State {
    std::mutex lock;
    QByteArray folder;   // empty: disarmed
    int nth = 0;
    int error = EIO;
    int counted = 0;
    bool failed = false;
};

State &state()
{
    static State s;
    return s;
}

// Whether the rename to `to` is the armed one, which is then refused with its error in errno.
bool Refused(const char *to)
{
    State &s = state();
    const std::lock_guard<std::mutex> held(s.lock);
    if (s.folder.isEmpty() || !to)
        return false;
    // Compares the absolute folder of the new name, encoded as the armed folder was, so
    // "/tmp/x/a.db" matches an armed "/tmp/x".
    const QString folder = QFileInfo(QFile::decodeName(to)).absolutePath();
    if (QFile::encodeName(folder) != s.folder)
        return false;
    // Only renames into that folder are counted; with nth 0 the count starts above 0 and never
    // matches, so nothing is refused.
    if (++s.counted != s.nth)
        return false;
    s.failed = true;
    errno = s.error;
    return true;
}

template <typename Fn>
Fn System(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}   // namespace

void ArmNthRenameFailure(const QString &folder, int n, int systemError)
{
    State &s = state();
    const std::lock_guard<std::mutex> held(s.lock);
    // An empty QByteArray here is what Refused treats as disarmed.
    s.folder = folder.isEmpty() ? QByteArray()
                                : QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    s.nth = n;
    s.error = systemError;
    s.counted = 0;
    s.failed = false;
}

int RenamesCounted()
{
    const std::lock_guard<std::mutex> held(state().lock);
    return state().counted;
}

bool RenameFailed()
{
    const std::lock_guard<std::mutex> held(state().lock);
    return state().failed;
}

}   // namespace testsupport

// The system's calls, answered here first (a definition in the program comes before the C
// library's for every library the program loads).
extern "C" int rename(const char *from, const char *to)
{
    using Fn = int (*)(const char *, const char *);
    // The lookup runs once, on the first call, in a static local initialised once even across
    // threads.
    static const Fn system = testsupport::System<Fn>("rename");
    return testsupport::Refused(to) ? -1 : system(from, to);
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    using Fn = int (*)(int, const char *, int, const char *);
    static const Fn system = testsupport::System<Fn>("renameat");
    return testsupport::Refused(to) ? -1 : system(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to,
                         unsigned flags)
{
    using Fn = int (*)(int, const char *, int, const char *, unsigned);
    static const Fn system = testsupport::System<Fn>("renameat2");
    return testsupport::Refused(to) ? -1 : system(fromFolder, from, toFolder, to, flags);
}
