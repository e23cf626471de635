// One rule for whether a one-line text has room, shared by the grid's painter, the labels and the
// tests' text check: a cell or a label the check finds whole is drawn whole, to the fraction of a
// pixel, and only the user's own text may show shortened.
#include "platform/forms/labels.h"
#include "platform/forms/text_room.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_paint.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/system/twips.h"
#include "support/text_fit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A month's total, whose width is not a whole number of pixels (59.2 in the interface font).
const QString Total = QStringLiteral("Tot. Mois 12");

// Whether the painter draws the grid's cell (1, 0) shortened: what its tooltip follows.
bool PainterShortens(const platform::FlexGrid &g)
{
    QPixmap picture(400, 100);
    QPainter painter(&picture);
    platform::ShortenedTexts shortened;
    platform::PaintFlexGrid(painter, g, picture.size(), false, &shortened);
    return !shortened.empty();
}

TEST(TextRoom, TheCheckJudgesACellAsThePainterDrawsIt)
{
    QWidget window;
    auto *view = new platform::FlexGridView(&window);
    view->setGeometry(0, 0, 400, 100);
    platform::FlexGrid &g = view->grid();
    g.SetRows(2);
    g.SetCols(1);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetTextMatrix(1, 0, Total);
    const qreal need = QFontMetricsF(g.Font()).horizontalAdvance(Total) + platform::CellTextInset;
    ASSERT_NE(need, std::floor(need)) << "the case needs a text of a fraction of a pixel";
    for (int width = int(need) - 1; width <= int(need) + 2; ++width) {
        SCOPED_TRACE(width);
        g.SetColWidth(0, platform::PixelsToTwips(width));
        ASSERT_EQ(g.ColWidthPx(0), width);
        const bool shortened = PainterShortens(g);
        EXPECT_EQ(shortened, width < need);
        g.SetColUserText(0, false);
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&window).size(), shortened ? 1 : 0)
            << "a text the program writes must have room";
        g.SetColUserText(0, true);
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&window), QStringList())
            << "the user's own text may show shortened";
    }
}

TEST(TextRoom, TheCheckJudgesALabelAsItDrawsItself)
{
    QWidget window;
    auto *label = new platform::Label(Total, &window);
    const QFontMetrics metrics(label->font());
    const int room = platform::RoomFor(metrics, Total);
    EXPECT_TRUE(platform::FitsOneLine(metrics, Total, room));
    EXPECT_FALSE(platform::FitsOneLine(metrics, Total, room - 1));
    window.show();   // a shown label follows its size with its tooltip
    for (const int width : {room - 1, room}) {
        SCOPED_TRACE(width);
        label->setGeometry(0, 0, width + 2 * label->margin(), 20);
        EXPECT_EQ(label->Shortened(), width < room);
        label->SetUserText(false);
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&window).size(), width < room ? 1 : 0);
        label->SetUserText(true);
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&window), QStringList());
    }
}

}   // namespace
