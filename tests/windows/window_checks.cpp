// Driving one open window and noting what moves, stands outside or is cut.
#include "window_checks.h"

#include "platform/forms/labels.h"
#include "platform/forms/title_bar.h"
#include "platform/grid/flexgrid_view.h"
#include "support/text_fit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

namespace windowstest {
namespace {

// The longest texts a label may be given: a label of the delivered chart, an amount.
const QString LongestLabel = QStringLiteral("CHARGES LOCATIVES, COPROPRIÉTÉ");
const QString LongestAmount = QStringLiteral("-999999999.99");

// The longest text of the kind `label` shows: an amount gives the largest amount, the user's own
// text the chart's longest label; any other text (a caption, a date, a number) keeps its own,
// which the dossier of the longest values already made as long as it gets. Null: none.
QString LongestLike(const platform::Label &label)
{
    static const QRegularExpression amount(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    if (amount.match(label.text()).hasMatch())
        return LongestAmount;
    return label.UserText() && !testsupport::IsFigure(label.text()) ? LongestLabel : QString();
}

bool placedByWindow(const QWidget &w)
{
    const QMetaObject *kind = w.metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject
           || qobject_cast<const QGroupBox *>(&w) || w.isWindow();
}

void collect(QWidget &window, QWidget &parent, QList<QPair<QWidget *, QRect>> &out)
{
    for (QObject *child : parent.children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        out << qMakePair(w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
        if (placedByWindow(*w))
            collect(window, *w, out);
    }
}

QString nameOf(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className())
           + (w->objectName().isEmpty() ? QString() : QLatin1Char(' ') + w->objectName());
}

// The controls whose place differs from `before`, after `what`.
void expectStill(QWidget &window, const QList<QPair<QWidget *, QRect>> &before, const QString &what,
                 QStringList &faults)
{
    QCoreApplication::sendPostedEvents();
    const QList<QPair<QWidget *, QRect>> now = PlacesOf(window);
    for (int i = 0; i < before.size() && i < now.size(); ++i) {
        if (now[i].second != before[i].second)
            faults << QStringLiteral("%1 moves from %2,%3 %4x%5 to %6,%7 %8x%9 %10")
                          .arg(nameOf(now[i].first))
                          .arg(before[i].second.x())
                          .arg(before[i].second.y())
                          .arg(before[i].second.width())
                          .arg(before[i].second.height())
                          .arg(now[i].second.x())
                          .arg(now[i].second.y())
                          .arg(now[i].second.width())
                          .arg(now[i].second.height())
                          .arg(what);
    }
}

// Every control lies inside its parent, and no two that a layout places side by side overlap: a
// layout short of room lays a box over its neighbour. (A window placed by twips lays some
// controls over others on purpose.)
void expectInside(const QList<QPair<QWidget *, QRect>> &places, QStringList &faults)
{
    for (const auto &[w, place] : places) {
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults
                << QStringLiteral("%1 lies outside %2").arg(nameOf(w), nameOf(w->parentWidget()));
    }
    for (int i = 0; i < places.size(); ++i) {
        QWidget *a = places[i].first;
        for (int j = i + 1; j < places.size(); ++j) {
            QWidget *b = places[j].first;
            if (a->parentWidget() == b->parentWidget() && a->parentWidget()->layout()
                && !a->isHidden() && !b->isHidden() && a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1 at %2,%3 %4x%5 overlaps %6 at %7,%8 %9x%10")
                              .arg(nameOf(a))
                              .arg(a->x())
                              .arg(a->y())
                              .arg(a->width())
                              .arg(a->height())
                              .arg(nameOf(b))
                              .arg(b->x())
                              .arg(b->y())
                              .arg(b->width())
                              .arg(b->height());
        }
    }
}

}   // namespace

QList<QPair<QWidget *, QRect>> PlacesOf(QWidget &window)
{
    QList<QPair<QWidget *, QRect>> places;
    collect(window, window, places);
    return places;
}

QStringList FaultsOf(QWidget &window)
{
    QStringList faults;
    QCoreApplication::sendPostedEvents();
    const QList<QPair<QWidget *, QRect>> places = PlacesOf(window);
    expectInside(places, faults);
    faults << testsupport::TextsThatDoNotFit(&window);
    if (!(window.windowFlags() & Qt::FramelessWindowHint)
        && window.width() < platform::TitleRoom(window.windowTitle()))
        faults
            << QStringLiteral("its title \"%1\" is cut on the title bar").arg(window.windowTitle());

    for (platform::FlexGridView *view : window.findChildren<platform::FlexGridView *>()) {
        platform::FlexGrid &g = view->grid();
        for (int row = g.FixedRows(); row < g.Rows(); ++row) {
            if (g.RowHeight(row) == 0)
                continue;
            g.SetRow(row);
            expectStill(window, places, QStringLiteral("on row %1").arg(row), faults);
            faults << testsupport::TextsThatDoNotFit(&window);
        }
        if (g.Rows() > g.FixedRows())
            g.SetRow(g.FixedRows());
    }
    for (QGroupBox *frame : window.findChildren<QGroupBox *>()) {
        const bool shown = !frame->isHidden();
        frame->setVisible(!shown);
        expectStill(window, places, QStringLiteral("when %1 shows or hides").arg(nameOf(frame)),
                    faults);
        faults << testsupport::TextsThatDoNotFit(&window);
        frame->setVisible(shown);
    }
    for (platform::Label *label : window.findChildren<platform::Label *>()) {
        const QString caption = label->Caption();
        const QString longest = LongestLike(*label);
        if (longest.isNull())
            continue;
        label->SetCaption(longest);
        expectStill(window, places, QStringLiteral("with a long text in %1").arg(nameOf(label)),
                    faults);
        faults << testsupport::TextsThatDoNotFit(&window);
        label->SetCaption(caption);
    }
    faults.removeDuplicates();
    return faults;
}

QString XProperty(const QWidget &window, const QString &property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), property});
    if (!xprop.waitForFinished(5000))
        return {};
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

}   // namespace windowstest
