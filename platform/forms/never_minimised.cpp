/*
 * An event filter owned by the window watches its state changes. When the window is minimised, it
 * posts a zero-delay call that clears the minimised flag, then raises and activates the window.
 */
#include "platform/forms/never_minimised.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {

class ComeBack : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isMinimized()) {
                // Once the state change is done: asking for another state inside it is lost.
                QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
                    // The window may be destroyed, hidden or restored before the posted call runs;
                    // then nothing is done.
                    if (!w || !w->isVisible() || !w->isMinimized())
                        return;
                    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                    w->raise();
                    w->activateWindow();
                });
            }
        }
        return false;
    }
};

}   // namespace

void KeepUnminimised(QWidget &window)
{
    // The filter is the window's child and is deleted with it.
    window.installEventFilter(new ComeBack(&window));
}

}   // namespace platform

#include "never_minimised.moc"
