// The password's stored form, the login frmLogin, the password definition Frmmp and the welcome
// window Accueil around them.
#include "app/password.h"
#include "app/settings.h"
#include "app/windows/login_window.h"
#include "app/windows/welcome_window.h"
#include "control_base_fixture.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "support/failing_sync.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include "support/user_settings.h"
#include <utility>

namespace {

using app::St;
using testsupport::Press;
using testsupport::Type;
using testsupport::WaitUntil;

// Tests the stored form of passwords and the login, definition and welcome windows built on it.
// HashPassword gives a salted yescrypt string, and PasswordMatches accepts either a hash or a
// clear value, comparing clear values without their outer blanks. Login scripts run inside modal
// frmLogin and Accueil through ScriptedUi onShow callbacks. The fixture adds agent rows and reads
// back the first one. Disk faults are armed at the nth write after the password is typed, which
// shows that a refused write is reported with its cause and never loses a login. kIncorrect is the
// text of the wrong password refusal.
const QString kIncorrect = QStringLiteral("Mot de passe incorrect, recommencez!");

TEST(Password, HashIsSaltedYescryptAndClearValuesAreTrimmed)
{
    const QString a = app::HashPassword(QStringLiteral("AB C"));
    const QString b = app::HashPassword(QStringLiteral("AB C"));
    // "$y$" is the yescrypt crypt prefix. The two hashes of one password differ because each draws
    // its own salt.
    EXPECT_TRUE(a.startsWith(QStringLiteral("$y$"))) << a.toStdString();
    EXPECT_GT(a.size(), 6);
    EXPECT_NE(a, b);   // salted
    EXPECT_FALSE(app::IsClearPassword(a));

    struct Case {
        QString stored;
        const char *entry;
        bool matches;
    };
    // PasswordMatches does no case folding: "ab c" fails against the hash of "AB C". A clear
    // stored " TOTO " matches "TOTO", but a shorter or longer entry does not.
    const Case cases[] = {
        {a, "AB C", true},
        {b, "AB C", true},
        {a, "ab c", false},
        {a, "ABC", false},
        {a, "", false},
        {QStringLiteral(" TOTO "), "TOTO", true},
        {QStringLiteral("TOTO"), "TOT", false},
        {QStringLiteral("TOTO"), "TOTO1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(app::PasswordMatches(c.stored, QString::fromLatin1(c.entry)), c.matches)
            << c.stored.toStdString() << " / " << c.entry;
}

class LoginWindows : public apptest::ControlBaseFixture {
protected:
    // Appends one agent row whose mpp is stored as given, either a hash or a clear value.
    static void AddAgent(const QString &mpp)
    {
        auto &agent = *St().RsAgent;
        agent.AddNew();
        agent.SetField(QStringLiteral("mpp"), mpp);
        agent.Update();
    }

    static QString StoredPassword()
    {
        auto &agent = *St().RsAgent;
        agent.MoveFirst();
        return agent.Text(QStringLiteral("mpp"));
    }

    // The fault of a trial at `position` (a full disk and an I/O error in turn), and the cause
    // the user is told of it.
    static std::pair<testsupport::DiskFault, QString> FaultAt(int position)
    {
        // Odd positions give a full disk and even positions an I/O error. For example, 1 gives
        // "disque plein" and 2 gives "erreur d'écriture".
        if (position % 2)
            return {testsupport::DiskFault::Full, QStringLiteral("disque plein")};
        return {testsupport::DiskFault::IoError, QString::fromUtf8("erreur d'écriture")};
    }

    // Types the entry into the login and presses OK.
    static void LogIn(app::frmLogin &w, const QString &entry)
    {
        // The box is cleared first, so repeated calls on one window do not add to the previous
        // entry.
        w.txtPassword->SetText(QString());
        Type(w.txtPassword, entry);
        Press(w.cmdOK);
    }

    // A script for Frmmp that types keys and presses "Ok".
    static std::function<void(QWidget *)> Define(const QString &keys)
    {
        return [keys](QWidget *widget) {
            auto &w = *qobject_cast<app::Frmmp *>(widget);
            // The definition window must open on an empty box.
            EXPECT_EQ(w.Text1->Text(), QString());
            Type(w.Text1, keys);
            Press(w.Command1);
        };
    }
};

// With no agent row, the login first opens Frmmp, where "ab c" is defined. The login then accepts
// "  ab c  " because it trims and folds the entry, and the stored hash matches "AB C".
TEST_F(LoginWindows, AnEmptyTableAsksForAPasswordThatTheLoginThenAcceptsFolded)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Frmmp"), Define(QStringLiteral("ab c")));
    ui.onShow(QStringLiteral("frmLogin"), [&ui](QWidget *widget) {
        auto &w = *qobject_cast<app::frmLogin *>(widget);
        // The login waits until the definition has been shown, and must still be open afterwards.
        WaitUntil([&ui] { return ui.shown().contains(QStringLiteral("Frmmp")); });
        ASSERT_TRUE(w.isVisible());
        LogIn(w, QStringLiteral("  ab c  "));
    });
    app::frmLogin login;
    login.Show(platform::Form::Modal);

    EXPECT_TRUE(St().DialogResult);
    EXPECT_TRUE(ui.messages().isEmpty());
    const QString stored = StoredPassword();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$y$"))) << stored.toStdString();
    EXPECT_TRUE(app::PasswordMatches(stored, QStringLiteral("AB C")));
}

TEST_F(LoginWindows, AltMReachesThePasswordBox)
{
    AddAgent(app::HashPassword(QStringLiteral("TOTO")));
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::frmLogin *>(widget);
        // The window is activated so that the Alt+M shortcut is handled.
        testsupport::Activate(w);
        w.cmdCancel->setFocus();
        QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier);
        EXPECT_TRUE(w.txtPassword->hasFocus());
        Press(w.cmdCancel);
    });
    app::frmLogin login;
    login.Show(platform::Form::Modal);
    EXPECT_FALSE(St().DialogResult);
}

