// Random sequences of the workspace's changes (seen or not seen, another date, rows dragged
// between blocks and back, new pieces, bank-only lines added and deleted, the detail hidden and
// shown), each followed by a comparison with a fresh rebuild: every balance, and which rows
// stand in each statement's block.
#include "bankrec_fixture.h"
#include "workspace_picture.h"

#include "bankrec/workspace_commands.h"
#include "bankrec/workspace_grid.h"
#include "platform/grid/flexgrid.h"

#include <map>
#include <random>

namespace {

using bankrec::GridRow;
using bankrec::RowKind;
using bankrec::Workspace;
using bankrectest::IsLine;

// Fixture that drives random edits of one workspace. All helpers share rng, piece, grid and ws,
// and ws is built on grid, so grid must stay declared before ws.
class WorkspaceProperty : public bankrectest::BankFixture {
protected:
    QDate RandomDate(QDate from, QDate to)
    {
        // The distribution's bounds are inclusive, so both ends can come out: 2023-12-15 to
        // 2024-12-31 gives offsets 0 to 382.
        return from.addDays(std::uniform_int_distribution<qint64>(0, from.daysTo(to))(rng));
    }
    // Yields 0 to n-1, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    const char *Side() { return Pick(2) ? "D" : "C"; }
    // Amounts run from 1 to 500000 cents and are never zero.
    qint64 Cents() { return std::uniform_int_distribution<qint64>(1, 500000)(rng); }

    void RandomDossier()
    {
        // Three times in four, a statement numbered 0 is added on the last day of 2023.
        if (Pick(4) != 0)
            AddStatement(0, QDate(2023, 12, 31), Cents(), Side());
        // Half the time the last statement closes the year, so that no line lies after it.
        const int statements = 1 + Pick(6);
        const bool yearClosed = Pick(2);
        // Statement n falls on the day before the first of month 2n: n=3 gives 2024-05-31, and n=6
        // gives 2024-11-30. When yearClosed, the last one falls on 2024-12-31 instead.
        for (int n = 1; n <= statements; ++n)
            AddStatement(n,
                         n == statements && yearClosed ? QDate(2024, 12, 31)
                                                       : QDate(2024, 2 * n, 1).addDays(-1),
                         Cents(), Side());
        // Thirty entries, each with a fresh piece number. Their dates start in mid-December 2023,
        // so some fall before the first 2024 statement. The last argument is -1 two times in
        // three, otherwise 0 to 59.
        for (int i = 0; i < 30; ++i) {
            const QDate d = RandomDate(QDate(2023, 12, 15), QDate(2024, 12, 31));
            AddEntry({Pick(2) ? "DP" : "RC", ++piece, 1, d, Cents(), Side(), Pick(6),
                      Pick(3) ? -1 : Pick(60)});
        }
        // Six bank-only lines dated within 2024; the fourth argument is 4 or 5.
        for (int i = 0; i < 6; ++i)
            AddBankLine(RandomDate(QDate(2024, 1, 1), QDate(2024, 12, 31)), Cents(), Side(),
                        4 + Pick(2), 1, Pick(2) ? -1 : Pick(60));
    }

    // The default Separator means any entry or bank line, because IsLine never accepts a separator
    // row. Row 0 is skipped.
    std::vector<int> LineRows(RowKind kind = RowKind::Separator) const
    {
        std::vector<int> found;
        for (int i = 1; i < int(ws.Rows().size()); ++i) {
            const GridRow &r = ws.Rows()[i];
            if (kind == RowKind::Separator ? IsLine(r) : r.kind == kind)
                found.push_back(i);
        }
        return found;
    }

