// Opening and repairing the databases: the control database "tavctl.mdb" of the base folder, with
// the delivered templates applied first, and the chosen dossier's "tavcptdb.mdb".
#pragma once

#include <QString>

namespace app {

// The native path of DossierFolder's "tavcptdb.mdb".
QString DossierPath();

// Applies the templates found in BaseFolder, opens "tavctl.mdb" into DbControl with RsAgent,
// RsDossier and RsSauv (sauv gets its one row when empty). On failure repairs once; when that
// fails too, says "Pb base de données tavtcl.mdb - illisible - procèder à une restauration" and
// returns false. A write or a template's copy that the disk refused is told as a disk fault,
// nothing repaired, and the result is false. A file the system does not let be written opens
// (sauv's row then held in memory), and is told so.
bool OpenControlDatabase();
// The same, for the control database opened again while the program runs: that it may not be
// written was told at the program's start, and is not told again.
bool ReopenControlDatabase();
// Repairs "tavctl.mdb" and opens it with its three cursors; false on any failure.
bool RepairControlDatabase();
// Opens DossierFolder's "tavcptdb.mdb" into DbDossier with the twelve dossier cursors, and makes
// sure entete has its row (RsEntete left on it; held in memory when the file may not be
// written, which is then told). On failure says the file is damaged, repairs it
// and tries once more; false when that fails too. The opening waits for the quick check only;
// the full check runs on a worker, and damage it finds is told as it is found and repaired at
// the next opening of the file (which then checks it in full first).
bool OpenDossierDatabase();

// Close the cursors and the database, and clear ControlDbOpen / DossierDbOpen.
void CloseControlDatabase();
void CloseDossierDatabase();

}   // namespace app
