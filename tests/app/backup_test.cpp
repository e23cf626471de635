// Backup: the copies made, the folder remembered, the databases opened again, and a folder that
// cannot be used refused before anything is closed.
#include "app/backup.h"
#include "app/backup_fixture.h"
#include "app/database_open.h"
#include "app/dossier_code.h"
#include "app/schema.h"
#include "platform/db/damage_mark.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "support/act_faults.h"
#include "support/damaged_files.h"
#include "support/failing_sync.h"
#include "support/other_process_writer.h"
#include "support/suite_run.h"

#include <QDateTime>
#include <QDirIterator>
#include <cerrno>
#include <functional>
#include <sqlite3.h>

namespace {

using app::St;
using platform::db::Database;

// Dossiers B2 and A1, empty, A1 open.
class Backup : public apptest::BackupFixture {
protected:
    void SetUp() override
    {
        apptest::BackupFixture::SetUp();
        MakeEmptyDossiers({QStringLiteral("B2"), QStringLiteral("A1")});
        ASSERT_NO_FATAL_FAILURE(OpenDossier(QStringLiteral("A1")));
    }

    static QString Remembered()
    {
        St().RsSauv->MoveFirst();
        return St().RsSauv->Text(QStringLiteral("chemin"));
    }

    void ExpectReopenedOnA1()
    {
        EXPECT_TRUE(St().ControlDbOpen);
        EXPECT_TRUE(St().DossierDbOpen);
        EXPECT_FALSE(St().CloseAfterBackup);
        ASSERT_TRUE(St().RsDossier && St().RsEcr);
        EXPECT_EQ(St().RsDossier->Text(QStringLiteral("code")), QStringLiteral("A1"));
        EXPECT_EQ(St().DossierFolder, QStringLiteral("c:\\Tavrin-cpt\\A1\\"));
    }
};

TEST_F(Backup, CopiesEveryDatabaseAndOpensThemAgain)
{
    for (const QString &typed : {QStringLiteral("c:\\sauv\\"), QStringLiteral("c:\\sauv")}) {
        messages.clear();
        ASSERT_TRUE(app::SaveToFolder(typed));
        EXPECT_EQ(messages, QStringList({QStringLiteral("sauvegarde OK")}));
        EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("tavctl.mdb"))));
        EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("A1/tavcptdb.mdb"))));
        EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("B2/tavcptdb.mdb"))));
        EXPECT_FALSE(QFileInfo::exists(Saved(QStringLiteral("tavcptdb.mdb"))));
        ExpectReopenedOnA1();
        // The text is kept as typed.
        EXPECT_EQ(Remembered(), typed);
    }
    // The copies are databases that open; the backed-up control database knows the folder of
    // the backup before this one.
    auto copy = Database::Open(Saved(QStringLiteral("tavctl.mdb")));
    auto sauv = copy->OpenTable(QStringLiteral("sauv"));
    EXPECT_EQ(sauv->Text(QStringLiteral("chemin")), QStringLiteral("c:\\sauv"));
    EXPECT_EQ(copy->OpenTable(QStringLiteral("dossier"))->RecordCount(), 2);
    EXPECT_TRUE(
        Database::Open(Saved(QStringLiteral("A1/tavcptdb.mdb")))->HasTable(QStringLiteral("ecr")));
}

TEST_F(Backup, FolderThatCannotBeUsedIsRefusedWithNothingClosed)
{
    WriteFile(Saved(QStringLiteral("plain-file")), "x");
    const QString cases[] = {QString(), QStringLiteral("\\"), QStringLiteral("c:\\nowhere\\"),
                             QStringLiteral("c:\\sauv\\plain-file"), QStringLiteral("/proc/1")};
    for (const QString &typed : cases) {
        messages.clear();
        EXPECT_FALSE(app::SaveToFolder(typed)) << typed.toStdString();
        EXPECT_EQ(
            messages,
            QStringList({QString::fromUtf8("Chemin non retrouvé ou périphérique indisponible!")}));
        EXPECT_EQ(Remembered(), QString(""));
        ExpectReopenedOnA1();
    }
    EXPECT_FALSE(QFile::exists(Saved(QStringLiteral("tavctl.mdb"))));
}

TEST_F(Backup, AFailedCopyIsReportedAndTheDatabasesAreOpenedAgain)
{
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    const QByteArray earlier = Bytes(Saved(QStringLiteral("B2/tavcptdb.mdb")));
    // A1's subfolder cannot be made: a file stands in its place.
    ASSERT_TRUE(QDir(Saved(QStringLiteral("A1"))).removeRecursively());
    WriteFile(Saved(QStringLiteral("A1")), "x");

    messages.clear();
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              QString::fromUtf8("la copie de ") + Base(QStringLiteral("A1/tavcptdb.mdb"))
                  + QString::fromUtf8(" n'a pu s'effectuer : erreur d'écriture! => sauvegarde "
                                      "incomplète"));
    ExpectReopenedOnA1();
    // The other copies were made again; no partial file is left behind.
    QFile b2(Saved(QStringLiteral("B2/tavcptdb.mdb")));
    ASSERT_TRUE(b2.open(QIODevice::ReadOnly));
    EXPECT_EQ(b2.size(), earlier.size());
    EXPECT_TRUE(QDir(Saved(QStringLiteral("B2")))
                    .entryList({QStringLiteral("*.partiel")}, QDir::Files)
                    .isEmpty());
}

