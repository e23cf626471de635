// GridWindow: the base of the list windows built around one grid (fiscal years, chart of
// accounts, voucher models, and the journals, ledgers and lists of the other folders). It gives:
//
//   - GridReady, False while the grid is being built or a row is shown, so that the grid's click
//     handlers and the wheel do nothing meanwhile; change it through app::ui::GridBusy
//     (app/ui/grid_guards.h), never by hand, so that an error cannot leave it False;
//   - HookWheel(grid) in Form_Load: the mouse-wheel component scrolls the grid one row per
//     notch while GridReady (no component: no wheel scrolling, and no error);
//   - TakePickMode(ok, cancel, done): a window opened with PickMode True shows "OK" and
//     "Annuler", otherwise "Terminer"; in a picker Enter presses "OK", its default button;
//   - PrintList(grid, title1, title2): the list printed through the library's print dialog;
//   - Leave(result): HelpPage emptied, DialogResult set, the window hidden.
//
// Load the window's steps with app::ui::LoadStep (app/ui/load_step.h, included here with the
// guards and the control helpers) and lay out the grid's columns with app::ui::SetColumns
// (app/ui/grid_columns.h).
#pragma once

#include "app/ui/controls.h"
#include "app/ui/grid_guards.h"
#include "app/ui/load_step.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"

#include <functional>

namespace platform {
class FlexGrid;
}

namespace app::ui {

class GridWheel;

class GridWindow : public platform::Form {
    Q_OBJECT
public:
    using platform::Form::Form;

    // False while the grid is built, a row is shown or the list is printed: the grid's click
    // handling and the wheel do nothing then.
    bool GridReady = false;
    // PickMode as the window found it when it loaded: it was opened to pick a row.
    bool OpenedAsPicker = false;

    // The wheel component is hooked (tests).
    bool WheelHooked() const;

protected:
    // Creates the window's mouse-wheel object and hooks the window with it: `grid` then scrolls
    // one row per turn while GridReady. Without the component the window has no wheel scrolling.
    void HookWheel(platform::FlexGrid &grid);

    // Notes PickMode in OpenedAsPicker and shows "OK" and "Annuler" for a picker, "Terminer"
    // for a list. "OK" is a picker's default button: Enter on its grid, or in a box that makes
    // nothing of it, chooses the row.
    void TakePickMode(platform::CommandButton *ok, platform::CommandButton *cancel,
                      platform::CommandButton *done);

    // Prints `grid` through the library's print dialog, in portrait ("P") unless another
    // orientation is given ("L" landscape), with two titles and the open dossier's name.
    // Meanwhile GridReady is False and the grid's drawing is suspended; afterwards the fonts of
    // the grid and the window and the grid's current row are put back, then `restore` runs,
    // then GridReady is True again.
    void PrintList(platform::FlexGrid &grid, const QString &title1, const QString &title2,
                   const std::function<void()> &restore = {},
                   const QString &orientation = QStringLiteral("P"));

    // Closes the window: HelpPage emptied, DialogResult = result, the window hidden
    // (app::ui::LeaveClearingHelp, app/ui/leave.h).
    void Leave(bool result);

private:
    GridWheel *wheel_ = nullptr;
};

}   // namespace app::ui
