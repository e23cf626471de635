// The holds and the moves of a repair: the damaged file held against every other opening while
// it is read, and the repaired file put at its name, the damaged one beside it.
#pragma once

#include "platform/repair/repair_report.h"

#include <QString>
#include <optional>
#include <sys/stat.h>

namespace platform::db::repairing {

// A free name for the damaged file beside the repaired one: `base`, or `base`.N.
QString freeName(const QString &base);

// Tells the watch, when set, that `step` was reached.
void reached(RepairMove step);

// The damaged file held against every other opening from before it is read until the repaired
// file has its name, so that no other running copy writes into it meanwhile. The engine's own
// lock would not do: the process lets it go as soon as it closes any descriptor of the file (the
// reading of its pages does), so the lock is one of this descriptor's (an open file description's
// lock), on the engine's lock bytes, where every opening of the engine meets it.
// The file held is the one read and the one moved aside: the name may give another file by the
// time the hold is taken (another running copy repaired it meanwhile), and that one is not this
// repair's to read.
class SourceHold {
public:
    SourceHold(const QString &nativePath, std::optional<FileIdentity> judged);
    ~SourceHold();
    SourceHold(const SourceHold &) = delete;
    SourceHold &operator=(const SourceHold &) = delete;

    // The held file by a name of its own, whatever the name it had gives now.
    QString ReadPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
    int Descriptor() const { return fd_; }

    // Throws RepairFailure at Replaced when the name no longer gives the held file, at Written
    // when the held file was written since the hold was taken (its size, its modification time
    // or its change time moved).
    void CheckUnchanged() const;
    // Told once the repair linked the held file aside, which moves its change time: throws at
    // Written when anything else moved, and takes the file as it is now for the later looks.
    void LinkedAside();
    // Whether `nativePath` gives the held file.
    bool Is(const QString &nativePath) const;

private:
    static DbError busy(const QString &nativePath);
    static RepairFailure replaced(const QString &nativePath);
    static RepairFailure written(const QString &nativePath);

    QString path_;
    int fd_ = -1;
    struct stat held_ = {};
};

// The fresh file and the journal of its writes go; a journal left beside a fresh file of the same
// name would be played back into it.
void removeFresh(const QString &fresh);

// The damaged file goes aside as `damaged` while keeping its name, then every journal it left
// goes beside it (a journal left at the name would be played back into the repaired file), then
// the fresh file is renamed over the name, which the system does at once: the name holds the
// damaged file or the repaired one at every instant. The folder is then synced, so that the
// moves outlive a power cut. On a failure every move made so far is undone, the fresh file
// removed.
// Nothing is moved unless the name still gives the held file, unwritten since it was read: the
// last look is taken just before the rename, after which the name is the repaired file's.
void putInPlace(SourceHold &hold, const QString &path, const QString &fresh,
                const QString &damaged);

}   // namespace platform::db::repairing
