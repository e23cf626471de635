// Building the grids of the voucher model list.
#include "refdata/voucher_model_grid.h"

#include "app/fields.h"
#include "app/ui/grid_columns.h"
#include "app/ui/grid_guards.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "refdata/account_rules.h"
#include "refdata/voucher_models.h"

namespace refdata {
namespace {

using platform::FlexGrid;

// Decides whether a typecr row goes into the list. For example, with journalCode "AC", rows with
// no journal or a blank one are listed, a row of "AC" is listed and a row of "VT" is not; with
// listAll every row is listed.
bool Listed(const platform::db::Recordset &typecr, bool listAll, const QString &journalCode)
{
    if (listAll)
        return true;
    const QVariant journal = typecr.Field(fields::journal);
    return !journal.isValid() || journal.toString().trimmed().isEmpty()
           || journal.toString() == journalCode;
}

}   // namespace

void InitModelGrids(FlexGrid &mg, FlexGrid &mge)
{
    // The model grid starts with the title row plus one blank row, and its fixed column 0 holds
    // the code.
    mg.SetRows(2);
    mg.SetCols(2);
    mg.SetFixedRows(1);
    mg.SetFixedCols(1);
    app::ui::SetColumns(
        mg, {{"Code", 1000},
             {"Libellé opération", 3000, FlexGrid::AlignCenterCenter, app::ui::UserText}});

    // Seven rows: the title row and one row for each of the six model lines.
    mge.SetRows(7);
    mge.SetCols(4);
    mge.SetFixedRows(1);
    mge.SetFixedCols(1);
    app::ui::SetColumns(mge, {{"N° Compte", 1200, FlexGrid::AlignLeftCenter},
                              {"Lib. Compte", 2800, FlexGrid::AlignCenterCenter, app::ui::UserText},
                              {"Débit", 1200, FlexGrid::AlignRightCenter},
                              {"Crédit", 1200, FlexGrid::AlignRightCenter}});
}

ModelList FillModelList(FlexGrid &mg, platform::db::Recordset &typecr, bool listAll,
                        const QString &journalCode, const QString &selectCode)
{
    app::ui::RedrawOff frozen(mg);
    // Back to the title row and one blank row, so that nothing of an earlier build stays.
    mg.SetRow(0);
    mg.SetRows(1);
    mg.SetRows(2);

    ModelList list;
    // Position 0 is filled so that the bookmark of list row n sits at position n.
    list.bookmarks << 0;
    // The typecr01 index gives the code order the list is shown in.
    typecr.SetIndex(QStringLiteral("typecr01"));
    if (typecr.RecordCount() > 0) {
        for (platform::db::Recordset &model : typecr.Rows()) {
            if (!Listed(model, listAll, journalCode))
                continue;
            // Rows are numbered from 1 under the title row; the grid grows one row at a time. For
            // example, the third model listed gets n = 3, and bookmarks then has 4 entries.
            const int n = list.count + 1;
            if (mg.Rows() <= n)
                mg.SetRows(n + 1);
            const QString code = model.Field(fields::typec).toString();
            mg.SetRow(n);
            mg.SetCol(0);
            // Bold is set through the current cell, which is why row and column are moved to the
            // cell before it is written.
            mg.SetCellFontBold(true);
            mg.SetTextMatrix(n, 0, code);
            if (code == selectCode)
                list.selectRow = n;
            list.bookmarks << model.Bookmark();
            mg.SetTextMatrix(n, 1, model.Field(fields::libec).toString());
            list.count = n;
        }
    }
    return list;
}

QString ShowModelLines(FlexGrid &mge, const platform::db::Recordset &typecr,
                       platform::db::Recordset &plancpt)
{
    // All 24 cells of rows 1 to 6 are first set to the no-amount text, so a model with fewer lines
    // shows nothing left over from the model shown before.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c < 4; ++c)
            mge.SetTextMatrix(r, c, NoAmount());
    }
    const ModelForm model = ReadModel(typecr);
    for (int k = 1; k <= 6; ++k) {
        const ModelLine &line = model.lines[k - 1];
        if (line.side == Side::None)
            continue;   // a line not used
        mge.SetTextMatrix(k, 0, line.account);
        // The account's label is written only when the account is found in plancpt; otherwise that
        // cell keeps the no-amount text.
        if (SeekEntryAccount(plancpt, line.account))
            mge.SetTextMatrix(k, 1, plancpt.Field(fields::pclib).toString());
        // Only the column of the line's side gets an amount; the other amount column keeps the
        // no-amount text.
        if (line.side == Side::Debit)
            mge.SetTextMatrix(k, 2, line.debit);
        else
            mge.SetTextMatrix(k, 3, line.credit);
    }
    return model.code + QLatin1Char(' ') + model.label;
}

int FindModelRow(const FlexGrid &mg, const QString &search)
{
    const QString s = search.trimmed();
    const int n = int(s.size());
    if (n == 0)
        return -1;
    // The scan starts below the title row and compares with case. For example, a search of " ab"
    // is trimmed to "ab" and returns the first row whose code starts with "ab".
    for (int i = 1; i < mg.Rows(); ++i) {
        if ((mg.TextMatrix(i, 0) + QString(8, QLatin1Char(' '))).left(n) == s)
            return i;
    }
    return 0;
}

}   // namespace refdata
