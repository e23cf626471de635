// Grid printing: page layout, pagination and the composition of each page.
#include "genlib/print/grid_print.h"

#include "genlib/hours.h"
#include "genlib/print/grid_page.h"
#include "genlib/variant_reading.h"
#include "platform/grid/flexgrid.h"
#include "platform/print/printer.h"
#include "platform/system/hooks.h"

#include <cmath>

namespace genlib {
namespace {

// A run of equal texts at the foot of a page shorter than this moves whole to the next page.
constexpr int KeptRun = 9;

// One grid print run: run sets the scale, margins and page breaks, and composePage draws each page
// through walk and the GridPage primitives.
class GridRun : public GridPage {
public:
    using GridPage::GridPage;
    bool run();

private:
    // Column width on paper, e.g. 1500 at a scale of 0.95 gives 1425.
    int printedWidth(int col) const { return int(std::floor(G.ColWidth(col) * GridScale)); }
    int backOff(int nextRow) const;
    void composePage(int firstRow, int nextRow, int firstCol, int nextCol);
    // What a walk draws: a page's texts are drawn first, then its rules, so that the rules of
    // a page go out together (texts never cross a rule: they are cut to their block).
    enum class Pass { Texts, Rules };
    // Walks the rows [from, to) of one segment of column c (rule F for fixed columns, rule S
    // for the others); `open`: an empty block of no height stands open at the segment's top.
    void walk(Pass pass, int c, int from, int to, int top, bool fixedColumn, bool open,
              bool pageSegment, int defaultAlignment, int firstPageRow);

