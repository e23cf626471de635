// The month list's grid without its window: layout of the blocks, the month totals, and the grid
// after an append, a rewrite and a removal compared with a fresh build.
#include "entry_fixture.h"

#include "entry/month_list_grid.h"
#include "entry/month_list_panels.h"
#include "entry/piece_deletion.h"

namespace {

using entry::Cents;
using entry::MonthListGrid;
using entry::MonthQuery;
using entrytest::Piece;

class MonthListGridTest : public entrytest::EntryFixture {
protected:
    static MonthQuery March(bool showValidated = false)
    {
        return MonthQuery{1, QStringLiteral("DP"), 3, 2024, showValidated};
    }

    static void SetField(const QString &journal, int pinum, int brnum, const QString &field,
                         const QVariant &value)
    {
        auto &ecr = Ecr();
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral("="), {1, journal, pinum, brnum});
        ASSERT_FALSE(ecr.NoMatch());
        ecr.Edit();
        ecr.SetField(field, value);
        ecr.Update();
    }
};

TEST_F(MonthListGridTest, EmptyMonthHasTitlesAndTopSeparator)
{
    platform::FlexGrid g;
    MonthListGrid list(g);
    list.InitGrid();
    list.Build(March());
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.FixedCols(), 3);
    EXPECT_EQ(g.TextMatrix(0, entry::ColPiece), QStringLiteral("N°P."));
    EXPECT_EQ(g.TextMatrix(0, entry::ColValidation), QStringLiteral("D.valid."));
    EXPECT_EQ(g.RowHeight(1), entry::SeparatorHeight);
    EXPECT_EQ(list.MonthTotals(), Cents{});
}

TEST_F(MonthListGridTest, BlocksShowLinesOnTheirRows)
{
    // Piece 1 has lines 1 and 3 only; piece 2 is validated; piece 3 is in April; piece 4 is
    // a receipt of March.
    AddPiece(Piece{QStringLiteral("DP"),
                   1,
                   3,
                   5,
                   {{QStringLiteral("606"), 'D', 1000, 1}, {QStringLiteral("512"), 'C', 999, 3}}});
    AddPiece(Simple(QStringLiteral("DP"), 2, 3, 8, 2500, true));
    AddPiece(Simple(QStringLiteral("DP"), 3, 4, 2, 700));
    AddPiece(Simple(QStringLiteral("RC"), 1, 3, 9, 4000));
    AddPiece(Simple(QStringLiteral("DP"), 4, 3, 30, 50));

    platform::FlexGrid g;
    MonthListGrid list(g);
    list.InitGrid();
    list.Build(March());
    // Pieces 1 and 4: rows 2-7 and 9-14, separators 8 and 15.
    ASSERT_EQ(g.Rows(), 16);
    EXPECT_EQ(g.RowHeight(2), entry::LineRowHeight);
    EXPECT_EQ(g.RowHeight(3), 0);
    EXPECT_EQ(g.RowHeight(4), entry::LineRowHeight);
    EXPECT_EQ(g.RowHeight(8), entry::SeparatorHeight);
    EXPECT_EQ(g.TextMatrix(4, entry::ColPlace), QStringLiteral("3"));
    EXPECT_EQ(g.TextMatrix(4, entry::ColAccount), QStringLiteral("512"));
    EXPECT_EQ(g.TextMatrix(4, entry::ColCredit), QStringLiteral("9.99"));
    EXPECT_EQ(g.TextMatrix(2, entry::ColDebit), QStringLiteral("10.00"));
    EXPECT_EQ(g.TextMatrix(3, entry::ColAccount), QString());
    EXPECT_EQ(g.TextMatrix(3, entry::ColDate), QStringLiteral("05/03/2024"));
    EXPECT_EQ(g.TextMatrix(3, entry::ColReference), QStringLiteral("D 1"));
    EXPECT_EQ(g.TextMatrix(3, entry::ColPayment), QStringLiteral("Carte Bancaire"));
    EXPECT_EQ(g.TextMatrix(5, entry::ColValidation), QStringLiteral(" - "));
    EXPECT_EQ(g.TextMatrix(8, entry::ColLabel), QStringLiteral(" "));
    EXPECT_EQ(g.TextMatrix(9, entry::ColPiece), QStringLiteral("4"));
    EXPECT_EQ(list.RowPiece(3), 1);
    EXPECT_EQ(list.RowLine(3), 0);
    EXPECT_EQ(list.RowLine(4), 3);
    EXPECT_EQ(list.RowPiece(8), 0);
    EXPECT_EQ((list.MonthTotals()), (Cents{1050, 1049}));

    // With the validated pieces: piece 2 between them, in light grey with its date.
    list.Build(March(true));
    ASSERT_EQ(g.Rows(), 23);
    EXPECT_EQ(list.RowPiece(9), 2);
    EXPECT_TRUE(list.RowValidated(9));
    EXPECT_FALSE(list.RowValidated(2));
    EXPECT_EQ(g.TextMatrix(9, entry::ColValidation), QStringLiteral("10/03/2024"));
    EXPECT_EQ(g.CellFormatAt(10, entry::ColDebit).back, entry::ValidatedBack);
    EXPECT_EQ((list.MonthTotals()), (Cents{3550, 3549}));
}

