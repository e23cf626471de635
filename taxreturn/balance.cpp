// The balance of accounts and the accounts of one 2035-A line: builds and grid.
#include "taxreturn/balance.h"

#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "app/text_helpers.h"
#include "app/ui/build_progress.h"
#include "app/ui/grid_columns.h"
#include "app/ui/grid_guards.h"
#include "platform/db/recordset.h"
#include "refdata/account_rules.h"
#include "taxreturn/account_totals.h"
#include "taxreturn/tax_lines.h"

#include <algorithm>
#include <array>
#include <optional>

namespace taxreturn {
namespace {

using platform::FlexGrid;

constexpr int Columns = 6;
constexpr int LastCol = Columns - 1;
constexpr int Levels = 8;
constexpr int SeparatorHeight = 50;

// The screen widths. The number column is 1905 twips rather than 1800 for the result row's
// "- - - - - - - - - 8RESULTAT" (121.4 pixels), the balance column giving 15 (1785 rather than
// 1800), the label column 3135 rather than 2800 for the delivered
// chart's longest labels (204 pixels for "CHARGES LOCATIVES, COPROPRIÉTÉ"). The debit and
// credit columns give 3 pixels each (1050 rather than 1100) and keep room for amounts of eight
// digits; the rest comes from a wider grid (see the balance windows).
const int ScreenWidths[Columns] = {1905, 3135, 1050, 1050, 1785, 0};

// The account of the current RsPlancpt row, as a row of the balance.
struct PlanRow {
    QString account;
    QString level;
    QVariant link;
};

// The places of the chart's fields a build reads on every row, looked up once.
struct PlanFields {
    int numcp, pcniv, a2035, pclib;

    explicit PlanFields(const platform::db::Recordset &plan)
        : numcp(plan.FieldIndex(fields::numcp)), pcniv(plan.FieldIndex(fields::pcniv)),
          a2035(plan.FieldIndex(fields::a2035)), pclib(plan.FieldIndex(fields::pclib))
    {}

    PlanRow Read(const platform::db::Recordset &plan) const
    {
        return {plan.TextAt(numcp), plan.TextAt(pcniv).trimmed(), plan.FieldAt(a2035)};
    }

    // `row` is the current row as Read gave it.
    BalanceRow AccountRow(const platform::db::Recordset &plan, const PlanRow &row, qint64 debit,
                          qint64 credit) const
    {
        return {BalanceRow::Account,
                app::IndentedAccountNumber(row.account, row.level.toInt()),
                plan.TextAt(pclib),
                debit,
                credit,
                row.account,
                plan.Bookmark()};
    }
};

bool IsResultAccount(const QString &account)
{
    return account.compare(QLatin1String(ResultAccount), Qt::CaseInsensitive) == 0;
}

// Debit and credit sums of the detail rows written, by class.
struct ClassSums {
    qint64 debit6 = 0, credit6 = 0, debit7 = 0, credit7 = 0;

    void Add(const QString &account, qint64 debit, qint64 credit)
    {
        if (refdata::IsExpenseAccount(account)) {
            app::AddCents(debit6, debit);
            app::AddCents(credit6, credit);
        } else if (refdata::IsReceiptAccount(account)) {
            app::AddCents(debit7, debit);
            app::AddCents(credit7, credit);
        }
    }
};

// The totals a detail account shows with, none when it gets no row: the result account takes
// the class sums written so far, every other account its year's totals when not both zero.
std::optional<YearTotals> ShownTotals(const YearTotalsTable &year, const QString &account,
                                      const ClassSums &sums)
{
    YearTotals totals;
    if (IsResultAccount(account)) {
        totals = {app::SumCents(sums.debit6, sums.debit7),
                  app::SumCents(sums.credit6, sums.credit7)};
    } else {
        const std::optional<YearTotals> read = year.Find(account);
        if (!read)
            return std::nullopt;
        totals = *read;
    }
    if (totals.IsZero())
        return std::nullopt;
    return totals;
}

// The chart on its first row in account-number order, and its count of rows; `progress` will
// step once per row.
struct ChartStart {
    platform::db::Recordset &plan;
    qint64 rows;
};
ChartStart PlanAtFirstRow(app::ui::BuildProgress *progress)
{
    platform::db::Recordset &plan = app::Rs(app::St().RsPlancpt);
    plan.SetIndex(QStringLiteral("plancpt01"));
    const qint64 rows = plan.RecordCount();
    if (rows > 0)
        plan.MoveFirst();
    if (progress)
        progress->SetSteps(int(rows));
    return {plan, rows};
}

// The walk of the chart from the first row, for a range-for: RsPlancpt sits on each row in turn,
// none when the chart is empty (the cursor then stands on no row of it), and each move to the
// next row first steps `progress`, so that the bar counts the rows done. The builds only read
// the chart, so the count taken at the start holds for the whole walk.
class ChartWalk {
public:
    ChartWalk(const ChartStart &start, app::ui::BuildProgress *progress)
        : rows_(start.rows > 0 ? start.plan.RowsOnward()
                               : start.plan.RowsOnward().While(
                                   [](const platform::db::Recordset &) { return false; })),
          progress_(progress)
    {}

