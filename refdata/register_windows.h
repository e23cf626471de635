// The reference data's windows in the program's window registry.
#pragma once

namespace refdata {

// Registers every window of this folder under its name (app/window_registry.h).
void RegisterWindows();

}   // namespace refdata
