// Backup: the disk failing a read of a database or of its copy, at each read the backup makes in
// turn. A read that passes on reading again leaves a whole backup; one that stays is told as a
// read fault, with the file's name, keeps the earlier copy and repairs nothing.
#include "app/backup.h"
#include "app/backup_fixture.h"
#include "app/database_open.h"
#include "platform/system/paths.h"
#include "support/damaged_files.h"
#include "support/failing_sync.h"

#include <QDirIterator>

namespace {

using app::St;

// Dossiers B2 and A1, A1 open, backed up once into c:\sauv; B2 holds overflow and free pages.
class BackupReadFaults : public apptest::BackupFixture {
protected:
    void SetUp() override
    {
        apptest::BackupFixture::SetUp();
        testsupport::InstallFailingSync();
        MakeEmptyDossiers({QStringLiteral("B2"), QStringLiteral("A1")});
        // Pages the check reads otherwise than a tree's: a value spread over overflow pages, and
        // free pages.
        testsupport::WriteRaw(Base(QStringLiteral("B2/tavcptdb.mdb")),
                              "CREATE TABLE longue(x); INSERT INTO longue VALUES "
                              "(zeroblob(9000)); CREATE TABLE libre(x); INSERT INTO libre "
                              "VALUES (zeroblob(9000)); DROP TABLE libre");
        ASSERT_NO_FATAL_FAILURE(OpenDossier(QStringLiteral("A1")));
        ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
        ASSERT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
        for (const QString &file : Files)
            earlier[file] = Bytes(Saved(file));
    }

    void TearDown() override
    {
        testsupport::ArmNthReadFailure(0);
        apptest::BackupFixture::TearDown();
    }

    // Nothing set aside as damaged, nothing marked to repair.
    bool NothingRepaired() const
    {
        QDirIterator aside(Base(), {QStringLiteral("*.damaged*"), QStringLiteral("*.to-repair")},
                           QDir::Files, QDirIterator::Subdirectories);
        return !aside.hasNext();
    }

    // The database a read was made of: the file itself, or the one whose copy it is.
    QString DatabaseOf(const QString &file) const
    {
        const QString saved = QFileInfo(Saved()).canonicalFilePath() + QLatin1Char('/');
        QString read = QFileInfo(file).absoluteFilePath();
        if (read.endsWith(QStringLiteral(".partiel")))
            read.chop(int(qstrlen(".partiel")));
        const QString inSaved = QFileInfo(QFileInfo(read).absolutePath()).canonicalFilePath()
                                + QLatin1Char('/') + QFileInfo(read).fileName();
        return inSaved.startsWith(saved) ? Base(inSaved.mid(saved.size())) : read;
    }

    // The copy in c:\sauv of a database.
    QString FileOfCopy(const QString &database) const
    {
        const QString base = QFileInfo(Base()).canonicalFilePath() + QLatin1Char('/');
        const QString path = QFileInfo(QFileInfo(database).absolutePath()).canonicalFilePath()
                             + QLatin1Char('/') + QFileInfo(database).fileName();
        return path.mid(base.size());
    }

    const QStringList Files = {QStringLiteral("tavctl.mdb"), QStringLiteral("A1/tavcptdb.mdb"),
                               QStringLiteral("B2/tavcptdb.mdb")};
    QMap<QString, QByteArray> earlier;
};

// One read fails, at each of the backup's reads in turn, and reading it again finds it whole.
TEST_F(BackupReadFaults, AReadThatPassesLeavesAWholeBackup)
{
    int position = 1;
    for (;; ++position) {
        SCOPED_TRACE(position);
        testsupport::ArmNthReadFailure(position);
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
        const QByteArray file = testsupport::FileOfFailedRead();
        testsupport::ArmNthReadFailure(0);
        if (file.isEmpty())
            break;
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
        EXPECT_TRUE(NothingRepaired());
        for (const QString &copy : Files)
            EXPECT_EQ(Bytes(Saved(copy)), Bytes(Base(copy))) << copy.toStdString();
        St().CloseAfterBackup = false;
        ASSERT_NO_FATAL_FAILURE(OpenAgain(QStringLiteral("A1")));
    }
    EXPECT_GT(position, 10);
}

// A read that fails for good, at each of the backup's reads in turn: told « erreur de lecture »
// with the name of the database, the earlier copy of a database not copied kept, and nothing
// repaired.
TEST_F(BackupReadFaults, AReadThatStaysIsToldAsOneAndKeepsTheEarlierCopy)
{
    int position = 1;
    for (;; ++position) {
        SCOPED_TRACE(position);
        testsupport::ArmNthReadFailure(position, true);
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
        const QString file = QFile::decodeName(testsupport::FileOfFailedRead());
        testsupport::ArmNthReadFailure(0);
        if (file.isEmpty())
            break;
        SCOPED_TRACE(file.toStdString());
        const QString told = messages.join(QLatin1Char('\n'));
        const QString database = DatabaseOf(file);
        EXPECT_TRUE(told.contains(QString::fromUtf8("erreur de lecture"))) << told.toStdString();
        EXPECT_TRUE(told.contains(platform::ShownPath(database))) << told.toStdString();
        for (const char *never :
             {"endommagée", "a été réparée", "erreur d'écriture", "disque plein"})
            EXPECT_FALSE(told.contains(QString::fromUtf8(never))) << told.toStdString();
        EXPECT_TRUE(NothingRepaired());
        const QString copy = FileOfCopy(database);
        if (told.contains(QString::fromUtf8("la copie de ") + platform::ShownPath(database))) {
            EXPECT_EQ(Bytes(Saved(copy)), earlier.value(copy)) << copy.toStdString();
        }
        for (const QString &other : Files)
            EXPECT_TRUE(Bytes(Saved(other)) == earlier.value(other)
                        || Bytes(Saved(other)) == Bytes(Base(other)))
                << other.toStdString();
        St().CloseAfterBackup = false;
        ASSERT_NO_FATAL_FAILURE(OpenAgain(QStringLiteral("A1")));
    }
    EXPECT_GT(position, 10);
}

}   // namespace
