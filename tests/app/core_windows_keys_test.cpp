// The first windows by the keyboard: after a good login "Go !" takes the focus and Enter presses
// it; Enter stores the password being defined and chooses the selected dossier; the close boxes
// of the password definition and of the dossier edit do what "Annuler" does.
#include "app/password.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/login_window.h"
#include "app/windows/welcome_window.h"
#include "control_base_fixture.h"
#include "platform/db/recordset.h"
#include "support/dossier_builder.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QSignalSpy>

namespace {

using app::St;
using testsupport::Type;
using testsupport::WaitUntil;

using KeyWindows = apptest::ControlBaseFixture;

// Drives the first windows by keyboard only. After a good login, Accueil gives "Go !" both the
// focus and the default role, so Enter goes on. Enter in the password definition box Frmmp stores
// the password and closes it. The title bar close box of Frmmp and of the dossier edit frmdosm
// leaves DialogResult false, as "Annuler" does. Enter in the dossier list presses OK once. The
// modal windows are scripted through ScriptedUi onShow callbacks.
TEST_F(KeyWindows, AfterAGoodLoginGoTakesTheFocusAndEnterPressesIt)
{
    // One agent row holds the hash of "BON", and the login types "bon".
    auto &agent = *St().RsAgent;
    agent.AddNew();
    agent.SetField(QStringLiteral("mpp"), app::HashPassword(QStringLiteral("BON")));
    agent.Update();

    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::frmLogin *>(widget);
        Type(w.txtPassword, QStringLiteral("bon"));
        QTest::keyClick(w.txtPassword, Qt::Key_Return);
    });
    ui.onShow(QStringLiteral("Accueil"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::Accueil *>(widget);
        // Go is enabled only once the login has succeeded, so the focus is checked after that.
        WaitUntil([&w] { return w.Command1->Enabled(); });
        EXPECT_EQ(w.focusWidget(), w.Command1) << "the focus is not on \"Go !\"";
        EXPECT_TRUE(w.Command1->Default());
        // If no widget has the focus, the key goes to the window. A missing focus then shows as a
        // failed check, not as a key sent to nothing.
        QWidget *focus = w.focusWidget() ? w.focusWidget() : &w;
        QTest::keyClick(focus, Qt::Key_Return);
        // Hiding the window if Enter did not close it lets the modal Show below return.
        if (w.isVisible())
            w.Hide();
    });
    St().DialogResult = false;
    app::Accueil welcome;
    welcome.Show(platform::Form::Modal);
    EXPECT_TRUE(St().DialogResult) << "Enter did not go on";
}

TEST_F(KeyWindows, EnterStoresTheDefinedPasswordAndTheCloseBoxCancels)
{
    {
        app::Frmmp w;
        w.Show(platform::Form::Modeless);
        St().DialogResult = false;
        Type(w.Text1, QStringLiteral("abc"));
        // Enter in the box alone stores the password: one agent row and a true result.
        QTest::keyClick(w.Text1, Qt::Key_Return);
        EXPECT_TRUE(w.isHidden());
        EXPECT_TRUE(St().DialogResult);
        EXPECT_EQ(St().RsAgent->RecordCount(), 1);
    }
    app::Frmmp definition;
    app::frmdosm edit;
    for (platform::Form *w :
         {static_cast<platform::Form *>(&definition), static_cast<platform::Form *>(&edit)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        St().AddMode = true;
        w->Show(platform::Form::Modeless);
        // The result is preset true, so only the close box can make it false.
        St().DialogResult = true;
        // ASSERT, because the next line dereferences the close command.
        ASSERT_TRUE(w->CloseCommand());
        EXPECT_EQ(w->CloseCommand()->text(), QStringLiteral("Annuler"));
        w->close();   // the title bar's close box
        EXPECT_TRUE(w->isHidden());
        EXPECT_FALSE(St().DialogResult);
    }
}

TEST_F(KeyWindows, EnterInTheDossierChoicePressesOk)
{
    testsupport::AddDossierRow(QStringLiteral("D1"), QStringLiteral("CABINET DURAND"));
    testsupport::ScriptedUi ui;
    app::frmdos w;
    w.Show(platform::Form::Modeless);
    WaitUntil([&w] { return w.Command1->Enabled(); });   // the first dossier is selected
    // Counts the clicks on OK, so a single Enter must give exactly one.
    QSignalSpy ok(w.Command1, &QAbstractButton::clicked);
    // The window is activated so that the key events reach its list.
    testsupport::Activate(w);
    w.List1->setFocus();
    QTest::keyClick(w.List1, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    w.Unload();
}

}   // namespace