// A definition the disk refuses at any of its writes is told with its cause and leaves the
// window open on what was typed, nothing stored; one the file kept closes it, nothing told.
TEST_F(LoginWindows, ADefinitionTheDiskRefusesIsToldAndNothingIsStored)
{
    testsupport::ScriptedUi ui;
    // Each pass fails one later write, starting from the first. The loop ends on the pass whose
    // nth write never happened: if a definition makes three writes, position 4 fails nothing and
    // the row is kept.
    for (int position = 1;; ++position) {
        SCOPED_TRACE(position);
        // A file keeps the cause of its last failure until the next one, so each trial reopens the
        // database.
        const auto [fault, cause] = FaultAt(position);
        // A file keeps the cause of its last failure until the next one: each trial has its
        // own opening, as each use of the program has.
        app::CloseControlDatabase();
        ASSERT_TRUE(app::OpenControlDatabase());
        const int shown = int(ui.messages().size());
        app::Frmmp w;
        w.Load();
        w.show();
        Type(w.Text1, QStringLiteral("lune"));
        // The fault is armed just before OK, so positions count only the writes of that press.
        testsupport::ArmNthFailure(position, fault);
        Press(w.Command1);
        const bool reached = testsupport::NthFailed();
        // Arming 0 stops the injected faults before the table is read.
        testsupport::ArmNthFailure(0);
        // A fault may fire after the row is already kept, so the outcome is judged by the table,
        // not by whether the fault fired.
        const bool kept = St().RsAgent->RecordCount() > 0;
        const QStringList told = ui.messageTexts().mid(shown);
        // The window closes exactly when the password was kept.
        EXPECT_EQ(w.isVisible(), !kept);
        if (kept) {
            EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(app::PasswordMatches(StoredPassword(), QStringLiteral("LUNE")));
        } else {
            EXPECT_EQ(told, QStringList{QStringLiteral("Enregistrement impossible : ") + cause
                                        + QStringLiteral(" !")});
            // The box kept the entry, upper-cased from "lune".
            EXPECT_EQ(w.Text1->Text(), QStringLiteral("LUNE"));
        }
        if (!reached)
            break;
        // Removing the kept row lets the next position start again from an empty table.
        if (kept) {
            St().RsAgent->MoveFirst();
            St().RsAgent->Delete();
        }
    }
}

TEST_F(LoginWindows, TheDefinitionRefusesAnEmptyPasswordAndASeventhCharacter)
{
    testsupport::ScriptedUi ui;
    // Only the blanks entry is refused: the second entry is six characters.
    ui.expectMessage(QString::fromUtf8("un mot de passe est nécessaire !"));
    app::Frmmp w;
    w.Load();
    w.show();
    Type(w.Text1, QStringLiteral("   "));
    Press(w.Command1);
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(St().RsAgent->RecordCount(), 0);

    w.Text1->SetText(QString());
    Type(w.Text1, QStringLiteral("abcdefg"));
    // The box folds case and takes six characters, so "abcdefg" becomes "ABCDEF".
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("ABCDEF"));
    Press(w.Command1);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_TRUE(app::PasswordMatches(StoredPassword(), QStringLiteral("ABCDEF")));
    EXPECT_EQ(St().RsAgent->RecordCount(), 1);
}

