// The voucher entry's windows in the window registry: the month choosers, the month list and the
// validation windows (the entry window registers itself beside them).
#pragma once

namespace entry {

void RegisterWindows();

}   // namespace entry
