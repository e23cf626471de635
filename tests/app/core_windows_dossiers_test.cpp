// The dossier choice frmdos and its edit dialog frmdosm: adding, refusing, renaming, deleting and
// choosing a dossier, and the dossier's folder under the base folder; then the same rules on the
// dossier rows without the windows.
#include "app/database_open.h"
#include "app/dossier_code.h"
#include "app/dossiers.h"
#include "app/fields.h"
#include "app/schema.h"
#include "app/ui/refused_write.h"
#include "app/windows/dossiers_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "support/app_fixture.h"
#include "support/failing_sync.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <cerrno>

namespace {

using app::St;
using platform::MsgAnswer;
using testsupport::Press;
using testsupport::Type;
using testsupport::WaitUntil;

// Title expected on every message box checked in these tests.
const QString kTavrin = QStringLiteral("TAVRIN");

// Fixture: a fresh control database and a copy of the template tavcptvid.mdb as tavcptdb.mdb in
// the base folder, the control database opened and the library object created.
class DossierWindows : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        platform::db::Database::Create(Base(QStringLiteral("tavctl.mdb")), app::ControlSchema());
        // This root copy is what an added dossier's folder receives. Removing it, as one test
        // does, makes adding fail.
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptdb.mdb")));
        ASSERT_TRUE(app::OpenControlDatabase());
        testsupport::CreateGenLib();
    }

    // The edit dialog's script: types the code (when adding) and the name, then "OK".
    static std::function<void(QWidget *)> Edit(const QString &code, const QString &name)
    {
        // Captured by value because the script runs later, when frmdosm shows. Text1 is disabled
        // when renaming, so the code is typed only when adding. Text3 is cleared first because
        // renaming fills it in.
        return [code, name](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdosm *>(widget);
            if (w.Text1->Enabled())
                Type(w.Text1, code);
            w.Text3->SetText(QString());
            Type(w.Text3, name);
            Press(w.Command1);
        };
    }

    // Shows frmdos and runs `script` in it once its timer has selected the first row.
    void RunChoice(testsupport::ScriptedUi &ui, std::function<void(app::frmdos &)> script)
    {
        // Registered before Show, because a modal Show does not return until the form closes. The
        // script therefore runs from inside the modal loop.
        ui.onShow(QStringLiteral("frmdos"), [script](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdos *>(widget);
            QTest::qWait(20);   // the timer's first tick
            script(w);
            // A script that has not closed the window gets Command2 pressed, so that the modal
            // Show can return.
            if (w.isVisible())
                Press(w.Command2);
        });
        app::frmdos w;
        w.Show(platform::Form::Modal);
    }

    // Lists the codes in "dossier01" order. The tests show this is sorted by code: A1 comes before
    // B2 even though B2 was added first. Moving first on an empty set is avoided. This moves the
    // shared RsDossier and changes its index.
    static QStringList Codes()
    {
        QStringList codes;
        auto &dossier = *St().RsDossier;
        dossier.SetIndex(QStringLiteral("dossier01"));
        if (dossier.RecordCount() == 0)
            return codes;
        for (dossier.MoveFirst(); !dossier.Eof(); dossier.MoveNext())
            codes << dossier.Text(QStringLiteral("code"));
        return codes;
    }

    // Each row reads "CODE   \tname", as the expectations show.
    static QStringList Rows(const app::frmdos &w)
    {
        QStringList rows;
        for (int i = 0; i < w.List1->ListCount(); ++i)
            rows << w.List1->List(i);
        return rows;
    }

    // Rename (Command4), delete (Command5) and Frame1 must all agree with Command1. The function
    // returns that shared state.
    static bool RowActionsEnabled(const app::frmdos &w)
    {
        const bool on = w.Command1->Enabled();
        EXPECT_EQ(w.Command4->Enabled(), on);
        EXPECT_EQ(w.Command5->Enabled(), on);
        EXPECT_EQ(w.Frame1->isVisibleTo(const_cast<app::frmdos *>(&w)), on);
        return on;
    }
};

