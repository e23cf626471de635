// Leaving a window: the caller's Show returns with DialogResult as the window left it, and the
// help page is emptied only by a leave that says so (the grid windows' among them).
#include "app/state.h"
#include "app/ui/grid_window.h"
#include "app/ui/leave.h"
#include "support/scripted_ui.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class Grid : public app::ui::GridWindow {
    Q_OBJECT

public:
    using app::ui::GridWindow::Leave;
};

TEST(Leave, ShowReturnsWithTheResultAndTheHelpPageOnlyAGridOrClearingLeaveEmpties)
{
    using LeaveFn = std::function<void(platform::Form &, bool)>;
    struct Case {
        const char *name;
        LeaveFn leave;
        bool helpKept;
    };
    const Case cases[] = {
        {"Leave", app::ui::Leave, true},
        {"LeaveClearingHelp", app::ui::LeaveClearingHelp, false},
        {"GridWindow::Leave",
         [](platform::Form &w, bool result) { static_cast<Grid &>(w).Leave(result); }, false},
    };
    app::AppState &s = app::St();
    for (const Case &c : cases) {
        for (const bool result : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << result);
            testsupport::ScriptedUi ui;
            Grid window;
            window.setObjectName(QStringLiteral("Dialog"));
            ui.onShow("Dialog", [&](QWidget *) {
                s.HelpPage = QStringLiteral("saisie-ecritures.htm");
                s.DialogResult = !result;
                c.leave(window, result);
            });
            window.Show(platform::Form::Modal);
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(s.DialogResult, result);
            EXPECT_EQ(s.HelpPage, c.helpKept ? QStringLiteral("saisie-ecritures.htm") : QString());
        }
    }
    s.HelpPage.clear();
    s.DialogResult = false;
}

}   // namespace

#include "ui_leave_test.moc"
