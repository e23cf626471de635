// The grid windows' scoped guards for GridReady, Redraw and re-entry.
#include "app/ui/grid_guards.h"

#include "platform/grid/flexgrid.h"

namespace app::ui {

RedrawOff::RedrawOff(platform::FlexGrid &grid) : grid_(grid), previous_(grid.Redraw())
{
    grid_.SetRedraw(false);
}

void RedrawOff::Done()
{
    if (!done_)
        grid_.SetRedraw(previous_);
    done_ = true;
}

ReentryGuard::ReentryGuard(bool &running) : running_(running), reentered_(running)
{
    running_ = true;
}

ReentryGuard::~ReentryGuard()
{
    if (!reentered_)
        running_ = false;
}

}   // namespace app::ui
