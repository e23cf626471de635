// The reconciliation grid without its window: the rebuild row for row, the detail hidden, the
// status cell, the placement of a new piece and where a dropped row lands; the commands' rules
// (which statement may go, the dates the dialogs start from) and the rows the window is told of.
#include "app/money.h"
#include "bankrec_fixture.h"
#include "workspace_picture.h"

#include "bankrec/workspace_commands.h"
#include "bankrec/workspace_grid.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/hooks.h"

#include <QStringList>
#include <limits>

namespace {

using bankrec::RowKind;
using bankrec::Workspace;
using bankrectest::Account;

QString RowText(const platform::FlexGrid &g, int row)
{
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c)
        cells << g.TextMatrix(row, c);
    return cells.join(QLatin1Char('|'));
}

QStringList GridText(const platform::FlexGrid &g)
{
    QStringList rows;
    for (int r = 1; r < g.Rows(); ++r)
        rows << RowText(g, r);
    return rows;
}

class WorkspaceGrid : public bankrectest::BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        ws.AccountBookmark = PutOnAccount();
        ws.SetUpGrid();
    }

    // Opening 1000.00 C; statement 1 (31/01) 1200.00 C; statement 2 (29/02) 900.00 D. Lines
    // before the opening, inside both blocks, on statement 1's date and after the statements;
    // a previous-year line in block 1 and a bank error after the statements.
    void SmallDossier()
    {
        AddStatement(0, QDate(2023, 12, 31), 100000, "C");
        AddStatement(1, QDate(2024, 1, 31), 120000, "C");
        AddStatement(2, QDate(2024, 2, 29), 90000, "D");
        AddEntry({"RC", 2, 1, QDate(2023, 12, 20), 2000, "D"});
        AddEntry({"RC", 3, 1, QDate(2024, 1, 10), 30000, "D", 1});
        AddEntry({"DP", 12, 3, QDate(2024, 1, 31), 10000, "C", 3});
        AddEntry({"DP", 13, 1, QDate(2024, 2, 1), 200000, "C", 2});
        AddEntry({"RC", 4, 1, QDate(2024, 3, 5), 5000, "D"});
        AddEntry({"DP", 14, 1, QDate(2024, 1, 15), 7000, "C", 0, -1, {}, QStringLiteral("606")});
        AddBankLine(QDate(2024, 1, 5), 1000, "C", 4);
        AddBankLine(QDate(2024, 3, 10), 500, "D", 5);
    }

    platform::FlexGrid grid;
    const bankrec::RowColours colours{};
    Workspace ws{grid, colours};
};

TEST_F(WorkspaceGrid, RebuildShowsEachStatementBlockRowForRow)
{
    SmallDossier();
    ws.RebuildGrid();
    const QStringList expected{
        "|||||",
        "N° 0|31/12/2023||1000.00||(Relevé Banque)",
        "|||||",
        "|||||",
        " 1|20/12/2023||20.00|Rec.  2 [1]|non vu ",
        " 1|05/01/2024||10.00|  EX - 1|Ecr. Banque",
        " 1|10/01/2024||300.00|Rec.  3 [1]|vu ",
        " 1|31/01/2024|100.00||Dép.  12 [3]|vu - déplacé",
        "N° 1|31/01/2024||1200.00||(Relevé Banque)",
        "Compta|31/01/2024||1230.00|-30.00|",
        "|||||",
        "|||||",
        " 2|01/02/2024|2000.00||Dép.  13 [1]|non vu - déplacé",
        "N° 2|29/02/2024|900.00|||(Relevé Banque)",
        "Compta|29/02/2024|770.00||-130.00|",
        "|||||",
        "//|05/03/2024||50.00|Rec.  4 [1]|non vu ",
        "//|10/03/2024|5.00||  Err. Bque|Ecr. Banque",
        "Compta|01/01/2025||50.00|-50.00|solde EX / EX+1",
    };
    EXPECT_EQ(GridText(grid), expected);
    EXPECT_EQ(ws.LastStatement, 2);
    EXPECT_EQ(app::St().FiscalYearStart, QDate(2024, 1, 1));
    EXPECT_EQ(app::St().FiscalYearEnd, QDate(2024, 12, 31));
    EXPECT_EQ(ws.PriorYearBalance().amount, QStringLiteral("10.00"));
    EXPECT_EQ(ws.PriorYearBalance().side, QStringLiteral("C"));
    EXPECT_EQ(ws.BankErrorBalance().amount, QStringLiteral("5.00"));
    EXPECT_EQ(ws.BankErrorBalance().side, QStringLiteral("D"));
    // A balance past the range of 64-bit cents is refused, never shown wrapped round.
    EXPECT_THROW((void)bankrec::BalanceTexts(std::numeric_limits<qint64>::min()),
                 app::CentsOverflow);

    // Looks: separators low and shaded, statement rows shaded, status cells in their colours,
    // bold labels in column 0.
    EXPECT_EQ(grid.RowHeight(1), 50);
    EXPECT_EQ(grid.CellFormatAt(2, 3).back, grid.BackColorFixed());
    EXPECT_EQ(grid.CellFormatAt(10, 4).fore, colours.differenceFore);
    EXPECT_EQ(grid.CellFormatAt(5, 5).back, colours.unseenBack);
    EXPECT_EQ(grid.CellFormatAt(7, 5).back, colours.seenBack);
    EXPECT_EQ(grid.CellFormatAt(8, 5).back, colours.seenBack);
    EXPECT_EQ(grid.CellFormatAt(6, 5).back, colours.bankLineBack);
    EXPECT_TRUE(grid.CellFormatAt(5, 0).bold);
    EXPECT_EQ(ws.EntryBookmark(5) != 0, true);
    EXPECT_EQ(ws.BankLineBookmark(6) != 0, true);
    EXPECT_EQ(ws.StatementBookmark(9), ws.StatementBookmark(10));
}

