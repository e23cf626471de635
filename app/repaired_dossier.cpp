// What a repaired dossier still needs.
#include "app/repaired_dossier.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/piece_balance.h"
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
    return UnbalancedPiecesOf({});
}

}   // namespace app