TEST_F(DossierWindows, AFirstDossierIsAddedWithItsFolderThenChosen)
{
    testsupport::ScriptedUi ui;
    // The code is typed in lower case; the expectations show it stored in upper case.
    ui.onShow(QStringLiteral("frmdosm"), Edit(QStringLiteral("ab1"), QStringLiteral("Cabinet")));
    RunChoice(ui, [this](app::frmdos &w) {
        EXPECT_EQ(w.List1->ListCount(), 0);
        EXPECT_FALSE(RowActionsEnabled(w));
        Press(w.Command3);
        EXPECT_TRUE(St().AddMode);
        // A row holds the code, three spaces, a tab and the name.
        EXPECT_EQ(Rows(w), QStringList({QStringLiteral("AB1   \tCabinet")}));
        EXPECT_EQ(w.List1->ListIndex(), 0);
        EXPECT_TRUE(RowActionsEnabled(w));
        EXPECT_EQ(w.mcode->Text(), QStringLiteral("AB1"));
        EXPECT_EQ(w.mlibel->Text(), QStringLiteral("Cabinet"));
        // Adding makes the dossier's folder and puts a database in it before any choice is made.
        EXPECT_TRUE(QFile::exists(Base(QStringLiteral("AB1/tavcptdb.mdb"))));
        Press(w.Command1);
    });
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(St().DialogResult);
    // The dossier's folder is the base folder path in backslash form, plus the code and a trailing
    // backslash.
    EXPECT_EQ(St().DossierCode, QStringLiteral("AB1"));
    EXPECT_EQ(St().DossierFolder, QStringLiteral("c:\\Tavrin-cpt\\AB1\\"));
    EXPECT_TRUE(St().DossierDbOpen);
    EXPECT_EQ(St().RsDossier->Text(QStringLiteral("Lib")), QStringLiteral("Cabinet"));
    // Opening the dossier opened its tables. The copied database already holds one RsEntete row.
    EXPECT_EQ(St().RsEntete->RecordCount(), 1);
}

// The dossier choice empties the help page when it loads, so both "?" open the summary.
TEST_F(DossierWindows, BothHelpButtonsOpenTheSummary)
{
    QStringList opened;
    // Records each target and reports success, so no document really opens.
    platform::hooks().openDocument = [&opened](const QString &target) {
        opened << target;
        return true;
    };
    testsupport::ScriptedUi ui;
    // In the edit dialog, Command3 is pressed (one of the two help buttons counted below), then
    // Command2 cancels.
    ui.onShow(QStringLiteral("frmdosm"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::frmdosm *>(widget);
        Press(w.Command3);
        Press(w.Command2);
    });
    // A page left by another window. Expecting the summary from both buttons shows that the
    // choice's load clears it.
    St().HelpPage = QStringLiteral("plan-comptable.htm");   // as the chart of accounts left it
    RunChoice(ui, [](app::frmdos &w) {
        // Command6 is the choice's own help button. Command3 opens the edit dialog, whose script
        // presses the other one.
        Press(w.Command6);
        Press(w.Command3);
    });
    ASSERT_EQ(opened.size(), 2);
    for (const QString &page : opened)
        EXPECT_TRUE(page.endsWith(QLatin1String("/help/sommaire.htm"))) << page.toStdString();
}

