// Running a window's layouts once at its fixed size, then fixing every place.
#include "platform/forms/fixed_places.h"

#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QList>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

namespace platform {
namespace {

// A widget whose layout is the window's own: the window itself, a frame, a plain container.
bool HoldsWindowLayout(const QWidget &w)
{
    const QMetaObject *kind = w.metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject
           || qobject_cast<const QGroupBox *>(&w);
}

void KeepRoomWhenHidden(QWidget &w)
{
    QSizePolicy policy = w.sizePolicy();
    if (policy.retainSizeWhenHidden())
        return;
    policy.setRetainSizeWhenHidden(true);
    w.setSizePolicy(policy);
}

// The controls `layout` places (and those of its nested layouts) keep their room while hidden;
// the layouts of the containers among them join `owned`, parents before children.
void TakeItems(QLayout &layout, QList<QLayout *> &owned)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem *item = layout.itemAt(i);
        if (QLayout *nested = item->layout()) {
            TakeItems(*nested, owned);
        } else if (QWidget *w = item->widget()) {
            KeepRoomWhenHidden(*w);
            if (w->layout() && HoldsWindowLayout(*w)) {
                owned << w->layout();
                TakeItems(*w->layout(), owned);
            }
        }
    }
}

} // namespace

void FixPlaces(QWidget &window, const QSize &client)
{
    QList<QLayout *> owned;
    if (QLayout *top = window.layout()) {
        // The window's size is given: its layout must not raise it to the controls' wishes.
        top->setSizeConstraint(QLayout::SetNoConstraint);
        owned << top;
        TakeItems(*top, owned);
    }
    window.setFixedSize(client);
    // Each layout places its controls inside the box its parent's layout has just given it.
    for (QLayout *layout : owned) {
        layout->setEnabled(true);
        layout->invalidate();
        layout->activate();
    }
    for (QLayout *layout : owned)
        layout->setEnabled(false);
}

} // namespace platform
