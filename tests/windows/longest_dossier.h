// The dossier of the longest values the program's own texts meet: a year from July to June
// ("2025-26" in the titles), pieces in October, November and December with four-digit numbers,
// the largest amounts and labels of 30 characters, every account's label 30 characters long, and
// the bank account under reconciliation with four statements and a line of every status.
#pragma once

#include "support/dossier_fixture.h"

namespace windowstest {

// The month the entry windows open on in that dossier: December 2025, the last of the months
// whose number has two digits.
inline constexpr int LongestMonth = 12;
inline constexpr int LongestMonthYear = 2025;

// Turns the open dossier of a DossierFixture (working year 1) into that dossier; the windows then
// open on December 2025 (PrepareFor) and the bank dialogs on the reconciled account.
void MakeLongestDossier();

// Every window registered, on that dossier; the windows open on March 2012 again afterwards.
class LongestDossierFixture : public testsupport::DossierFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

}   // namespace windowstest
