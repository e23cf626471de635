// Deletion of the last piece.
#include "entry/piece_deletion.h"

#include "app/fields.h"
#include "app/state.h"
#include "app/totals.h"
#include "entry/piece_write.h"
#include "platform/db/recordset.h"

namespace entry {

PieceDeletion DeleteLastPiece(int pinum)
{
    app::AppState &s = app::St();
    // Any number other than LastPieceNumber of JournalCode is refused before RsEcr is even moved.
    if (pinum != app::LastPieceNumber(s.JournalCode))
        return PieceDeletion::NotLast;
    platform::db::Recordset &ecr = app::Rs(s.RsEcr);
    // Both refusals return before PieceWrite is created, so NotLast and Validated write nothing.
    for (qint64 row : PieceLineRows(pinum)) {
        ecr.SetBookmark(row);
        if (ecr.Field(fields::bval).toBool())
            return PieceDeletion::Validated;
    }

    // Removing the lines and releasing pinum both happen between this PieceWrite's creation and
    // Commit, which makes them the one transaction.
    PieceWrite write;
    RemovePieceLines(pinum);
    app::ReleasePieceNumber(pinum);
    write.Commit();
    return PieceDeletion::Deleted;
}

}   // namespace entry
