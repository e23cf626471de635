// The year's totals of the accounts as the 2035-A and the balance read them: the year's rows of
// soldcpt read in one walk, amounts in whole cents (64 bits), and the sign an account brings to
// the return.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace taxreturn {

struct YearTotals {
    qint64 debit = 0;    // cents
    qint64 credit = 0;   // cents
    bool IsZero() const { return debit == 0 && credit == 0; }
};

// The totals of every account that has a soldcpt row in a year; a missing debit or credit reads
// 0. Accounts are found as the table's key finds them, without regard to case.
class YearTotalsTable {
public:
    // Walks the year's rows of RsSoldcpt (index soldcpt01, which it leaves set).
    static YearTotalsTable Read(int year);
    // None when the account has no totals that year.
    std::optional<YearTotals> Find(const QString &account) const;

private:
    QHash<QString, YearTotals> totals_;
};

// What an account brings to the 2035-A: an expense account (number beginning with "6") its debit
// minus its credit, any other account its credit minus its debit.
qint64 ReturnAmount(const QString &account, const YearTotals &totals);

// Cents to whole euros, halves upward (toward plus infinity): 1234.50 -> 1235, -2.50 -> -2,
// -2.51 -> -3.
qint64 RoundToEuros(qint64 cents);

// The pseudo-account of the balance that shows the year's result.
inline constexpr const char *ResultAccount = "8RESULTAT";

}   // namespace taxreturn
