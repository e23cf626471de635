// The program's start: from a base folder to the main window through the welcome, the login, the
// password definition and the dossier choice, and the ways the start ends early.
#include "app/password.h"
#include "app/startup.h"
#include "app/window_registry.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/login_window.h"
#include "app/windows/main_window.h"
#include "app/windows/welcome_window.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QMenu>
#include <QPointer>

namespace {

using app::St;
using testsupport::Press;
using testsupport::Type;
using testsupport::WaitUntil;

// Each test starts from the base fixture with the core windows registered, before any call to
// app::Main shows a window by name.
class Startup : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        app::RegisterCoreWindows();
    }

    // Copies the two template databases into the base folder; after a completed first start they
    // are expected to be gone, replaced by tavctl.mdb and tavcptdb.mdb.
    void CopyTemplates()
    {
        CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctlvid.mdb")));
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
    }

    // The user of a first start: defines the password, logs in with it, goes on ("Go !" or
    // "Fermer" when welcomeGo is false), adds the dossier "AB1" and chooses it (or cancels).
    static void Script(testsupport::ScriptedUi &ui, bool welcomeGo, bool chooseDossier)
    {
        // Defines the password "secret"; the login later types " Secret ", with spaces and another
        // case, and the first test still reaches the main window, so the login accepts it.
        ui.onShow(QStringLiteral("Frmmp"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::Frmmp *>(widget);
            Type(w.Text1, QStringLiteral("secret"));
            Press(w.Command1);
        });
        ui.onShow(QStringLiteral("frmLogin"), [&ui](QWidget *widget) {
            auto &w = *qobject_cast<app::frmLogin *>(widget);
            // frmLogin is shown before Frmmp, so the login waits until the password window has
            // appeared and defined the password before it types and presses OK.
            WaitUntil([&ui] { return ui.shown().contains(QStringLiteral("Frmmp")); });
            Type(w.txtPassword, QStringLiteral(" Secret "));
            Press(w.cmdOK);
        });
        ui.onShow(QStringLiteral("Accueil"), [welcomeGo](QWidget *widget) {
            auto &w = *qobject_cast<app::Accueil *>(widget);
            // Command1 is pressed only once it is enabled; Command3 is the "Fermer" path taken
            // when welcomeGo is false.
            WaitUntil([&w] { return w.Command1->Enabled(); });
            Press(welcomeGo ? w.Command1 : w.Command3);
        });
        ui.onShow(QStringLiteral("frmdosm"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdosm *>(widget);
            // Typed in lower case; the first test expects the dossier code "AB1" and a folder of
            // that name.
            Type(w.Text1, QStringLiteral("ab1"));
            Type(w.Text3, QStringLiteral("Cabinet Lune"));
            Press(w.Command1);
        });
        ui.onShow(QStringLiteral("frmdos"), [chooseDossier](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdos *>(widget);
            // Waits 20 ms before pressing anything, then Command3 opens frmdosm to add the
            // dossier, and Command1 chooses it or Command2 cancels.
            QTest::qWait(20);
            Press(w.Command3);
            Press(chooseDossier ? w.Command1 : w.Command2);
        });
    }
};