TEST_F(LoginWindows, AClearPasswordIsAcceptedOnceThenKeptAsItsHash)
{
    // A clear value with a leading blank still matches "toto" after trimming and folding. The
    // first login replaces it with a hash, and the second logs in against that hash.
    AddAgent(QStringLiteral(" TOTO"));
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
        LogIn(*qobject_cast<app::frmLogin *>(widget), QStringLiteral("toto"));
    });
    for (int run = 0; run < 2; ++run) {
        St().DialogResult = false;
        app::frmLogin login;
        login.Show(platform::Form::Modal);
        EXPECT_TRUE(St().DialogResult) << "run " << run;
        const QString stored = StoredPassword();
        EXPECT_TRUE(stored.startsWith(QStringLiteral("$y$"))) << stored.toStdString();
        EXPECT_TRUE(app::PasswordMatches(stored, QStringLiteral("TOTO")));
    }
    EXPECT_EQ(St().RsAgent->RecordCount(), 1);
    // Only the login was shown, twice: with a row present, no definition window opens.
    EXPECT_EQ(ui.shown(), QStringList({QStringLiteral("frmLogin"), QStringLiteral("frmLogin")}));
}

// The right password is never refused because the disk refuses the hash of one kept in clear,
// at whichever of the hash's writes it refuses: the refusal is told with its cause and the clear
// value stays, to be hashed at a later login; a hash the file kept is not told. (The hash is
// salted afresh at each login, so the act test cannot compare its files with a first run.)
TEST_F(LoginWindows, AClearPasswordWhoseHashTheDiskRefusesStillLogsIn)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
        LogIn(*qobject_cast<app::frmLogin *>(widget), QStringLiteral("toto"));
    });
    // Each position restores the single clear row and reopens the database before the login, so
    // every trial starts from " TOTO" in clear.
    for (int position = 1;; ++position) {
        SCOPED_TRACE(position);
        const auto [fault, cause] = FaultAt(position);
        if (St().RsAgent->RecordCount() > 0) {
            St().RsAgent->MoveFirst();
            St().RsAgent->Delete();
        }
        AddAgent(QStringLiteral(" TOTO"));
        // Each trial has its own opening, as each use of the program has.
        app::CloseControlDatabase();
        ASSERT_TRUE(app::OpenControlDatabase());
        const int shown = int(ui.messages().size());
        St().DialogResult = false;
        testsupport::ArmNthFailure(position, fault);
        {
            app::frmLogin login;
            login.Show(platform::Form::Modal);
        }
        const bool reached = testsupport::NthFailed();
        testsupport::ArmNthFailure(0);
        EXPECT_TRUE(St().DialogResult);
        const QString stored = StoredPassword();
        const QStringList told = ui.messageTexts().mid(shown);
        // If the hash was refused, the clear value is left as it was, and the refusal is told once
        // with its cause.
        if (app::IsClearPassword(stored)) {
            EXPECT_EQ(stored, QStringLiteral(" TOTO"));
            EXPECT_EQ(told, QStringList{QStringLiteral("Enregistrement impossible : ") + cause
                                        + QStringLiteral(" !")});
            // The next login, in the same opening, hashes it.
            St().DialogResult = false;
            {
                app::frmLogin login;
                login.Show(platform::Form::Modal);
            }
            EXPECT_TRUE(St().DialogResult);
            EXPECT_TRUE(app::PasswordMatches(StoredPassword(), QStringLiteral("TOTO")));
            EXPECT_FALSE(app::IsClearPassword(StoredPassword()));
            // The later successful hashing adds no message.
            EXPECT_EQ(ui.messageTexts().mid(shown), told);
        } else {
            EXPECT_TRUE(app::PasswordMatches(stored, QStringLiteral("TOTO")));
            EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
        }
        if (!reached)
            break;
    }
}

