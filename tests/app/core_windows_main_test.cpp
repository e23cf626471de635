// The main window Fcpt: its menus before, during and after a working year, the close request
// with its check of draft entries, and the end of the program.
#include "app/database_open.h"
#include "app/schema.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

using app::St;
using platform::MsgAnswer;

// Tests the main window Fcpt against a control database and dossier A1 holding three years, of
// which year 2 is closed. Each window a menu can open is replaced by a fake that appends its name
// to `opened`. The fake for "Lexo" also plays the year list through ChooseYear, so `pick` decides
// what "Choix de l'exercice" does. The tests queue answers in a ScriptedUi before each trigger,
// then read the menus, the caption and St() through ExpectState. These constants are the texts of
// the messages that ScriptedUi expects.
const QString kCloseYear = QStringLiteral("fermer l'exercice en cours ?");
// Asked after kCloseYear only when the year being closed still holds unvalidated lines; answering
// Yes opens the "Farreteg" window.
const QString kDrafts = QString::fromUtf8(
    "Des écritures non validées figurent encore dans les brouillards de saisie !\n"
    "Voulez vous les valider ?");
// Shown each time a closed year is chosen, with an empty title.
const QString kClosedYear = QString::fromUtf8("Attention : exercice clôturé !");

// The windows a test's main window may open, stood in for by fakes that record their use.
const char *const kFakeWindows[] = {"Lexo", "Farreteg", "Fsm", "Vjour",
                                    "Vbal", "L2035",    "Frs", "Fsauv"};

// Each test starts with both databases open, the dossier row "Cabinet Lune", years 1 to 3, and
// every fake window registered.
class MainWindow : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        // The control database is created from the schema before it is opened, so the opening
        // finds a file to open.
        platform::db::Database::Create(Base(QStringLiteral("tavctl.mdb")), app::ControlSchema());
        ASSERT_TRUE(app::OpenControlDatabase());
        testsupport::AddDossierRow(QStringLiteral("A1"), QStringLiteral("Cabinet Lune"));
        MakeDossier(QStringLiteral("A1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        // Year 1 opens normally, year 2 is closed and year 3 is open, so `pick` 1, 2 and 3 reach
        // each state of ExpectState.
        AddYear(1, "2011", false);
        AddYear(2, "2012", true);
        AddYear(3, "2013", false);

        for (const char *name : kFakeWindows) {
            const QString window = QString::fromLatin1(name);
            // Each fake captures `this` and its own name by value; the year list runs through the
            // "Lexo" fake, so both mnuexo and tlbOpen go through `pick`.
            app::RegisterWindow(window, [this, window] {
                opened << window;
                if (window == QLatin1String("Lexo"))
                    ChooseYear();
            });
        }
    }

    void TearDown() override
    {
        // The fakes capture the fixture's `this`, so they are removed before the fixture is
        // destroyed.
        for (const char *name : kFakeWindows)
            app::UnregisterWindow(QString::fromLatin1(name));
        testsupport::AppFixture::TearDown();
    }

    // `lib` is the label the caption shows, as in "exercice 2011"; `closed` sets bclot.
    static void AddYear(int numex, const char *lib, bool closed)
    {
        testsupport::YearSpec year;
        year.numex = numex;
        year.lib = QString::fromLatin1(lib);
        year.bclot = closed;
        testsupport::AddYear(*St().RsExo, year);
    }

    // A line with `validated` false is a draft, which is what the close of a year asks about.
    static void AddLine(int numex, const char *journal, int piece, bool validated)
    {
        testsupport::LineSpec line;
        line.numex = numex;
        line.jocod = QString::fromLatin1(journal);
        line.pinum = piece;
        line.bval = validated;
        testsupport::AddLine(*St().RsEcr, line);
    }

    // What the fiscal-year list does: "OK" on year `pick`, or "Annuler" when it is 0.
    void ChooseYear()
    {
        // Only a nonzero `pick` reports OK; with 0 the window must leave every state as it was.
        St().DialogResult = pick != 0;
        if (!pick)
            return;
        auto &exo = *St().RsExo;
        // The year is looked up on index exo01 before it becomes current, and the lookup must find
        // it; the ASSERT returns from this function on failure.
        exo.SetIndex(QStringLiteral("exo01"));
        exo.Seek(QStringLiteral("="), {pick});
        ASSERT_FALSE(exo.NoMatch());
        St().CurrentFiscalYear = pick;
    }

    // None is no working year, Open is a year that takes entries, and Closed is a year that only
    // shows views.
    enum class Year { None, Open, Closed };
    // The menus, the toolbar and the caption against the table of states.
    static void ExpectState(const app::Fcpt &w, Year year, const QString &caption)
    {
        const bool open = year != Year::None;
        // For example, Closed gives Fichier off, the RTF toolbar hidden, Saisie off and the views
        // on.
        EXPECT_EQ(w.mnufic->menuAction()->isEnabled(), !open);
        EXPECT_EQ(w.tlbRTF->isVisibleTo(&w), !open);
        EXPECT_EQ(w.mnusais->menuAction()->isEnabled(), year == Year::Open);
        EXPECT_EQ(w.mnuvoir->menuAction()->isEnabled(), open);
        EXPECT_EQ(w.mnuimport->isEnabled(), false);   // no import window in these tests
        for (const QMenu *always : {w.mnuparam, w.mnuenv, w.mnupi})
            EXPECT_TRUE(always->menuAction()->isEnabled());
        EXPECT_TRUE(w.mnuferm->isEnabled());
        EXPECT_EQ(w.windowTitle(), caption);
        EXPECT_EQ(St().FiscalYearOpen, open);
    }

    // `pick` is the year the fake list chooses next, with 0 meaning cancel; `opened` holds the
    // fake windows in the order they opened.
    int pick = 0;
    QStringList opened;
};

