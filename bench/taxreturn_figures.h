// The balance of accounts and the 2035-A return of the big year, with its chart grown to several
// hundred accounts. Both read the account totals, not the lines: each is timed against plain
// SQLite reading the chart joined to the year's totals (and, as before, a walk of the year's
// lines).
#pragma once

#include "bench/figures.h"

namespace bench {

class BigYearSession;

// Adds `extraAccounts` accounts with totals to the session's dossier (which it leaves closed),
// then measures; each figure is the median of `repeats`, run in turn with its reference.
QList<Figure> TaxReturnFigures(BigYearSession &session, int extraAccounts = 400, int repeats = 5);

}   // namespace bench
