// The bank fields of an entry line of an account under reconciliation in its year: a bank line
// (bbanq), its bank date (banqd, the entry date to start with), its reconciliation state (banqt,
// 0 "not seen") and the grid row it last had in the workspace (numr, -1 for none). The voucher
// entry, the receipts import and the reconciliation give a line these starting values.
#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class Recordset;
}

namespace app {

// The reconciliation state of a line (banqt): of an entry line 0 to 3, of a bank-only line (ajb)
// 4 or 5. Stored as its number.
enum class BankState {
    NotSeen = 0,
    Seen = 1,
    NotSeenMoved = 2,
    SeenMoved = 3,
    PreviousYear = 4,   // a statement line booked in the previous fiscal year
    BankError = 5,
};

// The state held in banqt of the current row, and the write of one; a number out of 0..5 is
// read as it is, for the caller to reject.
BankState ReadBankState(const platform::db::Recordset &rs);
void WriteBankState(platform::db::Recordset &rs, BankState state);
// Seen by the user, moved or not.
bool IsSeen(BankState state);

// True when the account is under reconciliation in the fiscal year (a crab row). RsCrab moves.
bool UnderReconciliation(int fiscalYear, const QString &account);

// Gives the current line of `ecr` its starting bank fields (lock-waiting edit, then update).
void MarkBankLine(platform::db::Recordset &ecr);

// Sets the starting bank fields, with `entryDate` as bank date, on the line being added or edited
// in `ecr` (the caller updates).
void SetBankFields(platform::db::Recordset &ecr, const QVariant &entryDate);

}   // namespace app
