// The progress bar of a grid window during a long build: shown at the start, moved at each step
// the build reports (the window repaints meanwhile, so a person sees it working, but takes no
// input until the build ends), hidden at the end.
#pragma once

#include "ledgers/build_progress.h"

namespace platform {
class ProgressBar;
}

namespace ledgers {

class BarProgress {
public:
    // Shows the bar at 0.
    explicit BarProgress(platform::ProgressBar *bar);
    // Hides it.
    ~BarProgress();
    BarProgress(const BarProgress &) = delete;
    BarProgress &operator=(const BarProgress &) = delete;

    // Reports the dates reached within the working year (the current row of RsExo).
    void OverWorkingYear();

    BuildProgress *operator->() { return &progress_; }
    BuildProgress *get() { return &progress_; }

private:
    platform::ProgressBar *bar_;
    BuildProgress progress_;
};

} // namespace ledgers
