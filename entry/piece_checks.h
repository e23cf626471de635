// The checks a piece goes through when "Valider" is pressed in the voucher entry, before anything
// is written. A refusal shows its message (OK); a warning asks Yes/No, No refusing and Yes going
// on. The journal month is EntryMonth / EntryYear; accounts are looked up in RsPlancpt.
#pragma once

#include "entry/piece_rules.h"

namespace entry {

// A new or draft piece: day, label, payment method, day of the month, piece date against the
// entry date, accounts and amounts, VAT against the treasury amount, payment method against the
// treasury accounts. True: the piece may be written. The account boxes of the known accounts
// that come before the first place holding an amount are emptied in `boxes`.
//
// Besides, a place that holds an amount on an account outside the chart's entry accounts (or on
// no account), or an amount on both sides, refuses the piece with "N° Compte erroné !": a piece
// is written whole and balanced, or not at all.
bool CheckPiece(PieceBoxes &boxes);

// A validated piece whose header only is rewritten: label, payment method, piece date against
// the entry date, payment method against the treasury accounts.
bool CheckPieceHeader(const PieceBoxes &boxes);

} // namespace entry
