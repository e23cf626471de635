// The year's totals of one account.
#include "taxreturn/account_totals.h"

#include "app/fields.h"
#include "app/money.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "refdata/account_rules.h"

namespace taxreturn {

// The walk starts at the first row with numex >= year and stops at the first row of another numex,
// so only that run of the year's rows is read.
YearTotalsTable YearTotalsTable::Read(int year)
{
    YearTotalsTable table;
    platform::db::Recordset &rs = app::Rs(app::St().RsSoldcpt);
    rs.SetIndex(QStringLiteral("soldcpt01"));
    const int numex = rs.FieldIndex(fields::numex);
    const int numcp = rs.FieldIndex(fields::numcp);
    const int debit = rs.FieldIndex(fields::debit);
    const int credit = rs.FieldIndex(fields::credit);
    const auto ofYear = [&](const platform::db::Recordset &r) {
        return r.FieldAt(numex).toLongLong() == year;
    };
    for (platform::db::Recordset &row : rs.RowsFrom(QStringLiteral(">="), {year}).While(ofYear)) {
        YearTotals totals;
        // A Null debit or credit keeps 0. Keys are upper-cased, and a later row of the same
        // account replaces the earlier one.
        if (row.FieldAt(debit).isValid())
            totals.debit = row.CentsAt(debit);
        if (row.FieldAt(credit).isValid())
            totals.credit = row.CentsAt(credit);
        table.totals_.insert(row.TextAt(numcp).toUpper(), totals);
    }
    return table;
}

std::optional<YearTotals> YearTotalsTable::Find(const QString &account) const
{
    // Upper-cased to match the keys Read stored.
    const auto it = totals_.constFind(account.toUpper());
    if (it == totals_.constEnd())
        return std::nullopt;
    return *it;
}

qint64 ReturnAmount(const QString &account, const YearTotals &totals)
{
    // E.g. an expense account with debit 500 and credit 100 brings 400; a receipt account with the
    // same totals brings -400.
    if (refdata::IsExpenseAccount(account))
        return app::DiffCents(totals.debit, totals.credit);
    return app::DiffCents(totals.credit, totals.debit);
}

qint64 RoundToEuros(qint64 cents)
{
    // floor((cents + 50) / 100) with a division that rounds down for negative numbers too.
    const qint64 n = app::SumCents(cents, 50);
    // Traces: 123450 gives n 123500 and 1235; -250 gives n -200, remainder 0, -2; -251 gives n
    // -201, truncated q -2, remainder -1, so -3.
    qint64 q = n / 100;
    if (n % 100 < 0)
        --q;
    return q;
}

}   // namespace taxreturn
