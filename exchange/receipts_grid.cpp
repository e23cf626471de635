// The check grid of the receipts import.
#include "exchange/receipts_grid.h"

#include "app/library.h"
#include "app/money.h"
#include "app/ui/grid_columns.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/hooks.h"

#include <QHash>

namespace exchange {

namespace {

using platform::FlexGrid;

constexpr int kSeparatorHeight = 60;

// The texts of the dates met, each written once by the library.
class DateTexts {
public:
    QString operator()(const std::optional<QDate> &date)
    {
        return (*this)(date.value_or(NoFileDate()));
    }
    QString operator()(const QDate &date)
    {
        auto it = texts_.constFind(date);
        if (it == texts_.constEnd())
            it = texts_.insert(date, app::DateText(date));
        return *it;
    }

private:
    QHash<QDate, QString> texts_;
};

void FillLine(FlexGrid &grid, int row, const CheckedReceipt &r, const ReceiptsLayout &served,
              const QDate &today, DateTexts &dates)
{
    grid.SetTextMatrix(row, 0, QStringLiteral("RC"));
    grid.SetTextMatrix(row, 1, r.pieceText);
    if (served.line)
        grid.SetTextMatrix(row, 2, r.lineText);
    if (served.paymentDate)
        grid.SetTextMatrix(row, 3, dates(r.paymentDate));
    if (served.account)
        grid.SetTextMatrix(row, 4, r.account);
    // An amount field that holds more than an amount is shown as written.
    if (served.debit) {
        grid.SetTextMatrix(
            row, 5, r.unreadDebit.isEmpty() ? app::AmountTextCents(r.debitCents) : r.unreadDebit);
    }
    if (served.credit) {
        grid.SetTextMatrix(row, 6,
                           r.unreadCredit.isEmpty() ? app::AmountTextCents(r.creditCents)
                                                    : r.unreadCredit);
    }
    if (served.label)
        grid.SetTextMatrix(row, 7, r.label);
    if (served.reference)
        grid.SetTextMatrix(row, 8, r.reference);
    if (served.invoiceDate)
        grid.SetTextMatrix(row, 9, dates(r.invoiceDate ? r.invoiceDate : r.paymentDate));
    if (served.methodCode) {
        grid.SetTextMatrix(row, 10, QString::number(r.method));
        grid.SetTextMatrix(row, 11, r.methodCode + QStringLiteral("/"));
    }
    if (served.methodLabel)
        grid.SetTextMatrix(row, 12, r.methodLabel);
    if (served.extractionDate)
        grid.SetTextMatrix(row, 13, dates(r.extractionDate.value_or(today)));

    const auto mark = [&](unsigned fault, std::initializer_list<int> cols,
                          quint32 colour = kReceiptsErrorColour) {
        if (r.faults & fault) {
            for (int col : cols)
                grid.SetCellForeColorAt(row, col, colour);
        }
    };
    mark(CutLabel, {7}, kReceiptsCutColour);
    mark(CutReference, {8}, kReceiptsCutColour);
    // A line that blocks the import has its journal cell in the error colour: the fixed column
    // stays in view however far the grid scrolls sideways, and marks the lines whose fault no
    // counter counts or stands in a column the grid does not show.
    if (r.Blocks())
        grid.SetCellForeColorAt(row, 0, kReceiptsErrorColour);
    if (r.faults & BadBytes) {
        // The cells that show what could not be read.
        for (int col = 1; col < grid.Cols(); ++col) {
            if (grid.TextMatrix(row, col).contains(QChar::ReplacementCharacter))
                grid.SetCellForeColorAt(row, col, kReceiptsErrorColour);
        }
    }
    mark(BadAccount, {4});
    mark(BadAmount, {5, 6});
    mark(BadPaymentDate | MixedDate | OutsideYear, {3});
    mark(BadMethod, {10});
    mark(Unbalanced | BadPieceNumber, {1});
    mark(Unbalanced | RepeatedLine | BadLineNumber, {2});
}

}   // namespace

// Four columns differ from the check grid's design: the journal column (395 twips rather than
// 350) shows its bold title "Jnal" (20.2 pixels) whole, with the 3 pixels taken from the payment
// date column (1055 rather than 1100), whose dates keep 10 pixels to spare; the piece number column (450
// rather than 350) shows a piece number of four digits whole (24 pixels), with the 7 pixels taken
// from the account column (1000 rather than 1100), which keeps room for an account of the chart's
// 9 characters and a faulty one of 10 (61 of 62 pixels), so the fixed columns keep their width;
// the label column (3000 rather than 2500) shows a long label of the field's 30 characters whole
// (195 pixels for "DUPONT-LAMBERT, JEAN-FRANCOIS"). The grid already scrolls sideways, so the
// wider label only lengthens the scroll, and the window and the grid keep their size.
constexpr int JournalWidth = 395;
constexpr int PaymentDateWidth = 1055;
constexpr int PieceWidth = 450;
constexpr int AccountWidth = 1000;
constexpr int LabelWidth = 3000;

void InitImportGrid(FlexGrid &grid)
{
    grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetCols(14);
    grid.SetFixedCols(5);
    constexpr int left = FlexGrid::AlignLeftCenter;
    app::ui::SetColumns(grid, {{"Jnal", JournalWidth, left},
                               {"N°p", PieceWidth, left},
                               {"N°l", 350, left},
                               {"Date Règl.", PaymentDateWidth, left},
                               {"N°Compte", AccountWidth, left},
                               {"Débit", 1100, left},
                               {"Crédit", 1100, left},
                               {"Libellé", LabelWidth, left},
                               {"N°Fact.", 1100, left},
                               {"Date Fact.", 1100, left},
                               {"MP", 450, left},
                               {"V. MP", 750, left},
                               {"MP moyen de p.", 1600, left},
                               {"date j", 0, left}});
}

void FillImportGrid(FlexGrid &grid, const ReceiptsCheck &check, const ReceiptsLayout &layout)
{
    const ReceiptsLayout served = ServedLayout(layout);
    const int separators = check.pieces.empty() ? 0 : int(check.pieces.size()) - 1;
    // Back to the titles alone (the rows of the last check go with their colours and heights),
    // then room for every row at once.
    grid.SetRows(1);
    grid.SetRows(std::max(2, 1 + int(check.lines.size()) + separators));
    DateTexts dates;
    const QDate today = platform::Today();
    int row = 0;
    for (std::size_t p = 0; p < check.pieces.size(); ++p) {
        if (p > 0)
            grid.SetRowHeight(++row, kSeparatorHeight);
        for (std::size_t i = check.pieces[p].firstLine; i <= check.pieces[p].lastLine; ++i)
            FillLine(grid, ++row, check.lines[i], served, today, dates);
    }
    // Each check is shown from its first line and its first column, whatever the last one
    // scrolled to: the amounts stand in the first columns.
    grid.SetTopRow(grid.FixedRows());
    grid.SetLeftCol(grid.FixedCols());
}

}   // namespace exchange
