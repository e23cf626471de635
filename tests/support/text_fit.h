// The check that a window shows its texts whole: every caption of a label, button, option box or
// frame, every grid title and every grid cell fits the box the window gives it, in the font the
// window draws it with. Lay the window out first (show it offscreen), then:
//
//   Lexo list;
//   list.Show(platform::Form::Modeless);
//   EXPECT_EQ(testsupport::TextsThatDoNotFit(&list), QStringList());
//
// Each entry names the control (objectName, else class) and the text that does not fit.
// ExpectTextsWhole(&list) fails the running test with that list, naming the window's class.
#pragma once

#include <QStringList>

class QWidget;
namespace platform {
class FlexGrid;
}

namespace testsupport {

// The texts of `window` and of its visible children that are cut by their box.
QStringList TextsThatDoNotFit(QWidget *window);

// Fails the running test when a text of `window` is cut, with the texts and the window's class.
// `shortfalls` are texts known not to fit their box (each with the figures where it is listed),
// left out of the check by their exact text.
void ExpectTextsWhole(QWidget *window, const QStringList &shortfalls = {});

// Selects each row of `grid` in turn (the window's panels follow the row) and fails the running
// test with the texts cut on any row, once each, and the rows that move or resize the window.
void ExpectTextsWholeOnEveryRow(QWidget *window, platform::FlexGrid &grid,
                                const QStringList &shortfalls = {});

} // namespace testsupport