// Each copy is on the disk, under its name, before "sauvegarde OK": the disk refusing any of
// the syncs of a copy or of its folder is told with its cause, no partial file is left, and the
// control database's copy whose own sync failed leaves the earlier backup's file as it was (the
// two backups remember different folders).
TEST_F(Backup, ACopyTheDiskDoesNotKeepIsToldWithItsCause)
{
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    const auto systemSync = platform::hooks().syncFile;
    auto controlCopy = [this] { return Bytes(Saved(QStringLiteral("tavctl.mdb"))); };
    int syncs = 0;
    for (int refused = 1;; ++refused) {
        SCOPED_TRACE(refused);
        const QByteArray earlier = controlCopy();
        syncs = 0;
        platform::hooks().syncFile = [&syncs, refused, systemSync](int fd) {
            if (++syncs != refused)
                return systemSync(fd);
            errno = ENOSPC;
            return false;
        };
        messages.clear();
        ASSERT_TRUE(app::SaveToFolder(refused % 2 ? QStringLiteral("c:\\sauv\\")
                                                  : QStringLiteral("c:\\sauv")));
        platform::hooks().syncFile = systemSync;
        ExpectReopenedOnA1();
        if (syncs < refused) {
            EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
            break;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].endsWith(
            QString::fromUtf8(" n'a pu s'effectuer : disque plein! => sauvegarde incomplète")))
            << messages[0].toStdString();
        EXPECT_EQ(controlCopy() == earlier, refused == 1);
        for (const QString &folder :
             {Saved(), Saved(QStringLiteral("A1")), Saved(QStringLiteral("B2"))})
            EXPECT_TRUE(
                QDir(folder).entryList({QStringLiteral("*.partiel")}, QDir::Files).isEmpty());
    }
    // A file and its folder for each of the three copies.
    EXPECT_EQ(syncs, 6);
}

