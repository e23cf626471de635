// How far a long build has gone, for its window's progress bar. The journal and the account
// detail walk the year in date order and report the day reached; the general ledgers report the
// accounts done; the 2035-A and the balance step once per row they walk. A build reports to its
// window, which repaints its bar; a build without a window reports to nobody, at the cost of one
// test per step.
#pragma once

#include <QDate>
#include <functional>

namespace app::ui {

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
    // Steps of one row each, `total` of them: Step moves on by one, never beyond the total.
    void SetSteps(int total);
    void Step()
    {
        if (report_ && steps_ < stepTotal_)
            report(++steps_, stepTotal_);
    }

private:
    void report(int value, int maximum);

    Report report_;
    QDate first_, last_;
    int steps_ = 0;
    int stepTotal_ = 0;
    int lastValue_ = -1;
};

}   // namespace app::ui
