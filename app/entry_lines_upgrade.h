// The one-time upgrade of a dossier's entry lines, run when the structure upgrade has just given
// the dossier its payment-method table: from the user's six choices it fills the accounting
// date, validation date, piece reference, payment method, piece date and validated flag of every
// line of every fiscal year. Every line ends validated.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {
class Recordset;
}

namespace app {

struct OnceUpgradeChoices {
    std::optional<int> expenseMethod;   // payment-method code of expenses ("DP")
    std::optional<int> receiptMethod;   // of receipts ("RC")
    std::optional<int> expenseDelay;    // average payment delay in days
    std::optional<int> receiptDelay;
    std::optional<bool> estimatedDate;   // "Date estimée" (true) or "Date réelle" (false)
    std::optional<bool> validateToday;   // "Aujourd'hui" (true) or "Date saisie" (false)
};

// "4 Chèque": the code, one blank, the label; one per row of the payment-method cursor, in the
// order of its current index.
QStringList PaymentMethodEntries(platform::db::Recordset &methods);
// The code at the head of such an entry.
int PaymentMethodOfEntry(const QString &entry);
// "0  Jours" (when fromZero), then "1  Jours" to "120  Jours".
QStringList DelayEntries(bool fromZero);

// The message of the first missing choice, empty when all six are made.
QString MissingChoiceMessage(const OnceUpgradeChoices &choices);

// The accounting date estimated from a base date: 30 days later, moved on to a Monday.
QDate EstimatedAccountingDate(const QDate &base);

// Fills every line of `ecr` (walked once in ecr06 order, as that order stands when the walk
// begins) from complete choices. Leaves the cursor on ecr06, past its last line.
void FillEntryLines(platform::db::Recordset &ecr, const OnceUpgradeChoices &choices,
                    const QDate &today);

}   // namespace app
