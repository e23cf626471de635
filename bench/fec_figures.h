// The FEC file of the big year, written with its notice, against plain SQLite in the same process
// writing the same lines with the same formatting to a file; and, as before, against the sqlite3
// shell exporting the same columns to a "|"-separated file.
#pragma once

#include "bench/figures.h"

namespace bench {

class BigYearSession;

// Stamps the session's year as having its FEC; leaves the dossier closed.
QList<Figure> FecFigures(BigYearSession &session);

}   // namespace bench
