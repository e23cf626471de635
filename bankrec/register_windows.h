// The bank reconciliation's windows in the window registry.
#pragma once

namespace bankrec {

void RegisterWindows();

}   // namespace bankrec
