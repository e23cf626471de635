// Account totals and piece numbers.
#include "app/totals.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace app {
namespace {

using platform::db::Recordset;

QString CounterField()
{
    return St().JournalCode == QLatin1String("DP") ? fields::pinumd : fields::pinumr;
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

}   // namespace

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

void PostEntryToBalance(int fiscalYear, const Recordset &line, int sign)
{
    const QString account = line.Text(fields::numcp);
    const qint64 cents = line.Cents(fields::ecmon);
    const bool debitSide = app::IsDebitSide(line.Field(fields::ecsdc));
    const qint64 signedCents = SignedCents(sign, cents);
    const qint64 debit = debitSide ? signedCents : 0;
    const qint64 credit = debitSide ? 0 : signedCents;
    PostToBalance(fiscalYear, account, debit, credit);
}

void PostToBalance(int fiscalYear, const QString &account, qint64 debit, qint64 credit)
{
    Recordset &sold = Rs(St().RsSoldcpt);
    sold.SetIndex(QStringLiteral("soldcpt01"));
    sold.Seek(QStringLiteral("="), {fiscalYear, account});
    if (sold.NoMatch()) {
        WaitAddNew(sold);
        sold.SetField(fields::numex, fiscalYear);
        sold.SetField(fields::numcp, account);
        sold.SetCents(fields::debit, debit);
        sold.SetCents(fields::credit, credit);
    } else {
        const qint64 newCredit = SumCents(sold.Cents(fields::credit), credit);
        const qint64 newDebit = SumCents(sold.Cents(fields::debit), debit);
        WaitEdit(sold);
        sold.SetCents(fields::credit, newCredit);
        sold.SetCents(fields::debit, newDebit);
    }
    sold.Update();
    sold.SetBookmark(sold.LastModified());
}

}   // namespace app
