// The grid as a data object: shape, merging, positions, current cell events, formats, rows added
// and removed.
#include "platform/grid/flexgrid.h"

#include <QStringList>
#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

// A grid of the given texts, one string per row with the cells separated by '|'; one fixed row
// and one fixed column.
void fill(FlexGrid &g, const QStringList &rows)
{
    g.SetRows(int(rows.size()));
    g.SetCols(int(rows.first().split('|').size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split('|');
        for (int c = 0; c < cells.size(); ++c)
            g.SetTextMatrix(r, c, cells[c]);
    }
}

}   // namespace

TEST(FlexGridModel, ShapeTextsAndBounds)
{
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    g.SetCols(3);
    g.SetRows(4);
    g.SetTextMatrix(3, 2, QStringLiteral("x"));
    g.SetTextMatrix(1, 0, QStringLiteral("a"));
    g.SetCols(5);   // texts keep their cells when the column count changes
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("a"));
    g.SetRows(2);
    g.SetRows(4);   // rows dropped and grown again come back empty
    EXPECT_EQ(g.TextMatrix(3, 2), QString());
    EXPECT_THROW(g.TextMatrix(4, 0), platform::GridError);
    EXPECT_THROW(g.SetTextMatrix(0, 5, QString()), platform::GridError);
    EXPECT_THROW(g.SetRow(-1), platform::GridError);
}

