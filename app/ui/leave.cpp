// Leaving a window with its answer for the caller.
#include "app/ui/leave.h"

#include "app/state.h"
#include "platform/forms/form.h"

namespace app::ui {

void Leave(platform::Form &window, bool result)
{
    St().DialogResult = result;
    window.Hide();
}

void LeaveClearingHelp(platform::Form &window, bool result)
{
    St().HelpPage.clear();
    Leave(window, result);
}

}   // namespace app::ui
