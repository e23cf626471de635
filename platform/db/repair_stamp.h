// The stamp a repair leaves in the file it rebuilt: the minute of the repair, in the header's
// application id, which nothing else of the program uses. It travels with every copy of the
// file, and the user cannot lose it as one loses a file beside the database: a backup copy that
// bears an older stamp than its database was made before that database's last repair, and is
// the one copy that can give back what the repair lost (platform/db/database_copy.h keeps it).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform::db {

// The stamp of the file, read from its header without opening it as a database: 0 when it bears
// none, or when it is no database (too short to hold a header). A file a connection of this
// process holds is read through that connection (HolderOf, connection.h): closing the file read
// would let go of the engine's locks on it.
qint32 RepairStampOf(const QString &nativePath);

// Stamps the repaired file `nativePath` with the minute `when`, and always above `previous`, the
// stamp of the file it replaces (two repairs within one minute are two). Throws DbError, of the
// disk's kind when the disk refused the write. Gives the stamp written.
qint32 StampRepaired(const QString &nativePath, const QDateTime &when, qint32 previous);

// Whether the backup's copy `copy` is kept aside, rather than replaced, by a copy of a file of
// stamp `stamp`: it is there, and was made before that file's last repair.
bool MadeBeforeRepair(const QString &copy, qint32 stamp);

// The day of the repair a stamp records (`today` for a stamp that says a later day: a header
// the damage wrote).
QDate RepairDateOf(qint32 stamp, const QDate &today);

// The name under which the copy `copy` of a backup made before a repair of the day `repaired`
// is kept ("tavcptdb.mdb.avant-reparation-20240315"), with ".2", ".3"... after it when a copy
// of that name is there already: a kept copy is never replaced.
QString KeptCopyName(const QString &copy, const QDate &repaired);

}   // namespace platform::db
