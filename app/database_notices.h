// What the user is told about a database of the program when something other than a plain
// opening happened: another running copy holds it, a template was refused, the check made while it
// was open found it damaged, a write to it was refused, a repair was made (and what it
// recovered), or a repair could not be made.
#pragma once

#include "platform/db/repair.h"
#include "platform/system/write_back.h"

#include <QString>
#include <optional>

namespace app {

// Paths are given as the user sees them ("/home/u/Tavrin-cpt/tavctl.mdb").
QString AlreadyOpenNotice(const QString &path);
QString RefusedTemplateNotice(const QString &path);
// The check made while the database was open found it damaged: nothing more is written to it,
// and it is repaired at its next opening when it could be marked for it (else its folder,
// `folder`, refuses writing, and the user is told what to do). `refusedWrite`: the news comes
// with the first write it refused, which is said not to have been saved.
QString DamageFoundNotice(const QString &path, const QString &folder, bool marked,
                          bool refusedWrite = false);
// The opening's own write was refused by the disk (`fault`): the file is sound, nothing of it
// changed, and it is not repaired.
QString DiskFaultAtOpeningNotice(const QString &path, std::optional<platform::WriteFault> fault);
// A write to the database was refused, nothing of it written: the database was found damaged
// while open (FoundDamaged is told by DamageFoundNotice instead), or another program still
// reads it.
QString WriteRefusedNotice(const QString &path, platform::db::WriteRefusal why);

// The dossier totals after a repair: recalculated (in the repaired file, before it took the
// damaged one's place), kept as the repair read them when the lines could not give them (`why`,
// in the user's words, empty when no line explains it), or not concerned (the control
// database).
struct TotalsAfterRepair {
    enum State { NotConcerned, Recalculated, Kept } state;
    QString why;
};

// A piece of the repaired dossier that the user should check against the papers: it lost
// lines, or its debits and credits no longer agree.
struct PieceToCheck {
    qint64 numex = 0;
    QString jocod;
    qint64 pinum = 0;
    bool operator==(const PieceToCheck &) const = default;
};

// The repair was made: the damaged file kept beside (its name); for each kind of row that lost
// some, in the user's words, how many were kept and how many were seen on disk but could not
// be read; the pieces to check; and what to do.
QString RepairedNotice(const QString &path, const platform::db::RepairReport &report,
                       TotalsAfterRepair totals, bool reopened,
                       const QList<PieceToCheck> &pieces = {});
// The repair stopped at `step`; the files are as they were. `fault`: the disk's cause, when it
// refused the repaired file's writes, a move of the files or the sync of their folder.
QString RepairFailedNotice(const QString &path, platform::db::RepairStep step,
                           std::optional<platform::WriteFault> fault = {});

}   // namespace app
