// The progress bar of a window during a long build: shown at the start, moved as the build
// reports its steps, hidden at the end, an error included. Meanwhile the window answers the
// window system now and then, so that it is seen working, but takes no input until the build
// ends.
//
// Painting the bar costs far more than a step of a build that walks a row: the bar is set to the
// step reached at most every few milliseconds, and always at its start and its end, so that a
// build of a few milliseconds pays nothing for its bar and a long one still moves it smoothly.
//
//   app::ui::BarProgress progress(Pgb);
//   rows = BuildSomething(year, progress.get());
#pragma once

#include "app/ui/build_progress.h"

#include <QElapsedTimer>

namespace platform {
class ProgressBar;
}

namespace app::ui {

class BarProgress {
public:
    // Shows the bar at 0.
    explicit BarProgress(platform::ProgressBar *bar);
    // Hides it.
    ~BarProgress();
    BarProgress(const BarProgress &) = delete;
    BarProgress &operator=(const BarProgress &) = delete;

    BuildProgress *operator->() { return &progress_; }
    BuildProgress *get() { return &progress_; }

private:
    void show(int value, int maximum);

    platform::ProgressBar *bar_;
    BuildProgress progress_;
    // Time since the bar was last set, and since the window last answered the window system.
    QElapsedTimer sinceShown_;
    QElapsedTimer sinceEvents_;
};

}   // namespace app::ui
