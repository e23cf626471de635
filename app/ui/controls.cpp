// Helpers for the controls of the windows.
#include "app/ui/controls.h"

#include <QFont>
#include <QSizePolicy>
#include <QWidget>

namespace app::ui {

void SetBold(QWidget *w, double points)
{
    QFont f = w->font();
    f.setBold(true);
    if (points > 0)
        f.setPointSizeF(points);
    w->setFont(f);
}

void KeepPlace(QWidget *w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

}   // namespace app::ui
