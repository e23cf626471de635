// The program's start: the library object, the base folder, the control database, then the
// welcome and login, the dossier choice and the main window, each handing over through
// DialogResult.
#pragma once

namespace app {

class Fcpt;

// The entry point's work. Returns the main window when the start went as far as showing it
// (the event loop then runs until it unloads), nullptr when the program is to end.
Fcpt *Main();
// Called by Main once the control database (or its template) is known to be there.
Fcpt *StartApplication();

}   // namespace app
