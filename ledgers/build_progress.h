// How far a long grid build has gone, for the window's progress bar: the journal and the account
// detail walk the year in date order and report the month reached; the general ledgers walk the
// chart and report the accounts done. The window repaints its bar and stays responsive at each
// report; a build without a window reports to nobody.
#pragma once

#include <QDate>
#include <functional>

namespace ledgers {

class BuildProgress {
public:
    // report(value, maximum), called when the value changes.
    using Report = std::function<void(int value, int maximum)>;

    BuildProgress() = default;
    explicit BuildProgress(Report report) : report_(std::move(report)) {}

    // The range of dates the walk goes through (the fiscal year): AtDate reports days.
    void SetDates(const QDate &first, const QDate &last);
    void AtDate(const QDate &date);
    // A count of things done out of a total.
    void AtCount(int done, int total);

private:
    void report(int value, int maximum);

    Report report_;
    QDate first_, last_;
    int lastValue_ = -1;
};

} // namespace ledgers
