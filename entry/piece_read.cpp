// Reading a piece back from its entry lines.
#include "entry/piece_read.h"

#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/money.h"
#include "app/piece_balance.h"
#include "app/state.h"
#include "entry/piece_write.h"
#include "platform/db/recordset.h"

#include <QVariantList>

namespace entry {
namespace {

// The fields every line of a piece written by the entry window shares.
QVariantList SharedFields(const platform::db::Recordset &ecr)
{
    // The fields are read in a fixed order, so the lists of two lines compare field by field with
    // !=.
    QVariantList values;
    for (const QString &field : {fields::eclib, fields::refpi, fields::datpi, fields::mp,
                                 fields::ecday, fields::jomois, fields::joan})
        values << ecr.Field(field);
    return values;
}

}   // namespace

StoredPiece ReadPiece(int number)
{
    StoredPiece piece;
    platform::db::Recordset &ecr = app::Rs(app::St().RsEcr);
    QVariantList shared;
    // Every line is added here, and `balanced` is later judged from this, not from piece.amounts.
    app::PieceBalances balances(ecr);
    for (qint64 row : PieceLineRows(number)) {
        ecr.SetBookmark(row);
        balances.Add(ecr);
        StoredLine line;
        line.brnum = int(ecr.Field(fields::brnum).toLongLong());
        line.account = ecr.Field(fields::numcp).toString();
        line.cents = ecr.Cents(fields::ecmon);
        line.side = app::IsDebitSide(ecr.Field(fields::ecsdc)) ? QLatin1Char('D')
                                                               : QLatin1Char('C');
        line.validated = ecr.Field(fields::bval).toBool();
        // One validated line is enough to mark the whole piece validated.
        piece.validated = piece.validated || line.validated;
        const QVariantList values = SharedFields(ecr);
        // The first line's shared fields are the reference, and any later line that differs in one
        // of them makes the piece irregular.
        if (piece.lines.isEmpty())
            shared = values;
        else if (values != shared)
            piece.irregular = true;
        // An amount that is no number shows on its place as 0, where the user types it again.
        if (line.brnum < 1 || line.brnum > 6
            || (line.cents <= 0 && ecr.IsNumberAt(ecr.FieldIndex(fields::ecmon))))
            piece.irregular = true;
        // Catching the overflow keeps the line in the piece and lets the reading go on over the
        // rest.
        try {
            app::AddCents(line.side == QLatin1Char('D') ? piece.amounts.debitCents
                                                        : piece.amounts.creditCents,
                          line.cents);
        } catch (const app::CentsOverflow &) {
        }
        piece.lines << line;
    }
    // True only when PieceBalances, fed every line, reports nothing unbalanced.
    piece.balanced = balances.Unbalanced().isEmpty();
    return piece;
}

}   // namespace entry
