// The piece numbers a repair found given in years that lost their row: kept beside the dossier's
// file ("tavcptdb.mdb.numeros-exercices-perdus") until each such year is created again, whose
// counters then start above them, so that no number is given twice. The lines that bore them may
// be lost with the year's row: the repaired file alone no longer knows of them.
#pragma once

#include "app/piece_counters.h"

#include <QMap>
#include <QString>

namespace app {

// Keeps `numbers` (by year) beside `dossierPath`, each above what was kept for its year before.
// False when the disk refused it.
bool KeepNumbersOfLostYears(const QString &dossierPath, const QMap<qint64, PieceCounters> &numbers);

// The numbers kept for year `numex`; zeros when none.
PieceCounters NumbersOfLostYear(const QString &dossierPath, qint64 numex);

// Year `numex` has a row again: its numbers are in its counters, and go.
void ForgetNumbersOfLostYear(const QString &dossierPath, qint64 numex);

}   // namespace app