TEST_F(DossierWindows, BadCodesAreRefusedAndTheDialogStays)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmdosm"), Edit(QStringLiteral("B2"), QStringLiteral("Deux")));
    RunChoice(ui, [](app::frmdos &w) { Press(w.Command3); });
    // B2 is the existing code that the duplicate cases collide with.
    ASSERT_EQ(Codes(), QStringList({QStringLiteral("B2")}));

    const QString onlyLetters = QStringLiteral(
        "Le code ne doit contenir que des lettres et des chiffres !");
    struct Case {
        const char *typed;
        QString message;
    };
    // Blank codes count as empty. The duplicate check ignores case and outer spaces, so " b2 "
    // matches B2. Dots, slashes, backslashes and inner spaces are refused.
    const Case cases[] = {
        {"  ", QStringLiteral("Code obligatoire!")},
        {"b2", QString::fromUtf8("Code déjà attribué!")},
        {" b2 ", QString::fromUtf8("Code déjà attribué!")},
        {"..", onlyLetters},
        {"a/b", onlyLetters},
        {"a\\b", onlyLetters},
        {"a b", onlyLetters},
        {"a.", onlyLetters},
    };
    for (const Case &c : cases) {
        // A fresh script for each case, so its message list holds only that case's refusal.
        testsupport::ScriptedUi edit;
        edit.expectMessage(c.message);
        edit.onShow(QStringLiteral("frmdosm"), [&c](QWidget *widget) {
            auto &d = *qobject_cast<app::frmdosm *>(widget);
            Type(d.Text1, QString::fromLatin1(c.typed));
            Press(d.Command1);
            // Refused codes leave the dialog open; Command2 then cancels it.
            EXPECT_TRUE(d.isVisible()) << c.typed;
            Press(d.Command2);
        });
        RunChoice(edit, [](app::frmdos &w) {
            Press(w.Command3);
            // Cancelling puts the cursor back on the row selected in the list.
            EXPECT_EQ(St().RsDossier->Text(QStringLiteral("code")), QStringLiteral("B2"));
            EXPECT_TRUE(w.Command1->Enabled());
        });
        // Exactly one message per bad code.
        ASSERT_EQ(edit.messages().size(), 1) << c.typed;
        EXPECT_EQ(edit.messages()[0].title, kTavrin);
    }
    EXPECT_EQ(Codes(), QStringList({QStringLiteral("B2")}));
    // No folder was made for any refused code.
    EXPECT_EQ(QDir(Base()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("B2")}));
}

// Refused, the edit dialog stays open on the code and name typed, until the user cancels.
TEST_F(DossierWindows, ADossierWhoseFolderCannotBePreparedIsNotKept)
{
    // A file where the folder should go, then a base folder without its root copy.
    WriteFile(Base(QStringLiteral("ZZ")), "not a folder");
    testsupport::ScriptedUi ui;
    // Two refusals are expected in order. ZZ fails because a file stands where its folder would
    // go, and its message carries the write error. NEW, added after the root copy is removed, has
    // no cause text.
    for (const char *cause : {" : erreur d'écriture", ""})
        ui.expectMessage(QString::fromUtf8("Impossible de préparer le dossier ")
                         + Base(QLatin1String(*cause ? "ZZ" : "NEW")) + QString::fromUtf8(cause)
                         + QString::fromUtf8(" : le dossier n'est pas créé !"));
    // Builds a dialog script that types the code and name and presses OK. It then checks that the
    // dialog stayed open, showing the code upper-cased and the name unchanged, and cancels.
    const auto refused = [](const QString &code, const QString &name) {
        return [code, name](QWidget *widget) {
            auto &d = *qobject_cast<app::frmdosm *>(widget);
            Edit(code, name)(widget);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.Text1->Text(), code.toUpper());
            EXPECT_EQ(d.Text3->Text(), name);
            Press(d.Command2);
        };
    };
    ui.onShow(QStringLiteral("frmdosm"), refused(QStringLiteral("zz"), QStringLiteral("Z")));
    RunChoice(ui, [&ui, &refused, this](app::frmdos &w) {
        Press(w.Command3);
        EXPECT_FALSE(St().DialogResult);
        EXPECT_EQ(w.List1->ListCount(), 0);
        EXPECT_FALSE(RowActionsEnabled(w));
        // With the root copy gone, the next add cannot prepare its folder.
        QFile::remove(Base(QStringLiteral("tavcptdb.mdb")));
        ui.onShow(QStringLiteral("frmdosm"), refused(QStringLiteral("new"), QStringLiteral("N")));
        Press(w.Command3);
        EXPECT_FALSE(St().DialogResult);
        EXPECT_EQ(w.List1->ListCount(), 0);
    });
    EXPECT_TRUE(Codes().isEmpty());
    // No dossier was chosen, so the dossier folder is still the base folder.
    EXPECT_EQ(St().DossierFolder, St().BaseFolder);
    // Nothing is left behind for the refused NEW.
    EXPECT_FALSE(QFileInfo::exists(Base(QStringLiteral("NEW"))));
}

