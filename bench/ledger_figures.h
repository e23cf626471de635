// The journals and ledgers of the big year, each built into its grid, against a plain SQLite walk
// of the same lines in the same order.
#pragma once

#include "bench/figures.h"

namespace bench {

// The dossier is open (BigYearSession::Open); `plainFile` is a copy of it made before it was
// opened, walked by plain SQLite. `bank` is the account of the account detail.
QList<Figure> LedgerFigures(const QString &plainFile, int numex, const QString &bank);

}   // namespace bench