    // LeftMargin centres a grid narrower than the page. GridTop is 1410 below the header unless a
    // short grid is moved down. The fixed widths and heights are repeated on every page.
    int LeftMargin = 0;
    int GridTop = 1410;
    int FixedColsWidth = 0;
    int FixedRowsHeight = 0;
};

// Looks at merged columns and a hidden last column. Where the break at nextRow splits a run of
// equal texts, it counts that run up to 10 rows upward and returns the longest run under KeptRun.
// Example: rows 40 to 46 hold "A" and nextRow is 46; the run covers rows 45 to 40, so it is 6 and
// the break moves back to row 40.
int GridRun::backOff(int nextRow) const
{
    int back = 0;
    const int cols = G.Cols();
    for (int c = 0; c < cols; ++c) {
        const bool hiddenLast = c == cols - 1 && G.ColWidth(c) == 0;
        if (!G.MergeCol(c) && !hiddenLast)
            continue;
        const QString ref = G.TextMatrix(nextRow - 1, c);
        // The caller only asks when nextRow < rows - 1, so row nextRow exists.
        if (G.TextMatrix(nextRow, c) != ref)
            continue;
        int run = 1;
        for (int r = nextRow - 2; r >= 0 && r >= nextRow - 10; --r) {
            if (G.TextMatrix(r, c) != ref)
                break;
            ++run;
        }
        // A run of 9 or more is left split, since moving it would take most of the page.
        if (run < KeptRun && run > back)
            back = run;
    }
    return back;
}

// Each row either extends the open block (merged column, same text) or closes it and starts a new
// one. CellTop and CellBottom track the block's extent, and closing draws the rules in the Rules
// pass or the text in the Texts pass.
void GridRun::walk(Pass pass, int c, int from, int to, int top, bool fixedColumn, bool open,
                   bool pageSegment, int defaultAlignment, int firstPageRow)
{
    CellTop = CellBottom = top;
    BlockText.clear();
    // Fixed columns start with a block open; the first row closes it while it has no height, and
    // close then draws no rule.
    bool blockOpen = open || fixedColumn;
    bool carriedOver = false;
    const bool merged = G.MergeCol(c);
    const bool rules = pass == Pass::Rules;
    auto rule = [&] {
        if (rules)
            traitligne();
    };
    auto texts = [&] {
        if (!rules && !BlockText.isEmpty())
            imprlignes();
    };
    auto close = [&] {
        if (fixedColumn) {
            if (CellTop != CellBottom)
                rule();
        } else {
            rule();
            if (carriedOver) {
                carriedOver = false;
                BlockText += QStringLiteral("...");
            }
        }
        texts();
    };
    for (int r = from; r < to; ++r) {
        const platform::FlexGrid::CellFormat f = G.CellFormatAt(r, c);
        const int a = f.hasAlignment && f.alignment != 0 ? f.alignment : defaultAlignment;
        const QString t = G.TextMatrix(r, c);
        // On a continuation page, a merged block whose text carries on from the row above the page
        // gets "..." when it is closed.
        if (pageSegment && r == firstPageRow && PageRow > 1 && merged && r > 0
            && G.TextMatrix(r - 1, c) == t)
            carriedOver = true;
        // Non-merged columns start a block on every row.
        if (!merged || !blockOpen || t != BlockText) {
            bool joinsRight = false;
            if (!fixedColumn) {
                CellContinuesLeft = false;
                // Joins across columns are looked at only for data columns in merged rows, by
                // comparing with the texts of the neighbouring cells.
                if (G.MergeRow(r)) {
                    CellContinuesLeft = c > 0 && G.TextMatrix(r, c - 1) == t;
                    joinsRight = c < G.Cols() - 1 && G.TextMatrix(r, c + 1) == t;
                }
            }
            // The old block is closed before its fields are replaced, because close draws with
            // them.
            if (blockOpen)
                close();
            CellTop = CellBottom;
            BlockText = t;
            BlockAlignment = a;
            if (!fixedColumn) {
                BlockContinuesLeft = CellContinuesLeft;
                BlockJoinsRight = joinsRight;
            }
            blockOpen = true;
        }
        CellBottom += G.RowHeight(r);
    }
    if (blockOpen) {
        if (fixedColumn)
            rule();
        else if (carriedOver)
            BlockText += QStringLiteral("...");
        if (!fixedColumn)
            rule();
        texts();
    }
}

void GridRun::composePage(int firstRow, int nextRow, int firstCol, int nextCol)
{
    const int fixedRows = G.FixedRows();
    const int fixedCols = G.FixedCols();
    const int pageTop = GridTop + FixedRowsHeight;
    // Fills each row's rectangle: grey with the fixed colour, or with the cell's own back colour,
    // where 0 draws nothing. Rows of no height and empty widths are skipped.
    auto fill = [&](int left, int right, int r0, int r1, int top, bool grey, int c) {
        for (int r = r0; r < r1; ++r) {
            const int h = G.RowHeight(r);
            CellLeft = left;
            CellRight = right;
            CellTop = top;
            CellBottom = top + h;
            top += h;
            if (h == 0 || right == left)
                continue;
            if (grey) {
                FillColour = job.fixedColour;
            } else {
                const platform::FlexGrid::CellFormat f = G.CellFormatAt(r, c);
                FillColour = f.hasBack ? f.back : 0;
            }
            fondgris();
        }
    };
    // The columns of the page with their left edges.
    struct Column {
        int index, left, right;
        bool fixed;
    };
    std::vector<Column> columns;
    int x = LeftMargin;
    for (int c = 0; c < fixedCols; ++c) {
        columns.push_back({c, x, x + printedWidth(c), true});
        x += printedWidth(c);
    }
    x = LeftMargin + FixedColsWidth;
    for (int c = firstCol; c < nextCol; ++c) {
        columns.push_back({c, x, x + printedWidth(c), false});
        x += printedWidth(c);
    }
    const int right = x;

    // Backgrounds.
    P.SetDrawWidth(4);
    BlockJoinsRight = CellContinuesLeft = BlockContinuesLeft = false;
    for (const Column &col : columns) {
        P.SetDrawWidth(4);
        // Fixed rows are grey in every column; data rows are grey only in fixed columns.
        fill(col.left, col.right, 0, fixedRows, GridTop, true, col.index);
        if (!col.fixed)
            P.SetDrawWidth(2);
        fill(col.left, col.right, firstRow, nextRow, pageTop, col.fixed, col.index);
    }
    // Texts, then rules: the fixed columns, then the page's columns.
    for (const Pass pass : {Pass::Texts, Pass::Rules}) {
        P.SetDrawWidth(4);
        BlockJoinsRight = CellContinuesLeft = BlockContinuesLeft = false;
        for (const Column &col : columns) {
            if (!col.fixed)
                continue;
            CellLeft = col.left;
            CellRight = col.right;
            const int align = G.ColAlignment(col.index);
            walk(pass, col.index, 0, fixedRows, GridTop, true, true, false, align, firstRow);
            walk(pass, col.index, firstRow, nextRow, pageTop, true, true, false, align, firstRow);
        }
        BlockJoinsRight = CellContinuesLeft = BlockContinuesLeft = false;
        for (const Column &col : columns) {
            if (col.fixed)
                continue;
            CellLeft = col.left;
            CellRight = col.right;
            P.SetDrawWidth(4);
            BlockJoinsRight = false;
            // The fixed-row cells of data columns are centred; data rows use the column's
            // alignment and start with no open block.
            walk(pass, col.index, 0, fixedRows, GridTop, false, true, false,
                 platform::FlexGrid::AlignCenterCenter, firstRow);
            CellLeft = col.left;
            CellRight = col.right;
            P.SetDrawWidth(2);
            BlockJoinsRight = BlockContinuesLeft = false;
            walk(pass, col.index, firstRow, nextRow, pageTop, false, false, true,
                 G.ColAlignment(col.index), firstRow);
        }
    }
    // Frame.
    int bottom = pageTop;
    // The frame's bottom is the sum of the page's row heights, and the frame is drawn 1 inside the
    // right and bottom edges.
    for (int r = firstRow; r < nextRow; ++r)
        bottom += G.RowHeight(r);
    P.SetDrawWidth(4);
    P.Line(LeftMargin, GridTop, right - 1, GridTop);
    P.Line(right - 1, GridTop, right - 1, bottom - 1);
    P.Line(right - 1, bottom - 1, LeftMargin, bottom - 1);
    P.Line(LeftMargin, bottom - 1, LeftMargin, GridTop);
}

bool GridRun::run()
{
    const QTime now = platform::Now().time();
    // PrintTime comes from the current hour and minute: 14:05 gives 845, so "14h05".
    PrintTime = fheure(now.hour() * 60 + now.minute());
    P.EndDoc();
    const int rows = G.Rows();
    const int cols = G.Cols();
    // Same progress scale as the export: maximum rows + 50, starting at 50.
    if (job.progressMax)
        job.progressMax(rows + 50);
    if (job.progress)
        job.progress(50);
    double totalWidth = 0;
    for (int c = 0; c < cols; ++c)
        totalWidth += G.ColWidth(c);
    GridScale = 1;
    // "L" forces landscape and "P" forces portrait; otherwise landscape is chosen only when the
    // grid is wider than a portrait page but narrower than its height.
    if (job.orientation == QLatin1String("L")) {
        P.SetOrientation(platform::Printer::Landscape);
    } else {
        P.SetOrientation(platform::Printer::Portrait);
        if (job.orientation != QLatin1String("P") && totalWidth > P.ScaleWidth()
            && totalWidth < P.ScaleHeight())
            P.SetOrientation(platform::Printer::Landscape);
    }
    P.SetDuplex(platform::Printer::Simplex);
    P.SetPaperSize(platform::Printer::PaperA4);
    P.SetDrawStyle(0);
    P.SetDrawMode(13);
    P.SetFontTransparent(false);
    const double W = P.ScaleWidth() - 50;
    // A wide grid is shrunk to fit only down to 0.9: with W 11000, a width of 11800 gives 0.932,
    // but 13000 gives 0.846, which is dropped for 1 and the columns go onto several pages.
    if (totalWidth >= W && totalWidth > 0) {
        GridScale = W / totalWidth;
        if (GridScale < 0.9)
            GridScale = 1;
    }
    LeftMargin = 0;
    // A narrower grid is centred: with W 11000 and a width of 9000, the margin is 1000.
    if (totalWidth < W) {
        LeftMargin = int(std::floor((W - totalWidth) / 2));
        GridScale = 1;
    }
    GridTop = 1410;
    FixedColsWidth = 0;
    for (int c = 0; c < G.FixedCols(); ++c)
        FixedColsWidth += printedWidth(c);
    FixedRowsHeight = 0;
    for (int r = 0; r < G.FixedRows(); ++r)
        FixedRowsHeight += G.RowHeight(r);
    double totalHeight = 0;
    for (int r = 0; r < rows; ++r)
        totalHeight += G.RowHeight(r);
    PageRow = PageColumn = 0;
    // Fixed columns or rows that fill the page leave no room for data, so nothing is printed.
    if (FixedColsWidth >= W - LeftMargin) {
        platform::MsgBox(QStringLiteral("largeur d'impression incompatible avec l'imprimante"),
                         platform::MsgButtons::OK, QString::fromLatin1(platform::LibraryTitle));
        return false;
    }
    if (FixedRowsHeight >= (P.ScaleHeight() - 50) - 1410) {
        platform::MsgBox(QStringLiteral("hauteur d'impression incompatible avec l'imprimante"),
                         platform::MsgButtons::OK, QString::fromLatin1(platform::LibraryTitle));
        return false;
    }
    // A short grid is moved down to half the free height when that is below GridTop.
    if ((P.ScaleHeight() - 150) - totalHeight > 2 * GridTop)
        GridTop = int(std::floor(((P.ScaleHeight() - 150) - totalHeight) / 2));

    const double pageBottom = P.ScaleHeight() - 50;
    int nextRow = G.FixedRows();
    for (;;) {
        ++PageRow;
        PageColumn = 0;
        const int firstRow = nextRow;
        if (firstRow >= rows)
            break;
        double height = GridTop + FixedRowsHeight + G.RowHeight(firstRow);
        nextRow = firstRow + 1;
        // Rows are added while they fit above pageBottom; the first row always goes in, so each
        // page holds at least one row.
        while (nextRow < rows && height + G.RowHeight(nextRow) < pageBottom)
            height += G.RowHeight(nextRow++);
        if (job.progress && nextRow + 50 < rows + 50)
            job.progress(nextRow + 50);
        // Backing off is tried only when more than one row remains after the break.
        if (nextRow < rows - 1) {
            // Never move the break up to the page's first row: the page would hold nothing.
            const int back = backOff(nextRow);
            if (nextRow - back > firstRow)
                nextRow -= back;
        }
        int nextCol = G.FixedCols();
        for (;;) {
            const int firstCol = nextCol;
            ++PageColumn;
            if (firstCol >= cols)
                break;
            double width = LeftMargin + FixedColsWidth + printedWidth(firstCol);
            nextCol = firstCol + 1;
            // Columns after the fixed ones fit under ScaleWidth, with at least one per page.
            while (nextCol < cols && width + printedWidth(nextCol) < P.ScaleWidth())
                width += printedWidth(nextCol++);
            // Every page but the first starts a new sheet, and the new sheet's font transparency
            // is reset.
            if (PageRow > 1 || PageColumn > 1) {
                P.NewPage();
                P.SetFontTransparent(false);
            }
            entetepage();
            composePage(firstRow, nextRow, firstCol, nextCol);
        }
    }
    P.EndDoc();
    // After the job the printer is set back to portrait and single-sided.
    P.SetOrientation(platform::Printer::Portrait);
    P.SetDuplex(platform::Printer::Simplex);
    return true;
}

}   // namespace

bool PrintGrid(platform::Printer &printer, const platform::FlexGrid &grid, const GridPrintJob &job)
{
    GridRun run(printer, grid, job);
    return run.run();
}

QString fheure(const QVariant &minutes)
{
    // A value that is not a number counts as 0 minutes.
    return HoursTextOfMinutes(NumberOf(minutes).value_or(0));
}

}   // namespace genlib
