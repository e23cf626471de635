// Whether a window's texts fit their boxes.
#include "support/text_fit.h"

#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_view.h"
#include "support/qt_print.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The grid draws a cell's text inside its rectangle less 2 pixels left and 3 right, 1 at the
// top and 2 at the bottom.
constexpr int CellInset = 5;
constexpr int CellInsetHeight = 3;

void checkGrid(const platform::FlexGrid &g, const QString &name, QStringList &cut)
{
    QFont bold = g.Font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(g.Font()), boldMetrics(bold);
    for (int c = 0; c < g.Cols(); ++c) {
        const int room = g.ColWidthPx(c) - CellInset;
        if (g.ColWidth(c) == 0)
            continue;
        for (int r = 0; r < g.Rows(); ++r) {
            const QString text = g.TextMatrix(r, c);
            if (text.isEmpty() || g.RowHeight(r) == 0)
                continue;
            const QFontMetrics &m = g.CellFormatAt(r, c).bold ? boldMetrics : plainMetrics;
            // A grid that wraps words does so in a cell that holds two lines: there the text
            // fits when its lines fit the cell's width and height and no word is cut.
            const int height = g.RowHeightPx(r) - CellInsetHeight;
            if (g.WordWrap() && height >= 2 * plainMetrics.height()) {
                const QRect lines = m.boundingRect(QRect(0, 0, room, 10000),
                                                   Qt::TextWordWrap | Qt::AlignHCenter, text);
                if (lines.width() <= room && lines.height() <= height)
                    continue;
            }
            const int need = m.horizontalAdvance(text);
            if (need > room)
                cut << QStringLiteral("%1 cell (%2,%3) \"%4\" needs %5 px of %6")
                           .arg(name)
                           .arg(r)
                           .arg(c)
                           .arg(text)
                           .arg(need)
                           .arg(room);
        }
    }
}

} // namespace

QStringList TextsThatDoNotFit(QWidget *window)
{
    QStringList cut;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
        if (auto *view = qobject_cast<platform::FlexGridView *>(w)) {
            checkGrid(view->grid(), nameOf(w), cut);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            const QRect box = label->contentsRect();
            const QFontMetrics m(label->font());
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : m.horizontalAdvance(text) <= box.width()
                                        && m.height() <= box.height();
            if (!fits)
                cut << QStringLiteral("%1 \"%2\"").arg(nameOf(w), text);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            const QSize need = button->sizeHint();
            if (need.width() > button->width() || need.height() > button->height())
                cut << QStringLiteral("%1 \"%2\"").arg(nameOf(w), button->text());
        } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
            const QFontMetrics m(frame->font());
            if (m.horizontalAdvance(frame->title()) + m.averageCharWidth() * 2 > frame->width())
                cut << QStringLiteral("%1 \"%2\"").arg(nameOf(w), frame->title());
        }
    }
    return cut;
}

void ExpectTextsWhole(QWidget *window)
{
    EXPECT_EQ(TextsThatDoNotFit(window), QStringList()) << window->metaObject()->className();
}

void ExpectTextsWholeOnEveryRow(QWidget *window, platform::FlexGrid &grid)
{
    const QRect frame = window->geometry();
    QStringList cut = TextsThatDoNotFit(window);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.SetRow(row);
        cut << TextsThatDoNotFit(window);
        if (window->geometry() != frame)
            cut << QStringLiteral("row %1 moves or resizes the window").arg(row);
    }
    cut.removeDuplicates();
    EXPECT_EQ(cut, QStringList()) << window->metaObject()->className();
}

} // namespace testsupport