TEST_F(WorkspaceGrid, HiddenDetailKeepsEveryBalance)
{
    SmallDossier();
    ws.RebuildGrid();
    QStringList shown;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!grid.TextMatrix(r, 0).startsWith(QLatin1Char(' '))
            && grid.TextMatrix(r, 0) != QLatin1String("//"))
            shown << RowText(grid, r);
    }
    const auto totals = ws.BankTotals();
    ws.ShowDetail = false;
    ws.RebuildGrid();
    EXPECT_EQ(GridText(grid), shown);
    EXPECT_EQ(ws.BankTotals(), totals);
    ws.ShowDetail = true;
    ws.RebuildGrid();
    EXPECT_EQ(ws.BankTotals(), totals);
}

TEST_F(WorkspaceGrid, WithoutStatementsOnlyTheLinesAndTheClosingRow)
{
    AddEntry({"DP", 1, 1, QDate(2024, 5, 2), 1234, "C"});
    ws.RebuildGrid();
    EXPECT_EQ(GridText(grid), (QStringList{"//|02/05/2024|12.34||Dép.  1 [1]|non vu ",
                                           "Compta|01/01/2025|12.34||12.34|solde EX / EX+1"}));
}

TEST_F(WorkspaceGrid, BankOnlyLinesFollowTheirStoredRows)
{
    AddStatement(1, QDate(2024, 1, 31), 0, "C");
    AddEntry({"RC", 1, 1, QDate(2024, 1, 10), 100, "D", 0, 5});
    AddEntry({"RC", 2, 1, QDate(2024, 1, 10), 100, "D", 0, 7});
    AddBankLine(QDate(2024, 1, 10), 300, "C", 4, 1, 9);    // after both entries
    AddBankLine(QDate(2024, 1, 10), 200, "C", 5, 2, 6);    // between them
    AddBankLine(QDate(2024, 1, 10), 400, "C", 4, 3, -1);   // never stored: first
    ws.RebuildGrid();
    QStringList column4;
    for (int r = 2; r <= 6; ++r)
        column4 << grid.TextMatrix(r, 4);
    EXPECT_EQ(column4,
              (QStringList{"  EX - 1", "Rec.  1 [1]", "  Err. Bque", "Rec.  2 [1]", "  EX - 1"}));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("4.00"));
    EXPECT_EQ(grid.TextMatrix(6, 3), QStringLiteral("3.00"));
}

TEST_F(WorkspaceGrid, StatusCellTextsAndColours)
{
    const struct {
        int state;
        const char *text;
        bool seen;
    } cases[] = {{0, "non vu ", false},     {1, "vu ", true},     {2, "non vu - déplacé", false},
                 {3, "vu - déplacé", true}, {4, "Ex.+ 1", false}, {5, "Err Bque", false}};
    for (const auto &c : cases)
        AddEntry({"RC", c.state + 1, 1, QDate(2024, 4, 1), 100, "D", c.state});
    ws.RebuildGrid();
    for (const auto &c : cases) {
        const int row = c.state + 1;
        EXPECT_EQ(grid.TextMatrix(row, 5), QString::fromUtf8(c.text)) << c.state;
        EXPECT_EQ(grid.CellFormatAt(row, 5).back, c.seen ? colours.seenBack : colours.unseenBack);
    }
    // A state outside 0 to 5 keeps the text and paints the cell as not seen.
    ws.ShowEntryStatus(1, 9);
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("non vu "));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 5);
}

