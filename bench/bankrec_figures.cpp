// The reconciliation workspace's rebuild and one drop on the big year.
#include "bench/bankrec_figures.h"

#include "app/state.h"
#include "bankrec/workspace_grid.h"
#include "bench/measure.h"
#include "bench/session.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"

#include <QFile>
#include <stdexcept>
#include <vector>

namespace bench {

QList<Figure> ReconciliationFigures(BigYearSession &session)
{
    const int numex = session.Year().numex;
    const QString account = BusiestAccount(session.Lines(), ReconciledAccounts());
    session.Close();
    // The program holds its dossier alone: the plain walk reads a copy of the same file, in turn
    // with the rebuild, so that both meet the same load of the machine.
    const QString plainFile = session.Folder() + QStringLiteral("/plain-bankrec.mdb");
    QFile::remove(plainFile);
    if (!QFile::copy(session.DossierFile(), plainFile))
        throw std::runtime_error("cannot copy the dossier");

    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    app::AppState &s = app::St();
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    s.RsPlancpt->Seek(QStringLiteral("="), {account, QStringLiteral("9")});
    platform::FlexGrid grid;
    bankrec::Workspace ws(grid);
    ws.AccountBookmark = s.RsPlancpt->Bookmark();
    ws.SetUpGrid();
    constexpr int runs = 5;
    qint64 lines = 0;
    Interleaved rebuild;
    {
        // Closed before the drops, which run beside no other connection.
        const PlainDb plain(plainFile);
        const QByteArray key = account.toUtf8();
        const auto walk = [&] {
            const auto start = Clock::now();
            lines = WalkRows(plain,
                             QStringLiteral("SELECT tavrid, banqd, ecdat, ecmon, ecsdc, jocod, "
                                            "pinum, brnum, banqt, numr FROM ecr WHERE numex=?1 "
                                            "AND numcp=?2 COLLATE tavtext ORDER BY banqd, ecdat"),
                             [&](sqlite3_stmt *st) {
                                 sqlite3_bind_int64(st, 1, numex);
                                 sqlite3_bind_text(st, 2, key.constData(), int(key.size()),
                                                   SQLITE_STATIC);
                             });
            return MsSince(start);
        };
        rebuild = InterleavedMs(
            runs, [&] { ws.RebuildGrid(); }, walk);
    }

    // One row of January dropped into November's block, and back: each drop the grid work with
    // the line's write, then the commit of that write to disk.
    auto firstLineOf = [&ws](int statement) {
        for (int i = 1; i < int(ws.Rows().size()); ++i)
            if (ws.Rows()[i].kind == bankrec::RowKind::Entry && ws.Rows()[i].statement == statement)
                return i;
        return 0;
    };
    std::vector<double> work, commit;
    auto timedDrop = [&](int source, int target) {
        const auto t0 = Clock::now();
        platform::db::Transaction write(*s.DbDossier);
        ws.MoveRow(source, ws.DropTarget(source, target));
        work.push_back(MsSince(t0));
        const auto t1 = Clock::now();
        write.Commit();
        commit.push_back(MsSince(t1));
    };
    for (int i = 0; i < 20; ++i) {
        timedDrop(firstLineOf(1) + 1, firstLineOf(11) + 1);
        timedDrop(firstLineOf(11), firstLineOf(1) + 1);
    }
    const int gridRows = grid.Rows();
    session.Close();
    const double drop = Median(work);
    return {Compared(QStringLiteral("reconciliation rebuild, ") + account, rebuild.medianMs,
                     QStringLiteral("plain walk of the account's lines"), rebuild.referenceMedianMs,
                     5,
                     QStringLiteral("%1 lines, %2 grid rows; median of %3 in turn; best %4 / %5 ms")
                         .arg(lines)
                         .arg(gridRows)
                         .arg(runs)
                         .arg(rebuild.bestMs, 0, 'f', 1)
                         .arg(rebuild.referenceBestMs, 0, 'f', 1)),
            Compared(QStringLiteral("one drag and drop (median of 40)"), drop,
                     QStringLiteral("the rebuild above"), rebuild.medianMs, 0.01,
                     QStringLiteral("its commit to disk %1 ms").arg(Median(commit), 0, 'f', 3))};
}

}   // namespace bench
