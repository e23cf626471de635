// Help opener: the help pages are ".htm" files, one per menu group with a section per window,
// opened in the user's browser from the current folder, the base folder, the help address when
// one is set (the setting help/address), or else the pages shipped beside the program.
#pragma once

#include <QString>

namespace app {

// Opens the help section of `window` (a window's name, "Plancp"), or of HelpPage ("sommaire.htm"
// when empty) for a window without one, from the first place that has its page; remembers the
// address opened (a local page as a file: address with its section) in HelpTarget, then sets
// HelpPage to "sommaire.htm". When no browser can show it, the user is told where the page is.
void ShowHelp(const QString &window = QString());

// Hands a document, folder or address to the desktop's "open". A path in the program's own form
// ("c:\...") or relative to the current folder is resolved first. Returns a shell-like code:
// greater than 32 when the desktop accepted it, 2 (not found) otherwise. The show command is
// passed on for the callers' sake and has no meaning here.
int ShellOpen(const QString &target, int showCommand);

} // namespace app