TEST_F(WorkspaceGrid, SeenAndMovedStates)
{
    AddStatement(1, QDate(2024, 1, 31), 0, "C");
    const struct {
        int state, toggled;
    } toggles[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 4}, {5, 5}};
    for (const auto &t : toggles)
        AddEntry({"RC", t.state + 1, 1, QDate(2024, 1, 2), 100, "D", t.state});
    ws.RebuildGrid();
    auto &ecr = *app::St().RsEcr;
    for (const auto &t : toggles) {
        const int row = t.state + 2;
        EXPECT_EQ(bankrec::ToggleSeen(ws, row), t.state < 4);
        ecr.SetBookmark(ws.EntryBookmark(row));
        EXPECT_EQ(ecr.Int(QStringLiteral("banqt")), t.toggled);
        EXPECT_EQ(grid.TextMatrix(row, 5), bankrec::EntryStatusText(t.toggled));
    }
    EXPECT_FALSE(bankrec::ToggleSeen(ws, 1));

    // Another statement date: seen lines lose their seen state; the own entry date gives 0.
    const qint64 line = ws.EntryBookmark(3);   // state 0 toggled to 1
    ASSERT_TRUE(bankrec::MoveLineToDate(ws, 3, QDate(2024, 2, 10)));
    ws.RebuildGrid();
    ecr.SetBookmark(line);
    EXPECT_EQ(ecr.Int(QStringLiteral("banqt")), 2);
    EXPECT_EQ(grid.TextMatrix(ws.SelectRow, 0), QStringLiteral("//"));
    EXPECT_EQ(ws.EntryBookmark(ws.SelectRow), line);
    ASSERT_TRUE(bankrec::MoveLineToDate(ws, ws.SelectRow, QDate(2024, 1, 2)));
    ws.RebuildGrid();
    ecr.SetBookmark(line);
    EXPECT_EQ(ecr.Int(QStringLiteral("banqt")), 0);
    EXPECT_EQ(grid.TextMatrix(ws.SelectRow, 0), QStringLiteral(" 1"));
}

TEST_F(WorkspaceGrid, NewPieceJoinsTheBlockOfItsDateWithAllItsLines)
{
    SmallDossier();
    ws.RebuildGrid();
    // Piece 20 has two lines on the account in February and one elsewhere; no row shows its
    // date, which lies inside statement 2.
    AddEntry({"DP", 20, 1, QDate(2024, 2, 10), 1500, "C", 0, -1});
    AddEntry({"DP", 20, 2, QDate(2024, 2, 10), 2500, "C", 0, -1, {}, QStringLiteral("606")});
    AddEntry({"DP", 20, 3, QDate(2024, 2, 10), 500, "D", 0, -1});
    const auto rows = bankrec::PlaceNewPiece(ws, QStringLiteral("DP"), 20);
    ASSERT_EQ(rows.size(), 2u);
    for (int r : rows) {
        EXPECT_EQ(grid.TextMatrix(r, 0), QStringLiteral(" 2"));
        EXPECT_EQ(grid.TextMatrix(r, 1), QStringLiteral("10/02/2024"));
    }
    EXPECT_EQ(grid.TextMatrix(rows[0], 4), QStringLiteral("Dép.  20 [1]"));
    const QStringList placed = GridText(grid);
    platform::FlexGrid freshGrid;
    Workspace fresh(freshGrid);
    fresh.AccountBookmark = ws.AccountBookmark;
    fresh.SetUpGrid();
    fresh.RebuildGrid();
    EXPECT_EQ(placed, GridText(freshGrid));

    // With the detail hidden no row is added, and the balances still follow.
    ws.ShowDetail = false;
    fresh.ShowDetail = false;
    ws.RebuildGrid();
    AddEntry({"RC", 21, 1, QDate(2024, 1, 3), 99900, "D", 0, -1});
    EXPECT_TRUE(bankrec::PlaceNewPiece(ws, QStringLiteral("RC"), 21).empty());
    fresh.RebuildGrid();
    EXPECT_EQ(GridText(grid), GridText(freshGrid));
}

