/*
 * Checks the window registry through ScriptedUi: an unknown name makes ShowWindow return false,
 * shows nothing and reports one unexpected error naming it, while a registered name runs its
 * opener once and reports nothing.
 */
#include "app/window_names.h"
#include "app/window_registry.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowRegistry, UnknownNameIsReportedAndShowsNothing)
{
    testsupport::ScriptedUi ui;
    ui.expectUnexpectedError();
    const QString unknown = QStringLiteral("Nowhere");
    ASSERT_FALSE(app::HasWindow(unknown));
    EXPECT_FALSE(app::ShowWindow(unknown));
    ASSERT_EQ(ui.unexpectedErrors().size(), 1);
    EXPECT_TRUE(ui.unexpectedErrors().first().contains(unknown));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST(WindowRegistry, KnownNameRunsItsOpenerAndReportsNothing)
{
    testsupport::ScriptedUi ui;
    int opened = 0;
    // The opener captures a local counter, so it is unregistered before the test returns.
    app::RegisterWindow(app::windows::Frs, [&opened] { ++opened; });
    EXPECT_TRUE(app::ShowWindow(app::windows::Frs));
    app::UnregisterWindow(app::windows::Frs);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ui.unexpectedErrors().isEmpty());
}

}   // namespace
