// The grid's view: painting, mouse and keys, and the wheel left to the window.
#include "platform/grid/flexgrid_paint.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/system/colors.h"
#include "platform/system/twips.h"
#include "support/mouse_driver.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

using platform::FlexGrid;
using platform::FlexGridView;
using testsupport::CellCentre;
using testsupport::SendMouse;

namespace {

QImage render(const FlexGridView &view, QSize size = QSize(300, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    view.renderTo(image);
    return image;
}

}   // namespace

TEST(FlexGridView, PaintsEmptyAndOneRowGrids)
{
    struct Case {
        int rows, cols, fixedRows, fixedCols;
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 3, 1, 1}, {2, 2, 1, 1}, {1, 5, 0, 2}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.rows * 10 + k.cols);
        FlexGridView view;
        FlexGrid &g = view.grid();
        g.SetRows(k.rows);
        g.SetCols(k.cols);
        g.SetFixedRows(k.fixedRows);
        g.SetFixedCols(k.fixedCols);
        if (k.rows > 0)
            g.SetTextMatrix(0, 0, QStringLiteral("Titre"));
        g.SetBackColorBkg(0x00FFC0C0u);
        const QImage image = render(view);
        const QColor background(192, 192, 255);
        // The whole client area is painted: nothing of the image's own fill is left.
        int unpainted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                unpainted += QColor(image.pixel(x, y)) == QColor(Qt::magenta);
        EXPECT_EQ(unpainted, 0);
        // Beyond the last row and column: the grid's background colour.
        EXPECT_EQ(QColor(image.pixel(299, 199)), background);
        // Every cell is painted over it, with its text where it has one.
        for (int r = 0; r < k.rows; ++r)
            for (int c = 0; c < k.cols; ++c) {
                const QPoint centre = CellCentre(g, r, c);
                if (centre.x() >= image.width())
                    continue;
                EXPECT_NE(QColor(image.pixel(centre.x(), g.RowTopPx(r) + 1)), background)
                    << "cell " << r << "," << c;
            }
        if (k.rows > 0) {
            const QColor cell(image.pixel(2, g.RowTopPx(0) + 1));
            int inked = 0;
            for (int y = 0; y < g.RowHeightPx(0); ++y)
                for (int x = 0; x < g.ColWidthPx(0); ++x)
                    inked += QColor(image.pixel(x, y)) != cell;
            EXPECT_GT(inked, 10) << "the title is drawn";
        }
    }
}

TEST(FlexGridView, DrawsThinSeparatorsAndMergedBlocks)
{
    FlexGridView view;
    FlexGrid &g = view.grid();
    g.SetRows(5);
    g.SetCols(3);
    g.SetBackColor(0x00FFFFFFu);
    g.SetGridColor(0);
    g.SetMergeCol(1, true);
    g.SetTextMatrix(1, 1, QStringLiteral("A"));
    g.SetTextMatrix(2, 1, QStringLiteral("A"));
    g.SetTextMatrix(4, 1, QStringLiteral("B"));
    g.SetRowHeight(3, 50);
    g.SetRow(3);
    g.SetCol(1);
    g.SetColSel(2);
    g.SetFillStyle(FlexGrid::FillRepeat);
    g.SetCellBackColor(0x000000FFu);   // red
    g.SetRow(4);                       // away from the rows looked at

    const QImage image = render(view);
    const int x1 = g.FixedColsWidthPx() + g.ColWidthPx(1) / 4;
    const int x2 = g.FixedColsWidthPx() + g.ColWidthPx(1) + g.ColWidthPx(2) / 4;
    const int boundary = g.FixedRowsHeightPx() + g.RowHeightPx(1) - 1;
    EXPECT_EQ(QColor(image.pixel(x1, boundary)), QColor(Qt::white));   // merged: no rule
    EXPECT_EQ(QColor(image.pixel(x2, boundary)), QColor(Qt::black));   // not merged
    // The 50-twip row is three pixels: two of red and its rule.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        red += QColor(image.pixel(x1, y)) == QColor(Qt::red);
    EXPECT_EQ(red, 2);
}

