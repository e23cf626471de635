// Deletion of the last piece.
#include "entry/piece_deletion.h"

#include "app/lock_wait.h"
#include "app/state.h"
#include "app/totals.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QList>

namespace entry {

PieceDeletion DeleteLastPiece(int pinum)
{
    app::AppState &s = app::St();
    auto &ecr = app::Rs(s.RsEcr);
    auto &exo = app::Rs(s.RsExo);
    const QString counter = s.JournalCode == QLatin1String("DP") ? QStringLiteral("pinumd")
                                                                   : QStringLiteral("pinumr");
    if (exo.Int(counter) != pinum)
        return PieceDeletion::NotLast;

    QList<qint64> lines;
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral(">="), {s.CurrentFiscalYear, s.JournalCode, pinum});
    for (; !ecr.NoMatch() && !ecr.Eof(); ecr.MoveNext()) {
        if (ecr.Field(QStringLiteral("numex")).toInt() != s.CurrentFiscalYear ||
            ecr.Field(QStringLiteral("jocod")).toString() != s.JournalCode ||
            ecr.Field(QStringLiteral("pinum")).toInt() != pinum)
            break;
        if (ecr.Field(QStringLiteral("bval")).toBool())
            return PieceDeletion::Validated;
        lines << ecr.Bookmark();
    }

    platform::db::Transaction transaction(*s.DbDossier);
    for (qint64 line : lines) {
        ecr.SetBookmark(line);
        app::PostEntryToBalance(-1);
        app::WaitDelete(ecr);
    }
    // The lock-waiting delete reports nothing of its own: a line still there is a failure.
    for (qint64 line : lines) {
        bool gone = false;
        try {
            ecr.SetBookmark(line);
        } catch (const platform::db::DbError &) {
            gone = true;
        }
        if (!gone)
            throw platform::db::DbError(QStringLiteral("line not deleted"));
    }
    app::WaitEdit(exo);
    exo.SetField(counter, exo.Int(counter) - 1);
    exo.Update();
    transaction.Commit();
    return PieceDeletion::Deleted;
}

} // namespace entry
