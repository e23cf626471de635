#include "platform/forms/control.h"

#include <QWidget>

namespace platform {

bool ControlVisible(const QWidget &control)
{
    // The window itself does not count: a control keeps its Visible while its window is hidden.
    for (const QWidget *w = &control; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    }
    return true;
}

bool ControlEnabled(const QWidget &control)
{
    return control.isEnabled();
}

void ControlSetFocus(QWidget &control)
{
    control.setFocus(Qt::OtherFocusReason);
}

}   // namespace platform
