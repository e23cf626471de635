// The scripted user of the tests: scripts run when their window is shown, windows without one
// fail the test without blocking it, and message boxes are answered and recorded.
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "support/scripted_ui.h"

#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window with one button that opens another window (when next is set) and then hides.
class Step : public platform::Form {
    Q_OBJECT

public:
    platform::CommandButton *go = new platform::CommandButton("Go !", this);
    Step *next = nullptr;

    explicit Step(const QString &name)
    {
        setObjectName(name);
        connect(go, &platform::CommandButton::Click, this, [this] {
            if (next)
                next->Show();
            Hide();
        });
    }
};

void clickGo(QWidget *w)
{
    QTest::mouseClick(static_cast<Step *>(w)->go, Qt::LeftButton);
}

}   // namespace

TEST(ScriptedUi, ScriptsRunForTheirWindowsEvenNested)
{
    testsupport::ScriptedUi ui;
    Step accueil("Accueil");
    Step login("frmLogin");
    accueil.next = &login;
    ui.onShow("Accueil", clickGo);
    ui.onShow("frmLogin", clickGo);
    accueil.Show();
    EXPECT_EQ(ui.shown(), QStringList({"Accueil", "frmLogin"}));
    EXPECT_FALSE(accueil.isVisible());

    // A window without a name of its own is known by its class.
    platform::Form plain;
    ui.onShow("Form", [](QWidget *w) { w->hide(); });
    plain.Show();
    EXPECT_EQ(ui.shown().last(), QString("Form"));
}

TEST(ScriptedUi, WindowWithoutScriptOrLeftOpenFailsWithoutBlocking)
{
    testsupport::ScriptedUi ui;
    Step stray("Fpl");
    EXPECT_NONFATAL_FAILURE(stray.Show(), "window Fpl shown with no script");
    EXPECT_FALSE(stray.isVisible());

    ui.onShow("Fpl", [](QWidget *) {});
    EXPECT_NONFATAL_FAILURE(stray.Show(), "window Fpl still open after its script");
    EXPECT_FALSE(stray.isVisible());
}

TEST(ScriptedUi, MessagesAreAnsweredAndRecorded)
{
    using platform::MsgAnswer;
    using platform::MsgButtons;
    {
        testsupport::ScriptedUi ui;
        ui.expectMessage("fermer l'exercice en cours ?", MsgAnswer::No);
        EXPECT_EQ(platform::MsgBox("fermer l'exercice en cours ?", MsgButtons::YesNo),
                  MsgAnswer::No);
        // Past the script: OK or Yes.
        EXPECT_EQ(platform::MsgBox("Supprimer ?", MsgButtons::YesNo, "TAVRIN"), MsgAnswer::Yes);
        EXPECT_EQ(platform::MsgBox("mise à niveau Ok"), MsgAnswer::OK);
        EXPECT_EQ(ui.messageTexts(),
                  QStringList({"fermer l'exercice en cours ?", "Supprimer ?", "mise à niveau Ok"}));
        EXPECT_EQ(ui.messages()[1].title, "TAVRIN");
        EXPECT_EQ(ui.messages()[0].answer, MsgAnswer::No);

        ui.expectMessage("Continuer ?", MsgAnswer::Yes);
        EXPECT_NONFATAL_FAILURE(platform::MsgBox("Continue ?", MsgButtons::YesNo),
                                "unexpected message");
        ui.expectMessage("Terminé", MsgAnswer::No);
        EXPECT_NONFATAL_FAILURE(platform::MsgBox("Terminé"), "no button for the scripted answer");
    }
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedUi ui;
            ui.expectMessage("jamais montré");
        },
        "expected message not shown: jamais montré");
}

#include "forms_scripted_ui_test.moc"
