// The receipts import on the big year: a receipts file of 50,000 lines checked (read, check,
// grid), against the sqlite3 shell's ".import" of the same file into a plain table, and imported,
// against plain SQLite writing the same lines into the entry table with its indexes (and, as
// before, the shell's ".import").
#pragma once

#include "bench/figures.h"

namespace bench {

class BigYearSession;

// Imports into the session's year; leaves the dossier closed.
QList<Figure> ReceiptsFigures(BigYearSession &session, int lines = 50000);

}   // namespace bench
