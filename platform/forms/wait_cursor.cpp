/*
 * Pushes the wait cursor onto the application's override stack when a QGuiApplication exists.
 * active_ makes Done and the destructor pop it at most once.
 */
#include "platform/forms/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

WaitCursor::WaitCursor()
{
    if (qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        active_ = true;
    }
}

WaitCursor::~WaitCursor()
{
    Done();
}

void WaitCursor::Done()
{
    if (active_ && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
    active_ = false;
}

}   // namespace platform
