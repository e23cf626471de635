// A database file copied as one whole and proved sound: no other process can write the file
// while it is copied (the copy is taken under a read transaction, or under the lock of the
// opening that holds it), and the copy itself gets the full check (its indexes against its rows)
// before it takes its name. A copy taken so that checks sound proves its source was; one that
// does not proves its source damaged, and replaces nothing. A copy made before the source's last
// repair (platform/db/repair_stamp.h) is never replaced: it is kept beside, under a name of its
// own.
#pragma once

#include "platform/system/write_back.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {

class Database;

enum class CopyOutcome {
    Copied,     // the copy is sound and has the name `to`, on the disk
    Damaged,    // the copy's check found it damaged, and so its source: `to` is as it was
    Held,       // another process writes the file (it holds the file's lock): nothing copied
    Failed,     // the copy failed: `to` is as it was
    Itself,     // `to` is, or would replace, a live file (`from` or another one named), whatever
                // the paths: nothing written there
    Taken,      // another program put a file or a link at the name of the partial copy as it was
                // made, or in its place once made: nothing written through it, `to` as it was
    LinkLoop,   // the path of `to`'s folder leads nowhere, its links looping back: nothing written
};

struct DatabaseCopy {
    CopyOutcome outcome = CopyOutcome::Failed;
    // For Failed: the disk's cause of a failed write; none when the disk could not read a file.
    std::optional<WriteFault> fault;
    // For Copied: the name the earlier copy now has, kept because it was made before the
    // source's last repair; empty when none was kept.
    QString kept;
    // For Itself: the live file that `to` is or would replace.
    QString live;
    // How long the copy and its check took, in milliseconds.
    double copyMs = 0;
    double checkMs = 0;
};

// Copies the database file `from` to `to` through PartialCopyOf(to), checked in full. With
// `open`, the opening of `from` that this process holds, the copy is taken under its lock (no
// transaction may be open on it), once a journal that a failed commit left is played back;
// otherwise under a read transaction of its own, which waits a few seconds for another process's
// write to end before the file counts as held. The first read of `from`, as the check of the
// copy, is made again once when the disk failed it: a fault that passed is no fault. Never
// replaces a live file, `from` itself or one of `alsoLive` (platform/db/live_files.h): `to` is
// judged before the copy and again just before the copy takes its name. The partial copy is
// always a file the copy made new (platform::CreateNewFile), and takes the name `to` only while
// its name still gives that very file: nothing is ever written through a name another program
// put there.
DatabaseCopy CopyDatabase(const QString &from, const QString &to, Database *open = nullptr,
                          const QStringList &alsoLive = {});

}   // namespace platform::db
