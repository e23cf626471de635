// Grid printing through the print dialog, read back from the PDF it writes.
#include "genlib/gen.h"
#include "genlib/print/grid_print.h"
#include "platform/grid/flexgrid.h"
#include "print_pdf.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A grid of `rows` data rows under one fixed row, one fixed column of row names.
void fill(platform::FlexGrid &g, int rows, int cols, int width)
{
    g.SetCols(cols);
    g.SetRows(rows + 1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int c = 0; c < cols; ++c) {
        g.SetColWidth(c, width);
        g.SetTextMatrix(0, c, QStringLiteral("Col%1").arg(c));
    }
    for (int r = 1; r <= rows; ++r) {
        g.SetTextMatrix(r, 0, QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0')));
        for (int c = 1; c < cols; ++c)
            g.SetTextMatrix(r, c, QStringLiteral("v%1x%2").arg(r).arg(c));
    }
}

void printThroughDialog(platform::FlexGrid &grid, const QString &orientation)
{
    testsupport::ScriptedUi ui;
    testsupport::OnPrintDialog(ui, [](QWidget *w) {
        // The grey-band box is expected to be ticked when the dialog opens.
        EXPECT_TRUE(w->findChild<QCheckBox *>("Check1")->isChecked());
        testsupport::PressPrint(w);
    });
    genlib::gen g;
    QVariant o = orientation, t1 = QStringLiteral("Grand livre"),
             t2 = QStringLiteral("du 01/01/2012 au 31/12/2012"), name = QStringLiteral("Dupont");
    // The name passed as the fifth argument appears in each page's footer with the print date and
    // time.
    g.msfgimpr(grid, o, t1, t2, &name);
    // Printing must leave the grid's redraw switched back on.
    EXPECT_TRUE(grid.Redraw());
}

// How many times each token appears over all pages.
QMap<QString, int> counts(const QStringList &pages, const QString &pattern)
{
    QMap<QString, int> found;
    QRegularExpression re(pattern);
    for (const QString &p : pages) {
        for (auto it = re.globalMatch(p); it.hasNext();)
            ++found[it.next().captured(0)];
    }
    return found;
}

}   // namespace

// 150 rows in columns of 2000 twips take at least three pages. Each page repeats the titles, the
// footer, its own number and the header row, and each row name appears exactly once in all, so no
// row is lost or repeated at a break.
TEST(PrintGrid, EveryRowOnceWithHeadersRepeatedOnEachPage)
{
    platform::FlexGrid grid;
    fill(grid, 150, 3, 2000);
    PdfOutput pdf;
    printThroughDialog(grid, "P");
    const QStringList pages = pdf.pages();
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        const QString &p = pages[i];
        EXPECT_TRUE(p.contains("Grand livre")) << i;
        EXPECT_TRUE(p.contains("du 01/01/2012 au 31/12/2012")) << i;
        EXPECT_TRUE(p.contains(QRegularExpression(
            QString::fromUtf8("Dupont\\s+\\[imprimé le \\d\\d/\\d\\d/\\d{4} à \\d+h\\d\\d\\]"))))
            << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Page : %1").arg(i + 1))) << i;
        EXPECT_TRUE(p.contains("Col0") && p.contains("Col2")) << "fixed row on page " << i;
    }
    const auto rows = counts(pages, "R\\d{3}");
    EXPECT_EQ(rows.size(), 150);
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

// 8 columns of 3000 twips give 24000 twips, so columns spill onto pages placed side by side. The
// second page is numbered "1 - 2"; the fixed name column repeats on each page, and all 20 × 7 data
// cells appear.
TEST(PrintGrid, WideGridSpreadsOverPagesSideBySide)
{
    platform::FlexGrid grid;
    fill(grid, 20, 8, 3000);   // 24000 twips: far wider than a page
    PdfOutput pdf;
    printThroughDialog(grid, "P");
    const QStringList pages = pdf.pages();
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains("Page : 1 - 2"));
    for (const QString &p : pages)
        EXPECT_TRUE(p.contains("R001") && p.contains("R020")) << "fixed column on every page";
    const auto cells = counts(pages, "v\\d+x\\d+");
    EXPECT_EQ(cells.size(), 20 * 7);
}

// Run key (r-1)/7: rows 1–7 are G0, 8–14 are G1, and so on. Column 2 tags each row with its run,
// so a run is split if its tags appear on two pages. The key is either a merged column 1 or a
// hidden last column 3.
TEST(PrintGrid, ShortRunsOfAMergedOrHiddenLastColumnStayTogether)
{
    // Runs of 7 equal cells: about 60 rows fit on a page, so a run straddles the first break.
    for (const bool hiddenLast : {false, true}) {
        SCOPED_TRACE(hiddenLast);
        platform::FlexGrid grid;
        fill(grid, 120, hiddenLast ? 4 : 3, 2000);
        const int key = hiddenLast ? 3 : 1;
        if (hiddenLast)
            grid.SetColWidth(key, 0);
        else
            grid.SetMergeCol(key, true);
        for (int r = 1; r <= 120; ++r) {
            grid.SetTextMatrix(r, key, QStringLiteral("G%1").arg((r - 1) / 7));
            grid.SetTextMatrix(r, 2, QStringLiteral("g%1-%2").arg((r - 1) / 7).arg(r));
        }
        PdfOutput pdf;
        printThroughDialog(grid, "P");
        const QStringList pages = pdf.pages();
        ASSERT_GE(pages.size(), 2);
        QMap<QString, int> pageOfGroup;
        QRegularExpression re("g(\\d+)-\\d+");
        int rowsSeen = 0;
        for (int i = 0; i < pages.size(); ++i) {
            for (auto it = re.globalMatch(pages[i]); it.hasNext();) {
                const QString group = it.next().captured(1);
                ++rowsSeen;
                if (pageOfGroup.contains(group)) {
                    EXPECT_EQ(pageOfGroup[group], i) << "group " << group.toStdString() << " split";
                }
                pageOfGroup[group] = i;
            }
        }
        // All 120 rows must still appear in total.
        EXPECT_EQ(rowsSeen, 120);
    }
}

