// Leaving a window: its caller reads DialogResult as soon as Show returns (True: confirmed,
// False: cancelled), so a window sets it and hides itself in one step.
#pragma once

namespace platform {
class Form;
}

namespace app::ui {

// DialogResult = result, then the window hidden; it keeps what it holds until its owner ends it.
void Leave(platform::Form &window, bool result);

// The same for a window that gave its own help page: HelpPage emptied first, so that help asked
// for in the window below opens the summary.
void LeaveClearingHelp(platform::Form &window, bool result);

}   // namespace app::ui
