// The table cursors against plain SQLite on the big year: writing the lines with their account
// totals, walking them in account order, one account's lines, random piece-line seeks, and the
// recalculation of totals against the same rebuild in SQL in the same process (and, as before,
// the sqlite3 shell's GROUP BY of the same file).
#pragma once

#include "bench/big_year.h"
#include "bench/figures.h"

namespace bench {

class BigYearSession;

// Writes two dossier files in `folder` from `lines` (through the cursors, and by plain
// statements), then walks and seeks the first. `agree` says whether both sides read the same.
QList<Figure> CursorFigures(const QString &folder, const BigYear &year,
                            const QList<EntryLine> &lines, bool &agree);

// Recalculates the session's dossier (leaving it closed); `agree` says whether the totals it
// wrote are those the shell's GROUP BY gives and those the dossier was written with, and whether
// the SQL rebuild wrote the same totals and year counters.
Figure RecalculationFigure(BigYearSession &session, bool &agree);

}   // namespace bench
