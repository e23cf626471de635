// The shared plumbing of the grid windows: the GridReady, Redraw and re-entry guards, and load
// steps whose errors are reported instead of leaving an empty grid.
#include "app/ui/grid_guards.h"
#include "app/ui/grid_window.h"
#include "app/ui/load_step.h"
#include "platform/grid/flexgrid.h"
#include "support/scripted_ui.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using app::ui::GridBusy;
using app::ui::LoadStep;
using app::ui::RedrawOff;
using app::ui::ReentryGuard;

TEST(GridGuards, GridReadyAndRedrawComeBackWhenTheWorkFails)
{
    bool ready = true;
    platform::FlexGrid grid;
    try {
        GridBusy busy(ready);
        RedrawOff frozen(grid);
        EXPECT_FALSE(ready);
        EXPECT_FALSE(grid.Redraw());
        throw std::runtime_error("the build failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(ready);
    EXPECT_TRUE(grid.Redraw());

    // A grid the first load left unready becomes ready after a guarded rebuild.
    ready = false;
    {
        GridBusy busy(ready);
    }
    EXPECT_TRUE(ready);
}

TEST(GridGuards, InnerGuardsBehaveLikeTheHandlersTheyStandFor)
{
    // GridReady: an inner handler makes the grid ready when it ends, as the outer one's later
    // steps (a click shown after the rebuild) expect; Done() ends the guard early, once.
    bool ready = true;
    {
        GridBusy outer(ready);
        {
            GridBusy inner(ready);
            EXPECT_FALSE(ready);
        }
        EXPECT_TRUE(ready);
        GridBusy again(ready);
        again.Done();
        EXPECT_TRUE(ready);
        ready = false;   // the handler itself turns it off again: Done() left nothing behind
    }
    EXPECT_TRUE(ready);

    // Redraw: an inner build leaves drawing suspended for the outer one.
    platform::FlexGrid grid;
    {
        RedrawOff outer(grid);
        {
            RedrawOff inner(grid);
        }
        EXPECT_FALSE(grid.Redraw());
        outer.Done();
        EXPECT_TRUE(grid.Redraw());
        grid.SetRedraw(false);
    }
    EXPECT_FALSE(grid.Redraw()) << "a guard that is done puts nothing back twice";
}

TEST(GridGuards, ReentryGuardSeesTheHandlerBelowItself)
{
    bool running = false;
    int depth = 0;
    std::function<void()> handler = [&] {
        ReentryGuard guard(running);
        if (guard.Reentered())
            return;
        ++depth;
        handler();   // the handler's own Row change raises it again
    };
    handler();
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(running);

    try {
        ReentryGuard guard(running);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(running) << "an error in the handler leaves it callable";
}

TEST(LoadSteps, AFailingStepIsReportedAndTheNextStepsRun)
{
    testsupport::ScriptedUi ui;
    ui.expectUnexpectedError();
    QStringList ran;
    LoadStep([] { throw std::runtime_error("no such table: exo"); });
    LoadStep([&ran] { ran << "next"; });
    EXPECT_EQ(ui.unexpectedErrors(), QStringList{"no such table: exo"});
    EXPECT_EQ(ran, QStringList{"next"});

    // The end of the program is never taken for a failing step.
    EXPECT_THROW(LoadStep([] { throw platform::ProgramEnded(0); }), platform::ProgramEnded);
}

// A list window whose list cannot be read.
class BrokenList : public app::ui::GridWindow {
    Q_OBJECT

public:
    platform::FlexGrid grid;

protected:
    void Form_Load() override
    {
        GridBusy busy(GridReady);
        LoadStep([this] {
            RedrawOff frozen(grid);
            grid.SetRows(5);
            throw std::runtime_error("database disk image is malformed");
        });
    }
};

TEST(LoadSteps, AWindowWhoseListFailsSaysSoAndStillAnswers)
{
    testsupport::ScriptedUi ui;
    ui.expectUnexpectedError();
    BrokenList w;
    w.Load();
    EXPECT_EQ(ui.unexpectedErrors(), QStringList{"database disk image is malformed"});
    EXPECT_TRUE(w.GridReady);
    EXPECT_TRUE(w.grid.Redraw());
}

TEST(LoadSteps, AnErrorNobodyExpectedFailsTheTest)
{
    // Outside a ScriptedUi the test program's own handler fails the running test.
    EXPECT_NONFATAL_FAILURE(LoadStep([] { throw std::runtime_error("lost"); }),
                            "unexpected error reported: lost");
}

}   // namespace

#include "ui_grid_window_test.moc"
