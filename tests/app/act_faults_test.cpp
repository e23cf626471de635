// The core's acts tried with the disk refusing each of their writes in turn: the recalculation
// of the totals, the dossier list's deletion and addition, each through its window, the repair,
// the identity, the backup, the structure upgrade and the openings of both databases. Each
// leaves the files as they were before or as they are after, never in between, tells a refusal
// with its cause, and the list shows the rows the file holds.
#include "app/database_open.h"
#include "app/fields.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "app/windows/backup_window.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/entry_lines_upgrade_window.h"
#include "app/windows/identity_window.h"
#include "app/windows/recalc_window.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"
#include "support/act_faults.h"
#include "support/damaged_files.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <gtest/gtest-spi.h>
#include <memory>
#include <optional>

namespace {

using app::St;
using testsupport::Press;
using testsupport::WaitUntil;

class CoreActs : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        // The root copy a new dossier's database starts from.
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptdb.mdb")));
        testsupport::AddDossierRow(QStringLiteral("D2"), QStringLiteral("CABINET MARTIN"));
        testsupport::CreateGenLib();
        ui.emplace();
    }

    void TearDown() override
    {
        dossiers.reset();
        ui.reset();
        DossierFixture::TearDown();
    }

    // The act's frame: both databases closed, then opened again on dossier D1, year 1.
    testsupport::Act Frame(const QString &name)
    {
        testsupport::Act act;
        act.name = name;
        act.folder = Base();
        act.dossierFile = Base(QStringLiteral("D1/tavcptdb.mdb"));
        act.close = [this] {
            dossiers.reset();
            app::CloseDossierDatabase();
            app::CloseControlDatabase();
        };
        act.open = [] {
            ASSERT_NO_FATAL_FAILURE(ChooseDossier(QStringLiteral("D1")));
            ASSERT_TRUE(app::OpenDossierDatabase());
            testsupport::WorkIn(1);
        };
        act.messages = [this] { return ui->messageTexts().mid(seen); };
        act.clearMessages = [this] { seen = int(ui->messages().size()); };
        return act;
    }

    // The control database opened and dossier `code` chosen, its database not yet opened.
    static void ChooseDossier(const QString &code)
    {
        ASSERT_TRUE(app::OpenControlDatabase());
        St().DossierCode = code;
        St().DossierFolder = St().BaseFolder + code + QLatin1Char('\\');
    }

    // The opening of dossier `code` as an act, in the frame's files.
    testsupport::Act OpeningOf(const QString &name, const QString &code)
    {
        testsupport::Act act = Frame(name);
        act.sameOpening = false;   // its act is the opening itself
        act.open = [code] { ChooseDossier(code); };
        act.run = [] { app::OpenDossierDatabase(); };
        return act;
    }

    // The dossier list on screen, its first row selected.
    app::frmdos &OpenDossierList()
    {
        dossiers = std::make_unique<app::frmdos>();
        dossiers->Show(platform::Form::Modeless);
        WaitUntil([this] { return dossiers->Command5->Enabled(); });
        return *dossiers;
    }

    // The edit dialog the list's "Ajouter" opens next: the code and name typed, then "OK";
    // when its write is refused the user cancels. What it showed once "OK" was pressed is kept
    // for DossierDialogAgrees.
    void TypeNewDossier(const QString &code, const QString &name)
    {
        ui->onShow(QStringLiteral("frmdosm"), [this, code, name](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdosm *>(widget);
            testsupport::Type(w.Text1, code);
            testsupport::Type(w.Text3, name);
            Press(w.Command1);
            dialog = {w.isVisible(), w.Text1->Text(), w.Text3->Text()};
            if (dialog.stayed)
                Press(w.Command2);
        });
    }

    // The edit dialog closed as saved exactly when the file kept the dossier `code`, and stayed
    // open on the code and name typed when it did not.
    void DossierDialogAgrees(const QString &code, const QString &name)
    {
        auto rows = St().DbControl->OpenTable(QStringLiteral("dossier"));
        rows->SetIndex(QStringLiteral("dossier01"));
        rows->Seek(QStringLiteral("="), {code});
        EXPECT_EQ(dialog.stayed, rows->NoMatch());
        EXPECT_EQ(dialog.code, code);
        EXPECT_EQ(dialog.name, name);
    }

    // The list shows one row for each row of the file, no other.
    void DossierListAgrees()
    {
        ASSERT_TRUE(dossiers);
        QStringList shown;
        for (int i = 0; i < dossiers->List1->ListCount(); ++i)
            shown << dossiers->List1->List(i).left(4).trimmed();
        QStringList held;
        auto rows = St().DbControl->OpenTable(QStringLiteral("dossier"));
        rows->SetIndex(QStringLiteral("dossier01"));
        if (rows->RecordCount() > 0) {
            for (platform::db::Recordset &row : rows->Rows())
                held << row.Text(app::fields::code);
        }
        EXPECT_EQ(shown, held);
    }

    // The dossier database `file`, of a year of 2000 lines and their totals, cut short.
    void MakeDamagedDossier(const QString &file)
    {
        CopyTemplate("tavcptvid.mdb", file);
        auto db = platform::db::Database::Open(file);
        {
            platform::db::Transaction t(*db);
            auto exo = db->OpenTable(QStringLiteral("exo"));
            testsupport::AddYear(*exo, testsupport::YearSpec{});
            auto ecr = db->OpenTable(QStringLiteral("ecr"));
            auto sold = db->OpenTable(QStringLiteral("soldcpt"));
            constexpr int Pieces = 1000;
            for (int n = 1; n <= Pieces; ++n) {
                for (const char *side : {"D", "C"}) {
                    testsupport::LineSpec line;
                    line.pinum = n;
                    line.brnum = side[0] == 'D' ? 1 : 2;
                    line.numcp = side[0] == 'D' ? QStringLiteral("606100")
                                                : QStringLiteral("512000");
                    line.ecsdc = QLatin1String(side);
                    line.cents = 100 * n;
                    line.eclib = QStringLiteral("Fournitures %1").arg(n);
                    testsupport::AddLine(*ecr, line);
                }
            }
            const qint64 total = qint64(Pieces) * (Pieces + 1) / 2 * 100;
            for (const char *account : {"606100", "512000"}) {
                sold->AddNew();
                sold->SetField(QStringLiteral("numex"), 1);
                sold->SetField(QStringLiteral("numcp"), QLatin1String(account));
                const bool debit = account[0] == '6';
                sold->SetCents(QStringLiteral("debit"), debit ? total : 0);
                sold->SetCents(QStringLiteral("credit"), debit ? 0 : total);
                sold->Update();
            }
            t.Commit();
        }
        db->Close();
        testsupport::CutFile(file, QFileInfo(file).size() * 2 / 3 + 100);
    }

    std::optional<testsupport::ScriptedUi> ui;
    int seen = 0;
    std::unique_ptr<app::frmdos> dossiers;
    // What the dossier edit dialog showed after its "OK".
    struct {
        bool stayed = false;
        QString code, name;
    } dialog;
};

