// The disk can no longer read the dossier's first page (its header and list of tables), where
// the engine itself answers that the file is damaged: each act reads the file's pages before it
// believes that, and tells « erreur de lecture », never damage, never after « va essayer de la
// réparer »; the file stays as it was and nothing is repaired.
#include "app/backup.h"
#include "app/windows/recalc_window.h"
#include "platform/db/damage_mark.h"
#include "platform/system/paths.h"
#include "support/damaged_files.h"
#include "support/dossier_fixture.h"
#include "support/ui_driver.h"
#include "support/unreadable_page.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <functional>

namespace {

using app::St;

class UnreadableTablesPage : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        testsupport::InstallFailingSync();
        ASSERT_TRUE(QDir().mkpath(Base(QStringLiteral("../sauv"))));
    }

    static QByteArray Bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Nothing set aside as damaged, nothing marked to repair.
    bool NothingRepaired() const
    {
        QDirIterator aside(Base(), {QStringLiteral("*.damaged*"), QStringLiteral("*.to-repair")},
                           QDir::Files, QDirIterator::Subdirectories);
        return !aside.hasNext();
    }
};

// Each act, the first page unreadable from its start on: what it tells, in that order alone.
TEST_F(UnreadableTablesPage, EachActTellsAReadFaultAndRepairsNothing)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QString control = Base(QStringLiteral("tavctl.mdb"));
    const auto readFaultAtOpening = [](const QString &path) {
        return QString::fromUtf8("La base de données %1 n'a pu être lue : erreur de lecture.\nRien "
                                 "n'y a été modifié et elle n'a pas été réparée : le disque n'a "
                                 "pu relire le fichier. Vérifiez le disque, ou copiez le dossier "
                                 "sur un autre disque, puis recommencez.")
            .arg(platform::ShownPath(path));
    };
    struct Act {
        const char *what;
        QString unreadable;   // the database whose first page the disk refuses
        std::function<void()> run;
        QStringList told;
    };
    const Act acts[] = {
        {"the dossier's opening",
         file,
         [] { EXPECT_FALSE(app::OpenDossierDatabase()); },
         {readFaultAtOpening(file)}},
        {"the control database's opening",
         control,
         [] {
             app::CloseControlDatabase();
             EXPECT_FALSE(app::OpenControlDatabase());
         },
         {readFaultAtOpening(control)}},
        {"the backup with no dossier open",
         file,
         [] {
             St().DossierFolder = St().BaseFolder;
             St().DossierCode.clear();
             app::BackupDatabases(QStringLiteral("c:\\sauv"));
             St().DossierFolder = St().BaseFolder + QStringLiteral("D1\\");
             St().DossierCode = QStringLiteral("D1");
         },
         {QString::fromUtf8("la copie de %1 n'a pu s'effectuer : erreur de lecture! => "
                            "sauvegarde incomplète")
              .arg(platform::ShownPath(file))}},
    };
    for (const Act &act : acts) {
        SCOPED_TRACE(act.what);
        app::CloseDossierDatabase();
        const QByteArray before = Bytes(act.unreadable);
        messages.clear();
        {
            const testsupport::UnreadablePage unreadable(act.unreadable);
            act.run();
            QCoreApplication::sendPostedEvents();
        }
        // The read fault alone: no « va essayer de la réparer » before it, nothing after it.
        EXPECT_EQ(messages, act.told);
        EXPECT_EQ(Bytes(act.unreadable), before);
        EXPECT_TRUE(NothingRepaired());
        if (!St().ControlDbOpen) {
            ASSERT_TRUE(app::OpenControlDatabase());
        }
    }
}

// The opening reads the first page whole, the check it leaves to a worker cannot, even read
// again: the check tells « erreur de lecture » rather than leaving it to nobody, marks nothing,
// and the dossier stays open and written.
TEST_F(UnreadableTablesPage, TheCheckMadeWhileWorkingTellsIt)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    app::CloseDossierDatabase();
    const QByteArray before = Bytes(file);
    messages.clear();
    {
        testsupport::UnreadablePage unreadable(file, 1, testsupport::ReadsOf::OtherThreads);
        ASSERT_TRUE(app::OpenDossierDatabase());
        St().DbDossier->WaitForCheck();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(messages,
              QStringList{QString::fromUtf8(
                              "La vérification faite pendant votre travail n'a pu relire en "
                              "entier la base de données %1 : erreur de lecture.\nElle n'a pas "
                              "été réparée : le disque n'a pu relire une partie du fichier, qui "
                              "peut être intact. Quittez le logiciel, vérifiez le disque ou "
                              "copiez le dossier sur un autre disque, puis rouvrez-le.")
                              .arg(platform::ShownPath(file))});
    EXPECT_FALSE(platform::db::IsMarkedDamaged(file));
    EXPECT_TRUE(NothingRepaired());
    app::CloseDossierDatabase();
    EXPECT_EQ(Bytes(file), before);
}

// The dossier open, its engine reading its pages from the disk again (its cache too small to
// keep them): every page past the first is refused, which the engine calls damage. The acts tell
// « erreur de lecture » with their own words, nothing of damage, and the file keeps what it held.
TEST_F(UnreadableTablesPage, AnActOnAnOpenDossierTellsAReadFault)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    St().DbDossier->Select(QStringLiteral("PRAGMA cache_size=1"), {}, [](const QVariantList &) {});
    St().DbDossier->Select(QStringLiteral("PRAGMA shrink_memory"), {}, [](const QVariantList &) {});
    const QByteArray before = Bytes(file);
    messages.clear();
    {
        const testsupport::UnreadablePage unreadable(file, 2, testsupport::ReadsOf::EveryThread,
                                                     1 << 20);
        app::Csold w;
        w.Show(platform::Form::Modeless);
        testsupport::Press(w.Command1);
        EXPECT_GT(unreadable.PagesRefused(), 0);
    }
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(
                            "Le recalcul n'a pu s'effectuer: les soldes et les compteurs sont "
                            "restés inchangés : erreur de lecture.")});
    EXPECT_EQ(Bytes(file), before);
    EXPECT_TRUE(NothingRepaired());
}

}   // namespace
