// Page primitives of the grid printing: header, fills, rules and block texts.
#include "genlib/print/grid_page.h"

#include "genlib/variant_reading.h"
#include "platform/grid/flexgrid.h"
#include "platform/print/printer.h"
#include "platform/system/hooks.h"
#include "platform/system/number_text.h"

#include <cmath>

namespace genlib {
namespace {

// True when the first non-blank character is a digit: "  12" is true, and an empty or all-blank
// text is false.
bool startsWithDigit(const QString &text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return c.isDigit();
    }
    return false;
}

}   // namespace

// Draws the page header at font 8: the establishment with today's date and PrintTime at the top
// left, and the page number near the right edge. Below it comes title1, bold at font 10 and
// centred in a ruled box with an optional grey band, then title2 centred under the box. The method
// leaves font 8, not bold, and the cell rectangle set to title2's span.
void GridPage::entetepage()
{
    P.SetFontSize(8);
    P.SetCurrentX(100);
    P.SetCurrentY(100);
    P.Print(job.establishment + QStringLiteral("  [imprimé le ") + DateText(platform::Today())
            + QStringLiteral(" à ") + PrintTime + QStringLiteral("]"));
    P.SetCurrentY(100);
    P.SetCurrentX(P.Width() - 3000);
    QString page = QStringLiteral("Page :") + platform::NumberText(PageRow);
    // A grid split across pages side by side shows both counts, e.g. "Page :3 - 2".
    if (PageColumn > 1)
        page += QStringLiteral(" - ") + platform::NumberText(PageColumn);
    P.Print(page);

    P.SetFontSize(10);
    P.SetFontBold(true);
    P.SetCurrentY(584);
    const double w1 = P.TextWidth(job.title1);
    CellLeft = 0;
    CellRight = int(P.Width() - 500);
    // A title narrower than the page is centred in ScaleWidth - 500; a wider one gets a box from 0
    // to Width - 500.
    if (w1 < P.Width() - 500) {
        CellLeft = int(std::nearbyint((P.ScaleWidth() - 500) / 2 - w1 / 2));
        CellRight = int(std::nearbyint(CellLeft + w1));
    }
    CellTop = 484;
    CellBottom = CellTop + 442;
    // x keeps the text start, because the box is widened by 50 on each side when there is room.
    const int x = CellLeft;
    if (CellLeft > 50) {
        CellLeft -= 50;
        CellRight += 50;
    }
    FillColour = job.fixedColour;
    // fondgris uses FillColour, so the band takes the fixed-cell colour, and a colour of 0 draws
    // no band.
    if (job.greyBands)
        fondgris();
    P.SetCurrentY(584);
    P.SetCurrentX(x);
    P.Print(job.title1);
    P.SetDrawWidth(3);
    P.Line(CellLeft, CellTop, CellLeft, CellBottom);
    P.Line(CellRight, CellTop, CellRight, CellBottom);
    P.Line(CellLeft, CellTop, CellRight, CellTop);
    P.Line(CellLeft, CellBottom, CellRight, CellBottom);

    // Title2 sits 142 below the box and is centred the same way, with no box or band.
    P.SetCurrentY(CellBottom + 142);
    const double w2 = P.TextWidth(job.title2);
    CellLeft = 0;
    CellRight = int(P.ScaleWidth() - 500);
    if (P.ScaleWidth() - 500 > w2) {
        CellLeft = int(std::nearbyint((P.ScaleWidth() - 500) / 2 - w2 / 2));
        CellRight = int(std::nearbyint(CellLeft + w2));
    }
    P.SetCurrentX(CellLeft);
    P.Print(job.title2);
    P.SetFontSize(8);
    P.SetFontBold(false);
}

// Fills the current rectangle with FillColour by drawing a filled box in that colour; 0 means no
// fill. The fore colour is restored and the font is left transparent, so later text lets the fill
// show.
void GridPage::fondgris()
{
    if (FillColour == 0)
        return;
    P.SetFontTransparent(false);
    const platform::Color saved = P.ForeColor();
    P.SetForeColor(FillColour);
    P.SetFillStyle(0);
    P.SetFillColor(FillColour);
    P.Line(CellLeft, CellTop, CellRight, CellBottom, std::nullopt, platform::LineForm::Box);
    P.SetFillStyle(1);
    P.SetForeColor(saved);
    P.SetFontTransparent(true);
}

void GridPage::traitligne()
{
    P.Line(CellLeft, CellBottom, CellRight, CellBottom);
    // The right rule is left out where the block joins the cell on its right, and also where the
    // block has no height.
    if (!BlockJoinsRight && CellTop != CellBottom)
        P.Line(CellRight, CellTop, CellRight, CellBottom);
}

