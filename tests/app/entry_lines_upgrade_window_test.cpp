// The window Mnorme as the structure upgrade shows it: its choices, its messages, and a walk that
// fails undoing the whole upgrade of the dossier.
#include "app/database_open.h"
#include "app/schema.h"
#include "app/upgrade.h"
#include "app/window_registry.h"
#include "app/windows/entry_lines_upgrade_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"

namespace {

using app::St;
using platform::db::Database;

// Each test upgrades a dossier from the template tavcptvid.mdb, while a scripted UI drives the
// Mnorme window that the upgrade shows.
class MnormeWindow : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        // The upgrade finds Mnorme through the window registry, so it is registered for each test
        // and unregistered in TearDown.
        app::RegisterWindow(QStringLiteral("Mnorme"), app::ShowMnorme);
        // The template, passed as the upgrade's source, carries the full schema, Moyenpaiement
        // included.
        Database::Create(Base(QStringLiteral("tavcptvid.mdb")), app::DossierSchema());
        St().UpgradingDossier = true;
    }

    void TearDown() override
    {
        app::UnregisterWindow(QStringLiteral("Mnorme"));
        testsupport::AppFixture::TearDown();
    }

    // A listed dossier without the payment-method table, with two receipts lines; the second
    // has no entry date unless withDates.
    void MakeDossier(bool withDates)
    {
        // Dropping Moyenpaiement leaves the upgrade a table to add. After a failed walk, its
        // absence shows that the upgrade was undone.
        QList<platform::db::TableDef> tables = app::DossierSchema();
        tables.removeIf([](const auto &t) { return t.name == QLatin1String("Moyenpaiement"); });
        // Target() lives under A1, which must exist before the database is created there.
        QDir().mkpath(Base(QStringLiteral("A1")));
        auto db = Database::Create(Target(), tables);
        auto ecr = db->OpenTable(QStringLiteral("ecr"));
        for (int piece : {1, 2}) {
            ecr->AddNew();
            ecr->SetField(QStringLiteral("numex"), 1);
            ecr->SetField(QStringLiteral("jocod"), QStringLiteral("RC"));
            ecr->SetField(QStringLiteral("pinum"), piece);
            // Both lines are unvalidated RC lines of year 1, pieces 1 and 2, sharing brnum 1.
            ecr->SetField(QStringLiteral("brnum"), 1);
            ecr->SetField(QStringLiteral("bval"), false);
            // Without dates, the second line's date is Null: the walk fails on it.
            ecr->SetField(QStringLiteral("ecdat"),
                          piece == 1 || withDates ? QVariant(QDate(2012, 4, 15)) : QVariant());
            ecr->SetField(QStringLiteral("eclib"), QStringLiteral("HONORAIRES"));
            ecr->Update();
        }
    }

    QString Target() const { return Base(QStringLiteral("A1/tavcptdb.mdb")); }

    static void Choose(app::Mnorme &w)
    {
        // List indexes are zero-based. Index 29 of the receipt delays, which start at 1, is 30
        // days, while index 0 of the expense delays is 0 days.
        w.Combo1->SetListIndex(3);    // "4 Chèque"
        w.Combo2->SetListIndex(2);    // "3 Virement"
        w.Combo3->SetListIndex(0);    // "0  Jours"
        w.Combo4->SetListIndex(29);   // "30  Jours"
        w.Option1[0]->SetValue(true);
    }
};