TEST_F(MainWindow, MenusFollowTheWorkingYear)
{
    // Answers must be queued before the trigger that shows their message, and they are used in
    // order.
    testsupport::ScriptedUi ui;
    app::Fcpt w;
    w.show();
    const QString start = QStringLiteral("Comptabilité Tavrin : Cabinet Lune");
    ExpectState(w, Year::None, start);
    // Items whose window this build does not hold stay disabled; the others act.
    EXPECT_FALSE(w.mnugl->isEnabled());
    EXPECT_FALSE(w.mnuplanc->isEnabled());
    EXPECT_TRUE(w.mnubal->isEnabled());
    EXPECT_TRUE(w.mnurs->isEnabled());
    EXPECT_TRUE(w.mnuexo->isEnabled());

    pick = 0;   // the list cancelled: nothing changes
    w.mnuexo->trigger();
    ExpectState(w, Year::None, start);

    pick = 1;   // through the toolbar key
    w.tlbOpen->trigger();
    ExpectState(w, Year::Open, QStringLiteral("Comptabilité : exercice 2011"));
    EXPECT_EQ(St().CurrentFiscalYear, 1);

    // Each menu sets what its window reads.
    St().PickMode = true;
    // PickMode is set beforehand so that the 2035 menu can be seen to clear it.
    w.mnu2035->trigger();
    EXPECT_FALSE(St().PickMode);
    // The first call opens Fsm with journal DP, and the next opens Vjour with RC, as `opened`
    // confirms below.
    w.mnusaisd->trigger();
    EXPECT_EQ(St().JournalCode, QStringLiteral("DP"));
    w.mnuvrec->trigger();
    EXPECT_EQ(St().JournalCode, QStringLiteral("RC"));
    EXPECT_EQ(opened,
              QStringList({QStringLiteral("Lexo"), QStringLiteral("Lexo"), QStringLiteral("L2035"),
                           QStringLiteral("Fsm"), QStringLiteral("Vjour")}));

    // "Fermer": No keeps the year; Yes closes it (no drafts: no question) and the window stays.
    ui.expectMessage(kCloseYear, MsgAnswer::No);
    // The first "Fermer" takes the No and the second takes the Yes.
    ui.expectMessage(kCloseYear, MsgAnswer::Yes);
    w.mnuferm->trigger();
    ExpectState(w, Year::Open, QStringLiteral("Comptabilité : exercice 2011"));
    w.mnuferm->trigger();
    EXPECT_TRUE(w.isVisible());
    // Without a year the caption is plain "Comptabilité", not the dossier's name shown at start.
    ExpectState(w, Year::None, QStringLiteral("Comptabilité"));
    EXPECT_EQ(ui.messageTexts(), QStringList({kCloseYear, kCloseYear}));
    EXPECT_EQ(St().CurrentFiscalYear, 1);   // kept until another year is chosen

    // A closed year: the warning, and only the views.
    pick = 2;
    ui.expectMessage(kClosedYear);
    w.mnuexo->trigger();
    ExpectState(w, Year::Closed, QStringLiteral("Comptabilité : exercice 2012"));
    EXPECT_TRUE(ui.messages().last().title.isEmpty());

    ui.expectMessage(kCloseYear, MsgAnswer::Yes);
    w.mnuferm->trigger();
    pick = 3;
    w.mnuexo->trigger();
    ExpectState(w, Year::Open, QStringLiteral("Comptabilité : exercice 2013"));
    // Choosing open year 3 after closed year 2 shows no second warning.
    EXPECT_EQ(ui.messageTexts().count(kClosedYear), 1);
}

TEST_F(MainWindow, EveryMenuHasItsOwnAccessKey)
{
    app::Fcpt w;
    QStringList keys;
    // QKeySequence::mnemonic takes the letter after '&' in the menu text; a text without one gives
    // an empty key.
    for (const QAction *menu : w.menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        EXPECT_FALSE(key.isEmpty()) << menu->text().toStdString();
        keys << key.toString();
    }
    // If two menus share a letter, the count after removing duplicates falls below the number of
    // menus.
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), w.menuBar()->actions().size()) << keys.join(' ').toStdString();
}

