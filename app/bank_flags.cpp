// Starting bank fields of an entry line.
#include "app/bank_flags.h"

#include "app/lock_wait.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace app {

bool UnderReconciliation(int fiscalYear, const QString &account)
{
    platform::db::Recordset &crab = Rs(St().RsCrab);
    crab.SetIndex(QStringLiteral("crab01"));
    crab.Seek(QStringLiteral("="), {fiscalYear, account});
    return !crab.NoMatch();
}

void MarkBankLine(platform::db::Recordset &ecr)
{
    WaitEdit(ecr);
    SetBankFields(ecr, ecr.Field(QStringLiteral("ecdat")));
    ecr.Update();
}

void SetBankFields(platform::db::Recordset &ecr, const QVariant &entryDate)
{
    ecr.SetField(QStringLiteral("bbanq"), true);
    ecr.SetField(QStringLiteral("banqd"), entryDate);
    ecr.SetField(QStringLiteral("banqt"), 0);
    ecr.SetField(QStringLiteral("numr"), -1);
}

} // namespace app
