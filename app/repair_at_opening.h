// A repair made at the opening of a database: run, marked until it is told, and told when an
// opening cut short could not; and what an opening tells when its repairs gave up.
#pragma once

#include "platform/db/database.h"
#include "platform/repair/repair.h"
#include "platform/system/write_back.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace app {

// The repair's failure at its rebuild: of the disk's kind when the disk explains it.
platform::db::RepairFailure RebuildRefused(const QString &what,
                                           std::optional<platform::WriteFault> fault);

// How a repair went: made (its report), stopped and told, or given up because the file at the
// name is no longer the one judged damaged (another running copy of the program has it) or
// because another program wrote the file while it was repaired.
struct RepairEnd {
    std::optional<platform::db::RepairReport> report;
    bool replaced = false;
    qint32 stamp = 0;   // the repaired file's (platform/db/repair_stamp.h)
    bool written = false;
};

// Repairs the file that `judged` gives (the one the opening found damaged) and says how it went.
// A control database from which nothing could be read is left to the caller's own message; a
// file another copy of the program replaced meanwhile is left to the caller, who judges the file
// at the name again; so is a file another program wrote meanwhile. The mark of a
// repair not yet told goes with the repair that wrote it when it gives up, and only then: the
// mark of another copy's repair is left for that repair to be told.
RepairEnd RepairFile(
    const QString &path, const QList<platform::db::TableDef> &schema, bool control,
    std::optional<platform::db::FileIdentity> judged,
    const std::function<void(const QString &, const platform::db::RepairReport &)> &finish = {});

// Tells the repair that an opening cut short made and never told, when the file opened now,
// through `db`, is the one it repaired (the dossier `code`'s, or the control database for none):
// a file put at the name since (a backup put back by hand) was not repaired, and a mark that
// holds no stamp tells of no repair. Either way the mark goes. True when a repair was told.
bool TellUntoldRepair(const QString &nativePath, platform::db::Database &db, const QString &code);

// Shows `notice`, which tells the repair of the file at `nativePath`, and takes its mark away as
// soon as the notice is on the screen: a program ended before the notice showed tells it at the
// next opening, and one ended afterwards never tells it again.
void TellRepairOnce(const QString &nativePath, const QString &notice);

// Tells, when `last` gave up and the file at the name then opened, what became of that repair,
// unless a repair was told already (`told`).
void TellOvertakenRepair(const QString &path, const RepairEnd &last, bool told);

// What the opening tells when the last of its repairs gave up (`last`), the file judged again
// as often as it is.
QString GaveUpNotice(const QString &path, const RepairEnd &last);

}   // namespace app
