// MouseWheel: the mouse-wheel component's one class. A window hooks itself and receives MouseUp
// (wheel turned away from the user) or MouseDown (toward the user) for every notch the wheel turns
// over it, with the pointer's screen position; the wheel event then goes on to the window as if
// nothing had seen it. The component knows nothing of grids and never scrolls.
//
// The program does not link this library. A window creates its object by class name and reaches
// it by member name, as with any component:
//
//     wheel_ = platform::CreateObject("Pemlor.MouseWheel");   // throws CannotCreateObject
//     QObject *w = dynamic_cast<QObject *>(wheel_.get());
//     QMetaObject::invokeMethod(w, "Hook", Q_ARG(QWidget *, this));
//     connect(w, SIGNAL(MouseDown(int,int)), this, SLOT(Wheel_MouseDown(int,int)));
//     connect(w, SIGNAL(MouseUp(int,int)), this, SLOT(Wheel_MouseUp(int,int)));
//
// The window keeps the object for as long as it wants events and never unhooks: the hook ends
// when the window is destroyed or the object is.
#pragma once

#include "platform/system/component.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace wheel {

class MouseWheel : public QObject, public platform::Component {
    Q_OBJECT
public:
    explicit MouseWheel(QObject *parent = nullptr);
    ~MouseWheel() override;

    // From now on a wheel turned over hWnd, or over any widget inside that window, raises the
    // events. A window already hooked by another live object stays with that object. A null
    // window is ignored.
    Q_INVOKABLE void Hook(QWidget *hWnd);

    // The window this object last hooked (null once that window is destroyed).
    QWidget *WindowHandle() const { return window_; }

signals:
    // x, y: the pointer's position on the screen, in pixels.
    void MouseUp(int x, int y);
    void MouseDown(int x, int y);

private:
    friend class HookedWheels;
    // Raises one event per whole notch (120 units of angle) in delta, signed.
    void FireWheel(int notches, QPoint globalPos);

    QPointer<QWidget> window_;
};

}   // namespace wheel
