// Recalculation of totals: rebuilds, from the entry lines alone, the account totals (soldcpt) of
// every fiscal year of the open dossier and the counts nbec, nbpiece of every year (exo); the
// piece counters pinumd, pinumr rise to the highest number the lines bear and never go below
// what the year holds. In one transaction: it is all rebuilt or nothing changes.
#pragma once

#include "platform/system/write_back.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace app {

// The number of steps of the work: soldcpt rows plus ecr rows.
qint64 RecalculationSteps();

// How a recalculation went: done, or not done (nothing was changed), with the disk's cause of
// the failure when the disk explains it, or what in the lines stopped it, in the user's words
// ("l'écriture … porte le compte …"), when a line cannot give a total. `refusalTold`: the
// dossier refused the write and told the user why itself (found damaged).
struct Recalculation {
    bool done = false;
    std::optional<platform::WriteFault> fault;
    QString why;
    bool refusalTold = false;
    explicit operator bool() const { return done; }
};

// Runs on RsSoldcpt, RsExo and RsEcr of the open dossier; `advance` is called once per soldcpt
// row deleted and once per line replayed. Afterwards RsExo is back on the row it was on, RsEcr is
// on ecr01 and CurrentFiscalYear is unchanged.
Recalculation RecalculateTotals(const std::function<void()> &advance = {});

}   // namespace app
