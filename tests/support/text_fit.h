// The check that a window shows its texts whole: every caption of a label, button, option box or
// frame, every grid title and every grid cell fits the box the window gives it, in the font the
// window draws it with. Lay the window out first (show it offscreen), then:
//
//   Lexo list;
//   list.Show(platform::Form::Modeless);
//   EXPECT_EQ(testsupport::TextsThatDoNotFit(&list), QStringList());
//
// Each entry names the control (objectName, else class) and the text that does not fit.
#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// The texts of `window` and of its visible children that are cut by their box.
QStringList TextsThatDoNotFit(QWidget *window);

} // namespace testsupport
