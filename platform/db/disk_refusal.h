// Damage or the disk: the engine answers "database disk image is malformed" (SQLITE_CORRUPT) both
// for a page that holds nonsense and for one the system could not read (its file layer reports
// an I/O error there as damage). Before a file is believed damaged, its pages are read as the
// repair reads them (through hooks().readFile, a refused read made again): a page the disk still
// refuses makes the failure a read fault, told « erreur de lecture », and nothing is repaired.
// The opening, the writes and reads of an open file, the backup's copy and the check made while
// working all judge the engine's word here.
#pragma once

#include "platform/db/definitions.h"

#include <QString>

namespace platform::db {

// Reads the file open as `descriptor` from its start to its end: true when the disk refuses one
// of its bytes, even read again. A file that ends sooner than it did is no refusal.
bool DiskRefusesAPage(int descriptor);

// `kind` as it is to be believed of the database file `nativePath`: Damaged is a ReadError when
// the disk refuses a page of the file; every other kind stays as it is. `descriptor`: one the
// caller keeps open on the file, or -1; then the one a connection of this process that holds the
// file keeps (Connection::keptDescriptor), or else one opened for the reading alone (closing a
// descriptor lets go of every lock the process holds on the file).
DbErrorKind BelievedKind(DbErrorKind kind, const QString &nativePath, int descriptor = -1);

}   // namespace platform::db
