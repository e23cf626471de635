// The 2035-A line list: grid layout and build.
#include "taxreturn/tax_line_grid.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/ui/grid_columns.h"
#include "app/ui/grid_guards.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "taxreturn/tax_lines.h"

namespace taxreturn {
namespace {

using platform::FlexGrid;

constexpr int Columns = 5;
// The label column is 3660 twips rather than 3600 so that the longest line labels of the
// delivered 2035-A ("Recettes encaissées y compris les remb. de frais") show whole; the side
// column, which only shows "DEP." or "Rec.", gives the 4 pixels (540 rather than 600).
constexpr int SideWidth = 540;
constexpr int LabelWidth = 3660;

}   // namespace

void InitTaxLineGrid(FlexGrid &grid)
{
    grid.SetRows(2);
    grid.SetCols(Columns);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    app::ui::SetColumns(grid,
                        {{"Lig Rub", 800},
                         {"D./R.", SideWidth},
                         {"Libellé", LabelWidth, FlexGrid::AlignCenterCenter, app::ui::UserText},
                         {"T. en", 750},
                         {"A déd.", 550}});
}

TaxLineList LoadTaxLineList(FlexGrid &grid, const QString &selectCode)
{
    const QList<TaxLine> lines = ReadTaxLines();
    TaxLineList list;
    list.bookmarks.assign(lines.size() + 2, 0);
    app::ui::RedrawOff frozen(grid);
    grid.SetRows(2);
    for (int c = 0; c < Columns; ++c)
        grid.SetTextMatrix(1, c, QString());
    grid.SetRows(std::max<int>(2, int(lines.size()) + 1));
    int r = 0;
    for (const TaxLine &line : lines) {
        ++r;
        grid.SetRow(r);
        grid.SetCol(0);
        grid.SetCellFontBold(true);
        grid.SetTextMatrix(r, 0, NumberRubricText(line));
        WriteTaxLineColumns(grid, r, line);
        if (!selectCode.isEmpty() && CodeKey(line.code) == CodeKey(selectCode))
            list.selectRow = r;
        list.bookmarks[r] = line.bookmark;
    }
    list.lineCount = r;
    frozen.Done();
    return list;
}

void WriteTaxLineColumns(FlexGrid &grid, int row, const TaxLine &line)
{
    grid.SetTextMatrix(row, 1, SideText(line.brec));
    grid.SetTextMatrix(row, 2, line.lib);
    grid.SetTextMatrix(row, 3, TotalsIntoText(line.soustot));
    grid.SetTextMatrix(row, 4, line.badeduire ? QStringLiteral("oui") : QString());
}

}   // namespace taxreturn
