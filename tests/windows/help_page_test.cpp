// The help page each window leaves for the next help request: the windows with a page of their
// own set it when they load, the other grid windows and the dossier choice empty it, the lists'
// closing buttons empty it, and an edit dialog's "?" opens the page its caller left.
#include "window_table.h"

#include "app/state.h"
#include "app/ui/grid_window.h"
#include "app/window_registry.h"
#include "bankrec/workspace_window.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/system/hooks.h"
#include "program/all_windows.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"

#include <QHash>
#include <QTest>

namespace {

const QString Before = QStringLiteral("avant.htm");

class HelpPageFixture : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        program::RegisterEveryWindow();
        platform::hooks().openDocument = [this](const QString &target) {
            opened_ << target;
            return true;
        };
    }

    QStringList opened_;
};

platform::CommandButton *Button(QWidget *window, const QString &caption)
{
    for (auto *b : window->findChildren<platform::CommandButton *>()) {
        if (b->Caption() == caption)
            return b;
    }
    return nullptr;
}

void WaitForGrid(QWidget *window)
{
    if (auto *list = qobject_cast<app::ui::GridWindow *>(window)) {
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->GridReady; }, 5000));
    }
}

void HideIfShown(QWidget *window)
{
    if (window->isHidden())
        return;
    if (auto *form = qobject_cast<platform::Form *>(window))
        form->Hide();
    else
        window->hide();
}

TEST_F(HelpPageFixture, EachWindowSetsEmptiesOrKeepsThePageWhenItLoads)
{
    const QString entry = QStringLiteral("saisie-ecritures.htm");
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
        QString loaded = QStringLiteral("not shown");
        testsupport::ScriptedUi ui;
        ui.onShow(name, [&loaded](QWidget *w) {
            loaded = app::St().HelpPage;
            WaitForGrid(w);
            HideIfShown(w);
        });
        windowstest::PrepareFor(name);
        app::St().HelpPage = Before;
        app::ShowWindow(name);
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
        testsupport::ScriptedUi ui;
        ui.onShow(name, [&c, &closed](QWidget *w) {
            WaitForGrid(w);
            app::St().HelpPage = Before;
            platform::CommandButton *button = Button(w, QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            button->click();
            closed = w->isHidden();
            HideIfShown(w);
        });
        windowstest::PrepareFor(name);
        app::ShowWindow(name);
        EXPECT_TRUE(closed);
        EXPECT_EQ(app::St().HelpPage, QString());
    }
}

TEST_F(HelpPageFixture, TheWorkspaceEmptiesThePageAtLoadOnItsDetailButtonAndOnTerminer)
{
    app::AppState &s = app::St();
    s.RsCrab->AddNew();
    s.RsCrab->SetField(QStringLiteral("numex"), 1);
    s.RsCrab->SetField(QStringLiteral("numcp"), QStringLiteral("512100"));
    s.RsCrab->Update();
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    s.RsPlancpt->Seek(QStringLiteral("="), {QStringLiteral("512100"), QStringLiteral("9")});
    ASSERT_FALSE(s.RsPlancpt->NoMatch());

    s.HelpPage = Before;
    bankrec::Frapb2 w;
    w.Show(platform::Form::Modeless);
    EXPECT_EQ(s.HelpPage, QString());
    // The detail button empties it whichever way it turns the detail.
    for (const QString &caption :
         {QStringLiteral("Masquer le détail"), QStringLiteral("Accèder au détail"),
          QStringLiteral("Terminer")}) {
        SCOPED_TRACE(caption.toStdString());
        platform::CommandButton *button = Button(&w, caption);
        ASSERT_NE(button, nullptr);
        s.HelpPage = Before;
        button->click();
        EXPECT_EQ(s.HelpPage, QString());
    }
    w.Unload();
}

// The edit dialog has no page of its own: its "?" opens the one its list set, then the summary.
TEST_F(HelpPageFixture, AnEditDialogShowsItsCallersPageThenTheSummary)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("plancpm"), [](QWidget *w) {
        Button(w, QStringLiteral("?"))->click();
        Button(w, QStringLiteral("?"))->click();
        Button(w, QStringLiteral("Annuler"))->click();
    });
    ui.onShow(QStringLiteral("Plancp"), [](QWidget *w) {
        WaitForGrid(w);
        Button(w, QStringLiteral("Ajouter"))->click();
        Button(w, QStringLiteral("Terminer"))->click();
    });
    app::St().PickMode = false;
    app::ShowWindow(QStringLiteral("Plancp"));
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_TRUE(opened_[0].endsWith(QLatin1String("/help/plan-comptable.htm")))
        << opened_[0].toStdString();
    EXPECT_TRUE(opened_[1].endsWith(QLatin1String("/help/sommaire.htm")))
        << opened_[1].toStdString();
}

}   // namespace
