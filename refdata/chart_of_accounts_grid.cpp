// The chart of accounts' list: grid layout, build and search.
#include "refdata/chart_of_accounts_grid.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/text_helpers.h"
#include "app/ui/grid_columns.h"
#include "app/ui/grid_guards.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "refdata/account_rules.h"

#include <QHash>

namespace refdata {
namespace {

using platform::FlexGrid;

// The columns are number, label, line code and line label.
constexpr int Columns = 4;

// Labels of the 2035-A lines, each sought once per build.
class LineLabels {
public:
    explicit LineLabels(platform::db::Recordset &a2035) : a2035_(a2035) {}

    // The line's label; empty when there is no such line.
    QString Label(const QString &code)
    {
        // A code whose line is missing is cached with an empty label, so it too is sought only
        // once per build.
        auto it = cache_.constFind(code);
        if (it != cache_.constEnd())
            return *it;
        // The index is set on the first seek only, so a build that lists no linked account leaves
        // the index of RsA2035 as it was.
        if (!indexed_) {
            a2035_.SetIndex(QStringLiteral("a203501"));
            indexed_ = true;
        }
        a2035_.Seek(QStringLiteral("="), {code});
        QString label;
        if (!a2035_.NoMatch())
            label = a2035_.Field(fields::Lib).toString();
        cache_.insert(code, label);
        return label;
    }

private:
    platform::db::Recordset &a2035_;
    QHash<QString, QString> cache_;
    bool indexed_ = false;
};

}   // namespace

void InitAccountGrid(FlexGrid &grid)
{
    grid.SetRows(2);
    grid.SetCols(Columns);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    app::ui::SetColumns(grid,
                        {{"N°Compte", NumberColWidth, FlexGrid::AlignLeftCenter},
                         {"Libellé", 3000, FlexGrid::AlignCenterCenter, app::ui::UserText},
                         {"2035", 800},
                         {"Ligne 2035", 3800, FlexGrid::AlignCenterCenter, app::ui::UserText}});
}

QString A2035CodeText(const QString &code)
{
    // Codes of two characters or fewer are shown unchanged: "07" stays "07".
    if (code.size() > 2)
        return code.left(2) + QLatin1Char(' ') + code.mid(2);
    return code;
}

ChartList LoadAccountList(FlexGrid &grid, const ChartOptions &options,
                          const QString &currentAccount)
{
    platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
    platform::db::Recordset &a2035 = app::Rs(app::St().RsA2035);
    ChartList list;
    // Index 0 is filled with placeholders so that bookmarks and accounts can be indexed by grid
    // row.
    list.bookmarks.push_back(0);
    list.accounts.push_back(QString());
    app::ui::RedrawOff frozen(grid);
    // Cuts the grid back to the title row and one row, which stays blank when nothing is listed.
    grid.SetRows(2);
    for (int c = 0; c < Columns; ++c)
        grid.SetTextMatrix(1, c, QString());
    grid.SetColWidth(0, options.entryAccountsOnly ? BareNumberColWidth : NumberColWidth);

    const QString numcp = fields::numcp, pcniv = fields::pcniv, pclib = fields::pclib,
                  link = fields::a2035;
    LineLabels labels(a2035);
    int row = 0;
    if (plancpt.RecordCount() > 0) {
        // plancpt02 gives the 2035 order; the index is put back to plancpt01 after the loop.
        plancpt.SetIndex(options.by2035Line ? QStringLiteral("plancpt02")
                                            : QStringLiteral("plancpt01"));
        for (platform::db::Recordset &chartRow : plancpt.Rows()) {
            const QString number = chartRow.Field(numcp).toString();
            const QString level = chartRow.Field(pcniv).toString();
            const QString code = chartRow.Field(link).toString();
            const bool entry = IsEntryLevel(level);
            if (options.entryAccountsOnly && !entry)
                continue;
            // Check2 drops only unlinked class 6 and 7 rows; accounts of other classes stay listed
            // whether or not they are linked.
            if (options.only2035For67 && FeedsTaxReturn(number) && code.isEmpty())
                continue;
            ++row;
            // Row 1 already exists, so the first listed account uses it. Each later account adds
            // one row.
            if (row == grid.Rows())
                grid.SetRows(row + 1);
            grid.SetTextMatrix(row, 0,
                               options.entryAccountsOnly ? number : app::IndentedAccountNumber());
            // The compare is exact. If the same number is listed on several rows, the last of them
            // is selected.
            if (number == currentAccount)
                list.selectedRow = row;
            list.bookmarks.push_back(chartRow.Bookmark());
            list.accounts.push_back(entry ? number : QString());
            grid.SetTextMatrix(row, 1, chartRow.Field(pclib).toString());
            if (code.isEmpty()) {
                grid.SetTextMatrix(row, 2, QString());
                grid.SetTextMatrix(row, 3, QString());
            } else {
                grid.SetTextMatrix(row, 2, A2035CodeText(code));
                grid.SetTextMatrix(row, 3, labels.Label(code));
            }
        }
        if (options.by2035Line)
            plancpt.SetIndex(QStringLiteral("plancpt01"));
    }
    list.rowCount = row;

    // The number column is bold on every listed row.
    if (row > 0) {
        // Selects column 0 from row 1 to the last row. Bold is set under FillRepeat so it covers
        // the whole selection, then FillSingle is restored so later formatting touches one cell
        // only.
        grid.SetRow(1);
        grid.SetCol(0);
        grid.SetRowSel(row);
        grid.SetColSel(0);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellFontBold(true);
        grid.SetFillStyle(FlexGrid::FillSingle);
    }
    return list;
}

int FindAccountRow(const ChartList &list, int gridRows, const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return 0;
    // The search is bounded by the grid's rows and by the list, whichever is shorter.
    const int last = std::min<qsizetype>(gridRows, list.accounts.size());
    for (int r = 1; r < last; ++r) {
        // Heading rows hold "", so they become spaces only, which a trimmed, non-empty text never
        // equals. For example, "606" matches "606100" on its first three characters.
        const QString padded = list.accounts.at(r) + QString(8, QLatin1Char(' '));
        if (padded.left(s.size()) == s)
            return r;
    }
    return 0;
}

}   // namespace refdata
