// The collection of hooked windows and the one application-wide watch that turns wheel events
// over them into the events of their MouseWheel objects.
#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QWheelEvent;
class QWidget;

namespace wheel {

class MouseWheel;

class HookedWheels : public QObject {
    Q_OBJECT

public:
    // The collection; created when create is true and there is none yet (and an application).
    static HookedWheels *instance(bool create);

    // Registers window for wheel; false when another live object already holds the window.
    bool add(QWidget *window, MouseWheel *wheel);
    static void objectStarted();
    // Drops every window of a wheel object that is going away; the collection ends with the
    // last object, so no watch of ours outlives the objects of the library.
    static void objectEnded(MouseWheel *wheel);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    HookedWheels();
    ~HookedWheels() override;

    struct Entry {
        QPointer<MouseWheel> wheel;
        int pendingAngle = 0;   // angle turned since the last whole notch
    };
    // The signature of a wheel event as the platform sent it, to know the copies of it that Qt
    // hands to parent widgets, and that scroll areas hand to their scroll bars, for the same turn.
    struct Signature {
        bool valid = false;
        quint64 timestamp = 0;
        QPointF globalPos;
        QPoint angleDelta;
        QPoint pixelDelta;
        int phase = 0;
        bool operator==(const Signature &) const = default;
    };
    static Signature signatureOf(const QWheelEvent *event);
    bool isCopyOfEarlierEvent(QObject *receiver, const QWheelEvent *event);
    QWidget *hookedWindowOf(QWidget *widget) const;

    QHash<const QWidget *, Entry> entries_;
    Signature lastPlatformEvent_;
    int firing_ = 0;
    bool endWhenDone_ = false;
};

}   // namespace wheel
