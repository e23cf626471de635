// The journals' and ledgers' windows in the program's window registry.
#pragma once

namespace ledgers {

// Registers every window of this folder under its name (app/window_registry.h): the journal
// "Vjour", the piece viewer "Vjourd", the general ledgers "Vgl" and "Vglm" and the account
// detail "Vcomptd".
void RegisterWindows();

}   // namespace ledgers
