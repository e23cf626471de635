// Starting bank fields of an entry line.
#include "app/bank_flags.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace app {

bool UnderReconciliation(int fiscalYear, const QString &account)
{
    platform::db::Recordset &crab = Rs(St().RsCrab);
    crab.SetIndex(QStringLiteral("crab01"));
    // The key is the pair (year, account) on index crab01; NoMatch tells whether a row was found.
    crab.Seek(QStringLiteral("="), {fiscalYear, account});
    return !crab.NoMatch();
}

BankState ReadBankState(const platform::db::Recordset &rs)
{
    // There is no range check: a stored 7 comes back as BankState(7).
    return BankState(rs.Field(fields::banqt).toLongLong());
}

void WriteBankState(platform::db::Recordset &rs, BankState state)
{
    rs.SetField(fields::banqt, int(state));
}

bool IsSeen(BankState state)
{
    // Only 1 and 3 are true; 0, 2, 4 and 5 are false.
    return state == BankState::Seen || state == BankState::SeenMoved;
}

void MarkBankLine(platform::db::Recordset &ecr)
{
    WaitEdit(ecr);
    // The bank date starts as the line's own entry date (ecdat).
    SetBankFields(ecr, ecr.Field(fields::ecdat));
    ecr.Update();
}

void SetBankFields(platform::db::Recordset &ecr, const QVariant &entryDate)
{
    ecr.SetField(fields::bbanq, true);
    ecr.SetField(fields::banqd, entryDate);
    WriteBankState(ecr, BankState::NotSeen);
    // -1 means the line has no grid row yet.
    ecr.SetField(fields::numr, -1);
}

}   // namespace app
