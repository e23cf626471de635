// The general ledger grid, plain and by month: layout, builds and the go-to search.
#include "ledgers/ledger_grid.h"

#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "app/ui/build_progress.h"
#include "app/ui/grid_columns.h"
#include "ledgers/account_walk.h"
#include "ledgers/grid_rows.h"
#include "ledgers/line_texts.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "refdata/account_rules.h"

namespace ledgers {

using platform::FlexGrid;

namespace {

constexpr int LastCol = LedgerCols - 1;
constexpr int AccountSeparatorHeight = 50;
constexpr int ClosingSeparatorHeight = 60;

// The account column is 855 twips rather than 700 so that its bold title "N°Compte" and the
// grand total's "SOLDE G." show whole. The 10 pixels come from the date column (960 rather than
// 1000) and the journal column (295 rather than 400), whose texts are of one length ("05/03/2024",
// "D." or "R.") and keep 4 pixels to spare; the label column keeps its width for long labels.
constexpr int AccountWidth = 855;
constexpr int DateWidth = 960;
constexpr int JournalWidth = 295;
// The payment column is 1500 twips rather than 1200, on the screen and on paper, so that the
// longest payment method ("Effet de Commerce", 94 pixels) shows whole; the grid scrolls sideways,
// so on the screen it only lengthens the scroll. The printed label column is 3300 twips rather
// than 3000 so that a label of the field's 30 characters prints whole. Both prints still fit
// their page unscaled: 11000 twips in portrait (without the last three columns), 14700 in
// landscape.
constexpr int PaymentWidth = 1500;
// The debit and credit columns are 1230 twips rather than 1150, the balance column 1950 rather
// than 1800, so that the year's totals past a thousand million ("1999999999.99", 76 pixels) and
// a debit balance of that size with its 15 trailing blanks (122 pixels) show whole.
constexpr int AmountWidth = 1230;
constexpr int BalanceWidth = 1950;
const int ScreenWidths[LedgerCols] = {AccountWidth, DateWidth,   JournalWidth, 500,
                                      3250,         AmountWidth, AmountWidth,  BalanceWidth,
                                      1200,         1000,        PaymentWidth};
const int PrintWidths[LedgerCols] = {1000, 1200, 500,  600,  3300,        1200,
                                     1200, 2000, 1200, 1000, PaymentWidth};

// One build: rows written, with the line each shows.
class LedgerBuild {
public:
    LedgerBuild(FlexGrid &grid, LedgerRows &rows, const EcrFields &f)
        : f(f), grid_(grid), rows_(rows), next_(grid, rows.bookmarks)
    {}

    int NextRow(qint64 bookmark = 0) { return next_.Next(bookmark); }

    void Separator(int height) { grid_.SetRowHeight(NextRow(), height); }

    // The account header: number across columns 0 to 2, label across 3 and 4, shaded and bold.
    int Header(const QString &account, const QString &label)
    {
        const int r = NextRow();
        grid_.SetRowHeight(r, TallRowHeight);
        ColourCells(grid_, r, 1, LastCol, grid_.BackColorFixed(), grid_.ForeColorFixed(), true);
        for (int c = 0; c <= 2; ++c)
            grid_.SetTextMatrix(r, c, account);
        grid_.SetTextMatrix(r, 3, label);
        grid_.SetTextMatrix(r, 4, label);
        grid_.SetMergeRow(r, true);
        return r;
    }

    // Totals and balance into columns 5 to 7 of a row, and `rest` into columns 8 to 10.
    void Figures(int r, const Pair &totals, const QString &rest)
    {
        grid_.SetTextMatrix(r, 5, app::AmountTextCents(totals.debit));
        grid_.SetTextMatrix(r, 6, app::AmountTextCents(totals.credit));
        grid_.SetTextMatrix(r, 7, BalanceText(totals.debit, totals.credit));
        for (int c = 8; c <= LastCol; ++c)
            grid_.SetTextMatrix(r, c, rest);
    }

    // A shaded total row: its five texts, then its figures.
    void Total(const QString &col0, const QString &col1, const QString &col4, const Pair &totals,
               const QString &rest)
    {
        static const QString dash = QStringLiteral("-");
        const int r = NextRow();
        grid_.SetRowHeight(r, TallRowHeight);
        grid_.SetTextMatrix(r, 0, col0);
        grid_.SetTextMatrix(r, 1, col1);
        grid_.SetTextMatrix(r, 2, dash);
        grid_.SetTextMatrix(r, 3, dash);
        grid_.SetTextMatrix(r, 4, col4);
        Figures(r, totals, rest);
        ColourCells(grid_, r, 1, LastCol, grid_.BackColorFixed());
    }

