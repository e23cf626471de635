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
//
// Captions are measured as they read: the "&" of an access key takes no room ("&&" is one "&").
//
// A text is judged by what the control draws: the grid's painter and platform::Label measure it
// by the rule of platform/forms/text_room.h, to the fraction of a pixel, and so does the check.
// Only the user's own text (a label marked SetUserText, a grid column marked SetColUserText) may
// show shortened at its end with "…", whole in its tooltip, and never a figure: an amount, a date
// or an account number must fit. A caption, title, status or total the program writes must fit.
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
void ExpectTextsWhole(QWidget *window);

// Selects each row of `grid` in turn (the window's panels follow the row) and fails the running
// test with the texts cut on any row, once each, and the rows that move or resize the window.
void ExpectTextsWholeOnEveryRow(QWidget *window, platform::FlexGrid &grid);

// Digits with blanks, signs, points, commas, slashes or colons only: an amount, a date, a piece or
// an account number.
bool IsFigure(const QString &text);

}   // namespace testsupport