void GridPage::imprlignes()
{
    const int width = CellRight - CellLeft;
    // Cells under 150 wide or high, and empty blocks, get no text.
    if (width < 150 || CellBottom - CellTop < 150 || BlockText.isEmpty())
        return;
    const double lineHeight = P.TextHeight(QStringLiteral("W"));
    bool wrap = false;
    if (G.WordWrap()) {
        wrap = true;
        // A cell less than two lines high wraps only when the text is too wide for one line: with
        // a line height of 200, a cell 350 high wraps only then.
        if (2 * lineHeight > CellBottom - CellTop)
            wrap = P.TextWidth(BlockText) > width - 20;
    }
    if (!wrap) {
        QString text = BlockText;
        imprcellule(text);
        return;
    }
    const int savedTop = CellTop;
    // A text taller or wider than the cell is set 1.1 points smaller and not bold, and breaks at
    // spaces.
    const bool shrink = P.TextHeight(BlockText) > CellBottom - CellTop
                        || P.TextWidth(BlockText) > width - 20;
    QString line;
    auto printLine = [this, &line] {
        QString text = line;
        imprcellule(text);
    };
    const double size = P.FontSize();
    const bool bold = P.FontBold();
    if (shrink) {
        P.SetFontSize(size - 1.1);
        P.SetFontBold(false);
        const double full = width - 20;
        // Spaces break at the width less the width of "1Wai"; when that falls below 80% of the
        // full width, the full width is used instead, so narrow cells are not broken too early.
        double breakWidth = std::nearbyint(width - P.TextWidth(QStringLiteral("1Wai")) - 10);
        if (std::floor(full * 0.8) > breakWidth)
            breakWidth = full;
        const double step = std::nearbyint(P.TextHeight(QStringLiteral("W")) + 20);
        auto moveDown = [&] {
            printLine();
            line.clear();
            CellTop += int(step);
        };
        for (QChar c : BlockText) {
            // A line break resets the alignment to top left. An empty line is skipped, and a line
            // that would be too wide with a dash is printed at once. Otherwise CR becomes '-' and
            // LF becomes ' ', and the text runs on the same line.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                BlockAlignment = 0;
                if (line.isEmpty())
                    continue;
                if (P.TextWidth(line + QLatin1Char('-')) > breakWidth) {
                    moveDown();
                    continue;
                }
                c = c == QLatin1Char('\r') ? QLatin1Char('-') : QLatin1Char(' ');
            }
            if (c == QLatin1Char(' ')) {
                if (P.TextWidth(line + c) > breakWidth) {
                    BlockAlignment = 0;
                    moveDown();
                }
            } else if (P.TextWidth(line + c) > full) {
                BlockAlignment = 0;
                moveDown();
            }
            line.append(c);
            // Once less than 150 is left under the moving CellTop, the rest of the text is
            // dropped.
            if (CellBottom - CellTop < 150) {
                line.clear();
                break;
            }
        }
    } else {
        // Without shrinking, every CR or LF moves down one line, so an empty line still takes its
        // height.
        const int step = int(std::nearbyint(lineHeight + 20));
        for (QChar c : BlockText) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                BlockAlignment = 0;
                if (!line.isEmpty())
                    printLine();
                line.clear();
                CellTop += step;
            } else {
                line.append(c);
            }
            if (CellBottom - CellTop < 150) {
                line.clear();
                break;
            }
        }
    }
    if (!line.isEmpty())
        printLine();
    if (shrink) {
        P.SetFontSize(size);
        P.SetFontBold(bold);
    }
    // CellTop is restored so the caller's rectangle is the same after the block; the font is
    // restored only if it was shrunk.
    CellTop = savedTop;
}

void GridPage::imprcellule(QString &text)
{
    const int width = CellRight - CellLeft;
    const int height = CellBottom - CellTop;
    // Too small a rectangle, or a block that continues the one on its left, prints nothing.
    if (height < 75 || width < 20 || BlockContinuesLeft)
        return;
    int a = BlockAlignment;
    // General alignment puts digit-led texts on the right and all others on the left.
    if (a == platform::FlexGrid::AlignGeneral)
        a = startsWithDigit(text) ? platform::FlexGrid::AlignRightCenter
                                  : platform::FlexGrid::AlignLeftCenter;
    // A block not joining its right neighbour is cut to fit with "...". A joining block is not
    // cut: a digit-led one loses its join, and any other is forced to the left.
    if (!BlockJoinsRight) {
        if (P.TextWidth(text) > width - 20) {
            const QString dots = QStringLiteral("...");
            while (!text.isEmpty() && P.TextWidth(text + dots) > width - 10)
                text.chop(1);
            text += dots;
        }
    } else if (startsWithDigit(text)) {
        BlockJoinsRight = false;
    } else {
        a = platform::FlexGrid::AlignLeftCenter;
    }
    const double tw = P.TextWidth(text);
    const double th = P.TextHeight(text);
    // Alignment codes run 0-2 left, 3-5 centre, 6 and up right, and a % 3 picks top, middle or
    // bottom, with margins of 10.
    if (a <= 2)
        P.SetCurrentX(CellLeft + 10);
    else if (a <= 5)
        P.SetCurrentX(std::max<double>(CellLeft, CellLeft + (width - tw) / 2));
    else
        P.SetCurrentX(std::max<double>(CellLeft + 10, CellRight - 10 - tw));
    switch (a % 3) {
    case 0:
        P.SetCurrentY(CellTop + 10);
        break;
    case 1:
        P.SetCurrentY(std::max<double>(CellTop + 10, CellTop + (height - th) / 2));
        break;
    default:
        P.SetCurrentY(std::max<double>(CellTop + 10, CellBottom - 10 - th));
        break;
    }
    // With grey bands the text is printed transparent so the cell fill shows behind it.
    if (job.greyBands)
        P.SetFontTransparent(true);
    P.Print(text);
}

}   // namespace genlib