    // One random change; returns its name for the failure message.
    std::string Step()
    {
        const int rowCount = int(ws.Rows().size());
        switch (Pick(8)) {
        case 0: {
            const auto rows = LineRows(RowKind::Entry);
            if (!rows.empty())
                bankrec::ToggleSeen(ws, rows[Pick(int(rows.size()))]);
            return "seen";
        }
        case 1:
        case 2:
        case 3: {
            const auto rows = LineRows();
            if (rows.empty())
                return "drag (none)";
            const int source = rows[Pick(int(rows.size()))];
            // The target can be any row from 1 to the last. A DropTarget result of 0 means no
            // landing row, and then nothing moves.
            const int target = 1 + Pick(rowCount - 1);
            if (const int lands = ws.DropTarget(source, target))
                ws.MoveRow(source, lands);
            return "drag " + std::to_string(source) + " -> " + std::to_string(target);
        }
        case 4: {
            const auto rows = LineRows();
            // The grid is rebuilt only when MoveLineToDate reports a change. Dates reach
            // 2025-01-01, so a line can leave the year.
            if (!rows.empty()
                && bankrec::MoveLineToDate(ws, rows[Pick(int(rows.size()))],
                                           RandomDate(QDate(2024, 1, 1), QDate(2025, 1, 1))))
                ws.RebuildGrid();
            return "another date";
        }
        case 5: {
            // One or two lines plus a last line on 606 under a new piece number. Only
            // PlaceNewPiece brings them into the grid; no rebuild follows here.
            ++piece;
            const QDate d = RandomDate(QDate(2024, 1, 1), QDate(2024, 12, 31));
            const int lines = 1 + Pick(2);
            for (int l = 1; l <= lines; ++l)
                AddEntry({"DP", piece, l, d, Cents(), Side(), 0, -1, d});
            AddEntry({"DP", piece, lines + 1, d, Cents(), Side(), 0, -1, d, QStringLiteral("606")});
            bankrec::PlaceNewPiece(ws, QStringLiteral("DP"), piece);
            return "new piece";
        }
        case 6: {
            const auto rows = LineRows(RowKind::BankLine);
            // When bank-only lines exist, one is deleted half the time. Otherwise a line is added,
            // and its record is kept in SelectBankLine before the rebuild.
            if (!rows.empty() && Pick(2)) {
                bankrec::DeleteBankLine(ws, rows[Pick(int(rows.size()))]);
                return "bank-only line deleted";
            }
            ws.SelectBankLine = AddBankLine(RandomDate(QDate(2024, 1, 1), QDate(2024, 12, 31)),
                                            Cents(), Side(), 4 + Pick(2));
            ws.RebuildGrid();
            return "bank-only line added";
        }
        default:
            // Detail ends up shown two times in three.
            ws.ShowDetail = Pick(3) != 0;
            ws.RebuildGrid();
            return ws.ShowDetail ? "detail shown" : "detail hidden";
        }
    }

    void ExpectSameAsRebuild(const std::string &context)
    {
        bankrectest::ExpectSameAsRebuild(ws, grid, context);
    }

    std::mt19937 rng;
    int piece = 0;
    platform::FlexGrid grid;
    Workspace ws{grid};
};

TEST_F(WorkspaceProperty, EveryChangeLeavesWhatAFreshRebuildShows)
{
    // Fixed seeds make any failing sequence repeatable, and SCOPED_TRACE tags each failure with
    // its seed.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        // A fresh account each time: the previous sequence's rows are dropped.
        for (auto *rs : {app::St().RsCrabr.get(), app::St().RsEcr.get(), app::St().RsAjb.get()}) {
            // The loop goes back to the first record after every Delete until Eof, which empties
            // the table.
            rs->SetIndex(QString());
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveFirst())
                rs->Delete();
        }
        // Reseeding and resetting piece make both the dossier and the steps depend only on the
        // seed.
        rng.seed(seed);
        piece = 0;
        RandomDossier();
        ws.ShowDetail = true;
        ws.AccountBookmark = PutOnAccount();
        ws.SetUpGrid();
        ws.RebuildGrid();
        ExpectSameAsRebuild("start");
        // Stops at the first failure, so later steps do not pile their failures on top of it.
        for (int step = 0; step < 60 && !HasFailure(); ++step) {
            const std::string what = Step();
            ExpectSameAsRebuild("step " + std::to_string(step) + ": " + what);
        }
    }
}

}   // namespace
