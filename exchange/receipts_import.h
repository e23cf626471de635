// The import pass of the receipts import: the lines of a file that the check pass has just passed
// become draft entry lines of journal "RC" of the working year, piece by piece under the year's
// next receipts numbers, with their account totals and, on an account under reconciliation, their
// starting bank fields. Lines paid in another fiscal year are left out and their pieces take no
// number. Everything is written in one transaction with the year's receipts counter: all of it or
// nothing.
#pragma once

#include "exchange/receipts_check.h"

#include <QString>

namespace exchange {

struct ReceiptsImport {
    bool written = false;
    int pieces = 0;       // pieces written
    int lines = 0;        // lines written
    int firstPiece = 0;   // numbers the written pieces took (0 when none)
    int lastPiece = 0;
    QString error;   // why nothing was written
    // The dossier refused the write before anything reached it, and the user was told so then.
    bool refusalTold = false;
};

// Writes the lines of `check`, which must have passed, into the working year (CurrentFiscalYear,
// current row of RsExo). Leaves RsEcr on the last line written.
ReceiptsImport ImportReceipts(const ReceiptsCheck &check);

// What the user is told of an import: what was written, or that nothing was and why; empty when
// the refusal was told already.
QString ImportMessage(const ReceiptsImport &result);

}   // namespace exchange