TEST_F(DossierWindows, ADeletedDossierComesBackWithItsDatabase)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmdosm"), Edit(QStringLiteral("C3"), QStringLiteral("Trois")));
    RunChoice(ui, [](app::frmdos &w) { Press(w.Command3); });
    {
        // A marker year is written straight into the new dossier's database. The handle is dropped
        // at the block's end, before the windows run again.
        auto db = platform::db::Database::Open(Base(QStringLiteral("C3/tavcptdb.mdb")));
        auto exo = db->OpenTable(QStringLiteral("exo"));
        exo->AddNew();
        exo->SetField(QStringLiteral("numex"), 7);
        exo->SetField(QStringLiteral("Lib"), QStringLiteral("2012"));
        exo->Update();
    }

    // Either "No" keeps the row; two "Yes" delete it and leave nothing selected.
    ui.expectMessage(QStringLiteral("Supprimer ce dossier ?"), MsgAnswer::No);
    ui.expectMessage(QStringLiteral("Supprimer ce dossier ?"), MsgAnswer::Yes);
    ui.expectMessage(QString::fromUtf8("Vous êtes sûr(e) ??? ?"), MsgAnswer::No);
    ui.expectMessage(QStringLiteral("Supprimer ce dossier ?"), MsgAnswer::Yes);
    ui.expectMessage(QString::fromUtf8("Vous êtes sûr(e) ??? ?"), MsgAnswer::Yes);
    RunChoice(ui, [this](app::frmdos &w) {
        Press(w.Command5);
        Press(w.Command5);
        // After the two kept deletes, the row is still there and still selected.
        EXPECT_EQ(w.List1->ListCount(), 1);
        EXPECT_TRUE(RowActionsEnabled(w));
        Press(w.Command5);
        EXPECT_TRUE(Codes().isEmpty());
        EXPECT_EQ(w.List1->ListCount(), 0);
        EXPECT_FALSE(RowActionsEnabled(w));
    });
    for (const auto &m : ui.messages())
        EXPECT_EQ(m.title, kTavrin);
    // Deleting the row leaves the dossier's database on disk.
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("C3/tavcptdb.mdb"))));

    // Same code again: no refusal, and the old database with its year.
    testsupport::ScriptedUi again;
    // Re-adding the same code in lower case is not refused, even though its folder already exists.
    again.onShow(QStringLiteral("frmdosm"), Edit(QStringLiteral("c3"), QStringLiteral("Retour")));
    RunChoice(again, [](app::frmdos &w) {
        Press(w.Command3);
        Press(w.Command1);
    });
    EXPECT_TRUE(again.messages().isEmpty());
    ASSERT_TRUE(St().DialogResult);
    // The marker row is there, so the existing database was opened, not replaced by a fresh copy.
    ASSERT_EQ(St().RsExo->RecordCount(), 1);
    St().RsExo->MoveFirst();
    EXPECT_EQ(St().RsExo->Text(QStringLiteral("Lib")), QStringLiteral("2012"));
}

TEST_F(DossierWindows, RenamingKeepsTheCodeAndTheFirstCodeIsSelectedAtStart)
{
    testsupport::ScriptedUi ui;
    RunChoice(ui, [&ui](app::frmdos &w) {
        // Three dossiers added out of order in one choice; the next choice lists them sorted.
        for (const char *code : {"ZED", "AA", "M1"}) {
            ui.onShow(QStringLiteral("frmdosm"),
                      Edit(QString::fromLatin1(code), QStringLiteral("Nom ") + code));
            Press(w.Command3);
        }
    });
    // Rename dialog: the code is locked and filled from the selected row, here the first one, AA.
    ui.onShow(QStringLiteral("frmdosm"), [](QWidget *widget) {
        auto &d = *qobject_cast<app::frmdosm *>(widget);
        EXPECT_FALSE(d.Text1->Enabled());
        EXPECT_EQ(d.Text1->Text(), QStringLiteral("AA"));
        EXPECT_EQ(d.Text3->Text(), QStringLiteral("Nom AA"));
        d.Text3->SetText(QString());   // an empty name is accepted
        Press(d.Command1);
    });
    RunChoice(ui, [this](app::frmdos &w) {
        EXPECT_EQ(Rows(w),
                  QStringList({QStringLiteral("AA   \tNom AA"), QStringLiteral("M1   \tNom M1"),
                               QStringLiteral("ZED   \tNom ZED")}));
        EXPECT_EQ(w.List1->ListIndex(), 0);
        EXPECT_EQ(w.mcode->Text(), QStringLiteral("AA"));
        Press(w.Command4);
        EXPECT_FALSE(St().AddMode);
        // An empty name leaves the row as the code, three spaces and a tab.
        EXPECT_EQ(w.List1->List(0), QStringLiteral("AA   \t"));
        EXPECT_EQ(w.mlibel->Text(), QString());
        EXPECT_EQ(Codes(),
                  QStringList({QStringLiteral("AA"), QStringLiteral("M1"), QStringLiteral("ZED")}));
        // A double-click chooses the selected dossier.
        w.List1->SetListIndex(1);
        // The signal is emitted directly; it chooses the row at index 1, as Command1 would.
        emit w.List1->DblClick();
    });
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(St().DossierCode, QStringLiteral("M1"));
    // Renaming does not touch the dossier's folder.
    EXPECT_TRUE(QDir(Base(QStringLiteral("AA"))).exists());
}

