// Helpers of the reference data's windows.
#include "refdata/form_helpers.h"

#include <QFont>
#include <QWidget>

namespace refdata {

void SetBold(QWidget *w, double points)
{
    QFont f = w->font();
    f.setBold(true);
    if (points > 0)
        f.setPointSizeF(points);
    w->setFont(f);
}

} // namespace refdata
