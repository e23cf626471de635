// Recalculation of totals: rebuilds, from the entry lines alone, the account totals (soldcpt) of
// every fiscal year of the open dossier and the counters nbec, nbpiece, pinumd, pinumr of every
// year (exo), in one transaction: it is all rebuilt or nothing changes.
#pragma once

#include <QtGlobal>
#include <functional>

namespace app {

// The number of steps of the work: soldcpt rows plus ecr rows.
qint64 RecalculationSteps();

// Runs on RsSoldcpt, RsExo and RsEcr of the open dossier; `advance` is called once per soldcpt
// row deleted and once per line replayed. Afterwards RsExo is back on the row it was on, RsEcr is
// on ecr01 and CurrentFiscalYear is unchanged. False when it failed (nothing was changed).
bool RecalculateTotals(const std::function<void()> &advance = {});

}   // namespace app
