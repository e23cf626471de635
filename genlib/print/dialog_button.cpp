#include "genlib/print/dialog_button.h"

#include <QFont>
#include <QPushButton>

namespace genlib {

QPushButton *DialogButton(QWidget *parent, const char *name, const QString &text, QRect geometry,
                          bool bold)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setBold(bold);
    b->setFont(f);
    return b;
}

}   // namespace genlib
