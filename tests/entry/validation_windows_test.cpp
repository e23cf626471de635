// The two validation windows driven through their controls, and the main window's ways to them.
#include "entry_fixture.h"

#include "app/database_notices.h"
#include "app/database_open.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "entry/month_chooser_window.h"
#include "entry/register_windows.h"
#include "entry/validation_rules.h"
#include "entry/validation_window.h"
#include "platform/db/damage_mark.h"
#include "platform/system/paths.h"
#include "support/damaged_files.h"
#include "support/failing_sync.h"
#include "support/scripted_ui.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

using entry::JournalMonth;

// Fixture for the validation-window tests: it adds window-registry cleanup and a draft-line
// counter to the entry fixture, whose messages and answers record and script the dialogs each test
// sees.
class ValidationWindows : public entrytest::EntryFixture {
protected:
    // The five window names are removed from the registry before the base teardown, so
    // registrations made during a test, as RegisterWindows does in the last test, do not reach the
    // next one.
    void TearDown() override
    {
        for (const char *name : {"Fsm", "Fsmb", "Fsais", "Farrete", "Farreteg"})
            app::UnregisterWindow(QString::fromLatin1(name));
        EntryFixture::TearDown();
    }

    // Counts unvalidated lines, not pieces, by scanning the whole ecr table; each bool match adds
    // 1. One Simple piece gives 2 here, since each such piece has two lines. The year is not
    // checked, so months of different years with the same number count together.
    static int Drafts(const QString &journal, int month)
    {
        int n = 0;
        auto &ecr = Ecr();
        for (ecr.MoveFirst(); !ecr.Eof(); ecr.MoveNext())
            n += ecr.Text(QStringLiteral("jocod")) == journal
                 && ecr.Int(QStringLiteral("jomois")) == month && !ecr.Bool(QStringLiteral("bval"));
        return n;
    }

    // The confirmation question that each press of Command2 asks before anything is marked; it
    // comes first in messages whenever a validation is attempted.
    const QString confirm = QStringLiteral("Confirmer l'arrêté des écritures");
};