// A null message means a successful print told with the PDF path, "" means nothing is told, and
// any other text is the error expected.
TEST(PrintGrid, OddGridsNeitherHangNorCrash)
{
    // What the user is told: nullptr where the printed file is, "" nothing (no page to print).
    struct Case {
        const char *name;
        std::function<void(platform::FlexGrid &)> shape;
        const char *message;
    };
    const Case cases[] = {
        {"no data rows", [](platform::FlexGrid &g) { fill(g, 0, 3, 1000); }, ""},
        {"all hidden",
         [](platform::FlexGrid &g) {
             fill(g, 10, 3, 0);
             for (int r = 0; r < g.Rows(); ++r)
                 g.SetRowHeight(r, 0);
         },
         nullptr},
        {"cell wider than a page",
         [](platform::FlexGrid &g) {
             fill(g, 5, 3, 1000);
             // A single column wider than the page still prints, unlike fixed columns that are too
             // wide.
             g.SetColWidth(2, 30000);
         },
         nullptr},
        {"row taller than a page",
         [](platform::FlexGrid &g) {
             fill(g, 30, 3, 1000);
             g.SetRowHeight(3, 40000);
         },
         nullptr},
        {"merged run over whole pages",
         [](platform::FlexGrid &g) {
             fill(g, 200, 3, 1000);
             g.SetMergeCol(1, true);
             for (int r = 1; r <= 200; ++r)
                 g.SetTextMatrix(r, 1, "same");
         },
         nullptr},
        {"fixed columns too wide",
         [](platform::FlexGrid &g) {
             fill(g, 5, 3, 1000);
             g.SetColWidth(0, 40000);
         },
         "largeur d'impression incompatible avec l'imprimante"},
        {"fixed rows too tall",
         [](platform::FlexGrid &g) {
             fill(g, 5, 3, 1000);
             g.SetRowHeight(0, 40000);
         },
         "hauteur d'impression incompatible avec l'imprimante"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::FlexGrid grid;
        c.shape(grid);
        PdfOutput pdf;
        testsupport::ScriptedUi ui;
        if (c.message && *c.message)
            ui.expectMessage(c.message);
        // Presses print whenever the print dialog shows.
        testsupport::PrintWhenAsked(ui);
        genlib::gen g;
        QVariant o = "?", t1 = "T", t2 = "U";
        g.msfgimpr(grid, o, t1, t2);
        QStringList told;
        if (!c.message)
            told << QString::fromUtf8("Le document est imprimé dans le fichier ") + pdf.path();
        else if (*c.message)
            told << QString::fromUtf8(c.message);
        EXPECT_EQ(ui.messageTexts(), told);
    }
}

TEST(PrintGrid, GreyBandBehindTheFirstTitleOnlyWhenTicked)
{
    constexpr int Dpi = 100;
    const QColor grey(224, 224, 224);
    // Grey dots on the row of dots `twips` below the top of the printable area, or below it all.
    auto greyDots = [&](const QImage &page, double twips, bool below) {
        const platform::Printer &printer = platform::ThePrinter();
        const double top = (printer.Height() - printer.ScaleHeight()) / 2 + twips;
        const int y0 = int(top * Dpi / 1440);
        int n = 0;
        for (int y = y0; y <= (below ? page.height() - 1 : y0); ++y) {
            for (int x = 0; x < page.width(); ++x)
                n += page.pixelColor(x, y) == grey;
        }
        return n;
    };
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        platform::FlexGrid grid;
        fill(grid, 5, 3, 2000);
        PdfOutput pdf;
        testsupport::ScriptedUi ui;
        testsupport::OnPrintDialog(ui, [ticked](QWidget *w) {
            w->findChild<QCheckBox *>("Check1")->setChecked(ticked);
            testsupport::PressPrint(w);
        });
        genlib::gen g;
        QVariant o = "P", t1 = QStringLiteral("Grand livre"), t2 = QStringLiteral("2012");
        g.msfgimpr(grid, o, t1, t2);
        const QImage page = pdf.pageImage(1, Dpi);
        ASSERT_FALSE(page.isNull());
        // The title box spans 484 to 926 twips; its text starts at 584.
        const int band = greyDots(page, 530, false);
        if (ticked)
            EXPECT_GT(band, 50);
        else
            EXPECT_EQ(band, 0);
        // Below the titles, the fixed cells are filled grey whether or not the box is ticked.
        EXPECT_GT(greyDots(page, 1410, true), 1000) << "fixed cells are grey either way";
    }
}

TEST(PrintGrid, HoursTextOfTheRunTime)
{
    // 845 is 14 × 60 + 5, so it gives 14h05; -75 gives -1h15, with the sign ahead of the hours.
    EXPECT_EQ(genlib::fheure(845), "14h05");
    EXPECT_EQ(genlib::fheure(0), "0h00");
    EXPECT_EQ(genlib::fheure(-75), "-1h15");
}
