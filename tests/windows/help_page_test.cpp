// The help page each window leaves for the next help request: the windows with a page of their
// own set it when they load, the other grid windows and the dossier choice empty it, the lists'
// closing buttons empty it, and an edit dialog's "?" opens the page its caller left.
#include "window_table.h"

#include "app/state.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/system/hooks.h"
#include "program/all_windows.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"

#include <QHash>
#include <algorithm>

namespace {

// A marker page set before each check, so a window that leaves the page alone can be told apart
// from one that empties it or sets its own.
const QString Before = QStringLiteral("avant.htm");

class HelpPageFixture : public testsupport::DossierFixture {
protected:
    // Each window is registered so it can be opened by name, and the document hook is replaced.
    // Every page the help opens is recorded in opened_ and reported as opened, and nothing is
    // launched.
    void SetUp() override
    {
        DossierFixture::SetUp();
        program::RegisterEveryWindow();
        platform::hooks().openDocument = [this](const QString &target) {
            opened_ << target;
            return true;
        };
    }

    // The targets in the order they were opened; only the edit dialog test reads them.
    QStringList opened_;
};

// Returns the first command button among all the window's descendants whose caption matches
// exactly, or nullptr when there is none.
platform::CommandButton *Button(QWidget *window, const QString &caption)
{
    for (auto *b : window->findChildren<platform::CommandButton *>()) {
        if (b->Caption() == caption)
            return b;
    }
    return nullptr;
}

TEST_F(HelpPageFixture, EachWindowSetsEmptiesOrKeepsThePageWhenItLoads)
{
    const QString entry = QStringLiteral("saisie-ecritures.htm");
    // The page expected once each window has loaded. A window missing from this table must keep
    // Before: value(name, Before) gives "avant.htm" for it, while "Vbal" must give an empty page.
    const QHash<QString, QString> atLoad = {
        {QStringLiteral("Fsm"), entry},
        {QStringLiteral("Fsmb"), entry},
        {QStringLiteral("Fsais"), entry},
        {QStringLiteral("Secr"), entry},
        {QStringLiteral("Lect"), QStringLiteral("piece-modele.htm")},
        {QStringLiteral("Plancp"), QStringLiteral("plan-comptable.htm")},
        {QStringLiteral("Lexo"), QStringLiteral("exercice-comptable.htm")},
        {QStringLiteral("L2035"), QString()},
        {QStringLiteral("V2035"), QString()},
        {QStringLiteral("Vbal"), QString()},
        {QStringLiteral("Vbali"), QString()},
        {QStringLiteral("Vgl"), QString()},
        {QStringLiteral("Vglm"), QString()},
        {QStringLiteral("Vjour"), QString()},
        {QStringLiteral("Vcomptd"), QString()},
        {QStringLiteral("Frapb1"), QString()},
        {QStringLiteral("frmdos"), QString()},
    };
    for (const QString &name : windowstest::WindowsToCheck()) {
        SCOPED_TRACE(name.toStdString());
        // This value stays if the callback never runs, so a window that fails to open fails the
        // comparison instead of passing by chance.
        QString loaded = QStringLiteral("not shown");
        app::St().HelpPage = Before;
        // The callback runs while the window is open, so it reads the page that the window's load
        // code left.
        windowstest::OpenWindow(name, [&loaded](QWidget &) { loaded = app::St().HelpPage; });
        // Any other window keeps the page its caller left.
        EXPECT_EQ(loaded, atLoad.value(name, Before));
    }
}

TEST_F(HelpPageFixture, TheListsClosingButtonsEmptyThePage)
{
    struct Case {
        const char *window, *button;
    };
    const Case cases[] = {
        {"Lexo", "Annuler"}, {"Plancp", "Terminer"}, {"Lect", "Terminer"},   {"L2035", "Terminer"},
        {"Fsm", "Terminer"}, {"Fsmb", "Annuler"},    {"Frapb1", "Terminer"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.window);
        SCOPED_TRACE(name.toStdString());
        bool closed = false;
        windowstest::OpenWindow(name, [&c, &closed](QWidget &w) {
            // The page is reset after the window has loaded. Several of these windows set their
            // own page when they load, so an empty page afterwards can come only from the button.
            app::St().HelpPage = Before;
            platform::CommandButton *button = Button(&w, QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            button->click();
            // Read inside the callback, while the window object is still there to ask.
            closed = w.isHidden();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(app::St().HelpPage, QString());
    }
}

TEST_F(HelpPageFixture, TheWorkspaceEmptiesThePageAtLoadOnItsDetailButtonAndOnTerminer)
{
    const QList<windowstest::Dialog> dialogs = windowstest::Dialogs();
    // The workspace is taken from the dialog table by name, so it opens with the same preparation
    // as the other dialogs.
    const auto workspace = std::find_if(dialogs.begin(), dialogs.end(), [](const auto &d) {
        return QLatin1String(d.name) == QLatin1String("Frapb2");
    });
    ASSERT_NE(workspace, dialogs.end());
    windowstest::PrepareDialogs();
    // Set before opening; the first check inside the callback shows that the load emptied it.
    app::St().HelpPage = Before;
    windowstest::OpenDialog(*workspace, [](platform::Form &w) {
        app::AppState &s = app::St();
        EXPECT_EQ(s.HelpPage, QString());
        // The detail button empties it whichever way it turns the detail.
        for (const QString &caption :
             {QStringLiteral("Masquer le détail"), QStringLiteral("Accèder au détail"),
              QStringLiteral("Terminer")}) {
            SCOPED_TRACE(caption.toStdString());
            platform::CommandButton *button = Button(&w, caption);
            ASSERT_NE(button, nullptr);
            // Reset before each click, so each button is judged on its own.
            s.HelpPage = Before;
            button->click();
            EXPECT_EQ(s.HelpPage, QString());
        }
    });
}

// The edit dialog has no page of its own: its "?" opens the one its list set, then the summary.
TEST_F(HelpPageFixture, AnEditDialogShowsItsCallersPageThenTheSummary)
{
    testsupport::ScriptedUi ui;
    // The edit dialog's script runs when it is shown. By the checks below, the first "?" opens the
    // list's page and the second opens the summary.
    ui.onShow(QStringLiteral("plancpm"), [](QWidget *w) {
        Button(w, QStringLiteral("?"))->click();
        Button(w, QStringLiteral("?"))->click();
        Button(w, QStringLiteral("Annuler"))->click();
    });
    windowstest::OpenWindow(
        QStringLiteral("Plancp"),
        [](QWidget &w) {
            // "Ajouter" opens the edit dialog, whose script runs at once; "Terminer" then closes
            // the list.
            Button(&w, QStringLiteral("Ajouter"))->click();
            Button(&w, QStringLiteral("Terminer"))->click();
        },
        ui);
    // Exactly two documents: one for each "?" click.
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_TRUE(opened_[0].endsWith(QLatin1String("/help/plan-comptable.htm")))
        << opened_[0].toStdString();
    EXPECT_TRUE(opened_[1].endsWith(QLatin1String("/help/sommaire.htm")))
        << opened_[1].toStdString();
}

}   // namespace
