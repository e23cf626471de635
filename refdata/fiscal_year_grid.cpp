// Building the grid of the fiscal-year list.
#include "refdata/fiscal_year_grid.h"

#include "app/fields.h"
#include "app/ui/grid_columns.h"
#include "app/ui/grid_guards.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

namespace refdata {
namespace {

using platform::FlexGrid;

constexpr int ColumnCount = 7;
// The title row holds two lines, so that a title wider than its 800-twip column ("Mois Début")
// goes on two lines instead of being cut.
constexpr int TitleRowHeight = 450;

}   // namespace

void InitYearGrid(FlexGrid &grid)
{
    grid.SetRows(2);
    grid.SetCols(ColumnCount);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    app::ui::SetColumns(grid, {{"Lib.", 1000, FlexGrid::AlignCenterCenter, app::ui::UserText},
                               {"An début", 800},
                               {"Mois Début", 800},
                               {"An Fin", 800},
                               {"Mois Fin", 800},
                               {"Clôture", 800},
                               {"Nb Ecr.", 1000}});
    grid.SetWordWrap(true);
    grid.SetRowHeight(0, TitleRowHeight);
}

void WriteYearRow(FlexGrid &grid, int row, const platform::db::Recordset &exo)
{
    grid.SetRow(row);
    grid.SetCol(0);
    grid.SetCellFontBold(true);
    auto text = [&exo](const QString &field) { return exo.Field(field).toString(); };
    grid.SetTextMatrix(row, 0, text(fields::Lib));
    grid.SetTextMatrix(row, 1, text(fields::And));
    grid.SetTextMatrix(row, 2, text(fields::moisd));
    grid.SetTextMatrix(row, 3, text(fields::anf));
    grid.SetTextMatrix(row, 4, text(fields::moisf));
    const bool closed = exo.Field(fields::bclot).toBool();
    grid.SetTextMatrix(row, 5, closed ? QStringLiteral("OUI") : QStringLiteral("non"));
    grid.SetTextMatrix(row, 6, text(fields::nbec));
}

YearList FillYearGrid(FlexGrid &grid, platform::db::Recordset &exo, int selectYear)
{
    app::ui::RedrawOff frozen(grid);
    // Back to the title row and one empty row, so that nothing of an earlier build stays.
    grid.SetRow(0);
    grid.SetRows(1);
    grid.SetRows(2);

    YearList list;
    int rowToSelect = 0;
    if (exo.RecordCount() > 0) {
        for (exo.MoveLast(); !exo.Bof(); exo.MovePrevious()) {
            const int row = int(list.bookmarks.size()) + 1;
            if (row >= grid.Rows())
                grid.SetRows(row + 1);
            WriteYearRow(grid, row, exo);
            if (selectYear != 0 && exo.Int(fields::numex) == selectYear)
                rowToSelect = row;
            list.bookmarks << exo.Bookmark();
            if (!exo.Field(fields::bclot).toBool())
                ++list.openYearCount;
        }
    }
    list.yearRowCount = int(list.bookmarks.size());
    frozen.Done();
    grid.SetRow(rowToSelect > 0 ? rowToSelect : 1);
    grid.SetCol(0);
    grid.SetColSel(ColumnCount - 1);
    return list;
}

}   // namespace refdata
