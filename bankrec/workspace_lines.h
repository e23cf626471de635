// The grid row of one record of the reconciled account: an entry line (ecr) or a bank-only line
// (ajb) at a cursor's current row, as the rebuild and the placement of one row both read it.
#pragma once

#include "bankrec/workspace_grid.h"

namespace platform::db {
class Recordset;
}

namespace bankrec {

// True when the cursor's row belongs to the account in year `year` (numex, numcp).
bool SameAccount(const platform::db::Recordset &rs, int year, const QString &account);

// The amount of the cursor's row in cents (ecmon), 0 when it has none.
qint64 AmountOf(const platform::db::Recordset &rs);

// The entry line at the current row of ecr; its block (statement) is left 0.
GridRow EntryRow(const platform::db::Recordset &ecr);

// The bank-only line at the current row of ajb; its side is the statement's own. Its block is
// left 0.
GridRow BankLineRow(const platform::db::Recordset &ajb);

}   // namespace bankrec