// A database damaged since its last opening never replaces the earlier backup's copy, which may
// be its only sound one: the full check of its copy finds it, its earlier copy stays, and the
// user is told which database it is and how it is repaired; the other copies are made.
TEST_F(Backup, ADamagedFileNeverReplacesTheEarlierCopyTold)
{
    platform::hooks().today = [] { return QDate(2024, 3, 15); };
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    // A database repaired at its reopening: the next backup keeps its copy of this one.
    const auto repairedAtItsReopening = [](const char *copy) {
        return QString::fromUtf8("Elle a été réparée à sa réouverture : refaites la sauvegarde, "
                                 "votre dernière sauvegarde y sera conservée sous le nom ")
               + platform::ShownPath(platform::NativePath(QLatin1String(copy)))
               + QString::fromUtf8(".avant-reparation-20240315 => sauvegarde incomplète");
    };
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    const QString control = Base(QStringLiteral("tavctl.mdb"));
    const QString notCopied = QString::fromUtf8(
        " est endommagée : elle n'a pas été copiée, la copie de la sauvegarde précédente est "
        "conservée. ");
    const QString dossierTold =
        QString::fromUtf8("la base de données du dossier B2 (") + b2 + QLatin1Char(')') + notCopied
        + QString::fromUtf8("Ouvrez ce dossier, ce qui la réparera, avant la prochaine sauvegarde "
                            "=> sauvegarde incomplète");
    const struct {
        const char *what;
        const char *copy;   // the earlier copy that stays
        std::function<void()> damage;
        QString told;
    } cases[] = {
        {"a dossier cut short", "B2/tavcptdb.mdb",
         [&] { testsupport::CutFile(b2, 3 * testsupport::PageSize(b2)); }, dossierTold},
        {"a dossier found damaged while open", "B2/tavcptdb.mdb",
         [&] {
             // An index that lost its entries: the quick check alone does not see it.
             testsupport::WriteRaw(b2, "INSERT INTO plancpt (numcp, pcniv) VALUES ('411', 9)");
             testsupport::EmptyIndex(b2, QStringLiteral("plancpt01"));
             ASSERT_TRUE(platform::db::MarkDamaged(b2));
         },
         dossierTold},
        // The open dossier is opened again after the copies, and so repaired, before the user
        // is told.
        {"the open dossier cut short", "A1/tavcptdb.mdb",
         [&] {
             app::CloseDossierDatabase();
             const QString a1 = Base(QStringLiteral("A1/tavcptdb.mdb"));
             testsupport::CutFile(a1, QFileInfo(a1).size() - testsupport::PageSize(a1));
         },
         QString::fromUtf8("la base de données du dossier A1 (")
             + Base(QStringLiteral("A1/tavcptdb.mdb")) + QLatin1Char(')') + notCopied
             + repairedAtItsReopening("c:\\sauv\\A1\\tavcptdb.mdb")},
        // Held open by the program, it is copied under the program's own lock, then closed and
        // opened again, which repairs it.
        {"the open dossier cut short while the program holds it", "A1/tavcptdb.mdb",
         [&] {
             const QString a1 = Base(QStringLiteral("A1/tavcptdb.mdb"));
             ASSERT_TRUE(St().DossierDbOpen);
             testsupport::CutFile(a1, QFileInfo(a1).size() - testsupport::PageSize(a1));
         },
         QString::fromUtf8("la base de données du dossier A1 (")
             + Base(QStringLiteral("A1/tavcptdb.mdb")) + QLatin1Char(')') + notCopied
             + repairedAtItsReopening("c:\\sauv\\A1\\tavcptdb.mdb")},
        {"the control database cut short", "tavctl.mdb",
         [&] {
             // Closed first, as the backup closes it: its reopening then repairs it. Its last
             // page goes (sauv's), its dossiers stay.
             app::CloseDossierDatabase();
             app::CloseControlDatabase();
             testsupport::CutFile(control,
                                  QFileInfo(control).size() - testsupport::PageSize(control));
         },
         QString::fromUtf8("la base de données ") + control + notCopied
             + repairedAtItsReopening("c:\\sauv\\tavctl.mdb")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray earlier = Bytes(Saved(QLatin1String(c.copy)));
        ASSERT_FALSE(earlier.isEmpty());
        // The copy of a sound database is made all the same.
        const QString sound = QLatin1String(c.copy) == QLatin1String("A1/tavcptdb.mdb")
                                  ? QStringLiteral("B2/tavcptdb.mdb")
                                  : QStringLiteral("A1/tavcptdb.mdb");
        QFile::remove(Saved(sound));
        c.damage();
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last(), c.told);
        ExpectReopenedOnA1();
        QFile copy(Saved(QLatin1String(c.copy)));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), earlier);
        EXPECT_TRUE(QFile::exists(Saved(sound)));
        for (const QString &folder :
             {Saved(), Saved(QStringLiteral("A1")), Saved(QStringLiteral("B2"))})
            EXPECT_TRUE(
                QDir(folder).entryList({QStringLiteral("*.partiel")}, QDir::Files).isEmpty());
        // B2 sound again for the next case.
        platform::db::ForgetDamage(b2);
        ASSERT_TRUE(QFile::remove(b2));
        Database::Create(b2, app::DossierSchema());
    }

    // The control database was repaired at its reopening in the last case, as told: the next
    // backup keeps its earlier copy under the name the repair's notice gave.
    const QString kept = platform::ShownPath(
                             platform::NativePath(QStringLiteral("c:\\sauv\\tavctl.mdb")))
                         + QStringLiteral(".avant-reparation-20240315");
    EXPECT_TRUE(messages.first().contains(QString::fromUtf8("votre dernière sauvegarde est "
                                                            "conservée sous le nom ")
                                          + kept))
        << messages.first().toStdString();
    QFile earlierControl(Saved(QStringLiteral("tavctl.mdb")));
    ASSERT_TRUE(earlierControl.open(QIODevice::ReadOnly));
    const QByteArray earlier = earlierControl.readAll();
    messages.clear();
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("sauvegarde OK\nla base de données ") + control
                          + QString::fromUtf8(" a été réparée depuis la sauvegarde précédente : "
                                              "votre dernière sauvegarde est conservée sous le "
                                              "nom ")
                          + kept});
    QFile keptControl(Saved(QStringLiteral("tavctl.mdb.avant-reparation-20240315")));
    ASSERT_TRUE(keptControl.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptControl.readAll(), earlier);
}

