// The month list's grid: build, append, rewrite and removal of piece blocks.
#include "entry/month_list_grid.h"

#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/library.h"
#include "app/money.h"
#include "app/state.h"
#include "app/text_helpers.h"
#include "platform/db/recordset.h"

#include <algorithm>
#include <array>

namespace entry {
namespace {

using platform::FlexGrid;
using platform::db::Recordset;

// One entry per grid column, read by InitGrid in column order; `merged` goes to SetMergeCol, and
// fillBlock and setValidatedLook write the same text on each of a block's six line rows in every
// merged column, so such a column can show it once per block.
struct ColumnSpec {
    const char *title;
    int width;
    int alignment;
    bool merged;
    bool userText = false;   // holds the user's own texts (FlexGrid::ColUserText)
};

// The label column is 3225 twips (215 pixels) rather than 3000 so that a label of the field's 30
// characters shows whole ("HONORAIRES DUPONT-LAMBERT JEAN" needs 209.02 pixels; the line number
// column gives that room, 485 rather than 500); the debit and
// credit columns keep their 1200, the room of the largest amount ("-999999999.99").
// The payment column is 1500 rather than 1200 so that the longest payment method ("Effet de
// Commerce", 94 pixels) shows whole.
constexpr int AmountWidth = 1200;
constexpr int LabelWidth = 3225;
constexpr int PaymentWidth = 1500;

// Indexed by MonthListColumn, so the eleven entries must stay in the enum's order, ColDate through
// ColValidation; a column added to the enum needs its entry here at the same place.
const ColumnSpec Columns[MonthListColumns] = {
    {"Date", 1000, FlexGrid::AlignGeneral, true},
    {"N°P.", 600, FlexGrid::AlignCenterCenter, true},
    {"N°L", 485, FlexGrid::AlignCenterCenter, false},
    {"Compte", 1000, FlexGrid::AlignLeftCenter, false},
    {"Débit", AmountWidth, FlexGrid::AlignRightCenter, false},
    {"Crédit", AmountWidth, FlexGrid::AlignRightCenter, false},
    {"Libellé", LabelWidth, FlexGrid::AlignLeftCenter, true, true},
    {"Réf.Pièce", 1200, FlexGrid::AlignCenterCenter, true, true},
    {"D.Pièce", 1000, FlexGrid::AlignCenterCenter, true},
    {"Règlement", PaymentWidth, FlexGrid::AlignCenterCenter, true},
    {"D.valid.", 1000, FlexGrid::AlignGeneral, true},
};

// The side decides both the column the amount is written in (Débit or Crédit) and which of the
// piece's totals it is added to.
bool IsDebit(const Recordset &line, const app::EcrFields &f)
{
    return app::IsDebitSide(line.FieldAt(f.ecsdc));
}

// Whether the build lists this line of the journal.
bool Listed(const Recordset &line, const app::EcrFields &f, const MonthQuery &q)
{
    // A line is listed when its booking month and year (jomois, joan) are the query's; a validated
    // line (bval) is kept only when showValidated is on. Build uses this to pick the pieces and
    // fillBlock to pick each piece's lines, so both agree.
    return line.FieldAt(f.jomois).toInt() == q.month && line.FieldAt(f.joan).toInt() == q.year
           && (q.showValidated || !line.FieldAt(f.bval).toBool());
}

bool SamePiece(const Recordset &line, const app::EcrFields &f, const MonthQuery &q, int pinum)
{
    // Stop test of fillBlock's walk over index ecr01: the first line whose fiscal year, journal or
    // piece number differs ends the block.
    return line.FieldAt(f.numex).toInt() == q.fiscalYear
           && line.FieldAt(f.jocod).toString() == q.journal
           && line.FieldAt(f.pinum).toInt() == pinum;
}

// The line rows of a block: which are taken by a line already.
using Places = std::array<bool, 6>;

}   // namespace

// The month is not zero-padded, so 12 is the widest month; the window reserves room for "12 /
// 0000" on that ground.
QString MonthTitle(int month, int year)
{
    return QString::number(month) + QStringLiteral(" / ") + QString::number(year);
}

// Leaves the title row 0 and separator row 1, the top separator above the first block. The three
// fixed columns keep date, piece number and line number in view. Must run once before Build, which
// resets rows but never sets the columns.
void MonthListGrid::InitGrid()
{
    grid_.SetRows(2);
    grid_.SetCols(MonthListColumns);
    grid_.SetFixedRows(1);
    grid_.SetFixedCols(3);
    for (int c = 0; c < MonthListColumns; ++c) {
        grid_.SetTextMatrix(0, c, QString::fromUtf8(Columns[c].title));
        grid_.SetColWidth(c, Columns[c].width);
        grid_.SetColAlignment(c, Columns[c].alignment);
        grid_.SetMergeCol(c, Columns[c].merged);
        grid_.SetColUserText(c, Columns[c].userText);
    }
    // The tables must have an entry for row 1 before formatSeparator writes it.
    growTables();
    formatSeparator(1);
}

// Resizes the three row tables to the grid's row count: new entries are 0, and a shrink drops the
// entries of removed rows. Build shrinks to 2 rows then grows, so no table entry survives from an
// earlier build beyond row 1.
void MonthListGrid::growTables()
{
    const size_t rows = size_t(grid_.Rows());
    rowPiece_.resize(rows, 0);
    rowLine_.resize(rows, 0);
    rowValidated_.resize(rows, 0);
}

// Thin row with the fixed background from ColAccount on. Its table entries are 0, which is how
// RowPiece, BlockOf and the window tell a separator from a line row.
void MonthListGrid::formatSeparator(int row)
{
    grid_.SetRowHeight(row, SeparatorHeight);
    for (int c : {int(ColDate), int(ColPiece), int(ColLabel)})
        grid_.SetTextMatrix(row, c, QStringLiteral(" "));
    for (int c = ColAccount; c < MonthListColumns; ++c)
        grid_.SetCellBackColorAt(row, c, grid_.BackColorFixed());
    rowPiece_[row] = 0;
    rowLine_[row] = 0;
    rowValidated_[row] = 0;
}

// Covers only the six line rows firstRow to firstRow + 5, never the separator. Not validated
// writes " - " and leaves the colours as they are. rowValidated_ is what lets the window give a
// row its grey back when it loses the selection.
void MonthListGrid::setValidatedLook(int firstRow, bool validated, const QVariant &datval)
{
    for (int r = firstRow; r < firstRow + RowsPerPiece - 1; ++r) {
        rowValidated_[r] = validated;
        grid_.SetTextMatrix(r, ColValidation,
                            validated ? app::DateText(datval) : QStringLiteral(" - "));
        if (validated) {
            for (int c : {int(ColAccount), int(ColDebit), int(ColCredit), int(ColValidation)})
                grid_.SetCellBackColorAt(r, c, ValidatedBack);
        }
    }
}

// The line rows are the six above the separator: separator 8 gives first = 2, rows 2 to 7. Returns
// the listed lines' cents by side; when no line of the piece is listed no row is written, the sum
// is zero and *firstLineRow is -1.
Cents MonthListGrid::fillBlock(int separator, int pinum, bool showValidation, int *firstLineRow)
{
    Cents sum;
    const int first = separator - (RowsPerPiece - 1);
    Recordset &ecr = app::Rs(app::St().RsEcr);
    const app::EcrFields f(ecr);
    // The seek key (fiscal year, journal, piece) and the SamePiece stop rely on index ecr01
    // keeping a piece's lines together in that order.
    ecr.SetIndex(QStringLiteral("ecr01"));
    bool started = false;
    // One flag per line row of the block, set when a line has been placed on it.
    Places taken{};
    int firstShown = -1;
    const auto samePiece = [&](const Recordset &r) { return SamePiece(r, f, query_, pinum); };
    const QVariantList piece{query_.fiscalYear, query_.journal, pinum};
    for (Recordset &line : ecr.RowsFrom(QStringLiteral(">="), piece).While(samePiece)) {
        if (!Listed(line, f, query_))
            continue;
        // The layout is written once, at the first listed line. Every row height goes to 0 first,
        // so only rows that then receive a line are shown. Clearing account and amounts keeps a
        // rewrite from showing lines the piece no longer has.
        if (!started) {
            started = true;
            // The block takes the piece's fields from its first listed line.
            const QString number = QString::number(pinum);
            const QString date = app::DateText(line.FieldAt(f.ecdat));
            const QString label = line.FieldAt(f.eclib).toString();
            const QString reference = line.FieldAt(f.refpi).toString();
            const QString pieceDate = app::DateText(line.FieldAt(f.datpi));
            const QString payment = app::PaymentMethodLabel(line.FieldAt(f.mp).toInt());
            for (int place = 1; place < RowsPerPiece; ++place) {
                const int r = first + place - 1;
                grid_.SetRowHeight(r, 0);
                rowPiece_[r] = pinum;
                rowLine_[r] = 0;
                grid_.SetTextMatrix(r, ColDate, date);
                grid_.SetTextMatrix(r, ColPiece, number);
                grid_.SetTextMatrix(r, ColPlace, QString::number(place));
                for (int c : {int(ColAccount), int(ColDebit), int(ColCredit)})
                    grid_.SetTextMatrix(r, c, QString());
                grid_.SetTextMatrix(r, ColLabel, label);
                grid_.SetTextMatrix(r, ColReference, reference);
                grid_.SetTextMatrix(r, ColPieceDate, pieceDate);
                grid_.SetTextMatrix(r, ColPayment, payment);
            }
            if (showValidation)
                setValidatedLook(first, line.FieldAt(f.bval).toBool(), line.FieldAt(f.datval));
        }
        // Line n shows on the n-th row of the block; a line numbered outside 1 to 6, or whose
        // row is taken, shows on the first row still free (its own number in the N°L column).
        const int brnum = line.FieldAt(f.brnum).toInt();
        // Example: lines numbered 1, 3, 3, 9 go to rows 1 and 3, then the second 3 goes to row 2
        // (first free) and 9 to row 4, each showing its own number in N°L.
        int place = brnum >= 1 && brnum <= 6 && !taken[brnum - 1] ? brnum : 0;
        if (place == 0) {
            for (int p = 1; p <= 6 && place == 0; ++p) {
                if (!taken[p - 1])
                    place = p;
            }
        }
        // Added before the place test, so a seventh line counts in the totals though it has no
        // row.
        const qint64 cents = line.CentsAt(f.ecmon);
        const bool debit = IsDebit(line, f);
        app::AddCents(debit ? sum.debit : sum.credit, cents);
        if (place == 0)
            continue;   // six lines shown already: the amount still counts in the totals
        taken[place - 1] = true;
        const int r = first + place - 1;
        grid_.SetRowHeight(r, LineRowHeight);
        // When the line sits on its own number's row, N°L already holds that number from the
        // layout.
        if (place != brnum)
            grid_.SetTextMatrix(r, ColPlace, QString::number(brnum));
        grid_.SetTextMatrix(r, ColAccount, line.FieldAt(f.numcp).toString());
        grid_.SetTextMatrix(r, debit ? ColDebit : ColCredit, app::AmountTextCents(cents));
        // The line's own number, not its row place; the window seeks the line by it for the panels
        // and the entry window.
        rowLine_[r] = brnum;
        // The lowest place taken, which need not be the first line read.
        if (firstShown < 0 || place < firstShown)
            firstShown = place;
    }
    // Example: first = 2 and firstShown = 1 give row 2.
    if (firstLineRow)
        *firstLineRow = firstShown < 0 ? -1 : first + firstShown - 1;
    return sum;
}

// Resets the grid to the title row and top separator and clears the totals and the piece map
// before any piece is read.
void MonthListGrid::Build(const MonthQuery &query)
{
    query_ = query;
    grid_.SetRows(2);
    growTables();
    formatSeparator(1);
    month_ = Cents{};
    pieces_.clear();

    // The month's lines are found by date (index ecr02), so the build reads the month and not
    // the whole journal; each piece listed is then read in line order (index ecr01).
    Recordset &ecr = app::Rs(app::St().RsEcr);
    // A piece with several listed lines is pushed once per line; sort and unique leave each number
    // once, ascending, which sets the block order.
    std::vector<int> pinums;
    const QDate first(query.year, query.month, 1);
    // A month outside 1 to 12 makes an invalid date: no piece is read and the grid keeps only its
    // title row and top separator.
    if (first.isValid()) {
        // Last day of the month: February 2024 gives 2024-02-01, plus a month 2024-03-01, less a
        // day 2024-02-29.
        const QDate last = first.addMonths(1).addDays(-1);
        const app::EcrFields f(ecr);
        ecr.SetIndex(QStringLiteral("ecr02"));
        // The seek key and this stop take ecr02 as ordered by fiscal year, journal, then date: the
        // walk starts on the month's first day and ends at the first line past its last day or
        // outside the journal.
        const auto inMonth = [&](const Recordset &r) {
            return r.FieldAt(f.numex).toInt() == query.fiscalYear
                   && r.FieldAt(f.jocod).toString() == query.journal
                   && r.FieldAt(f.ecdat).toDate() <= last;
        };
        const QVariantList from{query.fiscalYear, query.journal, first};
        for (Recordset &line : ecr.RowsFrom(QStringLiteral(">="), from).While(inMonth)) {
            if (Listed(line, f, query))
                pinums.push_back(line.FieldAt(f.pinum).toInt());
        }
        std::sort(pinums.begin(), pinums.end());
        pinums.erase(std::unique(pinums.begin(), pinums.end()), pinums.end());
    }
    // Two rows plus seven per piece: three pieces give 23 rows, with separators at 8, 15 and 22.
    grid_.SetRows(2 + RowsPerPiece * int(pinums.size()));
    growTables();
    int separator = 1;
    for (int pinum : pinums) {
        // Moving on before the fill puts the first block's separator at 8 and its line rows at 2
        // to 7.
        separator += RowsPerPiece;
        formatSeparator(separator);
        const Cents sum = fillBlock(separator, pinum, true);
        pieces_.insert(pinum, sum);
        app::AddCents(month_.debit, sum.debit);
        app::AddCents(month_.credit, sum.credit);
    }
}

// The new block goes after the last separator, whatever its number: a grid of 23 rows gets
// separator 29, 30 rows, line rows 23 to 28.
int MonthListGrid::AppendPiece(int pinum)
{
    const int separator = grid_.Rows() - 1 + RowsPerPiece;
    grid_.SetRows(separator + 1);
    growTables();
    formatSeparator(separator);
    int firstLine = -1;
    const Cents sum = fillBlock(separator, pinum, false, &firstLine);
    pieces_.insert(pinum, sum);
    app::AddCents(month_.debit, sum.debit);
    app::AddCents(month_.credit, sum.credit);
    return firstLine;
}

// Walks up and down while the neighbouring rows show the same piece; the separators' 0 stops the
// walk, and top never goes above row 1. A line row of the block 2 to 7 gives {2, 7}.
std::pair<int, int> MonthListGrid::BlockOf(int row) const
{
    const int piece = RowPiece(row);
    int top = row, bottom = row;
    while (top - 1 > 0 && RowPiece(top - 1) == piece)
        --top;
    while (bottom + 1 < grid_.Rows() && RowPiece(bottom + 1) == piece)
        ++bottom;
    return {top, bottom};
}

void MonthListGrid::RewritePiece(int row)
{
    const int pinum = RowPiece(row);
    // Title row and separators show no piece: nothing to rewrite.
    if (pinum == 0)
        return;
    // The separator follows the block's last line row: block 2 to 7 gives 8.
    const int separator = BlockOf(row).second + 1;
    // A piece missing from the map gives zero amounts.
    const Cents old = pieces_.value(pinum);
    const Cents sum = fillBlock(separator, pinum, false);
    pieces_.insert(pinum, sum);
    // Month totals move by the piece's change: old debit 10000 cents, new 12000 gives month debit
    // plus 2000.
    app::AddCents(month_.debit, app::DiffCents(sum.debit, old.debit));
    app::AddCents(month_.credit, app::DiffCents(sum.credit, old.credit));
}

void MonthListGrid::RemovePiece(int pinum)
{
    // Each block's first line row is 2, 9, 16 and so on, so stepping by seven from 2 meets only
    // first rows.
    for (int r = 2; r < grid_.Rows(); r += RowsPerPiece) {
        if (RowPiece(r) != pinum)
            continue;
        // The block's six line rows and its separator go; the rows below move up.
        for (int i = 0; i < RowsPerPiece; ++i)
            grid_.RemoveItem(r);
        // The row tables lose the same seven entries as the grid, so they stay aligned row for
        // row.
        rowPiece_.erase(rowPiece_.begin() + r, rowPiece_.begin() + r + RowsPerPiece);
        rowLine_.erase(rowLine_.begin() + r, rowLine_.begin() + r + RowsPerPiece);
        rowValidated_.erase(rowValidated_.begin() + r, rowValidated_.begin() + r + RowsPerPiece);
        break;
    }
    // take gives zero amounts for a piece not in the map, so the totals then stay as they are.
    const Cents old = pieces_.take(pinum);
    month_.debit = app::DiffCents(month_.debit, old.debit);
    month_.credit = app::DiffCents(month_.credit, old.credit);
}

}   // namespace entry
