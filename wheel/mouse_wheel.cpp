/*
 * Each object counts itself into the shared collection while it lives and leaves it when
 * destroyed; Hook registers its window there, and the collection calls FireWheel with whole
 * notches.
 */
#include "wheel/mouse_wheel.h"

#include "wheel/hooked_wheels.h"

namespace wheel {

MouseWheel::MouseWheel(QObject *parent) : QObject(parent)
{
    HookedWheels::objectStarted();
}

MouseWheel::~MouseWheel()
{
    HookedWheels::objectEnded(this);
}

void MouseWheel::Hook(QWidget *hWnd)
{
    if (!hWnd)
        return;
    window_ = hWnd;
    if (HookedWheels *collection = HookedWheels::instance(true))
        collection->add(hWnd, this);
}

void MouseWheel::FireWheel(int notches, QPoint globalPos)
{
    // The guard ends the loop as soon as a connected slot deletes this object, so three notches
    // may raise only one event.
    QPointer<MouseWheel> self(this);   // a handler may destroy this object
    for (int i = 0; i < qAbs(notches) && self; ++i) {
        if (notches < 0)
            emit MouseDown(globalPos.x(), globalPos.y());
        else
            emit MouseUp(globalPos.x(), globalPos.y());
    }
}

}   // namespace wheel