TEST_F(LoginWindows, AWrongPasswordIsRefusedAsOftenAsTyped)
{
    AddAgent(app::HashPassword(QStringLiteral("BON")));
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmLogin"), [&ui](QWidget *widget) {
        auto &w = *qobject_cast<app::frmLogin *>(widget);
        // Each wrong entry, including an empty one and "bon!", keeps the login open with a false
        // result. The whole entry is selected so it can be retyped.
        for (const char *wrong : {"mauvais", "bo", "", "bon!"}) {
            LogIn(w, QString::fromLatin1(wrong));
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(St().DialogResult);
            EXPECT_EQ(w.txtPassword->selectedText(), w.txtPassword->Text());
        }
        // ASSERT, because the loop below reads these messages.
        ASSERT_EQ(ui.messages().size(), 4);
        for (const auto &m : ui.messages()) {
            EXPECT_EQ(m.text, kIncorrect);
            EXPECT_EQ(m.title, QStringLiteral("Ouverture de session"));
        }
        LogIn(w, QStringLiteral("bon"));
    });
    app::frmLogin login;
    login.Show(platform::Form::Modal);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(ui.messages().size(), 4);
}

TEST_F(LoginWindows, TheRecoveryCodeLetsTheUserReplaceThePassword)
{
    AddAgent(app::HashPassword(QStringLiteral("OUBLIE")));
    // No recovery code is set at first, and an empty entry is never taken as the code.
    EXPECT_TRUE(app::LoadSettings().recoveryCodeHash.isEmpty());
    EXPECT_FALSE(app::IsRecoveryCode(QString()));
    app::SetRecoveryCode(QStringLiteral(" secours "));
    const QString hash = app::LoadSettings().recoveryCodeHash;
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$y$")));
    // Only a hash of the code is kept: the settings hold no trace of "SECOURS" in any case.
    EXPECT_FALSE(hash.contains(QStringLiteral("SECOURS"), Qt::CaseInsensitive));

    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Frmmp"), Define(QStringLiteral("neuf")));
    ui.onShow(QStringLiteral("frmLogin"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::frmLogin *>(widget);
        // The recovery code opens Frmmp, where "neuf" is defined, and the login stays open. The
        // old password is then refused, which is the only message, and "neuf" succeeds.
        LogIn(w, QStringLiteral("secours"));
        EXPECT_TRUE(w.isVisible());   // stays for the new password
        LogIn(w, QStringLiteral("oublie"));
        EXPECT_TRUE(w.isVisible());
        LogIn(w, QStringLiteral("neuf"));
    });
    app::frmLogin login;
    login.Show(platform::Form::Modal);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(ui.messageTexts(), QStringList({kIncorrect}));
    // The new password replaced the old row instead of adding one.
    EXPECT_EQ(St().RsAgent->RecordCount(), 1);

    // An empty code removes the stored hash.
    app::SetRecoveryCode(QString());
    EXPECT_TRUE(app::LoadSettings().recoveryCodeHash.isEmpty());
}

// The control table fails either at the login's first tick, before the user types, or at "OK"
// once that tick has run: each time the login shows the database message and leaves cancelled.
// Each case waits for the tick itself, so nothing depends on when it fires.
TEST_F(LoginWindows, AnUnreadableControlDatabaseClosesTheLogin)
{
    for (const bool atTheFirstTick : {true, false}) {
        SCOPED_TRACE(atTheFirstTick ? "at the first tick" : "at OK");
        AddAgent(app::HashPassword(QStringLiteral("BON")));
        // Holds the table while it is taken away. It is put back at the end of each case, so the
        // next case has a table again.
        decltype(St().RsAgent) agent;   // the table taken away, given back after the case
        testsupport::ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8("Pb accessibilité base de données"));
        ui.onShow(QStringLiteral("frmLogin"), [atTheFirstTick, &agent](QWidget *widget) {
            auto &w = *qobject_cast<app::frmLogin *>(widget);
            if (atTheFirstTick) {
                // Timer1's interval drops to 0 once its tick has run, as the other case waits for,
                // so a positive interval means the tick has not fired yet.
                ASSERT_TRUE(w.Timer1->Interval() > 0) << "the tick ran before the script";
                agent = std::move(St().RsAgent);   // the table can no longer be read
                WaitUntil([&w] { return !w.isVisible(); });
                return;
            }
            WaitUntil([&w] { return w.Timer1->Interval() == 0; });
            agent = std::move(St().RsAgent);
            LogIn(w, QStringLiteral("bon"));
        });
        // The result is preset true, so the check below proves that the failure cancelled the
        // login.
        St().DialogResult = true;
        {
            app::frmLogin login;
            login.Show(platform::Form::Modal);
        }
        EXPECT_FALSE(St().DialogResult);
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages().at(0).title.isEmpty());
        St().RsAgent = std::move(agent);
    }
}

