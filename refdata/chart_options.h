// The display options of the chart list are kept per dossier, on the current row of the control
// database's dossier table (RsDossier, fields bcheck1 to bcheck3).
#pragma once

#include "refdata/chart_of_accounts_grid.h"

namespace refdata {

// The options kept; an option never written reads as off.
ChartOptions StoredChartOptions();

// Keeps the options through the lock-waiting edit; a refused write is cancelled and thrown.
void SaveChartOptions(const ChartOptions &options);

}   // namespace refdata
