/*
 * Builds a named platform::CommandButton. Its boldness is set on a copy of its own font, so the
 * frame's weight never decides it.
 */
#include "genlib/print/dialog_button.h"

#include "platform/forms/buttons.h"

#include <QFont>

namespace genlib {

QPushButton *DialogButton(QWidget *parent, const char *name, const QString &text, QRect geometry,
                          bool bold)
{
    auto *b = new platform::CommandButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    QFont f = b->font();
    f.setBold(bold);
    b->setFont(f);
    return b;
}

}   // namespace genlib