// On a real disk with too little room left for any copy (the suite's short-disk entry gives the
// test a small disk of its own), each copy is told as a full disk, and the earlier backup's
// copies stay as they were, with no partial file left.
TEST_F(Backup, OnANearlyFullDiskEachCopyIsToldAsAFullDisk)
{
    if (qEnvironmentVariableIsEmpty("TAVRIN_SHORT_DISK"))
        SKIP_OR_FAIL("no small disk of the test's own (scripts/short_disk_session.sh)");
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    const QStringList files = {QStringLiteral("tavctl.mdb"), QStringLiteral("A1/tavcptdb.mdb"),
                               QStringLiteral("B2/tavcptdb.mdb")};
    auto copies = [&] {
        QList<QByteArray> held;
        for (const QString &file : files) {
            QFile f(Saved(file));
            held << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return held;
    };
    const QList<QByteArray> earlier = copies();
    const QString filler = Base(QStringLiteral("../filler"));
    ASSERT_TRUE(testsupport::FillDisk(filler, 8));
    messages.clear();
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    QFile::remove(filler);
    ExpectReopenedOnA1();
    QStringList told;
    for (const QString &file : files)
        told << QString::fromUtf8("la copie de ") + Base(file)
                    + QString::fromUtf8(" n'a pu s'effectuer : disque plein! => sauvegarde "
                                        "incomplète");
    EXPECT_EQ(messages, QStringList{told.join(QLatin1Char('\n'))});
    EXPECT_EQ(copies(), earlier);
    QDirIterator partial(Saved(), {QStringLiteral("*.partiel")}, QDir::Files,
                         QDirIterator::Subdirectories);
    EXPECT_FALSE(partial.hasNext());
}

// A database that is not copied into a folder holding no earlier copy of it is told so, never
// as kept.
TEST_F(Backup, ADatabaseNotCopiedWithNoEarlierCopyIsToldSo)
{
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    testsupport::CutFile(b2, 3 * testsupport::PageSize(b2));
    messages.clear();
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    EXPECT_EQ(messages,
              QStringList{QString::fromUtf8("la base de données du dossier B2 (") + b2
                          + QString::fromUtf8(") est endommagée : elle n'a pas été copiée, la "
                                              "sauvegarde n'en contient aucune copie. Ouvrez ce "
                                              "dossier, ce qui la réparera, avant la prochaine "
                                              "sauvegarde => sauvegarde incomplète")});
    EXPECT_FALSE(QFileInfo::exists(Saved(QStringLiteral("B2/tavcptdb.mdb"))));
    EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("A1/tavcptdb.mdb"))));
    ExpectReopenedOnA1();
}

// A listed dossier whose database is missing is not called backed up.
TEST_F(Backup, ADossierWithoutItsDatabaseIsToldNotBackedUp)
{
    St().RsDossier->AddNew();
    St().RsDossier->SetField(QStringLiteral("code"), QStringLiteral("C3"));
    St().RsDossier->Update();
    messages.clear();
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("la base de données du dossier C3 (")
                                    + Base(QStringLiteral("C3/tavcptdb.mdb"))
                                    + QString::fromUtf8(") est introuvable : ce dossier n'a pas "
                                                        "été sauvegardé => sauvegarde "
                                                        "incomplète")});
    EXPECT_FALSE(QFileInfo::exists(Saved(QStringLiteral("C3"))));
    EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("A1/tavcptdb.mdb"))));
    EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("B2/tavcptdb.mdb"))));
    ExpectReopenedOnA1();
}

// Another process writes a dossier while it is backed up: a transaction whose pages reached the
// file holds the file, which is then told as held and not copied, the earlier copy kept; one
// whose pages are still in the writer's memory lets the backup copy the file as last committed.
// Never is a copy of a file in the middle of a write told "sauvegarde OK".
TEST_F(Backup, ADossierAnotherProcessWritesIsCopiedWholeOrToldHeld)
{
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    const QString copy = Saved(QStringLiteral("B2/tavcptdb.mdb"));
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    const QByteArray committed = Bytes(b2);
    for (const bool spill : {true, false}) {
        SCOPED_TRACE(spill ? "pages in the file" : "pages in the writer's memory");
        const QByteArray earlier = Bytes(copy);
        {
            testsupport::OtherProcessWriter writer(b2, spill);
            if (!writer.writing())
                SKIP_OR_FAIL("the sqlite3 shell cannot write the dossier");
            // The spilled pages made the file grow beyond what was committed.
            ASSERT_EQ(QFileInfo(b2).size() > committed.size(), spill);
            messages.clear();
            app::BackupDatabases(QStringLiteral("c:\\sauv"));
        }
        ExpectReopenedOnA1();
        if (spill) {
            EXPECT_EQ(messages,
                      QStringList{QString::fromUtf8("la base de données du dossier B2 (") + b2
                                  + QString::fromUtf8(
                                      ") est utilisée par un autre programme qui y écrit (une "
                                      "autre copie du logiciel, l'interpréteur sqlite3...) : "
                                      "elle n'a pas été copiée, la copie de la sauvegarde "
                                      "précédente est conservée. Fermez ce programme, puis "
                                      "refaites la sauvegarde => sauvegarde incomplète")});
            EXPECT_EQ(Bytes(copy), earlier);
        } else {
            EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
            EXPECT_EQ(Bytes(copy), committed);
        }
        EXPECT_TRUE(
            QDir(Saved(QStringLiteral("B2"))).entryList({QStringLiteral("*.partiel")}).isEmpty());
    }
    // The writer has rolled back: the dossier is as committed, and copied again.
    messages.clear();
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
    EXPECT_EQ(Bytes(copy), Bytes(b2));
}

