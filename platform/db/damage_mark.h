// The mark left beside a database file that the check made while it was open found damaged
// ("tavcptdb.mdb.to-repair" beside "tavcptdb.mdb"): the file's next opening, in this run of the
// program or a later one, checks it in full and so sends it to the repair. The mark goes once an
// opening has found the file sound (repaired, perhaps).
#pragma once

#include "platform/system/write_back.h"

#include <QString>
#include <optional>

namespace platform::db {

// Writes the mark; false when it could not be written (a folder that refuses writing, a full
// disk), and the next opening will then not know.
bool MarkDamaged(const QString &nativePath);
bool IsMarkedDamaged(const QString &nativePath);
void ForgetDamage(const QString &nativePath);

// The mark left beside a database file whose repaired file takes the name before the user is told
// what the repair kept ("tavcptdb.mdb.untold-repair"): an opening cut short between the two (a
// power cut, the program ended from outside) leaves it, and the next opening, finding a sound
// file, still tells that a repair was made. It goes once the repair is told, or undone. It holds
// the repaired file's stamp (repair_stamp.h), so that a file put at the name since (a backup put
// back by hand) is not told as repaired. It is synced with its folder before the repaired file
// takes the name, so that a power cut never leaves it empty. Writing it gives the disk's fault
// when it could not be written; reading it gives the stamp, 0 when the mark holds none, and nothing without a mark.
std::optional<WriteFault> MarkRepairUntold(const QString &nativePath, qint32 stamp);
std::optional<qint32> UntoldRepairStamp(const QString &nativePath);
void ForgetRepairUntold(const QString &nativePath);
// The mark goes only while it holds `stamp`: a repair that gave up takes its own mark away, never
// the mark of another copy's repair, which is still to be told.
void ForgetRepairUntold(const QString &nativePath, qint32 stamp);

}   // namespace platform::db