    struct Iterator {
        platform::db::RowWalk::Iterator row;
        app::ui::BuildProgress *progress;

        platform::db::Recordset &operator*() const { return *row; }
        Iterator &operator++()
        {
            if (progress)
                progress->Step();
            ++row;
            return *this;
        }
        bool operator!=(platform::db::RowWalk::End end) const { return row != end; }
    };
    Iterator begin() const { return {rows_.begin(), progress_}; }
    platform::db::RowWalk::End end() const { return {}; }

private:
    platform::db::RowWalk rows_;
    app::ui::BuildProgress *progress_;
};

// The open group of a summary level: its account's row and the sums of the rows written since.
struct Group {
    std::optional<BalanceRow> summary;
    qint64 debit = 0, credit = 0;
};

class BalanceBuilder {
public:
    explicit BalanceBuilder(int year) : year_(YearTotalsTable::Read(year)) {}

    std::vector<BalanceRow> Run(app::ui::BuildProgress *progress)
    {
        const ChartStart chart = PlanAtFirstRow(progress);
        const PlanFields fields(chart.plan);
        for (const platform::db::Recordset &plan : ChartWalk(chart, progress)) {
            const PlanRow row = fields.Read(plan);
            if (refdata::IsEntryLevel(row.level)) {
                Detail(plan, fields, row);
                continue;
            }
            const int level = row.level.toInt();
            if (level < 1 || level > Levels)
                continue;
            CloseGroups(level);
            groups_[level].summary = fields.AccountRow(plan, row, 0, 0);
            groups_[level].summary->kind = BalanceRow::Subtotal;
        }
        CloseGroups(1);
        return std::move(rows_);
    }

private:
    void Detail(const platform::db::Recordset &plan, const PlanFields &fields, const PlanRow &row)
    {
        const QString &account = row.account;
        const std::optional<YearTotals> totals = ShownTotals(year_, account, sums_);
        if (!totals)
            return;
        if (inRun_)
            rows_.push_back(Separator());
        inRun_ = false;
        rows_.push_back(fields.AccountRow(plan, row, totals->debit, totals->credit));
        // The result repeats the class 6 and 7 totals: no group counts it again.
        if (!IsResultAccount(account)) {
            for (int k = 1; k <= Levels; ++k) {
                app::AddCents(groups_[k].debit, totals->debit);
                app::AddCents(groups_[k].credit, totals->credit);
            }
        }
        sums_.Add(account, totals->debit, totals->credit);
    }

    // Closes the groups of levels 8 down to `level`.
    void CloseGroups(int level)
    {
        for (int k = Levels; k >= level; --k) {
            Group &group = groups_[k];
            if (group.summary && (group.debit != 0 || group.credit != 0)) {
                if (!inRun_) {
                    inRun_ = true;
                    rows_.push_back(Separator());
                }
                BalanceRow row = *group.summary;
                row.debit = group.debit;
                row.credit = group.credit;
                rows_.push_back(std::move(row));
            }
            group = Group();
        }
    }

    static BalanceRow Separator() { return {BalanceRow::Separator, {}, {}, 0, 0, {}, 0}; }