// A second opening of the program holds a dossier while it writes a piece: the dossier is told
// as held, and its earlier copy stays.
TEST_F(Backup, ADossierASecondOpeningOfTheProgramWritesIsToldHeld)
{
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    QFile copy(Saved(QStringLiteral("B2/tavcptdb.mdb")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray earlier = copy.readAll();
    copy.close();
    {
        auto second = Database::Open(b2);
        platform::db::Transaction piece(*second);
        auto lines = second->OpenTable(QStringLiteral("ecr"));
        for (int line = 1; line <= 3; ++line) {
            lines->AddNew();
            lines->SetField(QStringLiteral("brnum"), line);
            lines->SetField(QStringLiteral("numcp"), QStringLiteral("512000"));
            lines->SetField(QStringLiteral("eclib"), QStringLiteral("pièce en cours"));
            lines->Update();
        }
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
    }
    ExpectReopenedOnA1();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("la base de données du dossier B2 (") + b2
                                       + QString::fromUtf8(") est utilisée par un autre "
                                                           "programme qui y écrit")))
        << messages[0].toStdString();
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), earlier);
}

// A database the disk cannot read is told as a read failure, not as a failed write.
TEST_F(Backup, ADatabaseTheDiskCannotReadIsToldAsARead)
{
    testsupport::InstallFailingSync();
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    // Every reading of the file reads its tables' declarations first.
    testsupport::WriteRaw(b2, "CREATE TABLE illisible_b2(x)");
    {
        testsupport::ScopedReadFailure unreadable("illisible_b2");
        messages.clear();
        ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    }
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("la copie de ") + b2
                                    + QString::fromUtf8(" n'a pu s'effectuer : erreur de "
                                                        "lecture! => sauvegarde incomplète")});
    EXPECT_FALSE(QFileInfo::exists(Saved(QStringLiteral("B2/tavcptdb.mdb"))));
    ExpectReopenedOnA1();
}

// A folder the backup makes is synced in its parent once made, before anything is copied into
// it; the disk refusing that sync is told with its cause.
TEST_F(Backup, AFolderItMakesIsSyncedInItsParent)
{
    QDir().mkpath(Saved(QStringLiteral("neuf")));
    const auto systemSync = platform::hooks().syncFile;
    QStringList synced;
    int refused = 0;
    platform::hooks().syncFile = [&](int fd) {
        synced << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
        if (synced.size() == refused) {
            errno = ENOSPC;
            return false;
        }
        return systemSync(fd);
    };
    const QString neuf = QFileInfo(Saved(QStringLiteral("neuf"))).canonicalFilePath();
    auto in = [&neuf](const char *file) { return neuf + QLatin1Char('/') + QLatin1String(file); };
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv\\neuf")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
    EXPECT_EQ(synced,
              QStringList({in("tavctl.mdb.partiel"), neuf, neuf, in("A1/tavcptdb.mdb.partiel"),
                           in("A1"), neuf, in("B2/tavcptdb.mdb.partiel"), in("B2")}));

    // The sync of B2's folder in its parent refused.
    ASSERT_TRUE(QDir(Saved(QStringLiteral("neuf/B2"))).removeRecursively());
    synced.clear();
    refused = 5;
    messages.clear();
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv\\neuf")));
    platform::hooks().syncFile = systemSync;
    EXPECT_EQ(synced.value(4), neuf);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("la copie de ")
                                    + Base(QStringLiteral("B2/tavcptdb.mdb"))
                                    + QString::fromUtf8(" n'a pu s'effectuer : disque plein! => "
                                                        "sauvegarde incomplète")});
    ExpectReopenedOnA1();
}

TEST_F(Backup, DossierThatCannotBeReopenedClosesTheYear)
{
    St().FiscalYearOpen = true;
    // The dossier's file is replaced by garbage while it is closed for the copy: the reopening
    // (and its repair) fail.
    app::CloseDossierDatabase();
    St().DossierDbOpen = false;
    WriteFile(Base(QStringLiteral("A1/tavcptdb.mdb")), "garbage garbage garbage");

    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    EXPECT_TRUE(St().CloseAfterBackup);
    EXPECT_FALSE(St().FiscalYearOpen);
    EXPECT_TRUE(St().DossierCode.isEmpty());
    EXPECT_EQ(St().DossierFolder, St().BaseFolder);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(),
              QString::fromUtf8("la réouverture de la base de données ")
                  + Base(QStringLiteral("A1/tavcptdb.mdb"))
                  + QString::fromUtf8(" ne peut s'effectuer normalement! => fermeture de "
                                      "l'exercice"));
    EXPECT_TRUE(St().ControlDbOpen);
}

// A code read from the control database that is no folder name ("../Z") is passed over with a
// message: nothing is written outside the chosen folder, and the backup is not called complete.
TEST_F(Backup, StoredCodeThatIsNoFolderNameIsPassedOver)
{
    St().RsDossier->AddNew();
    St().RsDossier->SetField(QStringLiteral("code"), QStringLiteral("../Z"));
    St().RsDossier->Update();
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("../Z/tavcptdb.mdb")));
    QDir().mkpath(Saved(QStringLiteral("b")));

    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv\\b")));
    EXPECT_EQ(messages, QStringList{app::InvalidDossierCodeMessage(QStringLiteral("../Z"))
                                    + QString::fromUtf8(" => sauvegarde incomplète")});
    EXPECT_EQ(QDir(Saved()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("b")});
    EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("b/A1/tavcptdb.mdb"))));
    EXPECT_TRUE(QFile::exists(Saved(QStringLiteral("b/B2/tavcptdb.mdb"))));
    ExpectReopenedOnA1();
}

