// The days a fiscal year runs over: from the first day of its start month to the last day of its
// end month. Its row (exo) holds the months and years; the windows read the period through
// refdata::PeriodOf, the repair's check of the books through this.
#pragma once

#include <QDate>

namespace app {

// First and last day; both null when the values make no period.
struct YearDays {
    QDate first;
    QDate last;
};
YearDays DaysOfYear(int startMonth, int startYear, int endMonth, int endYear);

}   // namespace app
