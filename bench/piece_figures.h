// Saving pieces on the big year: a new six-line piece checked and written, and the same piece
// rewritten as a draft, each in one transaction with its totals and the journal's counter.
#pragma once

#include "bench/figures.h"

namespace bench {

struct BigYear;

// Needs the dossier open on the working year; leaves it as it found it (the pieces it saved are
// deleted again, unmeasured).
QList<Figure> PieceFigures(const BigYear &year);

}   // namespace bench
