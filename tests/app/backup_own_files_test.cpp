// Backup: a folder where a copy would be a database itself (the base folder however it is
// written, a link to it or into it, the same folder through another file system) is refused
// before anything is written, and again at the copy's last step, and the databases go on
// working; a dossier's own folder still takes the copies. The copy writes only into a file it
// made: a link that another program puts at its name never takes its bytes.
#include "app/backup.h"
#include "app/backup_fixture.h"
#include "app/fields.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/database_copy.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "support/at_open.h"

#include <QDirIterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using app::St;

// A path typed, as the messages show it.
QString Shown(const char *typed)
{
    return platform::ShownPath(platform::NativePath(QLatin1String(typed)));
}

// Dossiers B2 and A1, A1 open.
class BackupOwnFiles : public apptest::BackupFixture {
protected:
    void SetUp() override
    {
        apptest::BackupFixture::SetUp();
        MakeEmptyDossiers({QStringLiteral("B2"), QStringLiteral("A1")});
        ASSERT_NO_FATAL_FAILURE(OpenDossier(QStringLiteral("A1")));
    }

    // Each database with its inode and bytes.
    QMap<QString, std::pair<ino_t, QByteArray>> Databases() const
    {
        QMap<QString, std::pair<ino_t, QByteArray>> held;
        for (const char *file : {"tavctl.mdb", "A1/tavcptdb.mdb", "B2/tavcptdb.mdb"}) {
            struct stat status = {};
            const QString path = Base(QLatin1String(file));
            EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
            held[path] = {status.st_ino, Bytes(path)};
        }
        return held;
    }

    // The partial copies and the probes of folders left anywhere beside the base folder.
    QStringList Leftovers() const
    {
        QStringList left;
        QDirIterator files(Base(QStringLiteral("..")),
                           {QStringLiteral("*.partiel"), QStringLiteral(".tavrin-sonde-*")},
                           QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext())
            left << files.next();
        return left;
    }

    static QString Remembered()
    {
        St().RsSauv->MoveFirst();
        return St().RsSauv->Text(app::fields::chemin);
    }

    // A write of the open dossier and one of the control database, in this opening.
    void WriteInBoth(int n)
    {
        platform::db::Recordset &payments = *St().RsMoyenpaiement;
        payments.AddNew();
        payments.SetField(app::fields::nor, 40 + n);
        payments.SetField(app::fields::Lib, QStringLiteral("écrit après"));
        EXPECT_NO_THROW(payments.Update());
        const QString remembered = Remembered();
        St().RsSauv->Edit();
        St().RsSauv->SetField(app::fields::chemin, remembered);
        EXPECT_NO_THROW(St().RsSauv->Update());
    }

    // The refusal of a folder where the copy of `database` (native) would be that file.
    QString Refusal(const QString &folder, const QString &database) const
    {
        return QString::fromUtf8("Le dossier ") + folder
               + QString::fromUtf8(" ne peut recevoir la sauvegarde : la copie de ") + database
               + QString::fromUtf8(" y serait ce fichier lui-même, que la sauvegarde écraserait. "
                                   "Choisissez un dossier à part, hors de ")
               + platform::ShownPath(Base())
               + QString::fromUtf8(", de préférence sur un autre disque (une clé USB par "
                                   "exemple).");
    }
};