// The receipts import can number lines above 6 or twice the same: every line still shows, on the
// first free row of its block, with its own number, and counts in the totals.
TEST_F(MonthListGridTest, LinesOutsideTheSixPlacesStillShow)
{
    AddPiece(Piece{QStringLiteral("DP"),
                   1,
                   3,
                   5,
                   {{QStringLiteral("606"), 'D', 100, 2},
                    {QStringLiteral("606"), 'D', 200, 9},
                    {QStringLiteral("512"), 'C', 300, 12}}});
    platform::FlexGrid g;
    MonthListGrid list(g);
    list.InitGrid();
    list.Build(March());
    EXPECT_EQ(g.TextMatrix(2, entry::ColPlace), QStringLiteral("9"));
    EXPECT_EQ(g.TextMatrix(3, entry::ColDebit), QStringLiteral("1.00"));
    EXPECT_EQ(g.TextMatrix(4, entry::ColPlace), QStringLiteral("12"));
    EXPECT_EQ(list.RowLine(4), 12);
    EXPECT_EQ((list.MonthTotals()), (Cents{300, 300}));
}

TEST_F(MonthListGridTest, AppendRewriteRemoveMatchAFreshBuild)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 2, 3, 6, 2000));
    app::St().JournalCode = QStringLiteral("DP");
    platform::FlexGrid g;
    MonthListGrid list(g);
    list.InitGrid();
    list.Build(March());

    // A third piece, of three lines.
    AddPiece(Piece{QStringLiteral("DP"),
                   3,
                   3,
                   7,
                   {{QStringLiteral("606"), 'D', 300},
                    {QStringLiteral("625"), 'D', 450},
                    {QStringLiteral("512"), 'C', 750}}});
    EXPECT_EQ(list.AppendPiece(3), 16);
    // Its "D.valid." cells stay empty until the list is built again, where the build shows
    // " - "; the rest is what a fresh build shows.
    for (int r = 16; r < 22; ++r) {
        EXPECT_EQ(g.TextMatrix(r, entry::ColValidation), QString()) << r;
        g.SetTextMatrix(r, entry::ColValidation, QStringLiteral(" - "));
    }
    EXPECT_EQ(GridPicture(g), Fresh(March()).first);
    EXPECT_EQ(list.MonthTotals(), Fresh(March()).second);

    // Piece 1 gains a line and its amounts change; its label too.
    SetField(QStringLiteral("DP"), 1, 1, QStringLiteral("ecmon"), 12.5);
    SetField(QStringLiteral("DP"), 1, 1, QStringLiteral("eclib"), QStringLiteral("NOUVEAU"));
    SetField(QStringLiteral("DP"), 1, 2, QStringLiteral("eclib"), QStringLiteral("NOUVEAU"));
    SetField(QStringLiteral("DP"), 1, 2, QStringLiteral("ecmon"), 10.0);
    AddPiece(Piece{QStringLiteral("DP"),
                   1,
                   3,
                   5,
                   {{QStringLiteral("512"), 'C', 250, 4}},
                   false,
                   QStringLiteral("NOUVEAU")});
    list.RewritePiece(4);
    EXPECT_EQ(GridPicture(g), Fresh(March()).first);
    EXPECT_EQ(list.MonthTotals(), Fresh(March()).second);

    // The last piece goes.
    ASSERT_EQ(entry::DeleteLastPiece(3), entry::PieceDeletion::Deleted);
    list.RemovePiece(3);
    EXPECT_EQ(GridPicture(g), Fresh(March()).first);
    EXPECT_EQ(list.MonthTotals(), Fresh(March()).second);
}

