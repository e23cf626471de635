// The months of a fiscal year.
#include "entry/year_months.h"

#include "app/fields.h"
#include "platform/db/recordset.h"

namespace entry {

QList<JournalMonth> YearMonths(int firstMonth, int firstYear, int lastMonth, int lastYear)
{
    QList<JournalMonth> months;
    const JournalMonth last{lastMonth, lastYear};
    JournalMonth m{firstMonth, firstYear};
    // The start month is checked after construction: outside 1 to 12 gives an empty list.
    if (firstMonth < 1 || firstMonth > 12)
        return months;
    // Stops at the last month or at MostMonthsListed entries, whichever comes first; a last month
    // before the first yields an empty list.
    while (months.size() < MostMonthsListed && m <= last) {
        months.append(m);
        // Month 12 rolls to month 1 of the next year: months 11 to 2 list 11, 12, 1, 2.
        if (++m.month == 13) {
            m.month = 1;
            ++m.year;
        }
    }
    return months;
}

QList<JournalMonth> YearMonths(const platform::db::Recordset &exo)
{
    return YearMonths(int(exo.Int(fields::moisd)), int(exo.Int(fields::And)),
                      int(exo.Int(fields::moisf)), int(exo.Int(fields::anf)));
}

QString MonthEntryText(const JournalMonth &m)
{
    // The dash is preceded by two blanks and followed by two, the one inside the literal and the
    // added character.
    return QString::number(m.month) + QStringLiteral("  - ") + QLatin1Char(' ')
           + QString::number(m.year);
}

bool IsExpenses(const QString &journalCode)
{
    return journalCode == QLatin1String("DP");
}

}   // namespace entry
