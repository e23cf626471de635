// The journal grid: layout, periods and build.
#include "ledgers/journal_grid.h"

#include "app/money.h"
#include "app/state.h"
#include "app/ui/build_progress.h"
#include "app/ui/grid_columns.h"
#include "ledgers/grid_rows.h"
#include "ledgers/line_texts.h"
#include "ledgers/window_parts.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

namespace ledgers {

using platform::FlexGrid;

namespace {

constexpr int MaxPeriodMonths = 20;
constexpr int FirstShadedCol = 3;
constexpr int LastCol = JournalCols - 1;

// The walk of one build: the rows written and the totals.
class JournalBuild {
public:
    JournalBuild(FlexGrid &grid, JournalRows &rows) : grid_(grid), rows_(rows), counter_(grid) {}

    int NextRow()
    {
        const int r = counter_.Next();
        rows_.piece.resize(size_t(r) + 1, 0);
        rows_.line.resize(size_t(r) + 1, 0);
        rows_.piece[size_t(r)] = 0;
        rows_.line[size_t(r)] = 0;
        return r;
    }
    int LastRow() const { return counter_.Last(); }

    void Separator(int r)
    {
        static const QString blank = QStringLiteral(" ");
        grid_.SetRowHeight(r, SeparatorHeight);
        grid_.SetTextMatrix(r, 0, QStringLiteral("-"));
        grid_.SetTextMatrix(r, 1, blank);
        for (int c = 6; c <= LastCol; ++c)
            grid_.SetTextMatrix(r, c, blank);
        ColourCells(grid_, r, FirstShadedCol, LastCol, grid_.BackColorFixed());
    }

    // A month total (year = false) or the running year total after it.
    void Total(int r, int month, int year, bool yearTotal)
    {
        static const QString dashes = QStringLiteral("---- ");
        static const QString blank = QStringLiteral(" ");
        grid_.SetTextMatrix(r, 0, JournalMonthLabel(month, year));
        grid_.SetTextMatrix(r, 1, dashes);
        grid_.SetTextMatrix(r, 2, dashes);
        grid_.SetTextMatrix(
            r, 3,
            (yearTotal ? QStringLiteral("Total Ex. ") : QStringLiteral("Tot. Mois "))
                + QString::number(month));
        grid_.SetTextMatrix(r, 4,
                            app::AmountTextCents(yearTotal ? rows_.yearDebitCents : monthDebit));
        grid_.SetTextMatrix(r, 5,
                            app::AmountTextCents(yearTotal ? rows_.yearCreditCents : monthCredit));
        // A single blank, so that a line with an empty label never merges into a total.
        for (int c = 6; c <= LastCol; ++c)
            grid_.SetTextMatrix(r, c, blank);
        ColourCells(grid_, r, FirstShadedCol, LastCol, grid_.BackColorFixed());
    }

    void Line(int r, const platform::db::Recordset &rs, const EcrFields &f, int pinum, int brnum,
              qint64 cents, bool debit, const QVariant &ecdat)
    {
        rows_.piece[size_t(r)] = pinum;
        rows_.line[size_t(r)] = brnum;
        grid_.SetTextMatrix(r, 0, dates_(ecdat));
        grid_.SetTextMatrix(r, 1, QString::number(pinum));
        grid_.SetTextMatrix(r, 2, QString::number(brnum));
        grid_.SetTextMatrix(r, 3, TextField(rs, f.numcp));
        grid_.SetTextMatrix(r, debit ? 4 : 5, app::AmountTextCents(cents));
        grid_.SetTextMatrix(r, 6, TextField(rs, f.eclib));
        grid_.SetTextMatrix(r, 7, TextField(rs, f.refpi));
        grid_.SetTextMatrix(r, 8, pieceDates_(rs.FieldAt(f.datpi)));
        grid_.SetTextMatrix(r, 9, payments_(rs.FieldAt(f.mp)));
    }