TEST_F(MainWindow, AltLetterOpensItsMenuAndF10TheMenuBar)
{
    testsupport::ScriptedUi ui;
    app::Fcpt w;
    w.show();
    // Key clicks only reach the menu bar of the active window.
    testsupport::Activate(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // No working year: "Saisie" is off, F10 opens "Fichier".
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    // With Saisie disabled, Alt+S opens nothing.
    EXPECT_FALSE(w.mnusais->isVisible());
    QTest::keyClick(&w, Qt::Key_F10);
    // The popup appears through the event loop, so it is polled for up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mnufic->isVisible(); }, 2000));
    EXPECT_EQ(w.menuBar()->activeAction(), w.mnufic->menuAction());
    // The popup is hidden so that the next keys go to the window again.
    w.mnufic->hide();

    pick = 1;
    w.mnuexo->trigger();
    // The window is made active again so that the keystrokes below reach it.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mnusais->isVisible(); }, 2000));
    EXPECT_EQ(w.menuBar()->activeAction(), w.mnusais->menuAction());
    w.mnusais->hide();
    // With "Fichier" off, F10 opens the first menu that acts.
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mnusais->isVisible(); }, 2000));
    w.mnusais->hide();
}

TEST_F(MainWindow, ClosingAYearOffersToValidateItsOwnDraftsOnly)
{
    // Year 1 holds only validated lines and year 2 a draft, while year 3 holds one draft; only
    // year 3's own draft may bring the question.
    AddLine(1, "DP", 1, true);
    AddLine(1, "RC", 1, true);
    AddLine(2, "DP", 1, false);   // a draft of the next year
    AddLine(3, "RC", 4, true);
    AddLine(3, "RC", 5, false);

    struct Case {
        int year;
        bool asks;
        MsgAnswer answer;
    };
    app::Fcpt w;
    w.show();
    // Year 1 asks nothing despite year 2's draft; year 3 is answered No and then Yes, and only Yes
    // opens Farreteg.
    for (const Case c : {Case{1, false, MsgAnswer::No}, Case{3, true, MsgAnswer::No},
                         Case{3, true, MsgAnswer::Yes}}) {
        // Only this case's windows count, and a fresh ScriptedUi holds only this case's answers.
        opened.clear();
        testsupport::ScriptedUi ui;
        pick = c.year;
        w.mnuexo->trigger();
        ui.expectMessage(kCloseYear, MsgAnswer::Yes);
        if (c.asks)
            ui.expectMessage(kDrafts, c.answer);
        w.mnuferm->trigger();
        ExpectState(w, Year::None, QStringLiteral("Comptabilité"));
        EXPECT_EQ(opened.contains(QStringLiteral("Farreteg")), c.answer == MsgAnswer::Yes)
            << "year " << c.year;
        // Whether or not the drafts were checked, RsEcr is left on index ecr01.
        EXPECT_EQ(St().RsEcr->Index(), QStringLiteral("ecr01"));
    }
}

TEST_F(MainWindow, TheCloseBoxEndsTheProgramOnlyWithoutAWorkingYear)
{
    // GenLib is created so that its release at the end of the program can be checked.
    testsupport::CreateGenLib();
    testsupport::ScriptedUi ui;
    app::Fcpt w;
    w.show();
    pick = 1;
    w.mnuexo->trigger();
    ui.expectMessage(kCloseYear, MsgAnswer::Yes);
    // With a year open, the close request closes only the year and returns false.
    EXPECT_FALSE(w.close());   // the year closes, the window stays
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(St().DossierDbOpen);
    EXPECT_TRUE(St().GenLib);

    // Without a year, the same request ends the program: both databases close and GenLib is
    // released.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(St().DossierDbOpen);
    EXPECT_FALSE(St().ControlDbOpen);
    EXPECT_FALSE(St().GenLib);
    EXPECT_EQ(ui.messageTexts(), QStringList({kCloseYear}));
}

TEST_F(MainWindow, ABackupThatCouldNotReopenTheDatabasesClosesTheWindow)
{
    // This Fsauv fake replaces the fixture's one and reports a backup after which the window must
    // close.
    app::RegisterWindow(QStringLiteral("Fsauv"), [] {
        St().CloseAfterBackup = true;
        St().DialogResult = true;
    });
    app::Fcpt w;
    w.show();
    w.tlbSave->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(St().DossierDbOpen);
}

// "Aide en ligne" opens the summary, whatever page the last window loaded set.
TEST_F(MainWindow, OnLineHelpOpensTheSummary)
{
    QStringList pages;
    // The hook is restored before the first ASSERT, so a failure cannot leave the capturing hook
    // installed.
    const auto open = platform::hooks().openDocument;
    platform::hooks().openDocument = [&pages](const QString &target) {
        pages << target;
        return true;
    };
    app::Fcpt w;
    w.show();
    // A different page is set first, to show that the menu replaces it with the summary.
    St().HelpPage = QStringLiteral("exercice-comptable.htm");
    w.mnuaide->trigger();
    platform::hooks().openDocument = open;
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].endsWith(QLatin1String("/help/sommaire.htm"))) << pages[0].toStdString();
    EXPECT_EQ(St().HelpPage, QStringLiteral("sommaire.htm"));
}

}   // namespace
