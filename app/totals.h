// Account totals and piece numbers. The debit and credit totals of each account in each fiscal
// year (soldcpt) follow every entry line written or removed; the working year's row of exo keeps
// the last piece number used in each journal.
//
// Amounts and totals are whole cents in 64 bits, and the counters are plain integers: there is no
// 21,474,836.47 ceiling on a total and no 32,767 ceiling on a journal's pieces.
//
// None of these functions opens, commits or rolls back a transaction: a caller that writes a piece
// wraps its line writes and their postings in one platform::db::Transaction on St().DbDossier, and
// they are all kept or all undone.
#pragma once

#include <QString>

namespace platform::db {
class Recordset;
}

namespace app {

// The counter of JournalCode ("DP": pinumd, any other: pinumr) of the current RsExo row, plus 1.
int NextPieceNumber();
// Adds 1 to that counter in the current RsExo row (which stays current).
void CommitPieceNumber();
// Takes 1 from that counter, when the journal's last piece is deleted: its number is handed out
// again.
void ReleasePieceNumber();
// Adds (sign +1) or removes (sign -1) the entry line `line` (a row of ecr) to/from the soldcpt
// row of (fiscalYear, line's account), creating the row when there is none. Leaves RsSoldcpt on
// index soldcpt01 and on the row written; `line` does not move.
void PostEntryToBalance(int fiscalYear, const platform::db::Recordset &line, int sign);
// Adds debit and credit cents (negative to remove) to the soldcpt row of (fiscalYear, account),
// creating the row when there is none: the batch form for many lines of one account. Leaves
// RsSoldcpt like PostEntryToBalance.
void PostToBalance(int fiscalYear, const QString &account, qint64 debit, qint64 credit);

}   // namespace app