TEST_F(MnormeWindow, OkNeedsEveryChoiceThenFillsTheLines)
{
    MakeDossier(true);
    testsupport::ScriptedUi ui;
    // The first OK, with nothing chosen, names the expense method. After Choose, only the
    // validation-date choice is still missing, and the third OK succeeds.
    ui.expectMessage(QString::fromUtf8("moyen de règlement le + courant dépenses absent"));
    ui.expectMessage(QString::fromUtf8("choix date validation des écritures non fait"));
    ui.expectMessage(QStringLiteral("mise à niveau Ok"));
    ui.onShow(QStringLiteral("Mnorme"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::Mnorme *>(widget);
        // Nine payment methods; the two delay lists have the sizes DelayEntries gives for expenses
        // and receipts.
        EXPECT_EQ(w.Combo1->ListCount(), 9);
        EXPECT_EQ(w.Combo1->List(3), QString::fromUtf8("4 Chèque"));
        EXPECT_EQ(w.Combo3->ListCount(), 121);
        EXPECT_EQ(w.Combo4->ListCount(), 120);
        // No method is preselected, which is why the first OK reports it missing.
        EXPECT_EQ(w.Combo1->ListIndex(), -1);
        // Bold are the button and the caption of the frame, not the lists it holds.
        EXPECT_TRUE(w.Command1->font().bold());
        EXPECT_FALSE(w.Combo1->font().bold());
        EXPECT_FALSE(w.Option1[1]->font().bold());
        w.Command1->SetValue(true);
        // A refused OK keeps the window loaded so the choices can be completed.
        EXPECT_TRUE(w.IsLoaded());
        Choose(w);
        w.Command1->SetValue(true);
        EXPECT_TRUE(w.IsLoaded());
        w.Option2[0]->SetValue(true);
        w.Command1->SetValue(true);
        // Once every choice is made, OK unloads the window and the walk runs.
        EXPECT_FALSE(w.IsLoaded());
    });
    // The upgrade succeeds and shows Mnorme exactly once.
    ASSERT_TRUE(app::UpgradeDatabase(Base(QStringLiteral("tavcptvid.mdb")), Target()));
    EXPECT_EQ(ui.shown(), QStringList({QStringLiteral("Mnorme")}));

    auto db = Database::Open(Target());
    auto ecr = db->OpenTable(QStringLiteral("ecr"));
    ecr->SetIndex(QStringLiteral("ecr01"));
    ecr->MoveFirst();
    // The first line gets reference R 1 and receipts method 3 from Combo2. Its piece date is
    // 2012-04-15 less 30 days. With Option1[0] and Option2[0], both opdat and datval end at
    // 1900-01-01, and the line is validated.
    EXPECT_EQ(ecr->Text(QStringLiteral("refpi")), QStringLiteral("R 1"));
    EXPECT_EQ(ecr->Int(QStringLiteral("mp")), 3);
    EXPECT_EQ(ecr->Date(QStringLiteral("datpi")), QDate(2012, 3, 16));
    EXPECT_EQ(ecr->Date(QStringLiteral("opdat")), QDate(1900, 1, 1));
    EXPECT_EQ(ecr->Date(QStringLiteral("datval")), QDate(1900, 1, 1));
    EXPECT_TRUE(ecr->Bool(QStringLiteral("bval")));
}

TEST_F(MnormeWindow, AWalkThatFailsUndoesTheUpgrade)
{
    MakeDossier(false);

    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Mnorme"), [](QWidget *widget) {
        auto &w = *qobject_cast<app::Mnorme *>(widget);
        Choose(w);
        // Option2[1] completes the choices, so OK closes the window and the walk meets the second
        // line's Null date.
        w.Option2[1]->SetValue(true);
        w.Command1->SetValue(true);
        EXPECT_FALSE(w.IsLoaded());
    });
    // A walk that fails makes the whole upgrade fail, with a single message.
    EXPECT_FALSE(app::UpgradeDatabase(Base(QStringLiteral("tavcptvid.mdb")), Target()));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].startsWith(QStringLiteral("La mise à niveau")));

    auto db = Database::Open(Target());
    // The dossier is back to its state before the upgrade. It has no payment-method table, and the
    // first line, which the walk could fill, is still unvalidated.
    EXPECT_FALSE(db->HasTable(QStringLiteral("Moyenpaiement")));
    auto ecr = db->OpenTable(QStringLiteral("ecr"));
    ecr->MoveFirst();
    EXPECT_FALSE(ecr->Bool(QStringLiteral("bval")));
}

}   // namespace
