// The two grids of the model list Lect: Mg lists the models (code, operation label), Mge shows the
// six lines of one model (account, its label, debit, credit).
#pragma once

#include <QList>
#include <QString>

namespace platform {
class FlexGrid;
}
namespace platform::db {
class Recordset;
}

namespace refdata {

// What the list build leaves besides the grid.
struct ModelList {
    int count = 0;             // models listed (0: the grid shows one blank row)
    int selectRow = 0;         // list row of the code asked for, 0 when not listed
    QList<qint64> bookmarks;   // typecr bookmark of list row n at position n (position 0 unused)
};

// Shapes, titles, widths and alignments of both empty grids.
void InitModelGrids(platform::FlexGrid &mg, platform::FlexGrid &mge);

// Lists the models in code order with drawing suspended: all of them (listAll), or those of
// journalCode or of no journal. Codes are written bold. Moves the grid's current cell while it
// writes; typecr is walked and left on no row in particular.
ModelList FillModelList(platform::FlexGrid &mg, platform::db::Recordset &typecr, bool listAll,
                        const QString &journalCode, const QString &selectCode);

// Fills mge with the lines of the current row of typecr ("////////" where no line fills a
// cell), looking each account up in plancpt; returns the heading "code label".
QString ShowModelLines(platform::FlexGrid &mge, const platform::db::Recordset &typecr,
                       platform::db::Recordset &plancpt);

// The first list row whose code begins with the search text (trimmed); 0 when none, -1 when the
// search text is blank (nothing to do).
int FindModelRow(const platform::FlexGrid &mg, const QString &search);

}   // namespace refdata
