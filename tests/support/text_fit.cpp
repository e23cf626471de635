// Whether a window's texts fit their boxes.
#include "support/text_fit.h"

#include "platform/forms/labels.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_view.h"
#include "support/qt_print.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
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
// A push button draws its caption inside a 2-pixel frame each side.
constexpr int ButtonFrame = 4;

// Whether the grid shows equal neighbouring texts of row r as one cell.
bool mergesRow(const platform::FlexGrid &g, int r)
{
    const int mode = g.MergeCells();
    return g.MergeRow(r) && mode != platform::FlexGrid::MergeNever
           && mode != platform::FlexGrid::MergeRestrictColumns;
}

void checkGrid(const platform::FlexGridView &view, const QString &name, QStringList &cut)
{
    const platform::FlexGrid &g = view.grid();
    QFont bold = g.Font();
    bold.setBold(true);
    const QFontMetrics plainMetrics(g.Font()), boldMetrics(bold);
    for (int r = 0; r < g.Rows(); ++r) {
        if (g.RowHeight(r) == 0)
            continue;
        const bool merged = mergesRow(g, r);
        for (int c = 0; c < g.Cols(); ++c) {
            const QString text = g.TextMatrix(r, c);
            if (g.ColWidth(c) == 0 || text.isEmpty())
                continue;
            // A merged run of equal texts is one cell as wide as its columns.
            int width = g.ColWidthPx(c);
            const int first = c;
            while (merged && c + 1 < g.Cols() && g.TextMatrix(r, c + 1) == text)
                width += g.ColWidthPx(++c);
            const QFontMetrics &m = g.CellFormatAt(r, first).bold ? boldMetrics : plainMetrics;
            const int room = width - CellInset;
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
            // A one-line cell shows a text with no room shortened, whole in its tooltip.
            const bool shortened = !g.WordWrap() && !IsFigure(text)
                                   && view.CellToolTip(r, first) == text;
            if (need > room && !shortened)
                cut << QStringLiteral("%1 cell (%2,%3) \"%4\" needs %5 px of %6")
                           .arg(name)
                           .arg(r)
                           .arg(first)
                           .arg(text)
                           .arg(need)
                           .arg(room);
        }
    }
}

// The room a push button's caption needs: its text and the button's frame and margins.
QSize buttonNeed(const QAbstractButton *button)
{
    const QFontMetrics m(button->font());
    if (!qobject_cast<const QPushButton *>(button))   // option and check boxes: mark, gap, text
        return QSize(button->sizeHint().width(), m.height());
    // A push button that holds two lines wraps a caption too wide for one: there the caption
    // fits when its lines fit the button and no word is cut.
    const QSize room = button->size() - QSize(ButtonFrame, ButtonFrame);
    if (room.height() >= 2 * m.height()) {
        const QRect lines = m.boundingRect(
            QRect(QPoint(0, 0), QSize(room.width(), 10000)),
            Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic, button->text());
        if (lines.width() <= room.width() && lines.height() <= room.height())
            return lines.size() + QSize(ButtonFrame, ButtonFrame);
    }
    return QSize(m.size(Qt::TextShowMnemonic, button->text()).width() + ButtonFrame, m.height());
}

}   // namespace

QStringList TextsThatDoNotFit(QWidget *window)
{
    // The window as it is painted: the layouts that a new text asked for are run first (a label
    // that wraps its words takes the lines a longer text needs).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cut;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
        if (auto *view = qobject_cast<platform::FlexGridView *>(w)) {
            checkGrid(*view, nameOf(w), cut);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            const QRect box = label->contentsRect();
            const QFontMetrics m(label->font());
            // Its lines one above the other; a single line needs the font's height. A label
            // with a buddy shows its access key underlined, without the "&".
            const int flags = label->buddy() ? int(Qt::TextShowMnemonic) : 0;
            const QSize need = text.contains(QLatin1Char('\n'))
                                   ? m.size(flags, text)
                                   : QSize(m.size(flags, text).width(), m.height());
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : need.width() <= box.width() && need.height() <= box.height();
            const auto *shown = qobject_cast<const platform::Label *>(label);
            const QString reads = label->buddy() ? platform::WithoutAccessKeys(text) : text;
            const bool shortened = shown && shown->Shortened() && shown->toolTip() == reads
                                   && !IsFigure(text);
            if (!fits && !shortened)
                cut << QStringLiteral("%1 \"%2\" needs %3x%4 px of %5x%6")
                           .arg(nameOf(w), text)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(box.width())
                           .arg(box.height());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            const QSize need = buttonNeed(button);
            if (need.width() > button->width() || need.height() > button->height())
                cut << QStringLiteral("%1 \"%2\" needs %3x%4 px of %5x%6")
                           .arg(nameOf(w), button->text())
                           .arg(need.width())
                           .arg(need.height())
                           .arg(button->width())
                           .arg(button->height());
        } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
            const QFontMetrics m(frame->font());
            // The title reads without its access-key mark, as a button's caption.
            if (m.size(Qt::TextShowMnemonic, frame->title()).width() + m.averageCharWidth() * 2
                > frame->width())
                cut << QStringLiteral("%1 \"%2\"").arg(nameOf(w), frame->title());
        }
    }
    return cut;
}

bool IsFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+]?\\s*\\d[\\d\\s.,/:-]*$"));
    return figure.match(text).hasMatch();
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

}   // namespace testsupport
