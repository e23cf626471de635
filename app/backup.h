// Backup: copies the control database and the database of every dossier into a folder the user
// types, and remembers that folder in the control table sauv.
#pragma once

#include <QString>

namespace app {

// The folder typed with one trailing "\" removed.
QString BackupFolder(const QString &typed);
// The folder (program or native form) exists and a file can be written in it.
bool IsUsableBackupFolder(const QString &folder);

// sauv.chemin of the one row of RsSauv: the folder of the last backup, empty when none (or Null).
QString RememberedBackupFolder();

// The name, as the user sees it, under which the next backup keeps the copy of the database
// `nativePath` (the dossier `code`'s, or the control database's when `code` is empty) that the
// remembered backup folder holds, made before its last repair, the one of `repairStamp`
// (platform/db/repair_stamp.h); empty when that folder holds none.
QString CopyKeptAtNextBackup(const QString &nativePath, const QString &code, qint32 repairStamp);

// "Ok sauv.": a folder that cannot be used gets "Chemin non retrouvé ou périphérique
// indisponible!" and false, with nothing written. Otherwise the text as typed goes into
// sauv.chemin, the backup runs (BackupDatabases) and the result is true.
bool SaveToFolder(const QString &typed);

// Copies "tavctl.mdb" and each listed dossier's "tavcptdb.mdb" into the folder (a dossier in a
// subfolder named by its code, made when missing). No other process can write a database while
// it is copied: the open dossier is copied under the program's own lock, the others under a
// read transaction (platform/db/database_copy.h); the control database is closed for its copy
// and opened again. A copy is written beside its target first and checked in full (its indexes
// against its rows), so an earlier backup is replaced only by a complete copy that is sound: a damaged
// database is not copied, and the user is told to open it (which repairs it) before the next
// backup; the open dossier found damaged is closed and opened again, and so repaired, before
// the user is told. A copy made before its database's last repair is never replaced: it is kept
// beside the new one (platform/db/database_copy.h), and the message says under which name.
// Says "sauvegarde OK" when all went well; a copy that failed or was not made
// (a database damaged, held by another process that writes it, or missing), and a dossier
// passed over because its code is no folder name (IsValidDossierCode), are reported instead,
// once the databases are open again.
// When a database cannot be reopened: its message, CloseAfterBackup true (and for the dossier
// FiscalYearOpen false, DossierCode empty, DossierFolder back to BaseFolder).
// How long the steps of a backup took, in milliseconds.
struct BackupPhases {
    double copyMs = 0;      // the dossiers' copies
    double checkMs = 0;     // the full checks of those copies
    double controlMs = 0;   // the control database: closed, copied, checked and opened again
};
void BackupDatabases(const QString &folder, BackupPhases *phases = nullptr);

}   // namespace app