// Go stays disabled while the login runs and is enabled only after a good entry. Pressing it while
// disabled does nothing, so Command3 closes the window. The login is shown once per welcome.
TEST_F(LoginWindows, WelcomeOffersGoOnlyAfterAGoodLogin)
{
    AddAgent(app::HashPassword(QStringLiteral("BON")));
    St().AppVersion = 4.02;
    struct Case {
        const char *entry;   // nullptr: the login is cancelled
        bool goEnabled;
    };
    for (const Case c : {Case{"bon", true}, Case{nullptr, false}}) {
        testsupport::ScriptedUi ui;
        ui.onShow(QStringLiteral("frmLogin"), [c](QWidget *widget) {
            auto &w = *qobject_cast<app::frmLogin *>(widget);
            if (c.entry)
                LogIn(w, QString::fromLatin1(c.entry));
            else
                Press(w.cmdCancel);
        });
        ui.onShow(QStringLiteral("Accueil"), [&ui, c](QWidget *widget) {
            auto &w = *qobject_cast<app::Accueil *>(widget);
            EXPECT_EQ(w.Label2->text(), QStringLiteral("Version 4.02"));
            EXPECT_FALSE(w.Command1->Enabled());
            WaitUntil([&ui] { return ui.shown().contains(QStringLiteral("frmLogin")); });
            EXPECT_EQ(w.Command1->Enabled(), c.goEnabled);
            Press(w.Command1);   // does nothing while disabled
            if (w.isVisible())
                Press(w.Command3);
        });
        St().DialogResult = !c.goEnabled;
        app::Accueil welcome;
        welcome.Show(platform::Form::Modal);
        EXPECT_EQ(St().DialogResult, c.goEnabled);
        EXPECT_EQ(ui.shown().count(QStringLiteral("frmLogin")), 1);
    }
}

TEST_F(LoginWindows, WelcomeShowsOnlyAContactConfiguredForTheInstallation)
{
    QStringList opened;
    // The hook records each target instead of opening it, so pressing the e-mail button can be
    // checked without leaving the test.
    platform::hooks().openDocument = [&opened](const QString &target) {
        opened << target;
        return true;
    };
    // The first pass has no contact settings, so the frame, Label4 and the e-mail button are
    // hidden and the button has no text.
    for (const bool configured : {false, true}) {
        if (configured) {
            const auto s = testsupport::UserSettings();
            s->setValue(
                QStringLiteral("welcome/contactLines"),
                QStringList{QStringLiteral("Cabinet Marie"), QStringLiteral("2 rue Haute")});
            s->setValue(QStringLiteral("welcome/contactEmail"), QStringLiteral("marie@cabinet.fr"));
        }
        app::Accueil welcome;
        const auto labels = welcome.Frame3->findChildren<platform::Label *>();
        QStringList lines;
        for (const platform::Label *label : labels)
            lines << label->text();
        EXPECT_EQ(!welcome.Frame3->isHidden(), configured);
        EXPECT_EQ(!welcome.Label4->isHidden(), configured);
        EXPECT_EQ(!welcome.Command2->isHidden(), configured);
        EXPECT_FALSE(lines.join(QString()).contains(QLatin1String("example")));
        if (configured) {
            EXPECT_TRUE(lines.contains(QStringLiteral("2 rue Haute")));
            EXPECT_EQ(welcome.Command2->text(), QStringLiteral("marie@cabinet.fr"));
            Press(welcome.Command2);
            // The button opens the configured address as a mailto target.
            EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:marie@cabinet.fr")});
        } else {
            EXPECT_TRUE(welcome.Command2->text().isEmpty());
        }
    }
}

// Cancelling the first definition on an empty table closes the login with a false result, and no
// row is added.
TEST_F(LoginWindows, CancellingTheFirstDefinitionClosesTheLogin)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Frmmp"),
              [](QWidget *widget) { Press(qobject_cast<app::Frmmp *>(widget)->Command2); });
    ui.onShow(QStringLiteral("frmLogin"),
              [](QWidget *widget) { WaitUntil([widget] { return !widget->isVisible(); }); });
    St().DialogResult = true;
    app::frmLogin login;
    login.Show(platform::Form::Modal);
    EXPECT_FALSE(St().DialogResult);
    EXPECT_EQ(St().RsAgent->RecordCount(), 0);
}

}   // namespace
