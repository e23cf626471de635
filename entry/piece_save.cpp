// Writing a piece of the voucher entry.
#include "entry/piece_save.h"

#include "app/bank_flags.h"
#include "app/fields.h"
#include "app/library.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/state.h"
#include "app/totals.h"
#include "entry/piece_write.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"

namespace entry {

using platform::db::DbError;
using platform::db::Recordset;

qint64 WritePiece(const PieceBoxes &boxes, int pieceNumber, bool adding)
{
    app::AppState &s = app::St();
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

    const QDate today = platform::Today();
    const QDate entryDate = EntryDate(boxes.day, s.EntryMonth, s.EntryYear);
    const QDate pieceDate = app::TextDate(boxes.pieceDate);
    const int day = LeadingInteger(boxes.day);
    const int payment = PaymentCode(boxes.payment);

    Recordset &ecr = app::Rs(s.RsEcr);
    PieceWrite write;
    if (adding) {
        if (PieceHasLines(pieceNumber))
            throw DbError(QStringLiteral("the new piece's number is already used"));
        app::CommitPieceNumber();
    }
    RemovePieceLines(pieceNumber);

    qint64 first = 0;
    for (int i = 0; i < PlaceCount; ++i) {
        const PlaceLine &line = lines[i];
        if (!line.writes)
            continue;
        NewEntryLine entry;
        entry.numex = s.CurrentFiscalYear;
        entry.jocod = s.JournalCode;
        entry.pinum = pieceNumber;
        entry.brnum = i + 1;
        entry.opdat = today;
        entry.joan = s.EntryYear;
        entry.jomois = s.EntryMonth;
        entry.ecday = day;
        entry.ecdat = entryDate;
        entry.numcp = line.account;
        entry.eclib = boxes.label;
        entry.cents = line.cents;
        entry.side = line.side == QLatin1Char('D') ? app::EntrySide::Debit : app::EntrySide::Credit;
        entry.refpi = boxes.reference;
        entry.mp = payment;
        entry.datpi = pieceDate;
        entry.datval = today;
        // A line on an account under reconciliation in the working year starts its
        // reconciliation.
        entry.bankLine = app::UnderReconciliation(s.CurrentFiscalYear, line.account);
        ecr.SetBookmark(AddEntryLine(ecr, entry));
        if (first == 0)
            first = ecr.Bookmark();
        app::PostEntryToBalance(s.CurrentFiscalYear, ecr, 1);
    }
    // Left on the first line, read within the act: nothing is read once the file has kept it.
    if (first != 0)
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
