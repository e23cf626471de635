// The journal grid: the lines of one journal of the working fiscal year, for the whole year or
// for one month, in date order, one row per line with a thin separator between two pieces, and
// after each month a month total row and a running year total row. The build walks the journal's
// lines once and leaves, for every grid row, the piece and line number of the line it shows.
// No window is needed: the grid is a FlexGrid object and the lines come from RsEcr.
#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace platform {
class FlexGrid;
}
namespace app::ui {
class BuildProgress;
}

namespace ledgers {

using app::ui::BuildProgress;

inline constexpr int JournalCols = 10;
inline constexpr int SeparatorHeight = 50;   // twips

// One entry of the period chooser "Limiter à": month 0 (and year 0) is the whole year.
struct JournalPeriod {
    QString text;
    int month = 0;
    int year = 0;
};

// "Tout l'exercice", then each month from the start month to the end month of the year, as
// "3  -  2024". A year whose end is never reached stops after 20 months.
QList<JournalPeriod> JournalPeriods(int startYear, int startMonth, int endYear, int endMonth);

// What the build leaves beside the grid, by grid row (row 0, the titles, included).
struct JournalRows {
    std::vector<int> piece{0, 0};   // piece number of the line shown on each row, 0 elsewhere
    std::vector<int> line{0, 0};    // its line number, 0 elsewhere
    qint64 yearDebitCents = 0;
    qint64 yearCreditCents = 0;

    int PieceAt(int row) const;
    int LineAt(int row) const;
};

// Two rows, ten columns, one fixed row and three fixed columns, titles, widths, alignments and
// the merged columns.
void InitJournalGrid(platform::FlexGrid &grid);

// Builds the journal `journal` of fiscal year `fiscalYear`: the whole year when month is 0,
// otherwise the month of that year (earlier months then count in the year totals only). Lines of
// amount 0 show nowhere. Redrawing is off while it builds; it ends on the last row, column 9,
// with the first rows in view. Leaves RsEcr on index ecr02 where the walk stopped.
JournalRows FillJournal(platform::FlexGrid &grid, const QString &journal, int fiscalYear, int month,
                        int year, BuildProgress *progress = nullptr);

// Month label "Mois 3/2024".
QString JournalMonthLabel(int month, int year);

}   // namespace ledgers