TEST_F(MonthListGridTest, PiecePanelReadsTheWholePiece)
{
    AddPiece(Piece{QStringLiteral("DP"),
                   1,
                   3,
                   5,
                   {{QStringLiteral("606"), 'D', 1000}, {QStringLiteral("999"), 'C', 999}}});
    const auto panel = entry::ReadPiecePanel(1, QStringLiteral("DP"), 1, 2);
    EXPECT_TRUE(panel.found);
    EXPECT_EQ(panel.entryDate, QStringLiteral("05/03/2024"));
    EXPECT_EQ(panel.cents, (Cents{1000, 999}));
    EXPECT_EQ(panel.account, QStringLiteral("999"));
    EXPECT_EQ(Ecr().Int(QStringLiteral("brnum")), 2);
    // An account out of the chart; an account with its total row.
    const auto missing = entry::ReadAccountPanel(1, QStringLiteral("999"));
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.label, QStringLiteral("non retrouvé"));
    const auto known = entry::ReadAccountPanel(1, QStringLiteral("606"));
    EXPECT_TRUE(known.found);
    EXPECT_TRUE(known.hasTotals);
    EXPECT_EQ(known.totals, (Cents{1000, 0}));
    EXPECT_EQ(app::St().RsPlancpt->Text(QStringLiteral("numcp")), QStringLiteral("606"));
    EXPECT_FALSE(entry::ReadPiecePanel(1, QStringLiteral("DP"), 2, 0).found);
}

TEST_F(MonthListGridTest, DeletionOfTheLastPiece)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    AddPiece(Simple(QStringLiteral("RC"), 1, 3, 5, 1000, true));
    auto expected = Balances();
    expected[QStringLiteral("625")] = Cents{};
    // Piece 2 with lines numbered 1, 2 and 8 (imported).
    AddPiece(Piece{QStringLiteral("DP"),
                   2,
                   3,
                   6,
                   {{QStringLiteral("606"), 'D', 300},
                    {QStringLiteral("625"), 'D', 200},
                    {QStringLiteral("512"), 'C', 500, 8}}});
    app::St().JournalCode = QStringLiteral("DP");
    EXPECT_EQ(entry::DeleteLastPiece(1), entry::PieceDeletion::NotLast);
    EXPECT_EQ(entry::DeleteLastPiece(2), entry::PieceDeletion::Deleted);
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumd")), 1);
    EXPECT_EQ(Balances(), expected);
    EXPECT_FALSE(entry::ReadPiecePanel(1, QStringLiteral("DP"), 2, 0).found);
    // A validated last piece stays, in either journal.
    app::St().JournalCode = QStringLiteral("RC");
    EXPECT_EQ(entry::DeleteLastPiece(1), entry::PieceDeletion::Validated);
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumr")), 1);
    EXPECT_TRUE(entry::ReadPiecePanel(1, QStringLiteral("RC"), 1, 0).found);
}

}   // namespace
