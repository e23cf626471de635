#include "wheel/hooked_wheels.h"

#include "wheel/mouse_wheel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace wheel {
namespace {

constexpr int AnglePerNotch = 120;
HookedWheels *theCollection = nullptr;
int liveObjects = 0;

}   // namespace

HookedWheels *HookedWheels::instance(bool create)
{
    if (!theCollection && create && qApp)
        theCollection = new HookedWheels;
    return theCollection;
}

HookedWheels::HookedWheels()
{
    qApp->installEventFilter(this);
}

HookedWheels::~HookedWheels()
{
    if (qApp)
        qApp->removeEventFilter(this);
    theCollection = nullptr;
}

bool HookedWheels::add(QWidget *window, MouseWheel *wheel)
{
    auto found = entries_.find(window);
    if (found != entries_.end() && found->wheel)
        return false;
    entries_.insert(window, Entry{wheel, 0});
    // A destroyed window leaves the collection, so a later window at the same address starts
    // afresh and no event ever goes to the object of a dead window.
    connect(window, &QObject::destroyed, this, [this, window] { entries_.remove(window); });
    return true;
}

void HookedWheels::objectStarted()
{
    ++liveObjects;
}

void HookedWheels::objectEnded(MouseWheel *wheel)
{
    --liveObjects;
    HookedWheels *self = theCollection;
    if (!self)
        return;
    for (auto it = self->entries_.begin(); it != self->entries_.end();) {
        if (!it->wheel || it->wheel == wheel)
            it = self->entries_.erase(it);
        else
            ++it;
    }
    if (liveObjects > 0)
        return;
    if (self->firing_ > 0)
        self->endWhenDone_ = true;   // an event handler destroyed the last object
    else
        delete self;
}

HookedWheels::Signature HookedWheels::signatureOf(const QWheelEvent *event)
{
    return Signature{true,
                     event->timestamp(),
                     event->globalPosition(),
                     event->angleDelta(),
                     event->pixelDelta(),
                     int(event->phase())};
}

bool HookedWheels::isCopyOfEarlierEvent(QObject *receiver, const QWheelEvent *event)
{
    // Every turn of the wheel reaches its first widget as a spontaneous event; Qt's copies for
    // the parents, and the event a scroll area passes on to its scroll bar, are not spontaneous.
    if (event->spontaneous()) {
        lastPlatformEvent_ = signatureOf(event);
        return false;
    }
    if (lastPlatformEvent_.valid && signatureOf(event) == lastPlatformEvent_)
        return true;
    // An event made by the program itself: a scroll area still hands it on to its scroll bar.
    auto *bar = qobject_cast<QScrollBar *>(receiver);
    for (QWidget *w = bar ? bar->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area->verticalScrollBar() == bar || area->horizontalScrollBar() == bar;
        if (w->isWindow())
            break;
    }
    return false;
}

QWidget *HookedWheels::hookedWindowOf(QWidget *widget) const
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (entries_.contains(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool HookedWheels::eventFilter(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !receiver->isWidgetType())
        return false;
    auto *wheelEvent = static_cast<QWheelEvent *>(event);
    if (isCopyOfEarlierEvent(receiver, wheelEvent))
        return false;
    QWidget *window = hookedWindowOf(static_cast<QWidget *>(receiver));
    const int angle = wheelEvent->angleDelta().y();
    if (!window || angle == 0)
        return false;

    Entry &entry = entries_[window];
    // A turn the other way starts a new notch: half a notch up and then half down is nothing.
    if ((entry.pendingAngle > 0 && angle < 0) || (entry.pendingAngle < 0 && angle > 0))
        entry.pendingAngle = 0;
    entry.pendingAngle += angle;
    const int notches = entry.pendingAngle / AnglePerNotch;
    entry.pendingAngle -= notches * AnglePerNotch;
    QPointer<MouseWheel> target = entry.wheel;
    if (notches == 0 || !target)
        return false;

    ++firing_;
    target->FireWheel(notches, wheelEvent->globalPosition().toPoint());
    if (--firing_ == 0 && endWhenDone_)
        delete this;
    return false;   // the window still gets the event
}

}   // namespace wheel
