// Whether a window's texts fit their boxes.
#include "support/text_fit.h"

#include "platform/forms/labels.h"
#include "platform/forms/text_room.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_paint.h"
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

// A push button draws its caption inside a 2-pixel frame each side.
constexpr int ButtonFrame = 4;

// The cells the grid's painter draws shortened, but for the user's own texts in the columns that
// hold them: a figure (an amount, a date, an account number) is never one.
void checkGrid(const platform::FlexGridView &view, const QString &name, QStringList &cut)
{
    const platform::FlexGrid &g = view.grid();
    for (const platform::ShortenedText &s : platform::ShortenedCellTexts(g)) {
        if (g.ColUserText(s.col) && !IsFigure(s.text))
            continue;
        const QFontMetricsF m(platform::CellFont(g, s.row, s.col));
        cut << QStringLiteral("%1 cell (%2,%3) \"%4\" needs %5 px of %6")
                   .arg(name)
                   .arg(s.row)
                   .arg(s.col)
                   .arg(s.text)
                   .arg(m.horizontalAdvance(s.text), 0, 'f', 1)
                   .arg(s.block.width() - platform::CellTextInset);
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
            const auto *shown = qobject_cast<const platform::Label *>(label);
            const QString reads = label->buddy() ? platform::WithoutAccessKeys(text) : text;
            // A label of ours is judged by what it draws; another QLabel by the same rule.
            const bool wide = shown ? shown->Shortened()
                                    : !label->wordWrap()
                                          && !platform::FitsLines(m, reads, box.width());
            const bool fits = label->wordWrap()
                                  ? !wide
                                        && label->heightForWidth(label->width()) <= label->height()
                                  : !wide && need.height() <= box.height();
            // The user's own text may show shortened, whole in its tooltip.
            const bool shortened = shown && shown->UserText() && shown->Shortened()
                                   && shown->toolTip() == reads && !IsFigure(text);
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