// Every path under `folder` (native) gives its files on another device than the system says, as
// a second file system that shows the same files (a share of the home) would: their numbers say
// nothing of what they are.
void SeenThroughAnotherFileSystem(const QString &folder)
{
    const auto system = platform::hooks().fileIdentity;
    platform::hooks().fileIdentity = [system, folder](const QString &path, quint64 &device,
                                                      quint64 &inode) {
        if (!system(path, device, inode))
            return false;
        if (QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/')))
            device += 1000;
        return true;
    };
}

TEST_F(BackupOwnFiles, AFolderWhereACopyWouldBeADatabaseIsRefused)
{
    const QString base = platform::ShownPath(Base());
    const QString control = Base(QStringLiteral("tavctl.mdb"));
    // A folder that links to the base folder, and one whose subfolder A1 links to B2's folder:
    // A1's copy would be B2's database; one that holds a second name of the control database.
    ASSERT_TRUE(QFile::link(Base(), Saved(QStringLiteral("lien"))));
    ASSERT_TRUE(QDir().mkpath(Saved(QStringLiteral("croise"))));
    ASSERT_TRUE(QFile::link(Base(QStringLiteral("B2")), Saved(QStringLiteral("croise/A1"))));
    ASSERT_TRUE(QDir().mkpath(Saved(QStringLiteral("dur"))));
    ASSERT_EQ(::link(QFile::encodeName(control).constData(),
                     QFile::encodeName(Saved(QStringLiteral("dur/tavctl.mdb"))).constData()),
              0);
    const struct {
        QString typed;
        QString shown;      // the folder as the refusal names it
        QString database;   // the database the copy would be
        // Known by its numbers only: through another file system, which gives the folder's files
        // numbers of its own, the copy replaces the second name and leaves the file alone.
        bool byNumbersOnly = false;
    } cases[] = {
        {QStringLiteral("c:\\Tavrin-cpt"), base, control},
        {QStringLiteral("c:\\Tavrin-cpt\\"), base, control},
        {QStringLiteral("~/Tavrin-cpt/"), base, control},
        {base + QStringLiteral("/A1/.."), base + QStringLiteral("/A1/.."), control},
        {QStringLiteral("c:\\sauv\\lien"), Shown("c:\\sauv\\lien"), control},
        {QStringLiteral("c:\\sauv\\croise"), Shown("c:\\sauv\\croise"),
         Base(QStringLiteral("B2/tavcptdb.mdb"))},
        {QStringLiteral("c:\\sauv\\dur"), Shown("c:\\sauv\\dur"), control, true},
    };
    const auto systemIdentity = platform::hooks().fileIdentity;
    int n = 0;
    for (const bool anotherFileSystem : {false, true})
        for (const auto &c : cases) {
            if (anotherFileSystem && c.byNumbersOnly)
                continue;
            SCOPED_TRACE(c.typed.toStdString());
            SCOPED_TRACE(anotherFileSystem ? "through another file system" : "");
            platform::hooks().fileIdentity = systemIdentity;
            if (anotherFileSystem)
                SeenThroughAnotherFileSystem(Saved());
            for (const bool throughTheWindow : {true, false}) {
                const auto before = Databases();
                messages.clear();
                if (throughTheWindow)
                    EXPECT_FALSE(app::SaveToFolder(c.typed));
                else
                    app::BackupDatabases(app::BackupFolder(c.typed));
                EXPECT_EQ(messages, QStringList{Refusal(c.shown, c.database)});
                EXPECT_EQ(Databases(), before);
                EXPECT_EQ(Remembered(), QString());
                EXPECT_TRUE(St().ControlDbOpen && St().DossierDbOpen);
                EXPECT_FALSE(St().CloseAfterBackup);
                ASSERT_NO_FATAL_FAILURE(WriteInBoth(++n));
            }
            EXPECT_EQ(Leftovers(), QStringList());
        }
}

// A dossier's own folder is no database: the copies go there as into any other folder.
TEST_F(BackupOwnFiles, ADossiersOwnFolderTakesTheCopies)
{
    const auto before = Databases();
    ASSERT_TRUE(app::SaveToFolder(QStringLiteral("c:\\Tavrin-cpt\\A1")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
    for (const char *copy : {"A1/tavctl.mdb", "A1/A1/tavcptdb.mdb", "A1/B2/tavcptdb.mdb"})
        EXPECT_TRUE(QFile::exists(Base(QLatin1String(copy)))) << copy;
    // The control database holds the folder remembered; every database is the file it was.
    const auto after = Databases();
    for (auto database = before.begin(); database != before.end(); ++database)
        EXPECT_EQ(after.value(database.key()).first, database->first)
            << database.key().toStdString();
    ASSERT_NO_FATAL_FAILURE(WriteInBoth(1));
}

// The copy itself never replaces its database, whatever the name it is given.
TEST_F(BackupOwnFiles, ACopyOntoItsOwnFileReplacesNothing)
{
    const QString b2 = Base(QStringLiteral("B2/tavcptdb.mdb"));
    const QString a1 = Base(QStringLiteral("A1/tavcptdb.mdb"));
    ASSERT_TRUE(QFile::link(b2, Saved(QStringLiteral("lien.mdb"))));
    const auto before = Databases();
    for (const auto &[from, to, open] :
         {std::tuple{b2, Base(QStringLiteral("B2/../B2/tavcptdb.mdb")), false},
          std::tuple{b2, Saved(QStringLiteral("lien.mdb")), false},
          std::tuple{a1, Base(QStringLiteral("A1/./tavcptdb.mdb")), true}}) {
        SCOPED_TRACE(to.toStdString());
        EXPECT_EQ(
            platform::db::CopyDatabase(from, to, open ? St().DbDossier.get() : nullptr).outcome,
            platform::db::CopyOutcome::Itself);
        EXPECT_EQ(Databases(), before);
    }
    ASSERT_NO_FATAL_FAILURE(WriteInBoth(1));
}

// The refusal of the folder `folder` (typed) where another program put a link at the name of
// the copy of `database` (typed) being made.
QString TakenRefusal(const char *folder, const char *database, const QString &partial)
{
    return QString::fromUtf8("Le dossier ") + Shown(folder)
           + QString::fromUtf8(" ne peut recevoir la sauvegarde : pendant la copie de ")
           + Shown(database)
           + QString::fromUtf8(", un autre programme y a mis un fichier ou un lien au nom ")
           + partial
           + QString::fromUtf8(", à la place de la copie en cours ; rien n'a été écrit à travers "
                               "lui. Choisissez un dossier où aucun autre programme n'écrit. => "
                               "sauvegarde incomplète");
}

// The refusal of the folder `folder` (native) whose path loops back.
QString LinkLoopRefusal(const QString &folder)
{
    return QString::fromUtf8("Le dossier ") + platform::ShownPath(folder)
           + QString::fromUtf8(" ne peut recevoir la sauvegarde : son chemin passe par un lien "
                               "symbolique qui ramène à lui-même (une boucle de liens). Supprimez "
                               "ou corrigez ce lien, ou choisissez un autre dossier.");
}

// The native path that the descriptor `fd` has open.
QString OpenAs(int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

// A link to a database that another program puts at the name of a copy being made, as the copy
// opens it or once the copy is written, never takes the copy's bytes: the copy is refused with
// the words why, the database and the earlier copy as they were. Standing there before the
// backup, the link is removed and the copy made anew.
TEST_F(BackupOwnFiles, ALinkAtTheCopysNameNeverTakesItsBytes)
{
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    ASSERT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
    enum class When { BeforeTheBackup, AsTheCopyOpensIt, OnceTheCopyIsWritten };
    const struct {
        const char *copy;     // of the backup folder, as its database of the base folder
        const char *folder;   // the folder that takes it, and its database, as typed
        const char *database;
        const char *linkedTo;   // the database that the link leads to
    } copies[] = {
        {"tavctl.mdb", "c:\\sauv", "c:\\Tavrin-cpt\\tavctl.mdb", "tavctl.mdb"},
        // The open dossier's, copied under the program's own lock.
        {"A1/tavcptdb.mdb", "c:\\sauv\\A1", "c:\\Tavrin-cpt\\A1\\tavcptdb.mdb", "A1/tavcptdb.mdb"},
        {"B2/tavcptdb.mdb", "c:\\sauv\\B2", "c:\\Tavrin-cpt\\B2\\tavcptdb.mdb", "B2/tavcptdb.mdb"},
        {"B2/tavcptdb.mdb", "c:\\sauv\\B2", "c:\\Tavrin-cpt\\B2\\tavcptdb.mdb", "tavctl.mdb"},
    };
    const auto systemSync = platform::hooks().syncFile;
    int n = 0;
    for (const auto &c : copies)
        for (const bool hard : {true, false})
            for (const When when :
                 {When::BeforeTheBackup, When::AsTheCopyOpensIt, When::OnceTheCopyIsWritten}) {
                SCOPED_TRACE((c.copy + QStringLiteral(" -> ") + QLatin1String(c.linkedTo)
                              + (hard ? QStringLiteral(", hard, ") : QStringLiteral(", symbolic, "))
                              + QString::number(int(when)))
                                 .toStdString());
                const QString copy = Saved(QLatin1String(c.copy));
                const QString partial = copy + QStringLiteral(".partiel");
                const QString linked = Base(QLatin1String(c.linkedTo));
                const auto linkAt = [hard, linked](const QString &name) {
                    const QByteArray at = QFile::encodeName(name);
                    const QByteArray to = QFile::encodeName(linked);
                    ASSERT_EQ(hard ? ::link(to.constData(), at.constData())
                                   : ::symlink(to.constData(), at.constData()),
                              0);
                };
                const auto before = Databases();
                const QByteArray earlierCopy = Bytes(copy);
                testsupport::BeforeOpening(QString(), {});
                switch (when) {
                case When::BeforeTheBackup:
                    linkAt(partial);
                    break;
                case When::AsTheCopyOpensIt:
                    testsupport::BeforeOpening(partial, [&] { linkAt(partial); });
                    break;
                case When::OnceTheCopyIsWritten:
                    // The link takes the copy's name in one step, the copy written and synced.
                    platform::hooks().syncFile = [&, done = false](int fd) mutable {
                        if (!done && OpenAs(fd) == QFileInfo(partial).canonicalFilePath()) {
                            done = true;
                            linkAt(partial + QStringLiteral(".lien"));
                            EXPECT_EQ(::rename(QFile::encodeName(partial + ".lien").constData(),
                                               QFile::encodeName(partial).constData()),
                                      0);
                        }
                        return systemSync(fd);
                    };
                    break;
                }
                messages.clear();
                app::BackupDatabases(QStringLiteral("c:\\sauv"));
                EXPECT_EQ(testsupport::OpeningMet(), when == When::AsTheCopyOpensIt);
                testsupport::BeforeOpening(QString(), {});
                platform::hooks().syncFile = systemSync;

                EXPECT_EQ(Databases(), before);
                if (when == When::BeforeTheBackup) {
                    EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
                    EXPECT_EQ(Bytes(copy), Bytes(Base(QLatin1String(c.copy))));
                } else {
                    EXPECT_EQ(messages, QStringList{TakenRefusal(c.folder, c.database,
                                                                 QFileInfo(partial).fileName())});
                    EXPECT_EQ(Bytes(copy), earlierCopy);
                    // The link is another's: it stays as it was put.
                    EXPECT_TRUE(QFileInfo(partial).isSymLink() != hard);
                    EXPECT_TRUE(QFile::remove(partial));
                }
                EXPECT_EQ(Leftovers(), QStringList());
                EXPECT_TRUE(St().ControlDbOpen && St().DossierDbOpen);
                ASSERT_NO_FATAL_FAILURE(WriteInBoth(++n));
            }
}

// What stands at the copy's name is judged again at its last step: a dossier's folder of the
// backup that becomes a link to the dossier's own folder while its copy is made takes no copy,
// even seen through another file system, where only the folder itself tells it.
TEST_F(BackupOwnFiles, TheCopysNameIsJudgedAgainAsItIsGiven)
{
    const QString database = Base(QStringLiteral("A1/tavcptdb.mdb"));
    const QString folder = Saved(QStringLiteral("A1"));
    int n = 0;
    for (const bool anotherFileSystem : {false, true}) {
        SCOPED_TRACE(anotherFileSystem ? "through another file system" : "");
        if (anotherFileSystem)
            SeenThroughAnotherFileSystem(Saved());
        testsupport::BeforeOpening(folder + QStringLiteral("/tavcptdb.mdb.partiel"), [&] {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            ASSERT_EQ(::symlink(QFile::encodeName(Base(QStringLiteral("A1"))).constData(),
                                QFile::encodeName(folder).constData()),
                      0);
        });
        const auto before = Databases();
        messages.clear();
        app::BackupDatabases(QStringLiteral("c:\\sauv"));
        EXPECT_TRUE(testsupport::OpeningMet());
        testsupport::BeforeOpening(QString(), {});
        EXPECT_EQ(messages, QStringList{Refusal(Shown("c:\\sauv\\A1"), database)
                                        + QString::fromUtf8(" => sauvegarde incomplète")});
        EXPECT_EQ(Databases(), before);
        EXPECT_EQ(Leftovers(), QStringList());
        EXPECT_TRUE(St().ControlDbOpen && St().DossierDbOpen);
        ASSERT_NO_FATAL_FAILURE(WriteInBoth(++n));
        ASSERT_TRUE(QFile::remove(folder));
    }
}

// A device's numbers are its own: a copy on another file system that happens to carry the
// number a database has on its own is another file, which the backup replaces.
TEST_F(BackupOwnFiles, TheSameNumberOnAnotherDeviceIsAnotherFile)
{
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    ASSERT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
    const QString saved = QDir::cleanPath(Saved());
    const auto system = platform::hooks().fileIdentity;
    platform::hooks().fileIdentity = [&](const QString &path, quint64 &device, quint64 &inode) {
        const QString clean = QDir::cleanPath(path);
        if (!system(path, device, inode))
            return false;
        if (!clean.startsWith(saved + QLatin1Char('/')))
            return true;
        // The number of the database of the same name in the base folder.
        quint64 itsDevice = 0;
        quint64 itsInode = 0;
        if (system(Base(clean.mid(saved.size() + 1)), itsDevice, itsInode))
            inode = itsInode;
        device += 1000;
        return true;
    };
    const auto before = Databases();
    messages.clear();
    EXPECT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("sauvegarde OK")});
    EXPECT_EQ(Bytes(Saved(QStringLiteral("B2/tavcptdb.mdb"))),
              Bytes(Base(QStringLiteral("B2/tavcptdb.mdb"))));
    EXPECT_EQ(Databases().value(Base(QStringLiteral("B2/tavcptdb.mdb"))),
              before.value(Base(QStringLiteral("B2/tavcptdb.mdb"))));
}

// A symbolic link that leads back to itself is told as such: at a dossier's folder of the
// backup, that dossier is not copied and the others are; at the folder typed, nothing is. One
// at a copy's partial name is removed like any file there.
TEST_F(BackupOwnFiles, ALinkLoopIsToldAsSuch)
{
    for (const char *loop : {"A1", "tavctl.mdb.partiel", "boucle"})
        ASSERT_EQ(::symlink(loop, QFile::encodeName(Saved(QLatin1String(loop))).constData()), 0);
    const auto before = Databases();
    app::BackupDatabases(QStringLiteral("c:\\sauv"));
    EXPECT_EQ(messages,
              QStringList{LinkLoopRefusal(platform::NativePath(QStringLiteral("c:\\sauv\\A1")))
                          + QString::fromUtf8(" => sauvegarde incomplète")});
    EXPECT_EQ(Databases(), before);
    for (const char *copy : {"tavctl.mdb", "B2/tavcptdb.mdb"})
        EXPECT_EQ(Bytes(Saved(QLatin1String(copy))), Bytes(Base(QLatin1String(copy)))) << copy;
    EXPECT_FALSE(QFileInfo(Saved(QStringLiteral("tavctl.mdb.partiel"))).isSymLink());

    messages.clear();
    EXPECT_FALSE(app::SaveToFolder(QStringLiteral("c:\\sauv\\boucle")));
    EXPECT_EQ(messages, QStringList{LinkLoopRefusal(
                            platform::NativePath(QStringLiteral("c:\\sauv\\boucle")))});
    EXPECT_EQ(Remembered(), QString());
    ASSERT_NO_FATAL_FAILURE(WriteInBoth(1));
}

}   // namespace
