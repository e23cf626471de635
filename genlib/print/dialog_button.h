// The command buttons of the library's print and folder dialogs, placed in twips.
#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace genlib {

// A command button named `name` at `geometry` (pixels): Enter presses it when it has the focus,
// as Space does. Its text is bold or not whatever the font of its frame.
QPushButton *DialogButton(QWidget *parent, const char *name, const QString &text, QRect geometry,
                          bool bold);

}   // namespace genlib