TEST_F(DossierWindows, AMissingDossierDatabaseEndsTheChoice)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("frmdosm"), Edit(QStringLiteral("D4"), QStringLiteral("Quatre")));
    RunChoice(ui, [](app::frmdos &w) { Press(w.Command3); });
    // The row stays, but its database is gone before the choice.
    QFile::remove(Base(QStringLiteral("D4/tavcptdb.mdb")));
    ui.expectMessage(QString::fromUtf8("Base de données ") + Base(QStringLiteral("D4/tavcptdb.mdb"))
                     + QString::fromUtf8(" non retrouvée !"));
    RunChoice(ui, [](app::frmdos &w) {
        // Choosing a dossier without its database tells the user and closes the choice with
        // DialogResult false.
        Press(w.Command1);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(St().DialogResult);
    EXPECT_FALSE(St().DossierDbOpen);
}

// A stored code that is no folder name ("../X", from a control file made elsewhere) is never
// joined to the base folder: the choice says so and stays open.
TEST_F(DossierWindows, StoredCodeThatIsNoFolderNameIsNotOpened)
{
    // Written straight into the table, with a real database at the path that the code would reach.
    // Only the code check keeps the dossier from opening.
    St().RsDossier->AddNew();
    St().RsDossier->SetField(QStringLiteral("code"), QStringLiteral("../X"));
    St().RsDossier->Update();
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("../X/tavcptdb.mdb")));
    testsupport::ScriptedUi ui;
    ui.expectMessage(app::InvalidDossierCodeMessage(QStringLiteral("../X")));
    RunChoice(ui, [](app::frmdos &w) {
        ASSERT_EQ(w.List1->ListIndex(), 0);
        Press(w.Command1);
        // The refusal leaves the choice open.
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_FALSE(St().DossierDbOpen);
    EXPECT_EQ(St().DossierFolder, St().BaseFolder);
    EXPECT_TRUE(St().DossierCode.isEmpty());
}

// The dossier rows without their windows: the check of a new code, the rows written, the folder
// an added dossier gets (or the row going when it cannot), and the opening of the chosen one.
class Dossiers : public DossierWindows {};

TEST_F(Dossiers, NewCodesAreCheckedAndRowsWritten)
{
    // The code is trimmed. The new row is left current, with its three check options false.
    app::SaveDossier(true, QStringLiteral(" B2 "), QStringLiteral("Deux"));
    auto &dossier = *St().RsDossier;
    EXPECT_EQ(dossier.Text(app::fields::code), QStringLiteral("B2"));   // left current
    for (const QString &option : {app::fields::bcheck1, app::fields::bcheck2, app::fields::bcheck3})
        EXPECT_FALSE(dossier.Bool(option));

    const QString onlyLetters = QStringLiteral(
        "Le code ne doit contenir que des lettres et des chiffres !");
    // CheckNewDossierCode returns the refusal text, or an empty string for an acceptable code such
    // as "C3".
    const struct {
        const char *code;
        QString refusal;
    } cases[] = {
        {"", QStringLiteral("Code obligatoire!")},
        {"  ", QStringLiteral("Code obligatoire!")},
        {"B2", QString::fromUtf8("Code déjà attribué!")},
        {" B2 ", QString::fromUtf8("Code déjà attribué!")},
        {"..", onlyLetters},
        {"a/b", onlyLetters},
        {"C3", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(app::CheckNewDossierCode(QString::fromLatin1(c.code)), c.refusal) << c.code;

    app::SaveDossier(true, QStringLiteral("A1"), QStringLiteral("Un"));
    // When not adding, SaveDossier renames the current row and ignores the code passed, so the row
    // is positioned first.
    dossier.Seek(QStringLiteral("="), {QStringLiteral("B2")});
    app::SaveDossier(false, QStringLiteral("ignored"), QStringLiteral("Deux bis"));
    EXPECT_EQ(Codes(), QStringList({QStringLiteral("A1"), QStringLiteral("B2")}));
    dossier.Seek(QStringLiteral("="), {QStringLiteral("B2")});
    EXPECT_EQ(dossier.Text(app::fields::Lib), QStringLiteral("Deux bis"));
    // DeleteDossier removes the current row, which is B2 after the Seek.
    app::DeleteDossier();
    EXPECT_EQ(Codes(), QStringList({QStringLiteral("A1")}));
}

TEST_F(Dossiers, AnAddedDossierGetsItsFolderOrGoes)
{
    // Success returns an empty string and makes the new dossier current.
    EXPECT_EQ(app::SaveDossier(true, QStringLiteral("AB1"), QStringLiteral("Cabinet")), QString());
    EXPECT_EQ(St().DossierCode, QStringLiteral("AB1"));
    EXPECT_EQ(St().DossierFolder, QStringLiteral("c:\\Tavrin-cpt\\AB1\\"));
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("AB1/tavcptdb.mdb"))));

    // A folder that cannot be made (a file stands in its place), or whose database the disk
    // cannot take: no row, and nothing made for it stays.
    WriteFile(Base(QStringLiteral("ZZ")), "not a folder");
    // Kept so that each case can put the real sync back.
    const auto systemSync = platform::hooks().syncFile;
    const struct {
        const char *code;
        bool diskFull;
        const char *cause;
    } refusals[] = {{"ZZ", false, "erreur d'écriture"}, {"YY", true, "disque plein"}};
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.code);
        const QString code = QLatin1String(r.code);
        if (r.diskFull) {
            // Every sync fails with ENOSPC while this hook is set.
            platform::hooks().syncFile = [](int) {
                errno = ENOSPC;
                return false;
            };
        }
        EXPECT_EQ(app::SaveDossier(true, code, QStringLiteral("Z")),
                  QString::fromUtf8("Impossible de préparer le dossier ") + Base(code)
                      + QString::fromUtf8(" : ") + QString::fromUtf8(r.cause)
                      + QString::fromUtf8(" : le dossier n'est pas créé !"));
        // Restored before the checks, so they run against the real sync.
        platform::hooks().syncFile = systemSync;
        EXPECT_EQ(Codes(), QStringList({QStringLiteral("AB1")}));
        // A refused add leaves the earlier dossier current.
        EXPECT_EQ(St().DossierCode, QStringLiteral("AB1"));
        EXPECT_EQ(St().DossierFolder, QStringLiteral("c:\\Tavrin-cpt\\AB1\\"));
    }
    // The YY folder, made before its sync failed, does not remain.
    EXPECT_FALSE(QFileInfo::exists(Base(QStringLiteral("YY"))));

    // Chosen: a dossier without its database is refused, one with it opens.
    app::DossierOpening opening = app::OpenDossier(QStringLiteral("D4"));
    EXPECT_FALSE(opening.opened);
    EXPECT_EQ(opening.refusal, QString::fromUtf8("Base de données ")
                                   + Base(QStringLiteral("D4/tavcptdb.mdb"))
                                   + QString::fromUtf8(" non retrouvée !"));
    EXPECT_FALSE(St().DossierDbOpen);
    opening = app::OpenDossier(QStringLiteral("AB1"));
    EXPECT_TRUE(opening.opened);
    EXPECT_TRUE(opening.refusal.isEmpty());
    EXPECT_EQ(St().DossierCode, QStringLiteral("AB1"));
    EXPECT_TRUE(St().DossierDbOpen);
    EXPECT_TRUE(messages.isEmpty());
}