    YearTotalsTable year_;
    std::vector<BalanceRow> rows_;
    std::array<Group, Levels + 1> groups_;
    ClassSums sums_;
    bool inRun_ = false;
};

}   // namespace

std::vector<BalanceRow> BuildBalance(int year, app::ui::BuildProgress *progress)
{
    return BalanceBuilder(year).Run(progress);
}

std::vector<BalanceRow> BuildLineAccounts(int year, const LineAccountsChoice &choice,
                                          app::ui::BuildProgress *progress)
{
    const TaxLineSet lines = choice.classMode ? TaxLineSet::Read() : TaxLineSet();
    const YearTotalsTable totalsOfYear = YearTotalsTable::Read(year);
    std::vector<BalanceRow> rows;
    ClassSums sums;
    const ChartStart chart = PlanAtFirstRow(progress);
    const PlanFields fields(chart.plan);
    for (const platform::db::Recordset &plan : ChartWalk(chart, progress)) {
        const PlanRow row = fields.Read(plan);
        if (!refdata::IsEntryLevel(row.level))
            continue;
        bool listed;
        if (choice.classMode) {
            listed = !choice.accountClass.isEmpty() && row.account.startsWith(choice.accountClass)
                     && !lines.CountingLine(row.link);
        } else {
            listed = row.link.isValid() && !row.link.isNull()
                     && CodeKey(row.link.toString()) == CodeKey(choice.lineCode);
        }
        if (!listed)
            continue;
        const std::optional<YearTotals> totals = ShownTotals(totalsOfYear, row.account, sums);
        if (!totals)
            continue;
        rows.push_back(fields.AccountRow(plan, row, totals->debit, totals->credit));
        sums.Add(row.account, totals->debit, totals->credit);
    }
    return rows;
}

QString BalanceText(qint64 debit, qint64 credit)
{
    return app::ColumnBalanceText(debit, credit, app::AmountTextOrZero);
}

void InitBalanceGrid(FlexGrid &grid)
{
    grid.SetRows(2);
    grid.SetCols(Columns);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    app::ui::SetColumns(grid,
                        {{"N° compte", ScreenWidths[0], FlexGrid::AlignLeftCenter},
                         {"Libellé", ScreenWidths[1], FlexGrid::AlignGeneral, app::ui::UserText},
                         {"Débit", ScreenWidths[2], FlexGrid::AlignRightCenter},
                         {"Crédit", ScreenWidths[3], FlexGrid::AlignRightCenter},
                         {"Solde D / C", ScreenWidths[4], FlexGrid::AlignRightCenter},
                         {"", ScreenWidths[5], FlexGrid::AlignGeneral}});
}

void SetBalanceScreenWidths(FlexGrid &grid)
{
    for (int c = 0; c < Columns; ++c)
        grid.SetColWidth(c, ScreenWidths[c]);
}

void SetBalancePrintWidths(FlexGrid &grid)
{
    const int widths[Columns] = {2000, 3000, 1200, 1200, 2000, 0};
    for (int c = 0; c < Columns; ++c)
        grid.SetColWidth(c, widths[c]);
}

std::vector<qint64> FillBalanceGrid(FlexGrid &grid, const std::vector<BalanceRow> &rows)
{
    app::ui::RedrawOff frozen(grid);
    grid.SetRows(std::max<int>(2, int(rows.size()) + 1));
    std::vector<qint64> bookmarks(grid.Rows(), 0);
    const int previousFill = grid.FillStyle();
    grid.SetFillStyle(FlexGrid::FillRepeat);
    auto paint = [&grid](int r, int fromCol, quint32 colour) {
        grid.SetRow(r);
        grid.SetCol(fromCol);
        grid.SetRowSel(r);
        grid.SetColSel(LastCol);
        grid.SetCellBackColor(colour);
    };
    int current = 1;
    int r = 0;
    for (const BalanceRow &row : rows) {
        ++r;
        if (row.kind == BalanceRow::Separator) {
            grid.SetRowHeight(r, SeparatorHeight);
            paint(r, 0, grid.ForeColor());
            current = r;
            continue;
        }
        bookmarks[r] = row.bookmark;
        grid.SetTextMatrix(r, 0, row.number);
        grid.SetTextMatrix(r, 1, row.label);
        grid.SetTextMatrix(r, 2, app::AmountTextOrZero(row.debit));
        grid.SetTextMatrix(r, 3, app::AmountTextOrZero(row.credit));
        grid.SetTextMatrix(r, 4, BalanceText(row.debit, row.credit));
        grid.SetTextMatrix(r, 5, row.account);
        if (row.kind == BalanceRow::Subtotal) {
            paint(r, 1, grid.BackColorFixed());
            current = r;
        }
    }
    grid.SetFillStyle(previousFill);
    frozen.Done();
    grid.SetRow(current);
    grid.SetCol(0);
    grid.SetColSel(LastCol);
    return bookmarks;
}

bool IsSeparatorRow(const FlexGrid &grid, int row)
{
    return grid.RowHeight(row) < 80;
}

int FindBalanceRow(const FlexGrid &grid, const QString &text)
{
    const QString search = text.trimmed();
    if (search.isEmpty())
        return 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString stored = grid.TextMatrix(r, LastCol) + QString(8, QLatin1Char(' '));
        if (stored.startsWith(search))
            return r;
    }
    return 0;
}

}   // namespace taxreturn