TEST_F(Startup, AFirstStartFromTheTemplatesReachesTheMainWindow)
{
    CopyTemplates();
    testsupport::ScriptedUi ui;
    Script(ui, true, true);
    // Main runs the whole start and returns the main window, or null when the start ends early;
    // the QPointer turns null once the window is deleted.
    QPointer<app::Fcpt> main = app::Main();

    ASSERT_TRUE(main);
    EXPECT_TRUE(ui.messages().isEmpty());
    // Order of appearance: frmdos comes before frmdosm because frmdosm is opened from it.
    EXPECT_EQ(ui.shown(), QStringList({QStringLiteral("Accueil"), QStringLiteral("frmLogin"),
                                       QStringLiteral("Frmmp"), QStringLiteral("frmdos"),
                                       QStringLiteral("frmdosm")}));
    EXPECT_TRUE(main->isVisible());
    // The title carries the firm name typed into frmdosm.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Comptabilité Tavrin : Cabinet Lune"));
    EXPECT_FALSE(main->mnuvoir->menuAction()->isEnabled());
    EXPECT_TRUE(main->mnufic->menuAction()->isEnabled());
    EXPECT_DOUBLE_EQ(St().AppVersion, 4.02);
    EXPECT_TRUE(St().GenLib);
    EXPECT_EQ(St().DossierCode, QStringLiteral("AB1"));
    EXPECT_TRUE(St().DossierDbOpen);

    // The templates became the databases and went; the password is kept as its hash.
    for (const char *file : {"tavctl.mdb", "tavcptdb.mdb", "AB1/tavcptdb.mdb"})
        EXPECT_TRUE(QFile::exists(Base(QLatin1String(file)))) << file;
    for (const char *file : {"tavctlvid.mdb", "tavcptvid.mdb"})
        EXPECT_FALSE(QFile::exists(Base(QLatin1String(file)))) << file;
    // The password is checked through PasswordMatches against the stored value; it is matched as
    // "SECRET" although it was typed as "secret".
    auto &agent = *St().RsAgent;
    agent.MoveFirst();
    EXPECT_TRUE(app::PasswordMatches(agent.Text(QStringLiteral("mpp")), QStringLiteral("SECRET")));

    // Closing the main window ends the run: it unloads and goes.
    EXPECT_TRUE(main->close());
    // close() only schedules the deletion; delivering the deferred-delete events runs it, so the
    // pointer is null and both databases are closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
    EXPECT_FALSE(St().DossierDbOpen);
    EXPECT_FALSE(St().ControlDbOpen);
}

TEST_F(Startup, FermerOrACancelledChoiceEndsWithoutTheNextWindow)
{
    struct Case {
        bool welcomeGo;
        bool chooseDossier;
        const char *lastWindow;
    };
    // Fermer at the welcome ends with Frmmp as the last window shown; cancelling the choice ends
    // with frmdosm last, the dialog opened from frmdos.
    for (const Case c : {Case{false, true, "Frmmp"}, Case{true, false, "frmdosm"}}) {
        app::ResetState();
        CopyTemplates();
        testsupport::ScriptedUi ui;
        Script(ui, c.welcomeGo, c.chooseDossier);
        EXPECT_EQ(app::Main(), nullptr);
        EXPECT_EQ(ui.shown().last(), QLatin1String(c.lastWindow));
        EXPECT_TRUE(ui.messages().isEmpty());
        EXPECT_FALSE(St().DossierDbOpen);
        const auto windows = QApplication::topLevelWidgets();
        for (const QWidget *w : windows)
            EXPECT_FALSE(qobject_cast<const app::Fcpt *>(w)) << "a main window was made";
        // State is reset and the made databases and AB1 folder are removed, so the next case is
        // again a first start from the templates.
        app::ResetState();
        for (const char *file : {"tavctl.mdb", "tavcptdb.mdb"})
            QFile::remove(Base(QLatin1String(file)));
        QDir(Base(QStringLiteral("AB1"))).removeRecursively();
    }
}

TEST_F(Startup, ABaseFolderWithoutTheControlDatabaseEndsAtOnce)
{
    // Only the accounting template is present, with no control database, so Main returns null
    // before any window is shown and after one untitled message.
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
    testsupport::ScriptedUi ui;
    // The message names the folder as the file manager shows it.
    ui.expectMessage(QString::fromUtf8("La base de données Tavrin Tavctl.mdb n'est pas retrouvée "
                                       "dans ")
                     + QDir::cleanPath(Base())
                     + QString::fromUtf8(". La retrouver manuellement et la glisser dans un de "
                                         "ces répertoires"));
    EXPECT_EQ(app::Main(), nullptr);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_TRUE(ui.messages().at(0).title.isEmpty());
    EXPECT_FALSE(St().ControlDbOpen);
    // BaseFolder keeps this value rather than the test's base folder.
    EXPECT_EQ(St().BaseFolder, QStringLiteral("c:\\Tavrin-cpt\\"));
}

TEST_F(Startup, AnUnreadableControlDatabaseEndsTheProgram)
{
    // A 4096-byte tavctl.mdb that is not a database makes Main throw ProgramEnded after its
    // message, instead of returning null.
    WriteFile(Base(QStringLiteral("tavctl.mdb")), QByteArray(4096, 'x'));
    testsupport::ScriptedUi ui;
    ui.expectMessage(QString::fromUtf8(
        "Pb base de données tavtcl.mdb - illisible - procèder à une restauration"));
    EXPECT_THROW(app::Main(), platform::ProgramEnded);
    EXPECT_TRUE(ui.shown().isEmpty());
}

}   // namespace