TEST(FlexGridModel, MergesEqualNeighboursOnlyWhereMarked)
{
    struct Case {
        const char *name;
        int mode;
        bool markCol1, markRow2;
        int row, col;
        bool down, right;
    };
    // Rows: titles, then two rows whose columns 1 and 2 hold equal texts down and across.
    const QStringList texts = {"t|t|t", "a|x|x", "a|x|x", "b|y|z"};
    const Case cases[] = {
        {"unmarked column", FlexGrid::MergeFree, false, false, 1, 1, false, false},
        {"marked column", FlexGrid::MergeFree, true, false, 1, 1, true, false},
        {"marked column, different texts", FlexGrid::MergeFree, true, false, 2, 1, false, false},
        {"marked row", FlexGrid::MergeFree, false, true, 2, 1, false, true},
        {"marked row, next row unmarked", FlexGrid::MergeFree, false, true, 1, 1, false, false},
        {"never", FlexGrid::MergeNever, true, true, 1, 1, false, false},
        {"title row never merges down", FlexGrid::MergeFree, true, false, 0, 1, false, false},
        // Column 1 merges down only where column 0 does too.
        {"restricted, left not merged", FlexGrid::MergeRestrictColumns, true, false, 1, 1, false,
         false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        FlexGrid g;
        fill(g, texts);
        g.SetMergeCells(k.mode);
        g.SetMergeCol(1, k.markCol1);
        g.SetMergeRow(2, k.markRow2);
        EXPECT_EQ(g.MergesDown(k.row, k.col), k.down);
        EXPECT_EQ(g.MergesRight(k.row, k.col), k.right);
    }
    // Restricted columns: with column 0 marked and merged, column 1 merges too.
    FlexGrid g;
    fill(g, texts);
    g.SetMergeCells(FlexGrid::MergeRestrictColumns);
    g.SetMergeCol(0, true);
    g.SetMergeCol(1, true);
    EXPECT_TRUE(g.MergesDown(1, 1));
    EXPECT_FALSE(g.MergesDown(2, 1));
}

TEST(FlexGridModel, HiddenRowsAndColumnsTakeNoPlace)
{
    FlexGrid g;
    g.SetRows(6);
    g.SetCols(4);
    g.SetRowHeight(-1, 300);   // 20 pixels each
    g.SetRowHeight(2, 0);
    g.SetRowHeight(3, 50);     // a thin separator: 3 pixels, never less than 1
    g.SetColWidth(-1, 1500);   // 100 pixels each
    g.SetColWidth(1, 0);
    EXPECT_EQ(g.RowHeight(2), 0);
    EXPECT_EQ(g.RowHeight(3), 50);
    EXPECT_EQ(g.RowHeightPx(3), 3);
    EXPECT_EQ(g.RowPos(1), 300);
    EXPECT_EQ(g.RowPos(2), 600);
    EXPECT_EQ(g.RowPos(3), 600);   // the hidden row before it takes no height
    EXPECT_EQ(g.RowPos(4), 645);
    EXPECT_EQ(g.ColPos(2), 1500);
    EXPECT_EQ(g.ColPos(3), 3000);
    // Hit testing skips the hidden row and column.
    EXPECT_EQ(g.RowAtPx(41), 3);
    EXPECT_EQ(g.RowAtPx(43), 4);
    EXPECT_EQ(g.ColAtPx(100), 2);
    EXPECT_EQ(g.RowAtPx(20 + 20 + 3 + 20 + 20), -1);
    // A height set back to negative is the default height again.
    g.SetRowHeight(3, -1);
    EXPECT_EQ(g.RowHeight(3), FlexGrid::DefaultRowHeight);
    EXPECT_EQ(g.RowPos(4), 600 + FlexGrid::DefaultRowHeight);
}

TEST(FlexGridModel, TopRowStaysWhereTheLastRowsFillTheView)
{
    FlexGrid g;
    g.SetRows(21);
    g.SetRowHeight(-1, 300);   // 20 pixels
    g.SetTopRow(50);           // without a view: up to the last row
    EXPECT_EQ(g.TopRow(), 20);
    g.SetTopRow(0);   // never above the fixed rows
    EXPECT_EQ(g.TopRow(), 1);
    g.SetClientSize(200, 20 + 5 * 20);   // fixed row and five rows
    g.SetTopRow(50);
    EXPECT_EQ(g.TopRow(), 16);
    EXPECT_TRUE(g.RowIsVisible(20));
    EXPECT_TRUE(g.RowIsVisible(0));
    EXPECT_FALSE(g.RowIsVisible(15));
    EXPECT_EQ(g.RowPos(16), 300);
    g.SetTopRow(3);
    EXPECT_TRUE(g.RowIsVisible(7));
    EXPECT_FALSE(g.RowIsVisible(8));
    // Scrolling to the end by steps, as the month list does, ends with the last row in view.
    g.SetTopRow(1);
    int steps = 0;
    while (!g.RowIsVisible(g.Rows() - 1) && steps++ < 100)
        g.SetTopRow(g.TopRow() + 7);
    EXPECT_EQ(g.TopRow(), 16);
    // Cut back to two rows, the top row follows; grown again it stays there.
    g.SetRows(2);
    g.SetRows(30);
    EXPECT_EQ(g.TopRow(), 1);
}

TEST(FlexGridModel, MovingTheCurrentCellRaisesEnterCellInsideTheCall)
{
    FlexGrid g;
    g.SetRows(5);
    g.SetCols(4);
    QStringList seen;
    QObject::connect(&g, &FlexGrid::LeaveCell,
                     [&] { seen << QStringLiteral("leave %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::EnterCell,
                     [&] { seen << QStringLiteral("enter %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::RowColChange, [&] { seen << QStringLiteral("rowcol"); });
    QObject::connect(&g, &FlexGrid::SelChange, [&] { seen << QStringLiteral("sel"); });
    g.SetRow(3);
    EXPECT_EQ(seen, (QStringList{"leave 1,1", "enter 3,1", "rowcol", "sel"}));
    seen.clear();
    g.SetRow(3);   // no move, no event
    EXPECT_TRUE(seen.isEmpty());
    g.SetColSel(3);
    EXPECT_EQ(seen, QStringList{"sel"});
    EXPECT_TRUE(g.IsSelected(3, 2));
    seen.clear();
    g.SetCol(0);   // a move collapses the selection
    EXPECT_EQ(g.ColSel(), 0);
    EXPECT_FALSE(g.IsSelected(3, 2));

    // A handler that moves the cell again (back to column 0, the whole row selected) runs nested.
    FlexGrid h;
    h.SetRows(3);
    h.SetCols(4);
    int entered = 0;
    QObject::connect(&h, &FlexGrid::EnterCell, [&] {
        ++entered;
        if (h.Col() != 0) {
            h.SetCol(0);
            h.SetColSel(3);
        }
    });
    h.SetCol(2);
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(h.Col(), 0);
    EXPECT_EQ(h.ColSel(), 3);
}

TEST(FlexGridModel, CellFormatsGoToTheCurrentCellOrTheSelection)
{
    FlexGrid g;
    g.SetRows(4);
    g.SetCols(4);
    EXPECT_EQ(g.CellBackColor(), 0u);   // no colour of its own
    g.SetRow(2);
    g.SetCol(1);
    g.SetCellBackColor(0x00E0E0E0u);
    g.SetCellFontBold(true);
    g.SetCellAlignment(FlexGrid::AlignRightCenter);
    g.SetColSel(3);
    g.SetCellForeColor(0x000000C0u);   // FillSingle: the current cell only
    g.SetFillStyle(FlexGrid::FillRepeat);
    g.SetCellBackColor(0x0000FFFFu);   // the whole selection
    EXPECT_EQ(g.CellFormatAt(2, 3).back, 0x0000FFFFu);
    EXPECT_FALSE(g.CellFormatAt(2, 3).hasFore);
    EXPECT_EQ(g.CellFormatAt(2, 1).fore, 0x000000C0u);
    EXPECT_TRUE(g.CellFormatAt(2, 1).bold);
    EXPECT_FALSE(g.CellFormatAt(1, 1).hasBack);
    g.SetCol(1);
    EXPECT_EQ(g.CellBackColor(), 0x0000FFFFu);
    EXPECT_EQ(g.CellAlignment(), int(FlexGrid::AlignRightCenter));
    EXPECT_TRUE(g.CellFontBold());
    g.SetCellFontBold(false);
    EXPECT_FALSE(g.CellFontBold());
    g.Clear();
    EXPECT_FALSE(g.HasCellFormats(2));
}

TEST(FlexGridModel, RowsAddedAndRemovedKeepTheirTextsHeightsAndFormats)
{
    FlexGrid g;
    g.SetCols(3);
    g.SetRows(4);
    for (int r = 1; r < 4; ++r)
        g.SetTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
    g.SetRowHeight(2, 50);
    g.SetRow(2);
    g.SetCellBackColor(0x00008000u);
    g.SetMergeRow(3, true);

    g.AddItem(QStringLiteral("n0\tn1\tn2\textra"), 2);
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("n0"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("n2"));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("r2"));
    EXPECT_EQ(g.RowHeight(3), 50);
    EXPECT_EQ(g.RowHeight(2), FlexGrid::DefaultRowHeight);
    EXPECT_EQ(g.CellFormatAt(3, 1).back, 0x00008000u);
    EXPECT_FALSE(g.HasCellFormats(2));
    EXPECT_TRUE(g.MergeRow(4));
    EXPECT_EQ(g.RowPos(4), 3 * FlexGrid::DefaultRowHeight + 45);

    g.AddItem(QStringLiteral("last"));
    EXPECT_EQ(g.TextMatrix(5, 0), QStringLiteral("last"));

    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("n0"));
    EXPECT_EQ(g.CellFormatAt(2, 1).back, 0x00008000u);
    EXPECT_EQ(g.RowHeight(2), 50);
    EXPECT_TRUE(g.MergeRow(3));
    EXPECT_THROW(g.RemoveItem(0), platform::GridError);   // a fixed row
    while (g.Rows() > 2)
        g.RemoveItem(g.Rows() - 1);
    EXPECT_THROW(g.RemoveItem(1), platform::GridError);   // the last non-fixed row
    EXPECT_THROW(g.AddItem(QString(), 9), platform::GridError);
}

TEST(FlexGridModel, RedrawOffHoldsTheRepaintUntilItIsOn)
{
    FlexGrid g;
    int changes = 0;
    QObject::connect(&g, &FlexGrid::Changed, [&] { ++changes; });
    g.SetRedraw(false);
    g.SetRows(100);
    for (int r = 0; r < 100; ++r)
        g.SetTextMatrix(r, 1, QStringLiteral("x"));
    EXPECT_EQ(changes, 0);
    g.SetRedraw(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(g.TakePending(), FlexGrid::Content | FlexGrid::Layout);
}
