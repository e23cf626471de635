// Account totals and piece numbers.
#include "app/totals.h"

#include "app/cents_sum.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace app {
namespace {

using platform::db::Recordset;

QString CounterField()
{
    return St().JournalCode == QLatin1String("DP") ? QStringLiteral("pinumd")
                                                   : QStringLiteral("pinumr");
}

void MovePieceNumber(int step)
{
    Recordset &exo = Rs(St().RsExo);
    const QString field = CounterField();
    const qint64 next = exo.Int(field) + step;
    WaitEdit(exo);
    exo.SetField(field, next);
    exo.Update();
}

} // namespace

int NextPieceNumber()
{
    const Recordset &exo = Rs(St().RsExo);
    return int(exo.Int(CounterField()) + 1);
}

void CommitPieceNumber()
{
    MovePieceNumber(1);
}

void ReleasePieceNumber()
{
    MovePieceNumber(-1);
}

void PostEntryToBalance(int sign)
{
    const Recordset &ecr = Rs(St().RsEcr);

    const QString account = ecr.Text(QStringLiteral("numcp"));
    const qint64 cents = ecr.Cents(QStringLiteral("ecmon"));
    // Only "D" is a debit; any other side, a missing one included, is a credit.
    const bool debitSide = ecr.Field(QStringLiteral("ecsdc")).toString() == QLatin1String("D");
    const qint64 signedCents = SignedCents(sign, cents);
    const qint64 debit = debitSide ? signedCents : 0;
    const qint64 credit = debitSide ? 0 : signedCents;
    PostToBalance(account, debit, credit);
}

void PostToBalance(const QString &account, qint64 debit, qint64 credit)
{
    AppState &s = St();
    Recordset &sold = Rs(s.RsSoldcpt);
    sold.SetIndex(QStringLiteral("soldcpt01"));
    sold.Seek(QStringLiteral("="), {s.CurrentFiscalYear, account});
    if (sold.NoMatch()) {
        WaitAddNew(sold);
        sold.SetField(QStringLiteral("numex"), s.CurrentFiscalYear);
        sold.SetField(QStringLiteral("numcp"), account);
        sold.SetCents(QStringLiteral("debit"), debit);
        sold.SetCents(QStringLiteral("credit"), credit);
    } else {
        const qint64 newCredit = SumCents(sold.Cents(QStringLiteral("credit")), credit);
        const qint64 newDebit = SumCents(sold.Cents(QStringLiteral("debit")), debit);
        WaitEdit(sold);
        sold.SetCents(QStringLiteral("credit"), newCredit);
        sold.SetCents(QStringLiteral("debit"), newDebit);
    }
    sold.Update();
    sold.SetBookmark(sold.LastModified());
}

} // namespace app