// The disk fails a read of the control database during the backup (the check of its copy):
// once, it is read again, the backup is whole and nothing is repaired; a fault that stays is
// told « erreur de lecture », never as damage nor as a disk to free, and nothing is repaired.
TEST_F(Backup, AReadFaultOfTheControlDatabaseIsToldAsOneAndRepairsNothing)
{
    using testsupport::ReadFault;
    testsupport::InstallFailingSync();
    // The folder remembered in the control database is what the faulty reads hold.
    const QString typed = QStringLiteral("c:\\sauv\\relu1");
    QDir().mkpath(Saved(QStringLiteral("relu1")));
    ASSERT_TRUE(app::SaveToFolder(typed));
    auto nothingAside = [this] {
        QDirIterator aside(Base(), {QStringLiteral("*.damaged*")}, QDir::Files,
                           QDirIterator::Subdirectories);
        return !aside.hasNext();
    };
    for (const ReadFault fault : {ReadFault::IoError, ReadFault::CorruptFs, ReadFault::Garbled}) {
        SCOPED_TRACE(int(fault));
        messages.clear();
        testsupport::ArmReadFailure("relu1", 1, fault);
        app::BackupDatabases(typed);
        EXPECT_EQ(testsupport::ReadsFailed(), 1);
        testsupport::ArmReadFailure({});
        EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
        EXPECT_TRUE(nothingAside());
        ExpectReopenedOnA1();
    }

    messages.clear();
    {
        testsupport::ScopedReadFailure unreadable("relu1");
        app::BackupDatabases(typed);
    }
    const QString told = messages.join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(Base(QStringLiteral("tavctl.mdb"))
                              + QString::fromUtf8(" n'a pu être lue : erreur de lecture.")))
        << told.toStdString();
    for (const char *never : {"libérez", "endommagée", "a été réparée"})
        EXPECT_FALSE(told.contains(QString::fromUtf8(never))) << told.toStdString();
    EXPECT_TRUE(nothingAside());
}

}   // namespace

