// Backup: copies the control database and the database of every dossier into a folder the user
// types, and remembers that folder in the control table sauv. The databases are closed for the
// copy and opened again afterwards.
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

// Closes both databases, copies "tavctl.mdb" and each listed dossier's "tavcptdb.mdb" into the
// folder (a dossier in a subfolder named by its code), and opens the databases again. A copy is
// written beside its target first, so an earlier backup is replaced only by a complete copy, and
// only by the copy of a database that the check its opening makes finds sound: a damaged one is
// not copied, and the user is told to open it (which repairs it) before the next backup.
// Says "sauvegarde OK" when all went well; a copy that failed or was not made, and a dossier
// passed over because its code is no folder name (IsValidDossierCode), are reported after the
// reopening instead.
// When a database cannot be reopened: its message, CloseAfterBackup true (and for the dossier
// FiscalYearOpen false, DossierCode empty, DossierFolder back to BaseFolder).
void BackupDatabases(const QString &folder);

}   // namespace app
