// What a repaired dossier still needs.
#include "app/repaired_dossier.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace app {

using platform::db::Recordset;

QMap<qint64, PieceCounters> ReadPieceCounters()
{
    QMap<qint64, PieceCounters> counters;
    Recordset &exo = *St().RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    if (exo.RecordCount() == 0)
        return counters;
    for (Recordset &year : exo.Rows())
        counters.insert(year.Int(fields::numex),
                        PieceCounters{year.Int(fields::pinumd), year.Int(fields::pinumr)});
    return counters;
}

void KeepPieceCountersAtLeast(const QMap<qint64, PieceCounters> &floor)
{
    AppState &s = St();
    Recordset &exo = *s.RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    if (exo.RecordCount() == 0)
        return;
    platform::db::Transaction transaction(*s.DbDossier);
    for (Recordset &year : exo.Rows()) {
        const auto least = floor.constFind(year.Int(fields::numex));
        if (least == floor.cend())
            continue;
        const qint64 pinumd = std::max(year.Int(fields::pinumd), least->pinumd);
        const qint64 pinumr = std::max(year.Int(fields::pinumr), least->pinumr);
        if (pinumd == year.Int(fields::pinumd) && pinumr == year.Int(fields::pinumr))
            continue;
        WaitEdit(year);
        year.SetField(fields::pinumd, pinumd);
        year.SetField(fields::pinumr, pinumr);
        year.Update();
    }
    transaction.Commit();
}

QList<PieceToCheck> UnbalancedPieces()
{
    QList<PieceToCheck> pieces;
    Recordset &ecr = *St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    if (ecr.RecordCount() == 0)
        return pieces;
    PieceToCheck piece;
    qint64 balance = 0;
    bool first = true, outOfRange = false;
    auto close = [&] {
        if (!first && (balance != 0 || outOfRange))
            pieces << piece;
        balance = 0;
        outOfRange = false;
    };
    for (Recordset &line : ecr.Rows()) {
        const PieceToCheck here{line.Int(fields::numex), line.Text(fields::jocod),
                                line.Int(fields::pinum)};
        if (!(here == piece))
            close();
        first = false;
        piece = here;
        const qint64 cents = line.Cents(fields::ecmon);
        try {
            balance = IsDebitSide(line.Field(fields::ecsdc)) ? SumCents(balance, cents)
                                                             : DiffCents(balance, cents);
        } catch (const CentsOverflow &) {
            outOfRange = true;
        }
    }
    close();
    return pieces;
}

}   // namespace app
