// Account totals and piece numbers. The debit and credit totals of each account in each fiscal
// year (soldcpt) follow every entry line written or removed; the working year's row of exo keeps
// the last piece number used in each journal.
//
// Amounts and totals are whole cents in 64 bits: there is no 21,474,836.47 ceiling on a total. A
// journal's pieces have no 32,767 ceiling either, but numbers of 32 bits: the last one is refused
// in words, never wrapped.
//
// None of these functions opens, commits or rolls back a transaction: a caller that writes a piece
// wraps its line writes and their postings in one platform::db::Transaction on St().DbDossier, and
// they are all kept or all undone.
#pragma once

#include <QString>
#include <limits>
#include <optional>

namespace platform::db {
class Recordset;
}

namespace app {

// The largest piece number: numbers are shown, typed and passed around as int.
inline constexpr qint64 LargestPieceNumber = std::numeric_limits<int>::max();

// The last number given in `journal` ("DP": pinumd, any other: pinumr) of the year of the current
// RsExo row: its counter, or the highest number the year's lines of that journal bear when it is
// higher (a row put back from an older copy of the file, or a hand, left the counter behind);
// never below 0. The lines are read by one seek on ecr01, through a cursor of its own: the shared
// ones do not move.
qint64 LastPieceNumber(const QString &journal);
// The number of JournalCode's next piece, above every number given; none when the last is
// LargestPieceNumber or beyond, and the journal can take no other piece.
std::optional<int> NextPieceNumber();
// The words that refuse a new piece of `journal` when its last number is LargestPieceNumber.
QString NoPieceNumberLeft(const QString &journal);
// The words that refuse `wanted` new pieces of `journal` when it has only `left` numbers left
// before LargestPieceNumber (none: NoPieceNumberLeft's words).
QString TooFewPieceNumbersLeft(const QString &journal, qint64 left, qint64 wanted);
// Raises JournalCode's counter in the current RsExo row (which stays current) to `pinum`, the
// number of the piece just written.
void TakePieceNumber(int pinum);
// Sets JournalCode's counter to the number before `pinum`, the journal's last piece, deleted: its
// number is handed out again.
void ReleasePieceNumber(int pinum);
// Adds (sign +1) or removes (sign -1) the entry line `line` (a row of ecr) to/from the soldcpt
// row of (fiscalYear, line's account), creating the row when there is none. Leaves RsSoldcpt on
// index soldcpt01 and on the row written; `line` does not move.
void PostEntryToBalance(int fiscalYear, const platform::db::Recordset &line, int sign);
// Adds debit and credit cents (negative to remove) to the soldcpt row of (fiscalYear, account),
// creating the row when there is none: the batch form for many lines of one account. Leaves
// RsSoldcpt like PostEntryToBalance.
void PostToBalance(int fiscalYear, const QString &account, qint64 debit, qint64 credit);

}   // namespace app
