// The progress bar of a long build.
#include "app/ui/bar_progress.h"

#include "platform/forms/labels.h"

#include <QCoreApplication>

namespace app::ui {

namespace {

// How often the bar is set during a build (more often than the eye follows), and how often the
// window answers the window system.
constexpr qint64 ShowEveryMs = 20;
constexpr qint64 EventsEveryMs = 50;

}   // namespace

BarProgress::BarProgress(platform::ProgressBar *bar)
    : bar_(bar), progress_([this](int value, int maximum) { show(value, maximum); })
{
    bar_->SetMin(0);
    bar_->SetValue(0);
    bar_->setVisible(true);
    sinceShown_.start();
    sinceEvents_.start();
}

BarProgress::~BarProgress()
{
    bar_->setVisible(false);
}

void BarProgress::show(int value, int maximum)
{
    if (value != 0 && value != maximum && sinceShown_.elapsed() < ShowEveryMs)
        return;
    sinceShown_.restart();
    bar_->SetMax(maximum);
    bar_->SetValue(value);
    if (sinceEvents_.elapsed() < EventsEveryMs)
        return;
    // Paint the window and answer the window system; clicks and keys wait for the end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.restart();
}

}   // namespace app::ui
