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

// "Ok sauv.": a folder that cannot be used gets "Chemin non retrouvé ou périphérique
// indisponible!" and false, with nothing written. Otherwise the text as typed goes into
// sauv.chemin, the backup runs (BackupDatabases) and the result is true.
bool SaveToFolder(const QString &typed);

// Copies "tavctl.mdb" and each listed dossier's "tavcptdb.mdb" into the folder (a dossier in a
// subfolder named by its code, made when missing). No other process can write a database while
// it is copied: the open dossier is copied under the program's own lock, the others under a
// read transaction (platform/db/database_copy.h); the control database is closed for its copy
// and opened again. A copy is written beside its target first and checked as an opening checks
// a file, so an earlier backup is replaced only by a complete copy that is sound: a damaged
// database is not copied, and the user is told to open it (which repairs it) before the next
// backup; the open dossier found damaged is closed and opened again, and so repaired, before
// the user is told. Says "sauvegarde OK" when all went well; a copy that failed or was not made
// (a database damaged, held by another process that writes it, or missing), and a dossier
// passed over because its code is no folder name (IsValidDossierCode), are reported instead,
// once the databases are open again.
// When a database cannot be reopened: its message, CloseAfterBackup true (and for the dossier
// FiscalYearOpen false, DossierCode empty, DossierFolder back to BaseFolder).
void BackupDatabases(const QString &folder);

}   // namespace app