// List1 holds the expense months and List2 the receipt months. DP April is already validated, so
// it is not listed. Every listed month starts ticked and the date box starts at today.
TEST_F(ValidationWindows, AllMonthsValidatesTheTickedMonths)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 2, 5, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 2, 3, 5, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 3, 4, 5, 1000, true));
    AddPiece(Simple(QStringLiteral("RC"), 1, 3, 7, 1000));
    AddPiece(Simple(QStringLiteral("RC"), 2, 5, 7, 1000));
    app::St().JournalCode = QStringLiteral("DP");
    entry::Farreteg w;
    w.Show(platform::Form::Modeless);
    EXPECT_EQ(w.Caption(), QStringLiteral("Validation des écritures en brouillard saisie"));
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("15/06/2024"));
    ASSERT_EQ(w.List1->ListCount(), 2);
    EXPECT_EQ(w.List1->List(0), QStringLiteral(" 2 2024"));
    EXPECT_EQ(w.List1->List(1), QStringLiteral(" 3 2024"));
    ASSERT_EQ(w.List2->ListCount(), 2);
    EXPECT_EQ(w.List2->List(1), QStringLiteral(" 5 2024"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(w.List1->Selected(i));
        EXPECT_TRUE(w.List2->Selected(i));
    }
    // March of the expenses stays a draft.
    w.List1->SetSelected(1, false);
    // Eight digits typed into the box come out as a slashed date, shown by the next check.
    testsupport::Type(w.Text1, QStringLiteral("31052024"));
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("31/05/2024"));

    // The first press is answered No, so the months stay drafts and the window stays open.
    answers << platform::MsgAnswer::No;
    testsupport::Press(w.Command2);
    EXPECT_EQ(Drafts(QStringLiteral("DP"), 2), 2);
    EXPECT_TRUE(w.isVisible());

    // DialogResult is reset so that the true read after the second press can only come from this
    // validation.
    app::St().DialogResult = false;
    testsupport::Press(w.Command2);
    // mid(1) drops the confirmation from the refused first press. 31/05/2024 passes because every
    // ticked line is earlier: DP on 5 February, RC on 7 March and 7 May.
    EXPECT_EQ(messages.mid(1), (QStringList{confirm, QStringLiteral("arrêté OK")}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(app::St().DialogResult);
    // The journal code moves from DP to RC, the journal of the last month validated.
    EXPECT_EQ(app::St().JournalCode, QStringLiteral("RC"));
    EXPECT_EQ(Drafts(QStringLiteral("DP"), 2), 0);
    EXPECT_EQ(Drafts(QStringLiteral("DP"), 3), 2);
    EXPECT_EQ(Drafts(QStringLiteral("RC"), 3), 0);
    EXPECT_EQ(Drafts(QStringLiteral("RC"), 5), 0);
}

TEST_F(ValidationWindows, AllMonthsRefusalKeepsTheWindowOpen)
{
    // The only line is dated 20 June, later than the 10 June typed, so rule 4 refuses it.
    AddPiece(Simple(QStringLiteral("DP"), 1, 6, 20, 1000));
    entry::Farreteg w;
    w.Show(platform::Form::Modeless);
    w.Text1->SetText(QStringLiteral("10/06/2024"));
    testsupport::Press(w.Command2);
    EXPECT_EQ(messages.last(), QStringLiteral("écritures plus récentes que date saisie"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Drafts(QStringLiteral("DP"), 6), 2);
    // Today is accepted at once.
    w.Text1->SetText(QStringLiteral("15/06/2024"));
    // Today (15/06/2024) passes even though the line is dated 20 June. For today, the all-months
    // window skips the later-line rule.
    testsupport::Press(w.Command2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Drafts(QStringLiteral("DP"), 6), 0);
}

// A validation the disk refuses names the disk's fault; the window stays open and the lines
// stay drafts.
TEST_F(ValidationWindows, AValidationTheDiskRefusesNamesItsCause)
{
    using testsupport::WriteFailure;
    AddPiece(Simple(QStringLiteral("DP"), 1, 2, 5, 1000));
    // Each simulated write failure is paired with the exact message the user must read for it.
    const std::pair<WriteFailure, const char *> failures[] = {
        {WriteFailure::DiskFull,
         "Arrêté impossible : aucune écriture n'a été validée : disque plein !"},
        {WriteFailure::IoError,
         "Arrêté impossible : aucune écriture n'a été validée : erreur d'écriture !"}};
    for (const auto &[failure, message] : failures) {
        SCOPED_TRACE(message);
        // A fresh window each round, with messages cleared, so the expected list holds only this
        // press.
        entry::Farreteg w;
        w.Show(platform::Form::Modeless);
        messages.clear();
        {
            // The failure lasts only for the press, so the draft count below reads the dossier
            // normally.
            testsupport::ScopedWriteFailure failing(failure);
            testsupport::Press(w.Command2);
        }
        EXPECT_EQ(messages, (QStringList{confirm, QString::fromUtf8(message)}));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Drafts(QStringLiteral("DP"), 2), 2);
    }
}

// A dossier found damaged while open refuses the validation as it refuses every write, and the
// user reads one text for it, never "Arrêté impossible" besides: the news of the damage when
// the refusal brings it (the check's own news then never comes), the refusal of a file known
// damaged when the news came first.
TEST_F(ValidationWindows, ADamagedDossierRefusesTheValidationInOneText)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 2, 5, 1000));
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QString shown = platform::ShownPath(file);
    const QString folder = platform::ShownPath(QFileInfo(file).path());
    for (const bool newsFirst : {false, true}) {
        SCOPED_TRACE(newsFirst ? "news first" : "refusal first");
        // Each round closes the dossier, clears any remembered damage and breaks an index. It then
        // reopens the dossier and waits for its check, so the damage is known before the press.
        app::CloseDossierDatabase();
        platform::db::ForgetDamage(file);
        testsupport::EmptyIndex(file, QStringLiteral("moyenpaiement1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        app::St().DbDossier->WaitForCheck();
        SelectYear(1);
        messages.clear();
        // In the news-first round, the damage notice posted by the check is delivered before the
        // window opens, so the refusal is the one for a file already known damaged.
        if (newsFirst)
            QCoreApplication::sendPostedEvents();
        entry::Farreteg w;
        w.Show(platform::Form::Modeless);
        testsupport::Press(w.Command2);
        // In the refusal-first round, the posted events are delivered only after the press; the
        // expected list then holds just one damage text.
        QCoreApplication::sendPostedEvents();
        const QStringList told =
            newsFirst
                ? QStringList{app::DamageFoundNotice(shown, folder, true), confirm,
                              app::WriteRefusedNotice(shown, platform::db::WriteRefusal::Damaged)}
                : QStringList{confirm, app::DamageFoundNotice(shown, folder, true, true)};
        EXPECT_EQ(messages, told);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Drafts(QStringLiteral("DP"), 2), 2);
    }
}

// With no draft at all, Command2 stays enabled and validating reports success at once.
TEST_F(ValidationWindows, AllMonthsWithNoDraft)
{
    entry::Farreteg w;
    w.Show(platform::Form::Modeless);
    EXPECT_EQ(w.List1->ListCount(), 0);
    EXPECT_EQ(w.List2->ListCount(), 0);
    EXPECT_TRUE(w.Command2->Enabled());
    testsupport::Press(w.Command2);
    EXPECT_EQ(messages, (QStringList{confirm, QStringLiteral("arrêté OK")}));
    EXPECT_TRUE(app::St().DialogResult);
}

