// The exchange files' windows in the window registry.
#pragma once

namespace exchange {

void RegisterWindows();

}   // namespace exchange
