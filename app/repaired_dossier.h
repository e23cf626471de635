// What a repaired dossier still needs before it takes the damaged one's place: its piece
// counters kept above every number the damaged file held (a number already filed with the tax
// office is never given again), and the pieces the user should check against the papers.
#pragma once

#include "app/database_notices.h"

#include <QList>
#include <QMap>

namespace app {

// The last piece number of each journal of each year, as the open dossier's year rows hold them.
struct PieceCounters {
    qint64 pinumd = 0;   // journal "DP"
    qint64 pinumr = 0;   // journal "RC"
};
QMap<qint64, PieceCounters> ReadPieceCounters();

// Raises, in one act, each year's counters of the open dossier that fell below `floor`. Throws
// when the write fails.
void KeepPieceCountersAtLeast(const QMap<qint64, PieceCounters> &floor);

// The pieces of the open dossier whose debits and credits differ, in piece order.
QList<PieceToCheck> UnbalancedPieces();

}   // namespace app