TEST_F(ValidationWindows, OneMonthPutsTheLimitInTheBox)
{
    // March's last line was entered after an April line.
    AddPiece(Simple(QStringLiteral("RC"), 1, 3, 10, 1000));
    // Piece 2, dated 5 April, is entered between March's lines, so March cannot be validated
    // before 5 April.
    AddPiece(Simple(QStringLiteral("RC"), 2, 4, 5, 1000));
    AddPiece(Simple(QStringLiteral("RC"), 3, 3, 20, 1000));
    EnterMonth(QStringLiteral("RC"), 3);
    entry::Farrete w;
    w.Show(platform::Form::Modeless);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Recettes : 3 / 2024"));
    w.Text1->SetText(QStringLiteral("31/03/2024"));
    testsupport::Press(w.Command2);
    EXPECT_EQ(messages.last(), QStringLiteral("pas d'arrêté possible avant le 05/04/2024"));
    // The refused date is replaced by the limit, so pressing again with the box as it stands
    // validates.
    EXPECT_EQ(w.Text1->Text(), QStringLiteral("05/04/2024"));
    // Four lines means two March pieces of two lines each.
    EXPECT_EQ(Drafts(QStringLiteral("RC"), 3), 4);
    testsupport::Press(w.Command2);
    EXPECT_EQ(messages.last(), QStringLiteral("arrêté OK"));
    EXPECT_EQ(Drafts(QStringLiteral("RC"), 3), 0);
    EXPECT_EQ(Drafts(QStringLiteral("RC"), 4), 2);
    EXPECT_TRUE(app::St().DialogResult);
    EXPECT_EQ(app::St().JournalCode, QStringLiteral("RC"));
}

TEST_F(ValidationWindows, OneMonthNoLeavesTheDrafts)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 10, 1000));
    EnterMonth(QStringLiteral("DP"), 3);
    entry::Farrete w;
    w.Show(platform::Form::Modeless);
    EXPECT_EQ(w.Label1->Caption(), QStringLiteral("Dépenses : 3 / 2024"));
    app::St().DialogResult = true;
    // Command1 leaves without asking anything, sets DialogResult to false and marks nothing.
    testsupport::Press(w.Command1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(app::St().DialogResult);
    EXPECT_EQ(Drafts(QStringLiteral("DP"), 3), 2);
    EXPECT_TRUE(messages.isEmpty());
}

// The "Saisie" menu opens the month chooser of its journal and the validation of all months;
// closing the working year with drafts offers that validation.
TEST_F(ValidationWindows, MainWindowOpensTheEntryWindows)
{
    // Registration lets the main window open the entry windows by name, which ScriptedUi hooks on.
    entry::RegisterWindows();
    AddPiece(Simple(QStringLiteral("RC"), 1, 3, 10, 1000));
    app::St().FiscalYearOpen = true;
    testsupport::ScriptedUi ui;
    QStringList journals;
    // Each month chooser records the journal code it was opened for, then presses Command2 to
    // leave.
    ui.onShow(QStringLiteral("Fsm"), [&journals](QWidget *w) {
        journals << app::St().JournalCode;
        testsupport::Press(static_cast<entry::Fsm *>(w)->Command2);
    });
    // Only receipts March is a draft; Command1 leaves it unvalidated, both from the menu and from
    // the close.
    ui.onShow(QStringLiteral("Farreteg"), [](QWidget *w) {
        auto *f = static_cast<entry::Farreteg *>(w);
        EXPECT_EQ(f->List2->ListCount(), 1);
        testsupport::Press(f->Command1);
    });
    app::Fcpt main;
    ASSERT_TRUE(main.mnusaisd->isEnabled());
    ASSERT_TRUE(main.mnuvb->isEnabled());
    // The expenses entry and the receipts entry open the chooser for DP and then for RC.
    main.mnusaisd->trigger();
    main.mnusaisr->trigger();
    main.mnuvb->trigger();
    EXPECT_EQ(journals, (QStringList{QStringLiteral("DP"), QStringLiteral("RC")}));
    // Closing the year asks two questions. Answering Yes to both opens the all-months validation a
    // second time, as shown() then lists.
    ui.expectMessage(QStringLiteral("fermer l'exercice en cours ?"), platform::MsgAnswer::Yes);
    ui.expectMessage(QStringLiteral("Des écritures non validées figurent encore dans les "
                                    "brouillards de saisie !\nVoulez vous les valider ?"),
                     platform::MsgAnswer::Yes);
    EXPECT_FALSE(main.CloseRequest());
    EXPECT_EQ(ui.shown(), (QStringList{QStringLiteral("Fsm"), QStringLiteral("Fsm"),
                                       QStringLiteral("Farreteg"), QStringLiteral("Farreteg")}));
    EXPECT_FALSE(app::St().FiscalYearOpen);
}

}   // namespace
