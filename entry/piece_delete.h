// Deleting the last piece of a journal in the working year, as the month list does it.
#pragma once

namespace entry {

enum class DeleteOutcome {
    Deleted,
    NotLast,     // the number is not the journal's counter: nothing deleted
    Validated,   // a line of the piece is validated: nothing deleted
};

// Deletes every line of piece `number` of JournalCode in the working year, whatever its line
// numbers, takes each out of its account's totals and lowers the journal's counter of the
// current RsExo row by one, in one transaction: all of it or nothing. A piece that is not the
// last of its journal, or that holds a validated line, is refused. A failure of the database goes
// on to the caller as an error, with nothing changed. Leaves RsEcr on index ecr01.
DeleteOutcome DeleteLastPiece(int number);

} // namespace entry
