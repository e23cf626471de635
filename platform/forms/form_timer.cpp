/*
 * A single-shot QTimer counts only while the window is visible and the timer is armed. arm() sets
 * armed_ from enabled_ and interval_ and restarts the count; fire() disarms before emitting Timer;
 * the window's event filter starts the count on Show and stops it on Hide.
 */
#include "platform/forms/form_timer.h"

#include <QEvent>
#include <QWidget>

namespace platform {

FormTimer::FormTimer(QWidget *window) : QObject(window), window_(window)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FormTimer::fire);
    window_->installEventFilter(this);
}

void FormTimer::SetInterval(int milliseconds)
{
    interval_ = qMax(0, milliseconds);
    arm();
}

void FormTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    arm();
}

void FormTimer::arm()
{
    timer_.stop();
    armed_ = enabled_ && interval_ > 0;
    if (armed_ && window_->isVisible())
        timer_.start(interval_);
}

void FormTimer::fire()
{
    armed_ = false;
    emit Timer();
}

bool FormTimer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_) {
        // A Show restarts the whole interval, so time counted before a Hide is lost.
        if (event->type() == QEvent::Show && armed_ && !timer_.isActive())
            timer_.start(interval_);
        else if (event->type() == QEvent::Hide)
            timer_.stop();
    }
    return false;
}

}   // namespace platform
