// FormTimer: the timer of a window (Timer1). The windows set its Interval in their load handler
// and do their slow or focus work in its Timer event, once the window is on screen. It counts
// from the moment its window is shown and fires once: a tick switches it off, and setting
// Interval (above 0) or Enabled again arms it for one more tick. While its window is hidden the
// count waits; when the window is destroyed the timer goes with it.
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace platform {

class FormTimer : public QObject {
    Q_OBJECT
public:
    explicit FormTimer(QWidget *window);

    // Milliseconds; 0 switches the timer off.
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

signals:
    void Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arm();
    void fire();

    QWidget *window_;
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
    bool armed_ = false;
};

}   // namespace platform
