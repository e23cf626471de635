// What the fixed-places test asks of one open window: every control stays where it stands while
// the window's rows are selected and deselected, its frames shown and hidden and its labels given
// their longest texts; every control lies inside its window; every text shows whole, its title
// on the manager's title bar included.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace windowstest {

// The window's own controls (those its code placed, not the parts of a composite control) with
// their places in the window.
QList<QPair<QWidget *, QRect>> PlacesOf(QWidget &window);

// Drives the open window as above; returns what moved, stood outside or was cut.
QStringList FaultsOf(QWidget &window);

// What xprop prints of one property of the window's X window ("NAME(TYPE) = ..."); empty when
// xprop cannot say.
QString XProperty(const QWidget &window, const QString &property);

}   // namespace windowstest
