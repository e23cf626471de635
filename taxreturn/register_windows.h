// The 2035-A and balance windows in the program's window registry.
#pragma once

namespace taxreturn {

// Registers every window of this folder under its name (app/window_registry.h): L2035 (the line
// list, also the account dialog's line picker), V2035, Vbal and Vbali.
void RegisterWindows();

}   // namespace taxreturn
