// The journal's panels and amount search.
#include "ledgers/journal_panels.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/money.h"
#include "app/state.h"
#include "ledgers/line_texts.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "refdata/account_rules.h"

namespace ledgers {

// Positions RsEcr on index ecr01 at the first key at or after (fiscalYear, journal, piece) and
// walks forward while the lines stay on that piece. With no line, `found` stays false and both
// sums stay 0. RsEcr is left wherever the walk stops.
PieceSummary ReadPiece(int fiscalYear, const QString &journal, int piece)
{
    PieceSummary summary;
    platform::db::Recordset &rs = app::Rs(app::St().RsEcr);
    rs.SetIndex(QStringLiteral("ecr01"));
    DateTexts dates;
    // All three key parts are checked because the walk starts at a ">=" key and would otherwise
    // run on into the next piece or journal.
    const auto onPiece = [&](const platform::db::Recordset &r) {
        return IntField(r, fields::numex) == fiscalYear && TextField(r, fields::jocod) == journal
               && IntField(r, fields::pinum) == piece;
    };
    for (platform::db::Recordset &line :
         rs.RowsFrom(QStringLiteral(">="), {fiscalYear, journal, piece}).While(onPiece)) {
        // Only the piece's first line in index order gives the date and the label.
        if (!summary.found) {
            summary.found = true;
            summary.dateText = dates(line.Field(fields::ecdat));
            summary.label = TextField(line, fields::eclib);
        }
        // Each line adds to one side. For example, a debit of 100.00 and credits of 60.00 and
        // 40.00 give 10000 and 10000 cents, so Balanced() is true.
        app::AddCents(IsDebit(line) ? summary.debitCents : summary.creditCents, AmountCents(line));
    }
    return summary;
}

QString EntryAccountLabel(const QString &account, bool *found)
{
    platform::db::Recordset &plan = app::Rs(app::St().RsPlancpt);
    const bool entry = refdata::SeekEntryAccount(plan, account);
    // `found` is optional: with a null pointer, only the label is returned.
    if (found)
        *found = entry;
    if (!entry)
        return QStringLiteral("non retrouvé");
    return plan.Field(fields::pclib).toString();
}

LineAccount ReadLineAccount(int fiscalYear, const QString &journal, int piece, int line)
{
    LineAccount result;
    platform::db::Recordset &rs = app::Rs(app::St().RsEcr);
    rs.SetIndex(QStringLiteral("ecr01"));
    // An exact seek on all four key parts; on no match the result keeps found false and empty
    // texts.
    rs.Seek(QStringLiteral("="), {fiscalYear, journal, piece, line});
    if (rs.NoMatch())
        return result;
    result.found = true;
    result.account = TextField(rs, fields::numcp);
    // This call also moves RsPlancpt onto the account, as the header states.
    result.label = EntryAccountLabel(result.account);
    return result;
}

namespace {

// A cell's amount in cents; an empty cell reads as 0.
qint64 CellCents(const platform::FlexGrid &grid, int row, int col)
{
    return app::LeadingAmountCents(grid.TextMatrix(row, col));
}

bool InMonth(const platform::FlexGrid &grid, int row, int month, int year)
{
    genlib::_gen *library = app::GenLibrary();
    // With no library, every row is out of the month, so a search with a month chosen finds
    // nothing.
    if (!library)
        return false;
    QVariant text = grid.TextMatrix(row, 0);
    const QDate date = library->ctod(text);
    return date.month() == month && date.year() == year;
}

bool Matches(const platform::FlexGrid &grid, int row, qint64 cents, SearchSide side, int month,
             int year)
{
    if (month != 0 && !InMonth(grid, row, month, year))
        return false;
    // Debit (column 4) is compared unless only Credit was asked for. Credit (column 5) is compared
    // unless only Debit was asked for. Both compares the two.
    if (side != SearchSide::Credit && CellCents(grid, row, 4) == cents)
        return true;
    return side != SearchSide::Debit && CellCents(grid, row, 5) == cents;
}

}   // namespace

int FindAmountRow(const platform::FlexGrid &grid, int currentRow, qint64 cents, SearchSide side,
                  int month, int year)
{
    // First pass: from the row after the current one to the last row.
    for (int r = currentRow + 1; r < grid.Rows(); ++r) {
        if (Matches(grid, r, cents, side, month, year))
            return r;
    }
    // Second pass wraps from row 1, so header row 0 and the current row itself are never compared.
    // With currentRow 0, this pass is empty.
    for (int r = 1; r < currentRow && r < grid.Rows(); ++r) {
        if (Matches(grid, r, cents, side, month, year))
            return r;
    }
    // 0 is the header row, so it can stand for "not found".
    return 0;
}

}   // namespace ledgers
