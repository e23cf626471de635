// The year's totals of the accounts as the 2035-A and the balance read them: one seek on soldcpt
// per account, amounts in whole cents (64 bits), and the sign an account brings to the return.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace taxreturn {

struct YearTotals {
    qint64 debit = 0;    // cents
    qint64 credit = 0;   // cents
    bool IsZero() const { return debit == 0 && credit == 0; }
};

// The soldcpt row of (year, account); none when the account has no totals that year. A missing
// debit or credit reads 0. Leaves RsSoldcpt on index soldcpt01.
std::optional<YearTotals> ReadYearTotals(int year, const QString &account);

// What an account brings to the 2035-A: an expense account (number beginning with "6") its debit
// minus its credit, any other account its credit minus its debit.
qint64 ReturnAmount(const QString &account, const YearTotals &totals);

// Cents to whole euros, halves upward (toward plus infinity): 1234.50 -> 1235, -2.50 -> -2,
// -2.51 -> -3.
qint64 RoundToEuros(qint64 cents);

// Account levels as stored in plancpt.pcniv: "9" is a detail account, the one level that takes
// entry lines.
bool IsDetailLevel(const QString &pcniv);

// The pseudo-account of the balance that shows the year's result.
inline constexpr const char *ResultAccount = "8RESULTAT";

} // namespace taxreturn