TEST_F(WorkspaceGrid, WhereADroppedRowLands)
{
    SmallDossier();
    ws.RebuildGrid();
    // Rows: 1 sep, 2 N°0, 3-4 sep, 5-8 block 1, 9 N°1, 10 Compta, 11-12 sep, 13 block 2,
    // 14 N°2, 15 Compta, 16 sep, 17-18 after the statements, 19 closing.
    const struct {
        int source, target, lands;
    } cases[] = {
        {13, 1, 5},                  // first separator, opening statement: head of block 1
        {13, 2, 5},  {17, 11, 13},   // separators between blocks: head of the next block
        {5, 10, 9},                  // Compta row: its statement row
        {5, 15, 14}, {5, 19, 19},    // closing row
        {5, 7, 7},   {8, 9, 0},   // the row's own place: its statement row, its Compta row, the row below
        {8, 10, 0},  {5, 6, 0},    {5, 5, 0}, {5, 0, 0},   // title row
        {17, 16, 0},   // the separator above "//": the row itself
    };
    for (const auto &c : cases)
        EXPECT_EQ(ws.DropTarget(c.source, c.target), c.lands) << c.source << " -> " << c.target;
}

TEST_F(WorkspaceGrid, MovingARowDownAndUpLandsBeforeTheTarget)
{
    SmallDossier();
    ws.RebuildGrid();
    const qint64 line = ws.EntryBookmark(5);
    // Down: dropped before the row of statement 2's block, it lands one row higher.
    int at = ws.MoveRow(5, 13);
    EXPECT_EQ(at, 12);
    EXPECT_EQ(ws.EntryBookmark(at), line);
    EXPECT_EQ(grid.TextMatrix(at, 0), QStringLiteral(" 2"));
    EXPECT_EQ(grid.TextMatrix(at, 1), QStringLiteral("01/02/2024"));
    EXPECT_EQ(grid.TextMatrix(at, 5), QStringLiteral("non vu - déplacé"));
    auto &ecr = *app::St().RsEcr;
    ecr.SetBookmark(line);
    EXPECT_EQ(ecr.Date(QStringLiteral("banqd")), QDate(2024, 2, 1));
    EXPECT_EQ(ecr.Int(QStringLiteral("banqt")), 2);
    EXPECT_EQ(grid.TextMatrix(9, 3), QStringLiteral("1210.00"));   // Compta 1 lost 20.00
    EXPECT_EQ(grid.TextMatrix(15, 2), QStringLiteral("770.00"));   // Compta 2 unchanged
    // Up again, before the line of 10/01: it lands on the target's row.
    at = ws.MoveRow(at, 6);
    EXPECT_EQ(at, 6);
    EXPECT_EQ(grid.TextMatrix(at, 1), QStringLiteral("10/01/2024"));
    EXPECT_EQ(grid.TextMatrix(10, 3), QStringLiteral("1230.00"));
}

TEST_F(WorkspaceGrid, LastBlockChangesNeverReachTheClosingRowWithoutLaterLines)
{
    // The last statement closes the year: no line lies after it.
    AddStatement(1, QDate(2024, 12, 31), 0, "C");
    AddEntry({"RC", 1, 1, QDate(2024, 3, 1), 10000, "D"});
    AddEntry({"DP", 2, 1, QDate(2024, 4, 1), 2500, "C"});
    ws.RebuildGrid();
    // Rows: 1 sep, 2-3 lines, 4 N°1, 5 Compta, 6 sep, 7 closing.
    ASSERT_EQ(grid.Rows(), 8);
    const QString closing = RowText(grid, 7);
    EXPECT_EQ(closing, QStringLiteral("Compta|01/01/2025||||solde EX / EX+1"));
    EXPECT_EQ(ws.MoveRow(3, ws.DropTarget(3, 2)), 2);
    AddEntry({"DP", 3, 1, QDate(2024, 5, 1), 100, "C"});
    EXPECT_EQ(bankrec::PlaceNewPiece(ws, QStringLiteral("DP"), 3).size(), 1u);
    EXPECT_EQ(RowText(grid, grid.Rows() - 1), closing);
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 3, 3), QStringLiteral("74.00"));   // Compta 1
}

}   // namespace

