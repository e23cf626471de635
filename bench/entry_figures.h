// The month list and the validation on the big year: the month list of the busiest month of the
// expenses, and the time per listed line for a small and a large month (their ratio shows whether
// the build stays linear in the month's lines); saving and rewriting a six-line piece; deleting
// the last piece; validating every month of both journals, against a plain SQLite UPDATE of the
// same rows in one transaction; the checks that the pieces validated, and those of the year
// closed, balance, against the validation itself.
#pragma once

#include "bench/figures.h"

namespace bench {

class BigYearSession;

// Changes the session's dossier (January of the expenses thinned, pieces deleted, every line
// validated) and leaves it closed.
QList<Figure> EntryFigures(BigYearSession &session);

}   // namespace bench
