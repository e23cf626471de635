// A database found damaged while open refuses every write and tells the user so itself, once:
// the fiscal year's deletion, the backup folder's row, the recalculation and the FEC's mark of
// the year each leave it at that, with nothing of their own besides. (Here, in the tests of the
// highest of their folders, which links the others.)
#include "app/database_notices.h"
#include "app/windows/backup_window.h"
#include "app/windows/recalc_window.h"
#include "exchange/fec_window.h"
#include "platform/db/damage_mark.h"
#include "platform/system/paths.h"
#include "refdata/fiscal_year_list_window.h"
#include "support/damaged_files.h"
#include "support/dossier_fixture.h"
#include "support/ui_driver.h"

#include <QCoreApplication>
#include <functional>

namespace {

using app::St;
using platform::db::Database;

class DamagedDatabaseRefusals : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        testsupport::CreateGenLib();
        // A year without lines, which can be deleted; in the working year a validated receipt,
        // for the FEC to have lines.
        testsupport::YearSpec empty;
        empty.numex = 2;
        empty.lib = QStringLiteral("2013");
        empty.And = empty.anf = 2013;
        testsupport::AddYear(*St().RsExo, empty);
        testsupport::WorkIn(1);
        for (const char *side : {"C", "D"}) {
            testsupport::LineSpec line;
            line.jocod = QStringLiteral("RC");
            line.brnum = side[0] == 'C' ? 1 : 2;
            line.numcp = side[0] == 'C' ? QStringLiteral("706000") : QStringLiteral("512000");
            line.ecsdc = QLatin1String(side);
            line.cents = 1500;
            line.bval = true;
            testsupport::AddLine(*St().RsEcr, line);
        }
        ASSERT_TRUE(QDir().mkpath(Base(QStringLiteral("../sauv"))));
        St().FecFiscalYear = 1;
        St().FecFileName = QStringLiteral("123456789FEC20121231.csv");
        St().RmeFileName = QStringLiteral("123456789RME20121231.txt");
    }

    // The dossier opened again, the check made while it is open having found an index emptied
    // and its news told. Returns the file.
    QString DossierFoundDamaged()
    {
        const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
        app::CloseDossierDatabase();
        sound = Base(QStringLiteral("../sound.mdb"));
        QFile::remove(sound);
        EXPECT_TRUE(QFile::copy(file, sound));
        testsupport::EmptyIndex(file, QStringLiteral("moyenpaiement1"));
        EXPECT_TRUE(app::OpenDossierDatabase());
        St().DbDossier->WaitForCheck();
        QCoreApplication::sendPostedEvents();
        testsupport::WorkIn(1);
        return file;
    }

    // The dossier as it was before DossierFoundDamaged, open again.
    void DossierSoundAgain(const QString &file)
    {
        app::CloseDossierDatabase();
        platform::db::ForgetDamage(file);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(sound, file));
        ASSERT_TRUE(app::OpenDossierDatabase());
        testsupport::WorkIn(1);
    }

    // The control database is checked in full as it opens, so no write to it is ever refused
    // this way; here a damaged copy of it is opened in its place as the dossier is (checked
    // after its opening), and tells its refusals as the dossier does. The backup then opens the
    // sound file again. Returns the copy.
    QString ControlFoundDamaged()
    {
        const QString copy = QDir::cleanPath(Base(QStringLiteral("../damaged/tavctl.mdb")));
        app::CloseControlDatabase();
        QDir().mkpath(QFileInfo(copy).path());
        EXPECT_TRUE(QFile::copy(Base(QStringLiteral("tavctl.mdb")), copy));
        testsupport::EmptyIndex(copy, QStringLiteral("dossier01"));
        St().DbControl = Database::Open(copy, platform::db::OpenMode::Shared,
                                        [](const QString &, platform::db::CheckFound) {});
        St().ControlDbOpen = true;
        St().DbControl->OnWriteRefused([](const QString &path, platform::db::WriteRefusal why) {
            platform::MsgBox(app::WriteRefusedNotice(platform::ShownPath(path), why));
        });
        St().DbControl->WaitForCheck();
        QCoreApplication::sendPostedEvents();
        St().RsDossier = St().DbControl->OpenTable(QStringLiteral("dossier"));
        St().RsSauv = St().DbControl->OpenTable(QStringLiteral("sauv"));
        return copy;
    }

    QString sound;
};

TEST_F(DamagedDatabaseRefusals, EachWriteIsRefusedInTheDatabasesTextAlone)
{
    struct Case {
        const char *what;
        bool control;          // the database found damaged: the control one, else the dossier
        QStringList asked;     // what the act asks before it writes
        QStringList goingOn;   // what it tells of the rest of its work
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the fiscal year's deletion",
         false,
         {QStringLiteral("Supprimer cet Exercice ?")},
         {},
         [] {
             refdata::Lexo w;
             w.Show(platform::Form::Modeless);
             testsupport::WaitUntil([&w] { return w.GridReady; });
             w.Mg->SetRow(1);   // the last year first
             ASSERT_TRUE(w.Command5->Enabled());
             testsupport::Press(w.Command5);
         }},
        // The copies are made all the same.
        {"the backup folder's row",
         true,
         {},
         {QStringLiteral("sauvegarde OK")},
         [] {
             app::Fsauv w;
             w.Show(platform::Form::Modeless);
             w.Text1->SetText(QStringLiteral("c:\\sauv"));
             testsupport::Press(w.Command1);
         }},
        {"the recalculation",
         false,
         {},
         {},
         [] {
             app::Csold w;
             w.Show(platform::Form::Modeless);
             testsupport::Press(w.Command1);
         }},
        {"the FEC's mark of the year",
         false,
         {},
         {},
         [] {
             exchange::Fecgen w;
             w.Show(platform::Form::Modeless);
             testsupport::WaitUntil([&w] { return w.Timer1->Interval() == 0; });
             testsupport::Press(w.Command1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = c.control ? ControlFoundDamaged() : DossierFoundDamaged();
        messages.clear();
        c.act();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(messages, c.asked
                                + QStringList{app::WriteRefusedNotice(
                                    platform::ShownPath(file), platform::db::WriteRefusal::Damaged)}
                                + c.goingOn);
        if (!c.control)
            DossierSoundAgain(file);
    }
}

}   // namespace
