// Deleting the last piece of a journal.
#include "entry/piece_delete.h"

#include "app/state.h"
#include "app/totals.h"
#include "entry/piece_write.h"
#include "platform/db/recordset.h"

namespace entry {

DeleteOutcome DeleteLastPiece(int number)
{
    app::AppState &s = app::St();
    // Only the number just below the next one to be handed out counts as the journal's last: if
    // NextPieceNumber() gives 12, only piece 11 passes.
    if (number != app::NextPieceNumber() - 1)
        return DeleteOutcome::NotLast;
    platform::db::Recordset &ecr = app::Rs(s.RsEcr);
    // A single validated line blocks the whole piece, and this check ends before PieceWrite opens,
    // so a refusal writes nothing.
    for (qint64 row : PieceLineRows(number)) {
        ecr.SetBookmark(row);
        if (ecr.Field(QStringLiteral("bval")).toBool())
            return DeleteOutcome::Validated;
    }

    PieceWrite write;
    RemovePieceLines(number);
    app::ReleasePieceNumber();
    write.Commit();
    return DeleteOutcome::Deleted;
}

} // namespace entry
