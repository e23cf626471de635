// Painting a grid: only the rows and columns in view are visited. Equal neighbouring texts of the
// rows and columns marked for merging are drawn as one block, with no rule between their cells.
#include "platform/grid/flexgrid_paint.h"
#include "platform/forms/text_room.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSize>
#include <vector>

namespace platform {

namespace {

struct Line {
    int index;   // grid row or column
    int pos;     // pixels from the client area's edge
    int size;    // pixels
};

// The fixed items, then the scrolling ones from `first`, as far as the area reaches: written once
// for rows down and columns across.
template <typename Start, typename Size>
std::vector<Line> linesInView(int fixed, int count, int first, int fixedPx, int area, Start start,
                              Size size)
{
    std::vector<Line> out;
    for (int i = 0; i < fixed; ++i) {
        const int pos = start(i);
        if (pos >= area)
            return out;
        out.push_back({i, pos, size(i)});
    }
    int pos = fixedPx;
    for (int i = first; i < count && pos < area; ++i) {
        const int length = size(i);
        out.push_back({i, pos, length});
        pos += length;
    }
    return out;
}

// The fixed rows, then the scrolling rows from TopRow.
std::vector<Line> rowsInView(const FlexGrid &g, int height)
{
    return linesInView(
        g.FixedRows(), g.Rows(), g.TopRow(), g.FixedRowsHeightPx(), height,
        [&g](int r) { return g.RowTopPx(r); }, [&g](int r) { return g.RowHeightPx(r); });
}

std::vector<Line> colsInView(const FlexGrid &g, int width)
{
    return linesInView(
        g.FixedCols(), g.Cols(), g.LeftCol(), g.FixedColsWidthPx(), width,
        [&g](int c) { return g.ColLeftPx(c); }, [&g](int c) { return g.ColWidthPx(c); });
}

int textFlags(int alignment, const QString &text, bool wrap)
{
    if (alignment == FlexGrid::AlignGeneral) {
        const QString t = text.trimmed();
        alignment = !t.isEmpty() && t.at(0).isDigit() ? FlexGrid::AlignRightCenter
                                                      : FlexGrid::AlignLeftCenter;
    }
    static const int horizontal[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const int vertical[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[alignment / 3] | vertical[alignment % 3]
           | (wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
}

// Rows thinner than this are separators: their text is not drawn.
constexpr int MinTextHeight = 6;

// Every row, or every column, of the grid one after the other, as if the whole grid were in view.
template <typename Size>
std::vector<Line> allLines(int count, Size size)
{
    std::vector<Line> out;
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        out.push_back({i, pos, size(i)});
        pos += size(i);
    }
    return out;
}

// The cells of the view drawn as one block: for each cell, the index (i * columns + j) of the
// first cell of its block, and on that first cell the block's extent.
struct Blocks {
    std::vector<int> owner;
    std::vector<QRect> extent;
};

Blocks blocksOf(const FlexGrid &g, const std::vector<Line> &rows, const std::vector<Line> &cols)
{
    const int nr = int(rows.size()), nc = int(cols.size());
    std::vector<char> joinsRight(size_t(nr) * nc, 0);
    Blocks b{std::vector<int>(size_t(nr) * nc), std::vector<QRect>(size_t(nr) * nc)};
    auto at = [nc](int i, int j) { return size_t(i) * nc + j; };
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j + 1 < nc; ++j) {
            joinsRight[at(i, j)] = cols[j].index + 1 == cols[j + 1].index
                                   && g.MergesRight(rows[i].index, cols[j].index);
        }
    }
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            const size_t k = at(i, j);
            b.owner[k] = int(k);
            const bool inRowRun = joinsRight[k] || (j > 0 && joinsRight[at(i, j - 1)]);
            if (j > 0 && joinsRight[at(i, j - 1)]) {
                b.owner[k] = b.owner[at(i, j - 1)];
            } else if (!inRowRun && i > 0 && rows[i - 1].index + 1 == rows[i].index) {
                const size_t up = at(i - 1, j);
                const bool upInRowRun = joinsRight[up] || (j > 0 && joinsRight[at(i - 1, j - 1)]);
                if (!upInRowRun && g.MergesDown(rows[i - 1].index, cols[j].index))
                    b.owner[k] = b.owner[up];
            }
        }
    }
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            const QRect cell(cols[j].pos, rows[i].pos, cols[j].size, rows[i].size);
            QRect &e = b.extent[size_t(b.owner[at(i, j)])];
            e = e.isNull() ? cell : e.united(cell);
        }
    }
    return b;
}

// Whether a block's text is drawn at all: rows thinner than a line are separators.
bool drawsText(const FlexGrid &g, int r, int c, const QRect &rect)
{
    return rect.width() > 0 && rect.height() >= MinTextHeight && !g.TextMatrix(r, c).isEmpty();
}

}   // namespace

QFont CellFont(const FlexGrid &g, int row, int col)
{
    QFont font = g.Font();
    if (g.CellFormatAt(row, col).bold)
        font.setBold(true);
    return font;
}

