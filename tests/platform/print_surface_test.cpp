// The drawing surfaces: rules drawn in pieces look as if drawn whole, and whatever is drawn after
// a rule still covers it.
#include "platform/print/picture_surface.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

using platform::LineForm;
using platform::PictureSurface;

TEST(PrintSurface, RulesInPiecesLookWholeAndKeepTheirPlaceInTheDrawingOrder)
{
    PictureSurface whole(1500, 1500), pieces(1500, 1500);
    for (PictureSurface *s : {&whole, &pieces})
        s->SetDrawWidth(2);
    whole.Line(150, 300, 1200, 300);
    whole.Line(600, 150, 600, 1350);
    whole.Line(150, 900, 900, 1200);
    // Level pieces end to end, one backwards; upright pieces out of order; a slanted line.
    pieces.Line(150, 300, 450, 300);
    pieces.Line(600, 750, 600, 1350);
    pieces.Line(750, 300, 450, 300);
    pieces.Line(600, 150, 600, 750);
    pieces.Line(750, 300, 1200, 300);
    pieces.Line(150, 900, 900, 1200);
    EXPECT_EQ(pieces.Image(), whole.Image());

    // A rule, a white box over it, one more rule: the box hides what was drawn before it.
    PictureSurface boxed(1500, 1500);
    boxed.SetDrawWidth(2);
    boxed.Line(150, 300, 1200, 300);
    boxed.SetFillStyle(0);
    boxed.SetFillColor(0xFFFFFF);
    boxed.Line(300, 150, 900, 450, 0xFFFFFF, LineForm::Box);
    boxed.Line(150, 600, 450, 600);
    const QImage &image = boxed.Image();
    EXPECT_EQ(QColor(image.pixel(40, 20)), QColor(Qt::white)) << "the box covers the rule";
    EXPECT_EQ(QColor(image.pixel(70, 20)), QColor(Qt::black)) << "the rule beyond the box";
    EXPECT_EQ(QColor(image.pixel(20, 40)), QColor(Qt::black)) << "the rule after the box";
}

}   // namespace
