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

// True when the account is under reconciliation in the fiscal year (a crab row). RsCrab moves.
bool UnderReconciliation(int fiscalYear, const QString &account);

// Gives the current line of `ecr` its starting bank fields (lock-waiting edit, then update).
void MarkBankLine(platform::db::Recordset &ecr);

// Sets the starting bank fields, with `entryDate` as bank date, on the line being added or edited
// in `ecr` (the caller updates).
void SetBankFields(platform::db::Recordset &ecr, const QVariant &entryDate);

} // namespace app