// The disk refuses the backup's writes: one at each place in turn (the folder remembered, the
// databases closed and opened again), or every write from the folder's on, so that the control
// database's reopening finds its journal to play back and cannot. A refusal that changed what
// the user sees is told with its cause, and a sound file is never taken for a damaged one,
// repaired or set aside.
TEST_F(Backup, ADiskFaultIsToldAsOneAndNoSoundFileIsRepaired)
{
    using testsupport::DiskFault;
    testsupport::InstallFailingSync();
    auto check = [this](const QString &typed, const QString &cause) {
        const QString told = messages.join(QLatin1Char('\n'));
        EXPECT_FALSE(told.contains(QStringLiteral("illisible"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("endommagée"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QString::fromUtf8("réparée"))) << told.toStdString();
        QDirIterator files(Base(), {QStringLiteral("*.damaged*")}, QDir::Files,
                           QDirIterator::Subdirectories);
        EXPECT_FALSE(files.hasNext());
        // A write refused after the file had what it needed is no failure to tell.
        const bool whole = St().ControlDbOpen && Remembered() == typed
                           && told == QStringLiteral("sauvegarde OK");
        EXPECT_TRUE(whole || told.contains(cause)) << told.toStdString();
        // The next run starts from both databases open, as after a restart.
        OpenAgain(QStringLiteral("A1"));
    };
    int position = 1;
    for (;; ++position) {
        SCOPED_TRACE(position);
        // Each run types the folder otherwise, to see whether it was remembered.
        const DiskFault fault = position % 2 ? DiskFault::IoError : DiskFault::Full;
        const QString typed = position % 2 ? QStringLiteral("c:\\sauv")
                                           : QStringLiteral("c:\\sauv\\");
        testsupport::ArmNthFailure(position, fault);
        messages.clear();
        app::SaveToFolder(typed);
        const bool failed = testsupport::NthFailed();
        testsupport::ArmNthFailure(0);
        check(typed,
              QString::fromUtf8(fault == DiskFault::Full ? "disque plein" : "erreur d'écriture"));
        if (!failed)
            break;
    }
    EXPECT_GT(position, 1);

    using testsupport::WriteFailure;
    for (const WriteFailure kind : {WriteFailure::IoError, WriteFailure::DiskFull}) {
        // A folder whose name the file never held: the failure starts at the page that first
        // holds it, the file's own page (its journal already written).
        const QString name = kind == WriteFailure::IoError ? QStringLiteral("plein1")
                                                           : QStringLiteral("plein2");
        SCOPED_TRACE(name.toStdString());
        QDir().mkpath(Saved(name));
        const QString typed = QStringLiteral("c:\\sauv\\") + name;
        {
            testsupport::ScopedWriteFailure failing(kind, name.toUtf8());
            messages.clear();
            app::SaveToFolder(typed);
        }
        check(typed, QString::fromUtf8(kind == WriteFailure::DiskFull ? "disque plein"
                                                                      : "erreur d'écriture"));
    }
}

// A backup copy made before a repair is the only one that can give back what the repair lost:
// no later backup replaces it. It is kept beside the new copy, under a name the repair's notice
// and the backup's message both give, and a dossier repaired twice before its next backup keeps
// the copy from before the first repair; a repair after that keeps the next copy as well.
TEST_F(Backup, ACopyMadeBeforeARepairIsKeptByEveryLaterBackup)
{
    platform::hooks().now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
    platform::hooks().today = [] { return QDate(2024, 3, 15); };
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    // Pieces of two lines with labels long enough to fill several leaves of the lines.
    testsupport::WriteRaw(b2, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 800) INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, "
                              "eclib, ecmon, ecsdc) SELECT 1, 'DP', (i + 1) / 2, 2 - i % 2, "
                              "'512000', printf('ligne %04d de la piece', i), 1000, "
                              "CASE i % 2 WHEN 0 THEN 'D' ELSE 'C' END FROM n");
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    const QString copy = Saved(QStringLiteral("B2/tavcptdb.mdb"));
    const QByteArray sound = Bytes(copy);
    ASSERT_FALSE(sound.isEmpty());
    const QString shownCopy = platform::ShownPath(
        platform::NativePath(QStringLiteral("c:\\sauv\\B2\\tavcptdb.mdb")));
    const QString kept = shownCopy + QStringLiteral(".avant-reparation-20240315");

    // B2 opened with a lines leaf lost, and so repaired; `leaf` counts from the tree's last.
    auto repairLosingALeaf = [&](int leaf) {
        app::CloseDossierDatabase();
        QList<int> leaves;
        for (const testsupport::TablePage &p : testsupport::PagesOf(b2, QStringLiteral("ecr")))
            if (p.type == QLatin1String("leaf"))
                leaves << p.page;
        ASSERT_GT(leaves.size(), leaf);
        testsupport::OverwritePage(b2, leaves[leaves.size() - 1 - leaf]);
        St().DossierCode = QStringLiteral("B2");
        St().DossierFolder = St().BaseFolder + QStringLiteral("B2\\");
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        ASSERT_FALSE(messages.isEmpty());
    };
    const QString repaired = QString::fromUtf8("la base de données du dossier B2 (") + b2
                             + QString::fromUtf8(") a été réparée depuis la sauvegarde "
                                                 "précédente : votre dernière sauvegarde est "
                                                 "conservée sous le nom ");
    auto backUp = [&] {
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
        return messages;
    };

    repairLosingALeaf(0);
    EXPECT_TRUE(messages.last().contains(QString::fromUtf8("votre dernière sauvegarde est "
                                                           "conservée sous le nom ")
                                         + kept + QLatin1Char(',')))
        << messages.last().toStdString();
    repairLosingALeaf(1);
    EXPECT_EQ(backUp(), QStringList{QStringLiteral("sauvegarde OK\n") + repaired + kept});
    EXPECT_EQ(backUp(), QStringList{QStringLiteral("sauvegarde OK")});
    EXPECT_EQ(Bytes(platform::NativePath(QStringLiteral("c:\\sauv\\B2\\tavcptdb.mdb"))
                    + QStringLiteral(".avant-reparation-20240315")),
              sound);
    EXPECT_EQ(Bytes(copy), Bytes(b2));
    EXPECT_EQ(QDir(Saved(QStringLiteral("B2"))).entryList(QDir::Files).size(), 2);

    // A repair of the same day after those backups: their copy is kept too, beside the first.
    const QByteArray afterFirstRepairs = Bytes(copy);
    repairLosingALeaf(0);
    EXPECT_EQ(backUp(), QStringList{QStringLiteral("sauvegarde OK\n") + repaired + kept
                                    + QStringLiteral(".2")});
    EXPECT_EQ(Bytes(platform::NativePath(QStringLiteral("c:\\sauv\\B2\\tavcptdb.mdb"))
                    + QStringLiteral(".avant-reparation-20240315")),
              sound);
    EXPECT_EQ(Bytes(platform::NativePath(QStringLiteral("c:\\sauv\\B2\\tavcptdb.mdb"))
                    + QStringLiteral(".avant-reparation-20240315.2")),
              afterFirstRepairs);

    // A backup folder with no copy of the dossier has none to keep: the notice says nothing of it.
    ASSERT_TRUE(QFile::remove(copy));
    repairLosingALeaf(0);
    EXPECT_FALSE(messages.last().contains(QString::fromUtf8("est conservée sous le nom")))
        << messages.last().toStdString();
}

// The copy is proved by the full check: one byte of an indexed field changed in a record, which
// the quick check does not see, leaves the earlier copy in place and the backup incomplete. The
// source is marked, so that its next opening repairs it, as the message says: the open dossier
// is repaired at its reopening, and the next backup keeps its earlier copy under the name told.
TEST_F(Backup, ADossierWhoseIndexContradictsARowReplacesNoCopy)
{
    platform::hooks().today = [] { return QDate(2024, 3, 15); };
    const QString a1 = Base(QStringLiteral("A1/tavcptdb.mdb"));
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    app::CloseDossierDatabase();
    for (const QString &dossier : {a1, b2})
        testsupport::WriteRaw(dossier,
                              "INSERT INTO Moyenpaiement (nor, lib) VALUES (7, 'Virement')");
    ASSERT_TRUE(app::OpenDossierDatabase());
    // The check made after the opening has read the file before it is damaged.
    St().DbDossier->WaitForCheck();
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    const QByteArray earlierA1 = Bytes(Saved(QStringLiteral("A1/tavcptdb.mdb")));
    const QByteArray earlierB2 = Bytes(Saved(QStringLiteral("B2/tavcptdb.mdb")));
    // nor (after the row id), the key of the unique index moyenpaiement1: 7 becomes 5 in the
    // record only.
    auto damageKey = [](const QString &dossier) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(dossier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM Moyenpaiement WHERE nor = 7", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        const qint64 row = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        const testsupport::ValuePlace key = testsupport::PlaceOfValue(
            dossier, QStringLiteral("Moyenpaiement"), row, 1);
        ASSERT_EQ(key.size, 1);
        testsupport::Overwrite(dossier, key.offset, 1, char(5));
    };
    const QString notCopied = QString::fromUtf8(
        ") est endommagée : elle n'a pas été copiée, la copie de la sauvegarde précédente est "
        "conservée. ");
    const QString keptA1 = platform::ShownPath(
                               platform::NativePath(QStringLiteral("c:\\sauv\\A1\\tavcptdb.mdb")))
                           + QStringLiteral(".avant-reparation-20240315");

    // The open dossier, which the program holds.
    damageKey(a1);
    messages.clear();
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(),
              QString::fromUtf8("la base de données du dossier A1 (") + a1 + notCopied
                  + QString::fromUtf8("Elle a été réparée à sa réouverture : refaites la "
                                      "sauvegarde, votre dernière sauvegarde y sera conservée "
                                      "sous le nom ")
                  + keptA1 + QString::fromUtf8(" => sauvegarde incomplète"));
    EXPECT_TRUE(QFileInfo::exists(a1 + QStringLiteral(".damaged")));
    EXPECT_EQ(Bytes(Saved(QStringLiteral("A1/tavcptdb.mdb"))), earlierA1);
    ExpectReopenedOnA1();

    // A closed dossier; A1, repaired since, has its earlier copy kept under the name told.
    damageKey(b2);
    ASSERT_FALSE(platform::db::IsMarkedDamaged(b2));
    messages.clear();
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    EXPECT_EQ(messages,
              QStringList{QString::fromUtf8("la base de données du dossier B2 (") + b2 + notCopied
                          + QString::fromUtf8("Ouvrez ce dossier, ce qui la réparera, avant la "
                                              "prochaine sauvegarde => sauvegarde incomplète\n")
                          + QString::fromUtf8("la base de données du dossier A1 (") + a1
                          + QString::fromUtf8(") a été réparée depuis la sauvegarde précédente : "
                                              "votre dernière sauvegarde est conservée sous le "
                                              "nom ")
                          + keptA1});
    EXPECT_EQ(Bytes(Saved(QStringLiteral("B2/tavcptdb.mdb"))), earlierB2);
    EXPECT_TRUE(platform::db::IsMarkedDamaged(b2));
    EXPECT_EQ(Bytes(platform::NativePath(QStringLiteral("c:\\sauv\\A1\\tavcptdb.mdb"))
                    + QStringLiteral(".avant-reparation-20240315")),
              earlierA1);
    ExpectReopenedOnA1();
}

// A writer of another connection cannot commit while a closed dossier is being copied, up to the
// copy's sync: the copy is the dossier as it is, whole. (A commit let through there would have
// been free to land in the middle of the kernel's copy.)
TEST_F(Backup, NoWriterCommitsWhileAClosedDossierIsCopied)
{
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    int committed = -1;
    const auto sync = platform::hooks().syncFile;
    platform::hooks().syncFile = [&](int fd) {
        const QString file = QFile::decodeName(
            QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)).toUtf8());
        if (committed < 0 && file.endsWith(QStringLiteral("B2/tavcptdb.mdb.partiel"))) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(b2.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            committed = sqlite3_exec(db, "INSERT INTO Moyenpaiement (nor, lib) VALUES (8, 'x')",
                                     nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        return sync(fd);
    };
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    EXPECT_EQ(committed, SQLITE_BUSY);
    EXPECT_EQ(messages.last(), QStringLiteral("sauvegarde OK"));
    QFile copy(Saved(QStringLiteral("B2/tavcptdb.mdb"))), source(b2);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());
}
