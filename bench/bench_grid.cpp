// The grid at the size of a year's journal: 100,000 rows of 10 columns. Times the fill through
// TextMatrix against the fill of a plain std::vector<QString> with the same texts, the paint of
// the view scrolled to the middle, and the memory taken per cell.
#include "bench/machine.h"
#include "platform/grid/flexgrid_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

constexpr int Rows = 100000;
constexpr int Cols = 10;

// Texts like a journal's: dates, numbers, amounts, labels.
QString cellText(int r, int c)
{
    switch (c) {
    case 0:
        return QStringLiteral("%1/%2/2024")
            .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
            .arg(r % 12 + 1, 2, 10, QLatin1Char('0'));
    case 1:
        return QString::number(r / 6 + 1);
    case 2:
        return QString::number(r % 6 + 1);
    case 3:
        return QStringLiteral("6%1").arg(r % 997, 5, 10, QLatin1Char('0'));
    case 4:
    case 5:
        return QString::number((r * 37 % 100000) / 100.0, 'f', 2);
    case 6:
        return QStringLiteral("Fournitures de bureau %1").arg(r % 50);
    case 7:
        return QStringLiteral("F%1").arg(r);
    case 8:
        return QStringLiteral("%1/03/2024").arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
    default:
        return QStringLiteral("Chèque");
    }
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double cells = double(Rows) * Cols;

    // Baseline: a flat vector of the same texts. The first run warms the heap up; the second
    // is the one compared.
    double vectorMs = 0, vectorBytes = 0;
    for (int run = 0; run < 2; ++run) {
        const size_t before = heapInUse();
        QElapsedTimer t;
        t.start();
        std::vector<QString> texts(size_t(Rows + 1) * Cols);
        for (int r = 1; r <= Rows; ++r) {
            for (int c = 0; c < Cols; ++c)
                texts[size_t(r) * Cols + c] = cellText(r, c);
        }
        vectorMs = ms(t);
        vectorBytes = double(heapInUse() - before) / cells;
    }

    // The grid, filled as the builds fill theirs: drawing off, texts through TextMatrix.
    platform::FlexGridView view;
    platform::FlexGrid &g = view.grid();
    const size_t before = heapInUse();
    QElapsedTimer t;
    t.start();
    g.SetRedraw(false);
    g.SetCols(Cols);
    g.SetRows(Rows + 1);
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 0; c < Cols; ++c)
            g.SetTextMatrix(r, c, cellText(r, c));
    }
    g.SetRedraw(true);
    const double gridMs = ms(t);
    const double gridBytes = double(heapInUse() - before) / cells;

    // The same, growing the grid one row at a time and shading one row in seven.
    double growMs;
    {
        platform::FlexGrid grown;
        QElapsedTimer tg;
        tg.start();
        grown.SetRedraw(false);
        grown.SetCols(Cols);
        for (int r = 1; r <= Rows; ++r) {
            if (r >= grown.Rows())
                grown.SetRows(r + 1);
            for (int c = 0; c < Cols; ++c)
                grown.SetTextMatrix(r, c, cellText(r, c));
            if (r % 7 == 0) {
                grown.SetRowHeight(r, 50);
                grown.SetRow(r);
                for (int c = 3; c < Cols; ++c) {
                    grown.SetCol(c);
                    grown.SetCellBackColor(grown.BackColorFixed());
                }
            }
        }
        grown.SetRedraw(true);
        growMs = ms(tg);
    }

    // Paint of the view scrolled to the middle.
    const QSize client(1200, 800);
    g.SetClientSize(client.width(), client.height());
    g.SetTopRow(Rows / 2);
    QImage image(client, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer tp;
    tp.start();
    view.renderTo(image);
    const double firstPaintMs = ms(tp);
    constexpr int Repeats = 20;
    tp.restart();
    for (int i = 0; i < Repeats; ++i) {
        g.SetTopRow(Rows / 2 + i);
        view.renderTo(image);
    }
    const double paintMs = ms(tp) / Repeats;

    std::printf("grid of %d rows x %d columns (%.0f cells)\n", Rows, Cols, cells);
    std::printf("fill std::vector<QString>        %8.1f ms  %6.1f bytes/cell\n", vectorMs,
                vectorBytes);
    std::printf("fill FlexGrid through TextMatrix %8.1f ms  %6.1f bytes/cell  ratio %.2f\n", gridMs,
                gridBytes, gridMs / vectorMs);
    std::printf("fill growing row by row, shaded  %8.1f ms               ratio %.2f\n", growMs,
                growMs / vectorMs);
    std::printf("paint scrolled to the middle     %8.2f ms (first %.2f ms)  ratio %.3f\n", paintMs,
                firstPaintMs, firstPaintMs / vectorMs);
    // The target: the grid filled and shown scrolled to the middle within three times the fill of
    // the plain vector, in under 250 bytes a cell.
    const double shownMs = gridMs + firstPaintMs;
    std::printf("fill and first paint together    %8.1f ms               ratio %.2f\n", shownMs,
                shownMs / vectorMs);
    const bool ok = shownMs <= 3 * vectorMs && gridBytes < 250;
    std::printf("%s\n", ok ? "within target" : "OUTSIDE TARGET");
    bench::PrintLoad();
    return ok ? 0 : 1;
}
