// Progress of a grid build.
#include "ledgers/build_progress.h"

#include <algorithm>

namespace ledgers {

void BuildProgress::SetDates(const QDate &first, const QDate &last)
{
    first_ = first;
    last_ = last;
}

void BuildProgress::AtDate(const QDate &date)
{
    if (!report_ || !first_.isValid() || !last_.isValid() || !date.isValid())
        return;
    // Days from first to last inclusive, at least 1: a year from 1 Jan to 31 Dec 2024 gives 366,
    // and a line of 1 Jan reports 1 of 366.
    const int total = int(std::max<qint64>(1, first_.daysTo(last_) + 1));
    const int done = int(std::clamp<qint64>(first_.daysTo(date) + 1, 0, total));
    report(done, total);
}

void BuildProgress::AtCount(int done, int total)
{
    if (report_)
        report(std::clamp(done, 0, std::max(total, 0)), std::max(total, 1));
}

void BuildProgress::report(int value, int maximum)
{
    // Lines of one date give the same value, so the bar moves only when the day changes.
    if (value == lastValue_)
        return;
    lastValue_ = value;
    report_(value, maximum);
}

} // namespace ledgers