    void Line(const platform::db::Recordset &rs, const QString &account, qint64 cents, bool debit,
              const QString &balance)
    {
        const int r = NextRow(rs.Bookmark());
        grid_.SetTextMatrix(r, 0, account);
        grid_.SetTextMatrix(r, 1, dates_(rs.FieldAt(f.ecdat)));
        grid_.SetTextMatrix(r, 2, JournalMark(TextField(rs, f.jocod)));
        grid_.SetTextMatrix(r, 3, QString::number(IntField(rs, f.pinum)));
        grid_.SetTextMatrix(r, 4, TextField(rs, f.eclib));
        grid_.SetTextMatrix(r, debit ? 5 : 6, app::AmountTextCents(cents));
        grid_.SetTextMatrix(r, 7, balance);
        grid_.SetTextMatrix(r, 8, TextField(rs, f.refpi));
        grid_.SetTextMatrix(r, 9, pieceDates_(rs.FieldAt(f.datpi)));
        grid_.SetTextMatrix(r, 10, payments_(rs.FieldAt(f.mp)));
    }

    void GrandTotal()
    {
        const Pair totals{rows_.totalDebitCents, rows_.totalCreditCents};
        Separator(ClosingSeparatorHeight);
        Total(QStringLiteral("SOLDE G."), QStringLiteral("D. / C."),
              QStringLiteral("SOLDE GENERAL EXERCICE"), totals, QStringLiteral(" "));
        Separator(ClosingSeparatorHeight);
    }

    void AddToGrandTotal(qint64 cents, bool debit)
    {
        app::AddCents(debit ? rows_.totalDebitCents : rows_.totalCreditCents, cents);
    }