// A dossier added or renamed whose row the disk cannot read back once the file holds it (the
// commit's last sync failed, so the engine reads the file again): kept, as the dialog tells it.
TEST_F(Dossiers, ARowUnreadableOnceKeptIsNoRefusal)
{
    // The first pass adds R1. The second renames that same row, which is why only R1 remains at
    // the end.
    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "added" : "renamed");
        const QString name = adding ? QStringLiteral("NOM AJOUTE") : QStringLiteral("NOM CHANGE");
        QString refusal;
        bool kept = false;
        {
            // Both failures last until the block ends. The read failure is keyed on the bytes of
            // the name being written.
            testsupport::ScopedSyncFailure lastSync(testsupport::SyncFailure::JournalAfterDatabase);
            testsupport::ScopedReadFailure unreadable(name.toUtf8());
            // WriteOrTell reports whether the write was kept; a message would appear only on
            // refusal.
            kept = app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), [&] {
                refusal = app::SaveDossier(adding, QStringLiteral("R1"), name);
            });
            // Confirms that the failing sync really happened, so the passing checks mean
            // something.
            EXPECT_TRUE(testsupport::SyncFailed());
        }
        EXPECT_TRUE(kept);
        EXPECT_EQ(refusal, QString());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        // The current row carries the new name even though reading it back failed.
        EXPECT_EQ(St().RsDossier->Text(app::fields::Lib), name);
    }
    EXPECT_EQ(Codes(), QStringList({QStringLiteral("R1")}));
}

}   // namespace

