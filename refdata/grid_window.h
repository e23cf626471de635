// What the grid windows of the reference data have in common: the fiscal-year list, the chart of
// accounts and the voucher model list hook the mouse-wheel component when they load and scroll
// their grid with it once the grid is built, show "OK" and "Annuler" as a picker or "Terminer"
// as a list, print their list through the library's print dialog, and leave with the help page
// cleared and their result in DialogResult.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "refdata/form_helpers.h"

#include <functional>

namespace app {
class GridWheel;
}
namespace platform {
class FlexGrid;
}

namespace refdata {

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
    // for a list.
    void TakePickMode(platform::CommandButton *ok, platform::CommandButton *cancel,
                      platform::CommandButton *done);

    // Prints `grid` through the library's print dialog, in portrait, with two titles and the
    // open dossier's name. Meanwhile GridReady is False and the grid's drawing is suspended;
    // afterwards the fonts of the grid and the window and the grid's current row are put back,
    // then `restore` runs, then GridReady is True again.
    void PrintList(platform::FlexGrid &grid, const QString &title1, const QString &title2,
                   const std::function<void()> &restore = {});

    // Closes the window: HelpPage emptied, DialogResult = result, the window hidden.
    void Leave(bool result);

private:
    app::GridWheel *wheel_ = nullptr;
};

} // namespace refdata