CellTextDrawing DrawingOfCellText(const FlexGrid &g, int row, int col, const QRect &rect,
                                  const QFontMetrics &metrics)
{
    const FlexGrid::CellFormat f = g.CellFormatAt(row, col);
    const QString text = g.TextMatrix(row, col);
    CellTextDrawing d;
    d.box = rect.adjusted(2, 1, -3, -2);
    // Words wrap only in a cell that holds two lines: in a one-line row a wrapped text would show
    // pieces of two lines.
    const bool wrap = g.WordWrap() && d.box.height() >= 2 * metrics.height();
    d.flags = textFlags(f.hasAlignment ? f.alignment : g.ColAlignment(col), text, wrap);
    if (wrap) {
        // Lines that overflow the box are cut at its edge.
        d.shown = text;
        const QRect lines = metrics.boundingRect(d.box, d.flags, text);
        d.shortened = lines.width() > d.box.width() || lines.height() > d.box.height();
    } else {
        d.shown = OneLineShown(metrics, text, rect.width() - CellTextInset);
        d.shortened = d.shown != text;
        // A text with no room keeps its beginning: never cut on both sides.
        if (d.shortened)
            d.flags = (d.flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    }
    return d;
}

void PaintFlexGrid(QPainter &p, const FlexGrid &g, const QSize &client, bool focusRect,
                   ShortenedTexts *shortened)
{
    p.fillRect(QRect(QPoint(0, 0), client), VbColor(g.BackColorBkg()));
    const std::vector<Line> rows = rowsInView(g, client.height());
    const std::vector<Line> cols = colsInView(g, client.width());
    const int nr = int(rows.size()), nc = int(cols.size());
    if (nr == 0 || nc == 0)
        return;

    const Blocks blocks = blocksOf(g, rows, cols);
    auto at = [nc](int i, int j) { return size_t(i) * nc + j; };

    const QColor back = VbColor(g.BackColor()), fore = VbColor(g.ForeColor());
    const QColor backFixed = VbColor(g.BackColorFixed()), foreFixed = VbColor(g.ForeColorFixed());
    const QColor backSel = VbColor(g.BackColorSel()), foreSel = VbColor(g.ForeColorSel());
    const QColor lines = VbColor(g.GridColor()), linesFixed = VbColor(g.GridColorFixed());
    QFont plain = g.Font(), bold = g.Font();
    bold.setBold(true);
    p.setFont(plain);
    bool boldSet = false;
    QRect focus;

    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            const size_t k = at(i, j);
            const int r = rows[i].index, c = cols[j].index;
            if (r == g.Row() && c == g.Col())
                focus = blocks.extent[size_t(blocks.owner[k])];
            if (blocks.owner[k] != int(k))
                continue;
            const QRect rect = blocks.extent[k];
            if (rect.width() <= 0 || rect.height() <= 0)
                continue;
            const FlexGrid::CellFormat f = g.CellFormatAt(r, c);
            const bool fixed = r < g.FixedRows() || c < g.FixedCols();
            const bool current = r == g.Row() && c == g.Col();
            QColor bg, fg;
            if (!fixed && !current && g.IsSelected(r, c)) {
                bg = backSel;
                fg = foreSel;
            } else {
                bg = f.hasBack ? VbColor(f.back) : (fixed ? backFixed : back);
                fg = f.hasFore ? VbColor(f.fore) : (fixed ? foreFixed : fore);
            }
            p.fillRect(rect, bg);
            if (drawsText(g, r, c, rect)) {
                if (f.bold != boldSet) {
                    p.setFont(f.bold ? bold : plain);
                    boldSet = f.bold;
                }
                p.setPen(fg);
                const CellTextDrawing text = DrawingOfCellText(g, r, c, rect, p.fontMetrics());
                p.drawText(text.box, text.flags, text.shown);
                if (text.shortened && shortened)
                    shortened->push_back({rect, g.TextMatrix(r, c), r, c});
            }
            p.setPen(fixed ? linesFixed : lines);
            p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
            p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        }
    }
    if (focusRect && focus.width() > 2 && focus.height() > 2) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(focus.adjusted(0, 0, -2, -2));
    }
}

ShortenedTexts ShortenedCellTexts(const FlexGrid &g)
{
    const std::vector<Line> rows = allLines(g.Rows(), [&g](int r) { return g.RowHeightPx(r); });
    const std::vector<Line> cols = allLines(g.Cols(), [&g](int c) { return g.ColWidthPx(c); });
    const Blocks blocks = blocksOf(g, rows, cols);
    QFont bold = g.Font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(g.Font()), boldMetrics(bold);
    ShortenedTexts out;
    const size_t nc = cols.size();
    for (size_t k = 0; k < blocks.owner.size(); ++k) {
        const int r = int(k / nc), c = int(k % nc);
        const QRect &rect = blocks.extent[k];
        if (blocks.owner[k] != int(k) || !drawsText(g, r, c, rect))
            continue;
        const QFontMetrics &m = g.CellFormatAt(r, c).bold ? boldMetrics : plainMetrics;
        if (DrawingOfCellText(g, r, c, rect, m).shortened)
            out.push_back({rect, g.TextMatrix(r, c), r, c});
    }
    return out;
}

}   // namespace platform