    qint64 monthDebit = 0, monthCredit = 0;

private:
    FlexGrid &grid_;
    JournalRows &rows_;
    RowCounter counter_;
    DateTexts dates_, pieceDates_;
    PaymentLabels payments_;
};

}   // namespace

QList<JournalPeriod> JournalPeriods(int startYear, int startMonth, int endYear, int endMonth)
{
    QList<JournalPeriod> periods{{QStringLiteral("Tout l'exercice"), 0, 0}};
    int month = startMonth, year = startYear;
    for (int i = 0; i < MaxPeriodMonths; ++i) {
        periods.append({QString::number(month) + QStringLiteral("  -  ") + QString::number(year),
                        month, year});
        if (year == endYear && month == endMonth)
            break;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return periods;
}

int JournalRows::PieceAt(int row) const
{
    return row >= 0 && size_t(row) < piece.size() ? piece[size_t(row)] : 0;
}

int JournalRows::LineAt(int row) const
{
    return row >= 0 && size_t(row) < line.size() ? line[size_t(row)] : 0;
}

QString JournalMonthLabel(int month, int year)
{
    return QStringLiteral("Mois ") + QString::number(month) + QLatin1Char('/')
           + QString::number(year);
}

// The date column is 1090 twips rather than 1000 so that the month label of October to December
// ("Mois 12/2024") shows whole, on the screen and in the print, which scales the grid to its page;
// the piece number column gives 4 pixels (540 rather than 600) and keeps room for piece numbers
// of four digits.
constexpr int DateWidth = 1090;
constexpr int PieceWidth = 540;
constexpr int LineWidth = 460;
// The label column is 3225 twips (215 pixels) rather than 3100 so that a label of the field's 30
// characters shows whole ("HONORAIRES DUPONT-LAMBERT JEAN" needs 209.02 pixels), and the payment
// column 1545 rather than 1200 so that the longest payment method ("Effet de Commerce", 94
// pixels) shows whole, on the screen and in the print. Part of that room comes from the piece
// reference column (1030 rather than 1200: "F123456789", its 10 characters, needs 62 of 64), the
// piece date column (940 rather than 1000: a date needs 55 of 58) and the line number column (460
// rather than 500: a line number has one digit, two at most). The account column keeps its 1000
// twips: the totals of October to December ("Tot. Mois 12", 60 pixels) need them on the screen
// and in the print, which scales the grid to about nine tenths. The debit and credit columns are
// 1230 twips rather than 1200 so that a year's total past a thousand million ("1999999999.99",
// 76 pixels) shows whole.
constexpr int AccountWidth = 1000;
constexpr int AmountWidth = 1230;
constexpr int LabelWidth = 3225;
constexpr int ReferenceWidth = 1030;
constexpr int PieceDateWidth = 940;
constexpr int PaymentWidth = 1545;

void InitJournalGrid(FlexGrid &grid)
{
    ShapeGrid(grid, JournalCols, 3);
    app::ui::SetColumns(
        grid, {{"Date", DateWidth, FlexGrid::AlignGeneral},
               {"N°P.", PieceWidth},
               {"N°L", LineWidth},
               {"Compte", AccountWidth, FlexGrid::AlignLeftCenter},
               {"Débit", AmountWidth, FlexGrid::AlignRightCenter},
               {"Crédit", AmountWidth, FlexGrid::AlignRightCenter},
               {"Libellé", LabelWidth, FlexGrid::AlignLeftCenter, app::ui::UserText},
               {"Réf.Pièce", ReferenceWidth, FlexGrid::AlignCenterCenter, app::ui::UserText},
               {"D.Pièce", PieceDateWidth},
               {"Règlement", PaymentWidth}});
    for (int c = 0; c < JournalCols; ++c)
        grid.SetMergeCol(c, c == 0 || c == 1 || c >= 6);
}

JournalRows FillJournal(FlexGrid &grid, const QString &journal, int fiscalYear, int month, int year,
                        BuildProgress *progress)
{
    JournalRows rows;
    grid.SetRedraw(false);
    EmptyGrid(grid);
    JournalBuild build(grid, rows);

    int labelMonth = 0, labelYear = 0, lastPiece = 0;
    bool shown = false;
    platform::db::Recordset &rs = app::Rs(app::St().RsEcr);
    const EcrFields f(rs);
    rs.SetIndex(QStringLiteral("ecr02"));
    const auto inJournal = [&](const platform::db::Recordset &r) {
        return IntField(r, f.numex) == fiscalYear && TextField(r, f.jocod) == journal;
    };
    for (platform::db::Recordset &line :
         rs.RowsFrom(QStringLiteral(">="), {fiscalYear, journal}).While(inJournal)) {
        const QVariant ecdat = line.FieldAt(f.ecdat);
        const QDate date = ecdat.toDate();
        if (progress)
            progress->AtDate(date);
        bool inPeriod = true;
        if (month != 0) {
            const int at = date.year() * 12 + date.month();
            const int chosen = year * 12 + month;
            if (at > chosen)
                break;
            inPeriod = at == chosen;
        }
        const qint64 cents = AmountCents(line, f);
        if (cents == 0)
            continue;
        const bool debit = IsDebit(line, f);
        if (!inPeriod) {
            app::AddCents(debit ? rows.yearDebitCents : rows.yearCreditCents, cents);
            continue;
        }
        int r = build.NextRow();
        const int joan = IntField(line, f.joan), jomois = IntField(line, f.jomois);
        const int pinum = IntField(line, f.pinum);
        if (joan != labelYear || jomois != labelMonth) {
            if (shown) {
                build.Total(r, labelMonth, labelYear, false);
                build.Total(r = build.NextRow(), labelMonth, labelYear, true);
                r = build.NextRow();
            }
            labelYear = joan;
            labelMonth = jomois;
            lastPiece = pinum;
            build.monthDebit = build.monthCredit = 0;
        }
        if (pinum != lastPiece) {
            lastPiece = pinum;
            build.Separator(r);
            r = build.NextRow();
        }
        build.Line(r, line, f, pinum, IntField(line, f.brnum), cents, debit, ecdat);
        if (debit) {
            app::AddCents(build.monthDebit, cents);
            app::AddCents(rows.yearDebitCents, cents);
        } else {
            app::AddCents(build.monthCredit, cents);
            app::AddCents(rows.yearCreditCents, cents);
        }
        shown = true;
    }
    if (shown) {
        build.Total(build.NextRow(), labelMonth, labelYear, false);
        build.Total(build.NextRow(), labelMonth, labelYear, true);
        grid.SetRow(build.LastRow());
        grid.SetCol(LastCol);
    }
    grid.SetTopRow(1);
    grid.SetRedraw(true);
    return rows;
}

}   // namespace ledgers