testsupport::PieceSpec Piece(int numex, const char *journal, int pinum, const char *account,
                             qint64 cents)
{
    testsupport::PieceSpec p;
    p.numex = numex;
    p.jocod = QLatin1String(journal);
    p.pinum = pinum;
    p.ecdat = QDate(2012, 1 + pinum % 12, 5);
    const bool expense = p.jocod == QLatin1String("DP");
    p.lines = {
        {QLatin1String(account), expense ? QStringLiteral("D") : QStringLiteral("C"), cents},
        {QStringLiteral("512000"), expense ? QStringLiteral("C") : QStringLiteral("D"), cents}};
    return p;
}

TEST_F(CoreActs, EachActIsWholeOrNotAtAll)
{
    // A year of pieces over a score of accounts, and counters left above the last pieces (a
    // number given may stand on a voucher), which the recalculation keeps.
    const char *const accounts[] = {"606100", "606400", "611000", "613200", "615000",
                                    "616000", "618000", "623000", "625100", "626000",
                                    "627000", "628000", "635100", "646000", "651000"};
    int pinum = 0;
    for (const char *account : accounts) {
        ++pinum;
        testsupport::AddPiece(Piece(1, "DP", pinum, account, 1000 + 37 * pinum));
        testsupport::AddPiece(Piece(1, "RC", pinum, pinum % 2 ? "706000" : "708000", 5000));
    }
    auto &exo = *St().RsExo;
    exo.Edit();
    exo.SetField(app::fields::pinumd, pinum + 4);
    exo.SetField(app::fields::pinumr, pinum + 2);
    exo.Update();

    testsupport::Act recalculation = Frame(QStringLiteral("recalculating the totals"));
    recalculation.refusals = testsupport::RefusalWith(QStringLiteral(
        "Le recalcul n'a pu s'effectuer: les soldes et les compteurs sont restés inchangés"));
    recalculation.run = [] {
        app::Csold w;
        w.Show(platform::Form::Modeless);
        Press(w.Command1);
    };

    testsupport::Act deletion = Frame(QStringLiteral("deleting a dossier"));
    deletion.refusals = testsupport::RefusalWith(QStringLiteral("Suppression impossible"),
                                                 QStringLiteral(" !"));
    deletion.run = [this] {
        app::frmdos &w = OpenDossierList();
        w.List1->SetListIndex(1);
        emit w.List1->Click();
        ASSERT_EQ(w.mcode->Text(), QStringLiteral("D2"));
        Press(w.Command5);
    };
    deletion.screenAgrees = [this] { DossierListAgrees(); };

    testsupport::Act addition = Frame(QStringLiteral("adding a dossier"));
    addition.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                 QStringLiteral(" !"));
    addition.run = [this] {
        TypeNewDossier(QStringLiteral("D3"), QStringLiteral("CABINET PETIT"));
        Press(OpenDossierList().Command3);
    };
    addition.screenAgrees = [this] {
        DossierListAgrees();
        DossierDialogAgrees(QStringLiteral("D3"), QStringLiteral("CABINET PETIT"));
    };
    // Another dossier added through the same list.
    addition.next = [this] {
        TypeNewDossier(QStringLiteral("D4"), QStringLiteral("CABINET QUATRE"));
        ASSERT_TRUE(dossiers);
        Press(dossiers->Command3);
        DossierListAgrees();
    };

    // A dossier cut short, whose repair keeps a part of its lines and recalculates the totals
    // from them as it opens.
    const QString damaged = Base(QStringLiteral("D9/tavcptdb.mdb"));
    MakeDamagedDossier(damaged);
    testsupport::Act repair = OpeningOf(QStringLiteral("repairing a dossier as it opens"),
                                        QStringLiteral("D9"));
    repair.dossierFile.clear();   // the books of the damaged file cannot be read
    repair.refusals = testsupport::RefusalWith(
        QStringLiteral("La réparation de la base de données %1 n'a pu aboutir : la base réparée "
                       "n'a pu être écrite")
            .arg(damaged),
        QStringLiteral(".\nLes fichiers sont restés en l'état."));
    // The repaired books are sound.
    repair.screenAgrees = [damaged] {
        if (!St().DossierDbOpen)
            return;
        app::CloseDossierDatabase();
        EXPECT_EQ(testsupport::BookFaults(damaged), QStringList());
    };

    // One row: a refusal leaves the window open on what was typed. (The password, whose stored
    // form is salted afresh each time, has its own test with the login's.)
    std::shared_ptr<app::Frs> identityWindow;
    testsupport::Act identity = Frame(QStringLiteral("saving the identity"));
    identity.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                 QStringLiteral(" !"));
    identity.run = [&identityWindow] {
        identityWindow = std::make_shared<app::Frs>();
        identityWindow->Show(platform::Form::Modeless);
        testsupport::Type(identityWindow->nom, QStringLiteral("Dr Lune"));
        Press(identityWindow->Command1);
    };
    identity.screenAgrees = [&identityWindow] {
        St().RsEntete->MoveFirst();
        const bool kept = St().RsEntete->Text(app::fields::nom) == QLatin1String("Dr Lune");
        EXPECT_EQ(identityWindow->isVisible(), !kept);
        EXPECT_EQ(identityWindow->nom->Text(), QStringLiteral("Dr Lune"));
        identityWindow.reset();
    };
    testsupport::TryEachAct({&recalculation, &deletion, &addition, &repair, &identity});
}

