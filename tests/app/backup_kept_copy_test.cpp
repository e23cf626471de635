// The copy a backup keeps because it was made before a repair: the system refusing one of the
// moves that set it aside and give the new copy its name never loses it, and what the user is
// told says where it is.
#include "app/backup.h"
#include "app/backup_fixture.h"
#include "app/database_notices.h"
#include "app/database_open.h"
#include "platform/db/damage_mark.h"
#include "platform/db/repair_stamp.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "support/damaged_files.h"
#include "support/failing_rename.h"

#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

class BackupKeptCopy : public apptest::BackupFixture {
protected:
    // Dossier B2, the only one the control database lists, open, with 600 lines on several
    // leaves; its backup made in c:\sauv, then the dossier repaired at its opening after a leaf of
    // its lines was lost.
    void SetUp() override
    {
        apptest::BackupFixture::SetUp();
        platform::hooks().now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
        platform::hooks().today = [] { return QDate(2024, 3, 15); };
        MakeEmptyDossiers({QStringLiteral("B2")});
        testsupport::WriteRaw(dossier(),
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 600) INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, "
                              "eclib, ecmon, ecsdc) SELECT 1, 'RC', i, 1, '706000', "
                              "printf('recette %04d du mois', i), 2500, 'C' FROM n");
        ASSERT_NO_FATAL_FAILURE(OpenDossier(QStringLiteral("B2")));
        ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
        earlier = Bytes(Saved(QStringLiteral("B2/tavcptdb.mdb")));
        ASSERT_FALSE(earlier.isEmpty());

        app::CloseDossierDatabase();
        QList<int> leaves;
        for (const testsupport::TablePage &p :
             testsupport::PagesOf(dossier(), QStringLiteral("ecr")))
            if (p.type == QLatin1String("leaf"))
                leaves << p.page;
        ASSERT_GT(leaves.size(), 2);
        testsupport::OverwritePage(dossier(), leaves[1]);
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        ASSERT_EQ(messages.size(), 2);
    }

    QString dossier() const { return Base(QStringLiteral("B2/tavcptdb.mdb")); }
    // The files of the dossier's backup folder, each with its bytes.
    QMap<QString, QByteArray> SavedFiles() const
    {
        QMap<QString, QByteArray> files;
        const QDir folder(Saved(QStringLiteral("B2")));
        for (const QString &f : folder.entryList(QDir::Files | QDir::Hidden))
            files.insert(f, Bytes(folder.filePath(f)));
        return files;
    }

    QByteArray earlier;   // the backup's copy made before the repair
};

// Each move of the dossier's copy refused in turn, by a disk that failed or had no room left:
// the kept copy's rename aside, the new copy's rename to its name, the sync of the folder that
// holds both. The earlier copy is still in the folder byte for byte, under the name the message
// gives, and the next backup keeps it.
TEST_F(BackupKeptCopy, ARefusedMoveNeverLosesTheCopyMadeBeforeARepair)
{
    const QString copy = Saved(QStringLiteral("B2/tavcptdb.mdb"));
    const QString kept = QStringLiteral("tavcptdb.mdb.avant-reparation-20240315");
    const QString keptNote = QString::fromUtf8("\nla base de données du dossier B2 (") + dossier()
                             + QString::fromUtf8(") a été réparée depuis la sauvegarde "
                                                 "précédente : votre dernière sauvegarde est "
                                                 "conservée sous le nom ")
                             + platform::ShownPath(
                                 platform::NativePath(QStringLiteral("c:\\sauv\\B2\\") + kept));
    const auto systemSync = platform::hooks().syncFile;
    const struct {
        const char *what;
        int rename;   // the rename into the dossier's backup folder refused; 0: its sync
        int error;
        const char *cause;
        bool setAside;     // the earlier copy has its kept name, told
        bool newInPlace;   // the new copy has its name
    } cases[] = {
        {"the kept copy's rename refused", 1, EIO, "erreur d'écriture", false, false},
        {"the kept copy's rename refused for want of room", 1, ENOSPC, "disque plein", false,
         false},
        {"the new copy's rename refused", 2, EIO, "erreur d'écriture", true, false},
        {"the folder's sync refused", 0, EIO, "erreur d'écriture", true, true},
        {"the folder's sync refused for want of room", 0, ENOSPC, "disque plein", true, true},
    };
    const QString folder = QFileInfo(copy).absolutePath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &f : SavedFiles().keys())
            QFile::remove(Saved(QStringLiteral("B2/") + f));
        WriteFile(copy, earlier);
        bool syncRefused = false;
        if (c.rename > 0) {
            testsupport::ArmNthRenameFailure(folder, c.rename, c.error);
        } else {
            platform::hooks().syncFile = [&, systemSync](int fd) {
                char path[4096] = {};
                const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
                const ssize_t n = ::readlink(link.constData(), path, sizeof path - 1);
                if (syncRefused || n <= 0 || QFile::decodeName(path) != folder)
                    return systemSync(fd);
                syncRefused = true;
                errno = c.error;
                return false;
            };
        }
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
        const bool renameRefused = testsupport::RenameFailed();
        testsupport::ArmNthRenameFailure({}, 0);
        platform::hooks().syncFile = systemSync;
        EXPECT_TRUE(renameRefused || syncRefused);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8("la copie de ") + dossier()
                                        + QString::fromUtf8(" n'a pu s'effectuer : ")
                                        + QString::fromUtf8(c.cause)
                                        + QString::fromUtf8("! => sauvegarde incomplète")
                                        + (c.setAside ? keptNote : QString())});
        QStringList files;
        if (!c.setAside || c.newInPlace)
            files << QStringLiteral("tavcptdb.mdb");
        if (c.setAside)
            files << kept;
        EXPECT_EQ(SavedFiles().keys(), files);
        EXPECT_EQ(SavedFiles().value(c.setAside ? kept : QStringLiteral("tavcptdb.mdb")), earlier);

        // The next backup keeps the earlier copy where this one could not.
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
        EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")
                                        + (c.setAside ? QString() : keptNote)});
        EXPECT_EQ(SavedFiles().value(kept), earlier);
        EXPECT_EQ(SavedFiles().value(QStringLiteral("tavcptdb.mdb")).size(),
                  QFileInfo(dossier()).size());
    }
}

// A repair whose opening was cut short before its notice is told at the next opening with what
// the next backup keeps, as its own notice would have said, while the backup's copy is still the
// one made before it; once a backup has copied the repaired file, with nothing of the kind.
TEST_F(BackupKeptCopy, ARepairToldLateSaysWhatTheNextBackupKeeps)
{
    const QString keptNote = app::BackupKeptAfterRepairNotice(
        platform::ShownPath(platform::NativePath(
            QStringLiteral("c:\\sauv\\B2\\tavcptdb.mdb.avant-reparation-20240315"))));
    ASSERT_FALSE(keptNote.isEmpty());
    const auto cutShort = [this] {
        app::CloseDossierDatabase();
        ASSERT_FALSE(
            platform::db::MarkRepairUntold(dossier(), platform::db::RepairStampOf(dossier())));
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
    };
    ASSERT_NO_FATAL_FAILURE(cutShort());
    EXPECT_EQ(messages, QStringList{app::UntoldRepairNotice(dossier()) + keptNote});

    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    ASSERT_NO_FATAL_FAILURE(cutShort());
    EXPECT_EQ(messages, QStringList{app::UntoldRepairNotice(dossier())});
}

}   // namespace
