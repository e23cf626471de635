// Help opener: the help pages are ".htm" files, one per window family, opened in the user's
// browser from the current folder, the base folder, or the on-line help address (a setting).
#pragma once

#include <QString>

namespace app {

// Opens HelpPage ("sommaire.htm" when empty) from the first place that has it, remembers the
// path or address in HelpTarget, then sets HelpPage to "sommaire.htm". Reports nothing.
void ShowHelp();

// Hands a document, folder or address to the desktop's "open". A path in the program's own form
// ("c:\...") or relative to the current folder is resolved first. Returns a shell-like code:
// greater than 32 when the desktop accepted it, 2 (not found) otherwise. The show command is
// passed on for the callers' sake and has no meaning here.
int ShellOpen(const QString &target, int showCommand);

} // namespace app
