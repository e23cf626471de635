// Writing a piece of the voucher entry.
#include "entry/piece_save.h"

#include "app/bank_flags.h"
#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/library.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/piece_balance.h"
#include "app/state.h"
#include "app/totals.h"
#include "entry/piece_read.h"
#include "entry/piece_write.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"

#include <algorithm>
#include <limits>

namespace entry {

using platform::db::DbError;
using platform::db::Recordset;

namespace {

// The line each place writes; refused when they do not balance or write nothing.
std::array<PlaceLine, PlaceCount> BalancedLines(const PieceBoxes &boxes)
{
    std::array<PlaceLine, PlaceCount> lines;
    qint64 debit = 0;
    qint64 credit = 0;
    for (int i = 0; i < PlaceCount; ++i) {
        lines[i] = LineOfPlace(boxes.places[i]);
        if (lines[i].writes)
            app::AddCents(lines[i].side == QLatin1Char('D') ? debit : credit, lines[i].cents);
    }
    if (debit != credit || debit == 0)
        throw DbError(QStringLiteral("the lines of the piece do not balance"));
    return lines;
}

// The entry line place `i` writes in the working year, dated and numbered as the boxes say.
NewEntryLine LineOfBoxes(const PieceBoxes &boxes, const PlaceLine &line, int pieceNumber, int i)
{
    const app::AppState &s = app::St();
    const QDate today = platform::Today();
    NewEntryLine entry;
    entry.numex = s.CurrentFiscalYear;
    entry.jocod = s.JournalCode;
    entry.pinum = pieceNumber;
    entry.brnum = i + 1;
    entry.opdat = today;
    entry.joan = s.EntryYear;
    entry.jomois = s.EntryMonth;
    entry.ecday = LeadingInteger(boxes.day);
    entry.ecdat = EntryDate(boxes.day, s.EntryMonth, s.EntryYear);
    entry.numcp = line.account;
    entry.eclib = boxes.label;
    entry.cents = line.cents;
    entry.side = line.side == QLatin1Char('D') ? app::EntrySide::Debit : app::EntrySide::Credit;
    entry.refpi = boxes.reference;
    entry.mp = PaymentCode(boxes.payment);
    entry.datpi = app::TextDate(boxes.pieceDate);
    entry.datval = today;
    // A line on an account under reconciliation in the working year starts its reconciliation.
    entry.bankLine = app::UnderReconciliation(s.CurrentFiscalYear, line.account);
    return entry;
}

// Adds the line to the entry lines and to its account's totals; its bookmark.
qint64 AddPlaceLine(const NewEntryLine &entry)
{
    Recordset &ecr = app::Rs(app::St().RsEcr);
    ecr.SetBookmark(AddEntryLine(ecr, entry));
    app::PostEntryToBalance(app::St().CurrentFiscalYear, ecr, 1);
    return ecr.Bookmark();
}

// Whether the stored line under `ecr` is the one the place writes, as it stands.
bool SameLine(const Recordset &ecr, const PlaceLine &line)
{
    return line.writes && ecr.Text(fields::numcp) == line.account
           && ecr.Cents(fields::ecmon) == line.cents
           && (app::IsDebitSide(ecr.Field(fields::ecsdc)) == (line.side == QLatin1Char('D')));
}

// Writes the line of each place, `validated` or not, but where `kept` holds the row of the line
// as it stands: that row takes the piece's header and is validated again. Leaves RsEcr on the
// first line, read within the act: nothing is read once the file has kept it. Its bookmark, 0
// when no line was written.
qint64 WritePlaces(const PieceBoxes &boxes, const std::array<PlaceLine, PlaceCount> &lines,
                   int pieceNumber, const std::array<qint64, PlaceCount> &kept, bool validated)
{
    Recordset &ecr = app::Rs(app::St().RsEcr);
    qint64 first = 0;
    for (int i = 0; i < PlaceCount; ++i) {
        if (!lines[i].writes)
            continue;
        NewEntryLine entry = LineOfBoxes(boxes, lines[i], pieceNumber, i);
        entry.validated = validated;
        qint64 row = kept[i];
        if (row == 0) {
            row = AddPlaceLine(entry);
        } else {
            // The piece is on screen in this one window: no edit can be pending on its lines.
            ecr.SetBookmark(row);
            ecr.Edit();
            ecr.SetField(fields::eclib, entry.eclib);
            ecr.SetField(fields::refpi, entry.refpi);
            ecr.SetField(fields::mp, entry.mp);
            ecr.SetField(fields::datpi, entry.datpi);
            ecr.SetField(fields::bval, true);
            ecr.SetField(fields::datval, *entry.datval);
            ecr.Update();
        }
        if (first == 0)
            first = row;
    }
    if (first != 0)
        ecr.SetBookmark(first);
    return first;
}

}   // namespace

qint64 WritePiece(const PieceBoxes &boxes, int pieceNumber, bool adding)
{
    const std::array<PlaceLine, PlaceCount> lines = BalancedLines(boxes);
    PieceWrite write;
    if (adding) {
        // The number the window showed is still the next one: nothing else writes this journal
        // while the window is open.
        if (pieceNumber != app::NextPieceNumber())
            throw DbError(QStringLiteral("the new piece's number is not the journal's next"));
        app::TakePieceNumber(pieceNumber);
    }
    RemovePieceLines(pieceNumber);

    const qint64 first = WritePlaces(boxes, lines, pieceNumber, {}, false);
    write.Commit();
    return first;
}

qint64 MendPiece(const PieceBoxes &boxes, int pieceNumber)
{
    const std::array<PlaceLine, PlaceCount> lines = BalancedLines(boxes);
    if (!ReadPiece(pieceNumber).mendable())
        throw DbError(QStringLiteral("only a validated piece that does not balance is mended"));
    Recordset &ecr = app::Rs(app::St().RsEcr);
    PieceWrite write;
    // A line left as it stands keeps its row, and with it its reconciliation; the others leave
    // the totals and go.
    std::array<qint64, PlaceCount> kept{};
    for (const qint64 row : PieceLineRows(pieceNumber)) {
        ecr.SetBookmark(row);
        const int place = int(ecr.Int(fields::brnum)) - 1;
        if (place >= 0 && place < PlaceCount && kept[place] == 0 && SameLine(ecr, lines[place])) {
            kept[place] = row;
            continue;
        }
        app::PostEntryToBalance(app::St().CurrentFiscalYear, ecr, -1);
        app::WaitDelete(ecr);
    }
    const qint64 first = WritePlaces(boxes, lines, pieceNumber, kept, true);
    write.Commit();
    return first;
}

qint64 AddToPiece(const PieceBoxes &boxes, int pieceNumber, qint64 headerRow)
{
    const StoredPiece piece = ReadPiece(pieceNumber);
    if (!piece.takesAddedLines())
        throw DbError(QStringLiteral("lines are added only to an unbalanced irregular piece"));
    const app::AppState &s = app::St();
    Recordset &ecr = app::Rs(s.RsEcr);
    if (!PieceLineRows(pieceNumber).contains(headerRow))
        throw DbError(QStringLiteral("the header line is not one of the piece's"));

    // The piece balances with its lines as they stand and those added, by the books' one rule.
    app::PieceBalances balances(ecr);
    int last = 0;
    for (const StoredLine &line : piece.lines) {
        balances.Add(s.CurrentFiscalYear, s.JournalCode, pieceNumber, line.side == QLatin1Char('D'),
                     line.cents);
        last = std::max(last, line.brnum);
    }
    QList<PlaceLine> added;
    for (const PlaceBoxes &place : boxes.places) {
        const PlaceLine line = LineOfPlace(place);
        if (!line.writes)
            continue;
        balances.Add(s.CurrentFiscalYear, s.JournalCode, pieceNumber, line.side == QLatin1Char('D'),
                     line.cents);
        added << line;
    }
    if (added.isEmpty() || !balances.Unbalanced().isEmpty())
        throw DbError(QStringLiteral("the piece with the lines added does not balance"));
    if (last > std::numeric_limits<int>::max() - int(added.size()))
        throw DbError(QStringLiteral("the piece's line numbers are at their largest"));

    ecr.SetBookmark(headerRow);
    NewEntryLine entry;
    entry.numex = s.CurrentFiscalYear;
    entry.jocod = s.JournalCode;
    entry.pinum = pieceNumber;
    entry.opdat = platform::Today();
    // The header as the line holds it, an empty field left empty.
    entry.joan = ecr.Field(fields::joan).toInt();
    entry.jomois = ecr.Field(fields::jomois).toInt();
    entry.ecday = ecr.Field(fields::ecday).toInt();
    entry.ecdat = ecr.Field(fields::ecdat).toDate();
    entry.eclib = ecr.Field(fields::eclib).toString();
    entry.refpi = ecr.Field(fields::refpi).toString();
    entry.mp = ecr.Field(fields::mp).toInt();
    entry.datpi = ecr.Field(fields::datpi).toDate();
    entry.datval = entry.opdat;
    entry.validated = piece.validated;

    PieceWrite write;
    qint64 first = 0;
    for (const PlaceLine &line : added) {
        entry.brnum = ++last;
        entry.numcp = line.account;
        entry.cents = line.cents;
        entry.side = line.side == QLatin1Char('D') ? app::EntrySide::Debit : app::EntrySide::Credit;
        entry.bankLine = app::UnderReconciliation(s.CurrentFiscalYear, line.account);
        const qint64 row = AddPlaceLine(entry);
        if (first == 0)
            first = row;
    }
    // Left on the first line added, read within the act: nothing is read once the file has kept
    // it.
    ecr.SetBookmark(first);
    write.Commit();
    return first;
}

void WritePieceHeader(const PieceBoxes &boxes, const PieceBoxes &loaded, int pieceNumber)
{
    const bool label = boxes.label != loaded.label;
    const bool reference = boxes.reference != loaded.reference;
    const bool payment = PaymentCode(boxes.payment) != PaymentCode(loaded.payment);
    const bool pieceDate = boxes.pieceDate != loaded.pieceDate;
    const QDate date = app::TextDate(boxes.pieceDate);

    Recordset &ecr = app::Rs(app::St().RsEcr);
    PieceWrite write;
    QList<qint64> rows = PieceLineRows(pieceNumber);
    for (qint64 row : rows) {
        ecr.SetBookmark(row);
        // The piece is on screen in this one window: no edit can be pending on its lines.
        ecr.Edit();
        if (label)
            ecr.SetField(fields::eclib, boxes.label);
        if (reference)
            ecr.SetField(fields::refpi, boxes.reference);
        if (payment)
            ecr.SetField(fields::mp, PaymentCode(boxes.payment));
        if (pieceDate)
            ecr.SetField(fields::datpi, date);
        ecr.Update();
    }
    // Left on the first line, read within the act: nothing is read once the file has kept it.
    if (!rows.isEmpty())
        ecr.SetBookmark(rows.first());
    write.Commit();
}

}   // namespace entry
