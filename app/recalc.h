// Recalculation of totals: rebuilds, from the entry lines alone, the account totals (soldcpt) of
// every fiscal year of the open dossier and the counts nbec, nbpiece of every year (exo); the
// piece counters pinumd, pinumr rise to the highest number the lines bear and never go below
// what the year holds. In one transaction: it is all rebuilt or nothing changes.
#pragma once

#include "platform/system/write_back.h"

#include <QList>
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

// An account whose stored totals of a year differ from those its lines give.
struct TotalOffItsLines {
    qint64 numex = 0;
    QString numcp;
};

// The accounts of the open dossier whose stored totals (soldcpt) differ from those the lines
// give, read without writing, in year then account order: an account with lines but no stored
// row counts only where `storedWhole` (no row of the totals was lost). None when a line gives no
// total (the recalculation tells it). Reads RsSoldcpt and RsEcr, left on their first index.
QList<TotalOffItsLines> TotalsOffTheirLines(bool storedWhole);

// Runs on RsSoldcpt, RsExo and RsEcr of the open dossier; `advance` is called once per soldcpt
// row deleted and once per line replayed. Afterwards RsExo is back on the row it was on, RsEcr is
// on ecr01 and CurrentFiscalYear is unchanged.
Recalculation RecalculateTotals(const std::function<void()> &advance = {});

}   // namespace app