// An added dossier is on the disk before its row is kept: its database, then its new folder's
// entry for it, then the base folder's entry for the new folder are synced in turn, and each of
// those syncs, refused, refuses the dossier with its cause and leaves nothing of it.
TEST_F(Dossiers, AnAddedDossierIsOnTheDiskBeforeItsRow)
{
    // Kept to restore after each attempt and to pass through the syncs that are not refused.
    const auto systemSync = platform::hooks().syncFile;
    const QString refusal = QString::fromUtf8("Impossible de préparer le dossier ")
                            + Base(QStringLiteral("AB1"))
                            + QString::fromUtf8(" : disque plein : le dossier n'est pas créé !");
    QStringList synced;
    // Each pass refuses the refused-th sync. The loop ends on the first pass where SaveDossier
    // makes fewer syncs than that. With three syncs, pass 4 records only three and succeeds.
    for (int refused = 1;; ++refused) {
        SCOPED_TRACE(refused);
        synced.clear();
        platform::hooks().syncFile = [&synced, refused, systemSync](int fd) {
            // The descriptor is turned into its file path through /proc/self/fd.
            synced << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
            // Every sync except the refused one goes to the real sync.
            if (synced.size() != refused)
                return systemSync(fd);
            errno = ENOSPC;
            return false;
        };
        const QString told = app::SaveDossier(true, QStringLiteral("AB1"), QStringLiteral("Un"));
        platform::hooks().syncFile = systemSync;
        // No sync was refused on this pass, so the add succeeds and the loop ends with synced
        // holding the full sequence.
        if (synced.size() < refused) {
            EXPECT_EQ(told, QString());
            EXPECT_EQ(Codes(), QStringList{QStringLiteral("AB1")});
            break;
        }
        EXPECT_EQ(told, refusal);
        EXPECT_TRUE(Codes().isEmpty());
        // Each refusal removes the AB1 folder again, so the next pass starts clean.
        EXPECT_FALSE(QFileInfo::exists(Base(QStringLiteral("AB1"))));
    }
    const QString base = QFileInfo(Base()).canonicalFilePath();
    // The sync order: the database, then the AB1 folder, then the base folder.
    EXPECT_EQ(synced, QStringList({base + QStringLiteral("/AB1/tavcptdb.mdb"),
                                   base + QStringLiteral("/AB1"), base}));
}