// The acts of the start-up and of the backup: a dossier's structure upgraded (with its lines
// filled through Mnorme), the backup through its window, a dossier's opening that gives its
// identity table its row, and the control database's opening that gives the backup table its row.
TEST_F(CoreActs, StartUpAndBackupActsAreWholeOrNotAtAll)
{
    // The backup's folder lies beside the base folder, out of the act's files: its copies are
    // made whether or not the folder could be remembered.
    ASSERT_TRUE(QDir().mkpath(Base(QStringLiteral("../sauv"))));
    testsupport::Act backup = Frame(QStringLiteral("backing up the databases"));
    backup.run = [] {
        app::Fsauv w;
        w.Show(platform::Form::Modeless);
        w.Text1->SetText(QStringLiteral("c:\\sauv"));
        Press(w.Command1);
    };
    backup.goesOnWhenRefused = true;
    backup.refusals = testsupport::RefusalWith(
        QStringLiteral("Le chemin de sauvegarde n'a pu être enregistré"));
    backup.screenAgrees = [] {
        EXPECT_TRUE(St().ControlDbOpen && St().DossierDbOpen);
        EXPECT_TRUE(QFile::exists(platform::NativePath(QStringLiteral("c:\\sauv\\tavctl.mdb"))));
    };

    // A dossier of an older structure, without the payment-method table, whose two lines the
    // upgrade fills. The template lies out of the base folder, where no opening applies it.
    const QString target = Base(QStringLiteral("D5/tavcptdb.mdb"));
    {
        QList<platform::db::TableDef> tables = app::DossierSchema();
        tables.removeIf([](const auto &t) { return t.name == QLatin1String("Moyenpaiement"); });
        QDir().mkpath(QFileInfo(target).path());
        auto db = platform::db::Database::Create(target, tables);
        auto ecr = db->OpenTable(QStringLiteral("ecr"));
        for (int pinum : {1, 2}) {
            testsupport::LineSpec line;
            line.jocod = QStringLiteral("RC");
            line.pinum = pinum;
            testsupport::AddLine(*ecr, line);
        }
    }
    const QString templateFile = Base(QStringLiteral("../modeles/tavcptvid.mdb"));
    CopyTemplate("tavcptvid.mdb", templateFile);
    const bool registered = app::HasWindow(app::windows::Mnorme);
    if (!registered)
        app::RegisterWindow(app::windows::Mnorme, app::ShowMnorme);
    testsupport::Act upgrade = Frame(QStringLiteral("upgrading a dossier's structure"));
    upgrade.refusals = testsupport::RefusalWith(
        QStringLiteral("La mise à niveau de la base de données %1 n'a pu s'effectuer").arg(target),
        QStringLiteral(": la base est restée inchangée, la mise à niveau sera reprise au "
                       "prochain démarrage."));
    upgrade.run = [this, target, templateFile] {
        ui->onShow(QStringLiteral("Mnorme"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::Mnorme *>(widget);
            for (platform::ComboBox *combo : {w.Combo1, w.Combo2, w.Combo3, w.Combo4})
                combo->SetListIndex(1);
            w.Option1[0]->SetValue(true);
            w.Option2[0]->SetValue(true);
            Press(w.Command1);
        });
        St().UpgradingDossier = true;
        app::UpgradeDatabase(templateFile, target, app::DossierSchema());
        St().UpgradingDossier = false;
    };
    // Done is said once the file has kept it, never else.
    upgrade.screenAgrees = [this, target] {
        const bool kept = platform::db::Database::Open(target)->HasTable(
            QStringLiteral("Moyenpaiement"));
        EXPECT_EQ(ui->messageTexts().mid(seen).contains(QStringLiteral("mise à niveau Ok")), kept);
    };

    // An opening the disk refuses tells that nothing was changed.
    const QString nothingChanged = QStringLiteral(
        ".\nRien n'y a été modifié : libérez de la place sur le disque ou "
        "vérifiez-le, puis recommencez.");
    // Run after those two: its files are theirs with the dossier's identity row deleted.
    testsupport::Act dossierOpening = OpeningOf(
        QStringLiteral("opening a dossier, which adds its identity row"), QStringLiteral("D1"));
    dossierOpening.refusals = testsupport::RefusalWith(
        QStringLiteral("La base de données %1 n'a pu être ouverte")
            .arg(Base(QStringLiteral("D1/tavcptdb.mdb"))),
        nothingChanged);
    dossierOpening.screenAgrees = [] {
        if (St().DossierDbOpen) {
            ASSERT_EQ(St().RsEntete->RecordCount(), 1);
            EXPECT_EQ(St().RsEntete->Int(app::fields::enr), 1);
        }
    };

    // Run last: its files are the others' with the backup table emptied.
    testsupport::Act controlOpening = Frame(
        QStringLiteral("opening the control database, which adds the backup row"));
    controlOpening.dossierFile.clear();
    controlOpening.refusals = testsupport::RefusalWith(
        QStringLiteral("La base de données %1 n'a pu être ouverte")
            .arg(Base(QStringLiteral("tavctl.mdb"))),
        nothingChanged);
    controlOpening.sameOpening = false;   // its act is the opening itself
    controlOpening.open = [] {};
    controlOpening.run = [] { app::OpenControlDatabase(); };
    controlOpening.screenAgrees = [] {
        if (St().ControlDbOpen) {
            EXPECT_EQ(St().RsSauv->RecordCount(), 1);
        }
    };

    testsupport::TryEachAct({&backup, &upgrade});
    if (!registered)
        app::UnregisterWindow(app::windows::Mnorme);
    St().RsEntete->MoveFirst();
    St().RsEntete->Delete();
    testsupport::TryEachAct({&dossierOpening});
    St().RsSauv->MoveFirst();
    St().RsSauv->Delete();
    testsupport::TryEachAct({&controlOpening});
}

