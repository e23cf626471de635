// The reconciliation workspace of the busiest bank account under reconciliation of the big year,
// a statement a month: its full rebuild against a plain SQLite walk of the account's lines, and
// one drag and drop of a row between two statement blocks (which does not rebuild).
#pragma once

#include "bench/figures.h"

namespace bench {

class BigYearSession;

// Leaves the session's dossier closed; the drops moved rows back where they were.
QList<Figure> ReconciliationFigures(BigYearSession &session);

}   // namespace bench
