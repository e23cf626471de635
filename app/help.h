// Help opener: the help pages are ".htm" files, one per window family, opened in the user's
// browser. The page to open is the one a window left in HelpPage; it is taken from the current
// folder, else the base folder, else the help address.
#pragma once

#include <QString>

namespace app {

// Opens the page named by HelpPage ("sommaire.htm" when it is empty): the page name alone when
// the current folder holds it, else BaseFolder and the name when the base folder holds it, else
// the help address and the name. Keeps what it opened in HelpTarget, then sets HelpPage to
// "sommaire.htm", whatever happened. When no browser can show the page, the user is told where
// it is.
void ShowHelp();

// The folder of the pages shipped beside the program.
QString HelpFolder();

// Hands a document, folder or address to the desktop's "open". A path in the program's own form
// ("c:\...") or relative to the current folder is resolved first. Returns a shell-like code:
// greater than 32 when the desktop accepted it, 2 (not found) otherwise. The show command is
// passed on for the callers' sake and has no meaning here.
int ShellOpen(const QString &target, int showCommand);

}   // namespace app
