// The core windows show their texts whole in the program's font: the welcome window and the
// login, the password definition, the dossier list with long dossier names and its dialog, the
// identity, the print orientation, the backup, the recalculation, the upgrade's choices and the
// main window on a working year; and they keep their size and place while in use.
#include "app/password.h"
#include "app/window_registry.h"
#include "app/windows/backup_window.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/entry_lines_upgrade_window.h"
#include "app/windows/identity_window.h"
#include "app/windows/login_window.h"
#include "app/windows/main_window.h"
#include "app/windows/print_orientation_dialog.h"
#include "app/windows/recalc_window.h"
#include "app/windows/welcome_window.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"
#include "support/text_fit.h"
#include "support/ui_driver.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testsupport::ExpectTextsWhole;
using testsupport::Press;

class TextFit : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        // The per-user settings file of this test, never the user's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        DossierFixture::SetUp();
        testsupport::CreateGenLib();
        app::RegisterCoreWindows();
        testsupport::AddDossierRow(QStringLiteral("CAB2"),
                                   QStringLiteral("SCM CABINET DES TROIS RIVIERES"));
        auto &agent = *app::St().RsAgent;
        agent.AddNew();
        agent.SetField(QStringLiteral("mpp"), app::HashPassword(QStringLiteral("BON")));
        agent.Update();
    }

    // Shows a dialog that needs no caller, checks it, and hides it.
    template <class W>
    static void ExpectShownWhole()
    {
        W w;
        w.Load();
        w.show();
        const QRect frame = w.geometry();
        ExpectTextsWhole(&w);
        QTest::qWait(20);   // its timers, if any
        EXPECT_EQ(w.geometry(), frame) << w.metaObject()->className();
        w.Hide();
    }

private:
    QTemporaryDir settingsDir_;
};

TEST_F(TextFit, CoreWindowsShowTheirTextsWhole)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::frmLogin *>(widget);
        ExpectTextsWhole(&w);
        testsupport::Type(w.txtPassword, QStringLiteral("bon"));
        Press(w.cmdOK);
    });
    ui.onShow(QStringLiteral("Accueil"), [&ui](QWidget *widget) {
        auto &w = *qobject_cast<app::Accueil *>(widget);
        const QRect frame = w.geometry();
        testsupport::WaitUntil([&ui] { return ui.shown().contains(QStringLiteral("frmLogin")); });
        ExpectTextsWhole(&w);
        EXPECT_EQ(w.geometry(), frame);
        Press(w.Command1);
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Accueil")));

    ui.onShow(QStringLiteral("frmdosm"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::frmdosm *>(widget);
        QTest::qWait(20);
        ExpectTextsWhole(&w);
        Press(w.Command2);
    });
    ui.onShow(QStringLiteral("frmdos"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::frmdos *>(widget);
        QTest::qWait(20);   // the timer's first tick
        const QRect frame = w.geometry();
        for (int i = 0; i < w.List1->ListCount(); ++i) {
            w.List1->SetListIndex(i);
            ExpectTextsWhole(&w);
            EXPECT_EQ(w.geometry(), frame);
        }
        Press(w.Command4);
        Press(w.Command2);
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("frmdos")));

    ui.onShow(QStringLiteral("Fpl"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::Fpl *>(widget);
        ExpectTextsWhole(&w);
        Press(w.Command1);
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Fpl")));
    EXPECT_EQ(ui.shown(), (QStringList{"Accueil", "frmLogin", "frmdos", "frmdosm", "Fpl"}));

    ExpectShownWhole<app::Frmmp>();
    ExpectShownWhole<app::Frs>();
    ExpectShownWhole<app::Fsauv>();
    ExpectShownWhole<app::Csold>();
    ExpectShownWhole<app::Mnorme>();

    app::Fcpt main;
    main.show();
    ExpectTextsWhole(&main);
}

}   // namespace