TEST(FlexGridView, MouseMovesTheCurrentCellAndRaisesEventsInTwips)
{
    FlexGridView view;
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    FlexGrid &g = view.grid();
    g.SetRows(10);
    g.SetCols(4);
    QStringList seen;
    int downX = -1, downY = -1;
    QObject::connect(&g, &FlexGrid::EnterCell,
                     [&] { seen << QStringLiteral("enter %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::MouseDown, [&](int button, int, int x, int y) {
        seen << QStringLiteral("down %1 row %2").arg(button).arg(g.Row());
        downX = x;
        downY = y;
    });
    QObject::connect(&g, &FlexGrid::MouseUp, [&](int button, int, int, int) {
        seen << QStringLiteral("up %1").arg(button);
    });
    QObject::connect(&g, &FlexGrid::Click, [&] { seen << QStringLiteral("click"); });
    QObject::connect(&g, &FlexGrid::DblClick, [&] { seen << QStringLiteral("dblclick"); });

    const QPoint p = CellCentre(g, 3, 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(seen, (QStringList{"enter 3,2", "down 1 row 3", "up 1", "click"}));
    const QPoint inGrid = view.viewport()->mapTo(&view, p);
    EXPECT_EQ(downX, platform::PixelsToTwips(inGrid.x()));
    EXPECT_EQ(downY, platform::PixelsToTwips(inGrid.y()));
    EXPECT_EQ(g.MouseRow(), 3);
    EXPECT_EQ(g.MouseCol(), 2);

    // Clicking a fixed cell leaves the current cell where it is.
    seen.clear();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(g, 0, 2));
    EXPECT_EQ(seen, (QStringList{"down 1 row 3", "up 1", "click"}));

    seen.clear();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(seen.count(QStringLiteral("dblclick")), 1);

    // Moving with the button held takes the moving end of the selection along.
    const QPoint from = CellCentre(g, 2, 1);
    QMouseEvent press(QEvent::MouseButtonPress, from, view.viewport()->mapToGlobal(from),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    const QPoint to = CellCentre(g, 5, 1);
    QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.RowSel(), 5);
    QMouseEvent release(QEvent::MouseButtonRelease, to, view.viewport()->mapToGlobal(to),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

TEST(FlexGridView, KeysSkipHiddenRowsAndTheWheelIsLeftToTheWindow)
{
    FlexGridView view;
    view.resize(300, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    FlexGrid &g = view.grid();
    g.SetRows(40);
    g.SetRowHeight(2, 0);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 3);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 1);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 39);
    EXPECT_TRUE(g.RowIsVisible(39));   // a move by key brings the row into view

    // A wheel turn over the cells or the scroll bar scrolls nothing and is left unaccepted, so
    // that it goes on to the window.
    g.SetTopRow(5);
    QScrollBar *bar = view.verticalScrollBar();
    QCoreApplication::processEvents();
    const int barValue = bar->value();
    for (QWidget *target : {view.viewport(), static_cast<QWidget *>(bar)}) {
        const QPointF at(5, 5);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        EXPECT_FALSE(wheel.isAccepted());
    }
    EXPECT_EQ(g.TopRow(), 5);
    EXPECT_EQ(bar->value(), barValue);
}

TEST(FlexGridView, PlaceInItsWindowInTwips)
{
    QWidget window;
    FlexGridView view(&window);
    view.setGeometry(platform::TwipsRect(120, 480, 7200, 6375));
    EXPECT_EQ(view.Top(), 480);
    EXPECT_EQ(view.Height(), 6375);
}

TEST(FlexGridView, HeldButtonPastAnEdgeScrollsAndKeepsTheTargetRowInView)
{
    FlexGridView view;
    view.resize(300, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    FlexGrid &g = view.grid();
    g.SetRows(60);
    int moves = 0;
    QObject::connect(&g, &FlexGrid::MouseMove, [&](int, int, int, int) { ++moves; });
    SendMouse(view, QEvent::MouseButtonPress, CellCentre(g, 2, 1), Qt::LeftButton, Qt::LeftButton);
    // Below the bottom edge: the last row in view is the target, and the rows scroll.
    const QPoint below(CellCentre(g, 2, 1).x(), view.viewport()->height() + 20);
    SendMouse(view, QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(g.RowIsVisible(g.RowSel()));
    EXPECT_GT(g.RowSel(), 2);
    const int top = g.TopRow();
    QTest::qWait(400);
    EXPECT_GT(g.TopRow(), top);
    EXPECT_TRUE(g.RowIsVisible(g.RowSel()));
    EXPECT_FALSE(g.RowIsVisible(g.RowSel() + 1));   // the last row in view
    EXPECT_GT(moves, 1);                            // each scrolled row is reported as a move
    // Above the top edge it scrolls back up; the release stops it.
    const QPoint above(below.x(), 2);
    SendMouse(view, QEvent::MouseMove, above, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(g.RowSel(), g.TopRow());
    QTest::qWait(200);
    SendMouse(view, QEvent::MouseButtonRelease, above, Qt::LeftButton, Qt::NoButton);
    const int stopped = g.TopRow();
    QTest::qWait(200);
    EXPECT_EQ(g.TopRow(), stopped);
    EXPECT_LT(stopped, 60);
    EXPECT_TRUE(g.RowIsVisible(g.RowSel()));
}

TEST(FlexGridView, CellWithNoRoomShortensItsEndAndShowsTheWholeTextInItsTooltip)
{
    FlexGridView view;
    FlexGrid &g = view.grid();
    g.SetRows(3);
    g.SetCols(2);
    g.SetBackColor(0x00FFFFFFu);
    g.SetForeColor(0);
    g.SetColWidth(1, 900);
    g.SetColAlignment(1, FlexGrid::AlignCenterCenter);
    const QString longText = QStringLiteral("DÉPÔTS, CAUTIONNEMENTS VERSÉS");
    g.SetTextMatrix(1, 1, longText);
    g.SetTextMatrix(2, 1, QStringLiteral("RC"));
    EXPECT_EQ(view.CellToolTip(1, 1), longText);
    EXPECT_EQ(view.CellToolTip(2, 1), QString());

    // The shortened text starts at the cell's left edge, as a left-aligned one would.
    const QImage image = render(view);
    const int left = g.ColLeftPx(1), top = g.RowTopPx(1);
    int ink = -1;
    for (int x = left; x < left + g.ColWidthPx(1) - 1 && ink < 0; ++x)
        for (int y = top + 1; y < top + g.RowHeightPx(1) - 2; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                ink = x - left;
                break;
            }
    EXPECT_GE(ink, 2);
    EXPECT_LE(ink, 4);
}

namespace {

// The tooltip the view shows for a pointer resting at `at` of its client area ("" for none).
QString ToolTipAt(FlexGridView &view, QPoint at)
{
    QToolTip::hideText();
    for (int i = 0; i < 50 && QToolTip::isVisible(); ++i)
        QTest::qWait(20);
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}   // namespace

// Every text drawn shortened shows whole in its tooltip, whatever cell draws it: a title, a
// block of merged cells, a cell of a grid that wraps words (on one line, or on lines that
// overflow its cell), a cell of a grid whose own font is bold; a text drawn whole has none.
TEST(FlexGridView, EveryShortenedTextShowsWholeInItsTooltip)
{
    const QString title = QStringLiteral("Journal de saisie");
    const QString merged = QStringLiteral("Relevé bancaire du mois de janvier 2024");
    const QString fitsTwoColumns = QStringLiteral("Relevé bancaire n° 12");
    const QString wrapped = QStringLiteral("Honoraires rétrocédés aux confrères remplaçants "
                                           "pendant les congés annuels du cabinet");
    struct Case {
        const char *name;
        bool wordWrap, boldFont;
        int row, col;
        QString tip;
    };
    const Case cases[] = {
        {"title", false, false, 0, 1, title},
        {"title of a grid that wraps words", true, false, 0, 1, title},
        {"title of a grid in bold", false, true, 0, 1, title},
        {"merged block, first cell", false, false, 1, 1, merged},
        {"merged block, second cell", false, false, 1, 2, merged},
        {"merged block drawn whole", false, false, 2, 2, QString()},
        {"two lines that overflow", true, false, 3, 1, wrapped},
        {"short text", false, false, 2, 0, QString()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        FlexGridView view;
        FlexGrid &g = view.grid();
        g.SetRows(4);
        g.SetCols(3);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetWordWrap(k.wordWrap);
        g.SetFontBold(k.boldFont);
        for (int c = 0; c < 3; ++c)
            g.SetColWidth(c, 1200);
        g.SetRowHeight(3, 2 * g.RowHeight(2));
        g.SetTextMatrix(0, 1, title);
        g.SetTextMatrix(1, 1, merged);
        g.SetTextMatrix(1, 2, merged);
        g.SetTextMatrix(2, 0, QStringLiteral("RC"));
        g.SetTextMatrix(2, 1, fitsTwoColumns);
        g.SetTextMatrix(2, 2, fitsTwoColumns);
        g.SetTextMatrix(3, 1, wrapped);
        g.SetMergeRow(1, true);
        g.SetMergeRow(2, true);
        if (k.boldFont) {
            // The title has room for its plain letters, not for the bold ones it is drawn in.
            QFont plain = g.Font();
            plain.setBold(false);
            g.SetColWidth(1, platform::PixelsToTwips(QFontMetrics(plain).horizontalAdvance(title)
                                                     + platform::CellTextInset + 1));
        }
        const int need = QFontMetrics(g.Font()).horizontalAdvance(fitsTwoColumns) + 5;
        ASSERT_GT(need, g.ColWidthPx(1));
        ASSERT_LE(need, g.ColWidthPx(1) + g.ColWidthPx(2));
        view.resize(400, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.viewport()->repaint();
        EXPECT_EQ(ToolTipAt(view, CellCentre(g, k.row, k.col)), k.tip);
    }
}
