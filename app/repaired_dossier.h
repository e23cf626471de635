// What a repaired dossier still needs before it takes the damaged one's place: its piece
// counters kept above every number the damaged file held, a kept line bears or its indexes give (a number already
// filed with the tax office is never given again), and what its books say the user should check
// against the papers.
#pragma once

#include "app/database_notices.h"
#include "app/piece_counters.h"
#include "app/recalc.h"
#include "platform/repair/repair_report.h"

#include <QList>
#include <QMap>

namespace app {

// Raises, in one act, each year's counters of the open dossier that fell below `floor`, and
// gives the floors of the years that have no row. Throws when the write fails.
QMap<qint64, PieceCounters> KeepPieceCountersAtLeast(const QMap<qint64, PieceCounters> &floor);

// What the repair is told of the dossier's rows: the lines' series (a journal's piece numbers in a
// year) and the accounts' totals kept of the lines (a year's debit and credit of each account).
platform::db::RowRules DossierRowRules();

// Raises `highest` (by year, each journal's highest piece number) to the numbers the damaged
// file gave that no kept line may bear: those of the lines set aside whole, and those the
// witnesses of a line agree on, lost or kept, however many (`report`'s highest of ecr). A number
// only a contradicted entry gives counts for nothing.
void RaiseToWitnessedPieces(const platform::db::RepairReport &report,
                            QMap<qint64, PieceCounters> &highest);

// The highest piece number of each journal that the open dossier's lines of year `numex` bear
// (every journal but "DP" counts as "RC", as the counters do).
PieceCounters HighestKeptPieces(qint64 numex);

// A year row whose record lost its number: its own entry in the damaged file's years index
// (`report`) gives the number of a year whose lines have no row, no line bears the number its
// record holds, and its period and label fit those lines' dates. Each such row, claimed alone,
// is given that number (each in one act) and told as the user can find it ("1 « 2023 » (...)"). None
// when a witness says otherwise or is missing: the year whose row was lost is then told lost.
// Throws when the write fails.
QStringList MendYearNumbers(const platform::db::RepairReport &report);

// The open dossier's books read once, by their own rules: the pieces that do not balance, whose
// lines are on an account missing from the chart, dated outside their year or of a year that
// has no row (that year then lost its row); each year as the user knows it; and the highest
// piece number its lines bear in each year.
struct BooksRead {
    DossierFindings findings;
    QMap<qint64, PieceCounters> highest;
};
BooksRead ReadBooks();

// Adds to `findings` what the damaged file's own indexes witness (`report`): the pieces of the
// lines lost, of the kept lines that disagree with them or took back their values (the piece
// each line's record gives, read in the open dossier, and the one its entries give) and of the
// lines set aside as older copies; the accounts lost or changed; and the rows of every other
// table but the totals that they contradict or know and were lost.
// A year that MendYearNumbers gave back its number is told once, by it.
void AddWitnessed(const platform::db::RepairReport &report, DossierFindings &findings);

// Adds to `findings` the accounts `off` whose stored totals their kept lines did not give, each
// with its year as `findings` knows it.
void AddTotalsOff(const QList<TotalOffItsLines> &off, DossierFindings &findings);

}   // namespace app
