// The months of the working fiscal year, in calendar order from its first month to its last, as
// the month choosers list them ("9  -  2024"), and the texts that name a journal.
#pragma once

#include <QList>
#include <QString>

namespace platform::db {
class Recordset;
}

namespace entry {

struct JournalMonth {
    int month = 0;   // 1 to 12
    int year = 0;
    bool operator==(const JournalMonth &) const = default;
    auto operator<=>(const JournalMonth &other) const
    {
        return year != other.year ? year <=> other.year : month <=> other.month;
    }
};

// A fiscal year never spans more than this many months; a row that would (or that ends before
// it starts) lists what fits, never more.
inline constexpr int MostMonthsListed = 25;

// The months from (firstMonth, firstYear) to (lastMonth, lastYear), both included.
QList<JournalMonth> YearMonths(int firstMonth, int firstYear, int lastMonth, int lastYear);
// The same for the exo row under the cursor (moisd, And, moisf, anf).
QList<JournalMonth> YearMonths(const platform::db::Recordset &exo);

// The entry of a month in the choosers' lists: "9  -  2024".
QString MonthEntryText(const JournalMonth &m);

// True for the expenses journal "DP"; every other code is the receipts journal.
bool IsExpenses(const QString &journalCode);

}   // namespace entry
