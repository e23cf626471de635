// The deletion of the last piece of a journal from the month list: every line of the piece goes,
// whatever its line numbers, each taking its amount out of its account's totals, and the
// journal's piece counter of the working year goes to the number before it so that the number is
// handed out again. All of it is one transaction.
#pragma once

namespace entry {

enum class PieceDeletion {
    Deleted,
    Validated,   // a line of the piece is validated: nothing is deleted
    NotLast,     // the piece is not the journal's last given (app::LastPieceNumber)
};

// Deletes piece `pinum` of JournalCode in the working year (the current row of RsExo). Throws
// after rolling everything back when a write fails.
PieceDeletion DeleteLastPiece(int pinum);

}   // namespace entry