// The harness's own judgement of a refusal: told without the disk's cause, it is a fault the
// harness reports at each refused run; told with it, none. (Loosened to "something was told", it
// would let an act that never names the disk pass, the repair's among them.)
TEST_F(CoreActs, ARefusalToldWithoutTheDisksCauseIsAFault)
{
    for (const bool withCause : {true, false}) {
        SCOPED_TRACE(withCause ? "told with its cause" : "told without it");
        testsupport::Act act = Frame(QStringLiteral("saving the backup folder"));
        act.dossierFile.clear();
        act.sameOpening = false;
        // Both wordings are the test's own: only the missing cause is left to judge.
        act.refusals = testsupport::RefusalWith(
            QString::fromUtf8("Le dossier n'a pu être enregistré"));
        act.refusals << QString::fromUtf8("Le dossier n'a pu être enregistré.");
        act.run = [withCause] {
            try {
                platform::db::Transaction transaction(*St().DbControl);
                St().RsSauv->MoveFirst();
                St().RsSauv->Edit();
                St().RsSauv->SetField(app::fields::chemin, QStringLiteral("c:\\ailleurs"));
                St().RsSauv->Update();
                transaction.Commit();
            } catch (const std::exception &e) {
                const QString refused = QString::fromUtf8("Le dossier n'a pu être enregistré");
                platform::MsgBox(
                    withCause ? platform::WithWriteCause(refused, platform::db::WriteFaultOf(e))
                              : refused + QLatin1Char('.'));
            }
        };
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            testsupport::TryEveryPosition(act);
        }
        QStringList reported;
        for (int i = 0; i < failures.size(); ++i)
            reported << QString::fromStdString(failures.GetTestPartResult(i).message());
        if (withCause) {
            EXPECT_EQ(reported, QStringList());
            continue;
        }
        EXPECT_FALSE(reported.isEmpty());
        EXPECT_EQ(reported.filter(QStringLiteral("the disk's cause")), reported);
    }
}

}   // namespace
