// The mark left beside a database file that the check made while it was open found damaged
// ("tavcptdb.mdb.to-repair" beside "tavcptdb.mdb"): the file's next opening, in this run of the
// program or a later one, checks it in full and so sends it to the repair. The mark goes once an
// opening has found the file sound (repaired, perhaps).
#pragma once

#include <QString>

namespace platform::db {

// Writes the mark; false when it could not be written (a folder that refuses writing, a full
// disk), and the next opening will then not know.
bool MarkDamaged(const QString &nativePath);
bool IsMarkedDamaged(const QString &nativePath);
void ForgetDamage(const QString &nativePath);

}   // namespace platform::db
