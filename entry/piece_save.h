// Writing a piece of the voucher entry into the entry lines (ecr) of the working year, in the
// journal JournalCode and the journal month EntryMonth / EntryYear.
//
// Each write is one transaction on the dossier database, the account totals (soldcpt) and the
// piece counter of the working year included: on any failure nothing is kept, no cursor is left
// with a pending edit, and the error goes on to the caller (a platform::db::DbError, or
// platform::ProgramEnded when the user ended the program at a lock question).
#pragma once

#include "entry/piece_rules.h"

namespace entry {

// Writes a new piece (adding: its number is the next of its journal and the counter rises to
// it) or rewrites a draft piece: the piece's old lines leave the totals and go, and each place
// that holds an account and an amount writes line brnum = its place, which enters the totals.
// A line on a bank account under reconciliation in the working year starts its reconciliation
// (bbanq, numr -1, banqd = ecdat, banqt 0). Leaves RsEcr on index ecr01 and on the first line
// written; returns its bookmark (0 when no line was written).
//
// Refused with an error, nothing written: lines that do not balance or are empty, a new piece
// whose number is not its journal's next (app::NextPieceNumber: none when the journal has no
// number left), and a piece holding a validated line (only its header may change).
qint64 WritePiece(const PieceBoxes &boxes, int pieceNumber, bool adding);

// Completes a validated piece that does not balance (a repair lost one of its lines, or a hand
// changed the file): the places are written as for a draft piece, and then the piece is
// validated again as a whole, every line validated today. A line whose place shows it as it
// stands keeps its row, its reconciliation with it. Leaves RsEcr on index ecr01 and on the first
// line written; returns its bookmark.
//
// Refused with an error, nothing written: lines that do not balance or are empty, and a piece
// that balances, holds no validated line or cannot be shown whole on the six places.
qint64 MendPiece(const PieceBoxes &boxes, int pieceNumber);

// Completes a piece that does not balance and that the six places cannot show (a line numbered
// outside 1 to 6, lines of their own labels or months, an amount not above zero): every line it
// holds stays as it stands, and each place that holds an account and an amount adds a line,
// numbered after the piece's highest line number, under the header of its line `headerRow` (label,
// reference, payment method, piece date, day, entry date and journal month). A piece holding a
// validated line is validated again as a whole: the lines added are validated today; to a draft
// they are added as drafts. Leaves RsEcr on index ecr01 and on the first line added; returns its
// bookmark.
//
// Refused with an error, nothing written: no place writes a line, the piece with the lines added
// does not balance, `headerRow` is none of its lines, and a piece that balances or that the six
// places can show whole (MendPiece mends it).
qint64 AddToPiece(const PieceBoxes &boxes, int pieceNumber, qint64 headerRow);

// The limited rewrite of a piece whose accounts and amounts stay: each of the label, the
// reference, the payment method and the piece date that differs between `boxes` and `loaded`
// (what the window showed at opening) is written to every line of the piece, whatever its line
// number; a value left as it was stays as each line holds it. No total, date of entry, of
// operation or of validation, nor bank field moves. Leaves RsEcr on index ecr01.
void WritePieceHeader(const PieceBoxes &boxes, const PieceBoxes &loaded, int pieceNumber);

}   // namespace entry
