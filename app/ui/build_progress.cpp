// Progress of a long build.
#include "app/ui/build_progress.h"

#include <algorithm>

namespace app::ui {

void BuildProgress::SetDates(const QDate &first, const QDate &last)
{
    first_ = first;
    last_ = last;
}

void BuildProgress::AtDate(const QDate &date)
{
    if (!report_ || !first_.isValid() || !last_.isValid() || !date.isValid())
        return;
    // Days counted inclusively, at least 1: in a 365-day year the tenth day gives 10 of 365; dates
    // before the first day give 0, after the last give the total.
    const int total = int(std::max<qint64>(1, first_.daysTo(last_) + 1));
    const int done = int(std::clamp<qint64>(first_.daysTo(date) + 1, 0, total));
    report(done, total);
}

void BuildProgress::AtCount(int done, int total)
{
    // The maximum is never below 1, so a zero total still reaches the bar with a usable range.
    if (report_)
        report(std::clamp(done, 0, std::max(total, 0)), std::max(total, 1));
}

void BuildProgress::SetSteps(int total)
{
    steps_ = 0;
    stepTotal_ = std::max(total, 1);
    // Reset to -1 so the 0 reported just below is not skipped as a repeat.
    lastValue_ = -1;
    if (report_)
        report(0, stepTotal_);
}

void BuildProgress::report(int value, int maximum)
{
    // A repeated value is dropped even when the maximum changed.
    if (value == lastValue_)
        return;
    lastValue_ = value;
    report_(value, maximum);
}

}   // namespace app::ui