    const EcrFields &f;   // of RsEcr

private:
    FlexGrid &grid_;
    LedgerRows &rows_;
    BookmarkedRows next_;
    DateTexts dates_, pieceDates_;
    PaymentLabels payments_;
};

// The condition of a walk over the account's lines of the year (RsEcr, index ecr03): the
// ledgers compare the stored account trimmed.
platform::db::RowWalk::Condition OnLedgerAccount(const EcrFields &f, int fiscalYear,
                                                 const QString &account)
{
    return OnAccount(f, fiscalYear, account, StoredAccount::Trimmed);
}

// Puts RsEcr on the account's first line of the year with an amount; false when it has none.
bool FirstLineWithAmount(platform::db::Recordset &rs, const EcrFields &f, int fiscalYear,
                         const QString &account)
{
    for (platform::db::Recordset &line : rs.RowsFrom(QStringLiteral(">="), {fiscalYear, account})
                                             .While(OnLedgerAccount(f, fiscalYear, account))) {
        if (AmountCents(line, f) != 0)
            return true;
    }
    return false;
}

// Walks the entry accounts of the chart in number order; for each one with lines of an amount it
// writes the separator and the header, then its rows through `account(build, rs, number,
// header row)`. Ends with the grand total.
template <typename AccountFn>
LedgerRows BuildEveryAccount(FlexGrid &grid, int fiscalYear, BuildProgress *progress,
                             AccountFn account)
{
    LedgerRows rows;
    grid.SetRedraw(false);
    EmptyGrid(grid);
    platform::db::Recordset &plan = app::Rs(app::St().RsPlancpt);
    platform::db::Recordset &rs = app::Rs(app::St().RsEcr);
    const EcrFields f(rs);
    LedgerBuild build(grid, rows, f);
    rs.SetIndex(QStringLiteral("ecr03"));
    const QString numcp = fields::numcp, pcniv = fields::pcniv, pclib = fields::pclib;
    const int accounts = int(plan.RecordCount());
    int done = 0;
    if (accounts > 0) {
        plan.SetIndex(QStringLiteral("plancpt01"));
        for (platform::db::Recordset &row : plan.Rows()) {
            if (progress)
                progress->AtCount(done++, accounts);
            if (!refdata::IsEntryLevel(row.Field(pcniv).toString()))
                continue;
            const QString number = row.Field(numcp).toString();
            if (!FirstLineWithAmount(rs, f, fiscalYear, number))
                continue;
            build.Separator(AccountSeparatorHeight);
            const int header = build.Header(number, row.Field(pclib).toString());
            account(build, rs, number, header);
        }
    }
    build.GrandTotal();
    grid.SetRow(grid.Rows() - 2);
    grid.SetCol(LastCol);
    grid.SetTopRow(1);
    grid.SetRedraw(true);
    return rows;
}

}   // namespace

qint64 LedgerRows::BookmarkAt(int row) const
{
    return row >= 0 && size_t(row) < bookmarks.size() ? bookmarks[size_t(row)] : 0;
}

void InitLedgerGrid(FlexGrid &grid)
{
    ShapeGrid(grid, LedgerCols, 1);
    app::ui::SetColumns(grid, {{"N°Compte", AccountWidth, FlexGrid::AlignLeftCenter},
                               {"Date", DateWidth},
                               {"J.", JournalWidth},
                               {"N°P.", 500},
                               {"Libellé", 3250, FlexGrid::AlignCenterCenter, app::ui::UserText},
                               {"Débit", AmountWidth, FlexGrid::AlignRightCenter},
                               {"Crédit", AmountWidth, FlexGrid::AlignRightCenter},
                               {"Solde D. / C.", BalanceWidth, FlexGrid::AlignRightCenter},
                               {"Réf.Pièce", 1200, FlexGrid::AlignCenterCenter, app::ui::UserText},
                               {"D.Pièce", 1000},
                               {"Règlement", PaymentWidth}});
}

void SetLedgerScreenWidths(FlexGrid &grid)
{
    for (int c = 0; c < LedgerCols; ++c)
        grid.SetColWidth(c, ScreenWidths[c]);
}

void SetLedgerPrintWidths(FlexGrid &grid, bool portrait)
{
    for (int c = 0; c < LedgerCols; ++c)
        grid.SetColWidth(c, portrait && c >= 8 ? 0 : PrintWidths[c]);
}

QString LedgerMonthLabel(const char *prefix, int month, int year)
{
    return QLatin1String(prefix) + SignedNumberText(month) + QLatin1Char('/')
           + QString::number(year);
}

LedgerRows BuildLedger(FlexGrid &grid, int fiscalYear, BuildProgress *progress)
{
    static const QString blank = QStringLiteral(" ");
    return BuildEveryAccount(
        grid, fiscalYear, progress,
        [&](LedgerBuild &build, platform::db::Recordset &rs, const QString &account, int header) {
            Pair totals;
            const EcrFields &f = build.f;
            for (platform::db::Recordset &line :
                 rs.RowsOnward().While(OnLedgerAccount(f, fiscalYear, account))) {
                const qint64 cents = AmountCents(line, f);
                if (cents == 0)
                    continue;
                const bool debit = IsDebit(line, f);
                totals.Add(cents, debit);
                build.AddToGrandTotal(cents, debit);
                build.Line(line, account, cents, debit, BalanceText(totals.debit, totals.credit));
            }
            build.Total(account, QStringLiteral("SOLDE Gl"),
                        QStringLiteral("SOLDE GLOBAL EXERCICE"), totals, blank);
            build.Figures(header, totals, QString());
        });
}

LedgerRows BuildMonthlyLedger(FlexGrid &grid, int fiscalYear, BuildProgress *progress)
{
    static const QString blank = QStringLiteral(" ");
    return BuildEveryAccount(
        grid, fiscalYear, progress,
        [&](LedgerBuild &build, platform::db::Recordset &rs, const QString &account, int header) {
            MonthTotals months;
            // Columns 8 to 10 of a month row: empty on a subtotal but the last, else a blank.
            const auto monthRow = [&](MonthTotals::RowKind kind, const QString &label,
                                      const QString &text, const Pair &totals) {
                build.Total(account, label, text, totals,
                            kind == MonthTotals::Subtotal ? QString() : blank);
            };
            const EcrFields &f = build.f;
            for (platform::db::Recordset &line :
                 rs.RowsOnward().While(OnLedgerAccount(f, fiscalYear, account))) {
                months.Enter(line.FieldAt(f.ecdat).toDate(), monthRow);
                const qint64 cents = AmountCents(line, f);
                if (cents == 0)
                    continue;
                const bool debit = IsDebit(line, f);
                months.Add(cents, debit);
                build.AddToGrandTotal(cents, debit);
                build.Line(line, account, cents, debit,
                           BalanceText(months.Month().debit, months.Month().credit));
            }
            // The account was chosen for a line with an amount: its last month has a line.
            months.Finish(monthRow);
            const Pair &totals = months.Running();
            build.Total(account, QStringLiteral("SOLDE Gl"),
                        QStringLiteral("SOLDE GLOBAL EXERCICE"), totals, QString());
            build.Figures(header, totals, blank);
        });
}

int FindLedgerRow(const FlexGrid &grid, const QString &text)
{
    const QString sought = text.trimmed();
    if (sought.isEmpty())
        return 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString padded = grid.TextMatrix(r, 0) + QString(8, QLatin1Char(' '));
        if (padded.startsWith(sought))
            return r;
    }
    return 0;
}

}   // namespace ledgers