namespace {

using bankrectest::RowOf;

class WorkspaceCommands : public WorkspaceGrid {};

TEST_F(WorkspaceCommands, OnlyTheLastStatementIsDeletedAndItsLinesFallAfterTheStatements)
{
    SmallDossier();
    ws.RebuildGrid();
    // Rows: 2 N°0, 9-10 N°1 and its Compta row, 13 a line of block 2, 14-15 N°2 and its
    // Compta row, 19 the closing row.
    const struct {
        int row;
        bool deletable;
    } cases[] = {{2, false}, {9, false}, {10, false}, {13, false},
                 {14, true}, {15, true}, {1, false},  {19, false}};
    for (const auto &c : cases)
        EXPECT_EQ(bankrec::StatementDeletable(ws, c.row), c.deletable) << c.row;

    auto &crabr = *app::St().RsCrabr;
    EXPECT_FALSE(bankrec::DeleteLastStatement(ws, 9));
    EXPECT_EQ(crabr.RecordCount(), 3);
    const qint64 line = ws.EntryBookmark(13);
    ASSERT_TRUE(bankrec::DeleteLastStatement(ws, 15));
    EXPECT_EQ(crabr.RecordCount(), 2);
    ws.RebuildGrid();
    EXPECT_EQ(ws.LastStatement, 1);
    EXPECT_EQ(ws.RowAt(ws.SelectRow).kind, RowKind::Statement);
    EXPECT_EQ(ws.RowAt(ws.SelectRow).statement, 1);
    EXPECT_EQ(grid.TextMatrix(RowOf(ws, line), 0), QStringLiteral("//"));
}

// The opening balance is never deleted, even when it is the account's only statement and so
// its last one.
TEST_F(WorkspaceCommands, TheOpeningBalanceAloneIsNotDeleted)
{
    AddStatement(0, QDate(2023, 12, 31), 100000, "C");
    ws.RebuildGrid();
    int opening = 0;
    for (int r = 1; r < grid.Rows() && !opening; ++r)
        if (ws.RowAt(r).kind == RowKind::Statement)
            opening = r;
    ASSERT_NE(opening, 0);
    ASSERT_EQ(ws.LastStatement, 0);
    EXPECT_FALSE(bankrec::StatementDeletable(ws, opening));
    EXPECT_FALSE(bankrec::DeleteLastStatement(ws, opening));
    EXPECT_EQ(app::St().RsCrabr->RecordCount(), 1);
}

TEST_F(WorkspaceCommands, DatesTheDialogsStartFrom)
{
    platform::hooks().today = [] { return QDate(2024, 6, 15); };
    AddStatement(1, QDate(2024, 1, 31), 0, "C");
    // Entered on 08/01, seen by the bank on 10/01.
    const qint64 entry = AddEntry(
        {"RC", 1, 1, QDate(2024, 1, 10), 100, "D", 0, -1, QDate(2024, 1, 8)});
    AddBankLine(QDate(2024, 1, 12), 200, "C", 4);
    ws.RebuildGrid();
    // Rows: 1 separator, 2 the entry line, 3 the bank-only line, 4 N°1, 5 its Compta row,
    // 6 separator, 7 the closing row.
    const struct {
        int row;
        QDate line, newPiece;
    } cases[] = {
        {2, QDate(2024, 1, 8), QDate(2024, 1, 8)}, {3, QDate(2024, 1, 12), QDate(2024, 1, 12)},
        {4, QDate(), QDate(2024, 1, 31)},          {5, QDate(), QDate(2024, 1, 31)},
        {1, QDate(), QDate(2024, 6, 15)},   // no date: today
        {7, QDate(), QDate(2025, 1, 1)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(bankrec::LineDate(ws, c.row), c.line) << c.row;
        EXPECT_EQ(bankrec::NewPieceDate(ws, c.row), c.newPiece) << c.row;
    }
    bankrec::LineDate(ws, 2);
    EXPECT_EQ(app::St().RsEcr->Bookmark(), entry);
}

TEST_F(WorkspaceCommands, RowsInsertedAndRemovedAreTold)
{
    std::vector<std::pair<int, int>> told;
    ws.RowsShifted = [&told](int index, int change) { told.emplace_back(index, change); };
    SmallDossier();
    ws.RebuildGrid();
    EXPECT_TRUE(told.empty());

    // A row dragged down: inserted before its target, then taken from its place.
    ASSERT_EQ(ws.MoveRow(5, 13), 12);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{13, +1}, {5, -1}}));
    told.clear();
    // The bank-only line of 05/01 now stands on row 5.
    ASSERT_EQ(ws.RowAt(5).kind, RowKind::BankLine);
    ASSERT_TRUE(bankrec::DeleteBankLine(ws, 5));
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{5, -1}}));
    told.clear();
    AddEntry({"DP", 20, 1, QDate(2024, 2, 10), 1500, "C"});
    const std::vector<int> rows = bankrec::PlaceNewPiece(ws, QStringLiteral("DP"), 20);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{rows[0], +1}}));
}

}   // namespace
