// Backup: a folder where a copy would be a database itself (the base folder however it is
// written, a link to it or into it) is refused before anything is written, and the databases go
// on working; a dossier's own folder still takes the copies.
#include "app/backup.h"
#include "app/backup_fixture.h"
#include "app/fields.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/database_copy.h"
#include "platform/db/recordset.h"
#include "platform/system/paths.h"

#include <QDirIterator>
#include <sys/stat.h>

namespace {

using app::St;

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

    static QString Shown(const char *typed)
    {
        return platform::ShownPath(platform::NativePath(QLatin1String(typed)));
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

TEST_F(BackupOwnFiles, AFolderWhereACopyWouldBeADatabaseIsRefused)
{
    const QString base = platform::ShownPath(Base());
    const QString control = Base(QStringLiteral("tavctl.mdb"));
    // A folder that links to the base folder, and one whose subfolder A1 links to B2's folder:
    // A1's copy would be B2's database.
    ASSERT_TRUE(QFile::link(Base(), Saved(QStringLiteral("lien"))));
    ASSERT_TRUE(QDir().mkpath(Saved(QStringLiteral("croise"))));
    ASSERT_TRUE(QFile::link(Base(QStringLiteral("B2")), Saved(QStringLiteral("croise/A1"))));
    const struct {
        QString typed;
        QString shown;      // the folder as the refusal names it
        QString database;   // the database the copy would be
    } cases[] = {
        {QStringLiteral("c:\\Tavrin-cpt"), base, control},
        {QStringLiteral("c:\\Tavrin-cpt\\"), base, control},
        {QStringLiteral("~/Tavrin-cpt/"), base, control},
        {base + QStringLiteral("/A1/.."), base + QStringLiteral("/A1/.."), control},
        {QStringLiteral("c:\\sauv\\lien"), Shown("c:\\sauv\\lien"), control},
        {QStringLiteral("c:\\sauv\\croise"), Shown("c:\\sauv\\croise"),
         Base(QStringLiteral("B2/tavcptdb.mdb"))},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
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
        QDirIterator partial(Base(QStringLiteral("..")), {QStringLiteral("*.partiel")}, QDir::Files,
                             QDirIterator::Subdirectories);
        EXPECT_FALSE(partial.hasNext());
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

}   // namespace
