// The days a fiscal year runs over.
#include "app/fiscal_period.h"

namespace app {

YearDays DaysOfYear(int startMonth, int startYear, int endMonth, int endYear)
{
    const QDate first(startYear, startMonth, 1);
    const QDate endMonthFirst(endYear, endMonth, 1);
    if (!first.isValid() || !endMonthFirst.isValid())
        return {};
    return {first, endMonthFirst.addDays(endMonthFirst.daysInMonth() - 1)};
}

}   // namespace app
