// The core's acts tried with the disk refusing each of their writes in turn: the recalculation
// of the totals, and the dossier list's deletion and addition, each through its window. Each
// leaves the files as they were before or as they are after, never in between, tells a refusal
// with its cause, and the list shows the rows the file holds.
#include "app/database_open.h"
#include "app/fields.h"
#include "app/windows/dossiers_window.h"
#include "app/windows/identity_window.h"
#include "app/windows/recalc_window.h"
#include "support/act_faults.h"
#include "support/damaged_files.h"
#include "support/dossier_fixture.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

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
            ASSERT_TRUE(app::OpenControlDatabase());
            St().DossierCode = QStringLiteral("D1");
            St().DossierFolder = St().BaseFolder + QStringLiteral("D1\\");
            ASSERT_TRUE(app::OpenDossierDatabase());
            testsupport::WorkIn(1);
        };
        act.messages = [this] { return ui->messageTexts().mid(seen); };
        act.clearMessages = [this] { seen = int(ui->messages().size()); };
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
    // A year of pieces over a score of accounts, and counters left above the last pieces (as a
    // deletion of the last piece leaves them), which the recalculation lowers.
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
    recalculation.run = [] {
        app::Csold w;
        w.Show(platform::Form::Modeless);
        Press(w.Command1);
    };

    testsupport::Act deletion = Frame(QStringLiteral("deleting a dossier"));
    deletion.run = [this] {
        app::frmdos &w = OpenDossierList();
        w.List1->SetListIndex(1);
        emit w.List1->Click();
        ASSERT_EQ(w.mcode->Text(), QStringLiteral("D2"));
        Press(w.Command5);
    };
    deletion.screenAgrees = [this] { DossierListAgrees(); };

    testsupport::Act addition = Frame(QStringLiteral("adding a dossier"));
    addition.run = [this] {
        ui->onShow(QStringLiteral("frmdosm"), [](QWidget *widget) {
            auto &w = *qobject_cast<app::frmdosm *>(widget);
            testsupport::Type(w.Text1, QStringLiteral("D3"));
            testsupport::Type(w.Text3, QStringLiteral("CABINET PETIT"));
            Press(w.Command1);
        });
        Press(OpenDossierList().Command3);
    };
    addition.screenAgrees = [this] { DossierListAgrees(); };

    // A dossier cut short, whose repair keeps a part of its lines and recalculates the totals
    // from them as it opens.
    const QString damaged = Base(QStringLiteral("D9/tavcptdb.mdb"));
    MakeDamagedDossier(damaged);
    testsupport::Act repair = Frame(QStringLiteral("repairing a dossier as it opens"));
    repair.dossierFile.clear();   // the books of the damaged file cannot be read
    repair.sameOpening = false;   // its act is the opening itself
    repair.open = [] {
        ASSERT_TRUE(app::OpenControlDatabase());
        St().DossierCode = QStringLiteral("D9");
        St().DossierFolder = St().BaseFolder + QStringLiteral("D9\\");
    };
    repair.run = [] { app::OpenDossierDatabase(); };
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

}   // namespace
