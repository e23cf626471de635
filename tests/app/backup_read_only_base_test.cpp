// Backup from a base folder that may not be written: the control database cannot remember the
// folder, and says itself that nothing was saved in it; the copies are made all the same, and the
// backup's message says that only the folder was not remembered.
#include "app/backup.h"
#include "app/backup_fixture.h"
#include "app/database_open.h"
#include "platform/system/paths.h"
#include "support/failing_sync.h"

#include <QFileInfo>

namespace {

class BackupReadOnlyBase : public apptest::BackupFixture {
protected:
    void TearDown() override
    {
        testsupport::RefuseWriting({});
        apptest::BackupFixture::TearDown();
    }
};

// The control database's file, or the base folder, may not be written.
TEST_F(BackupReadOnlyBase, TheMessageSaysThatOnlyTheFolderWasNotRemembered)
{
    MakeEmptyDossiers({QStringLiteral("A1")});
    ASSERT_NO_FATAL_FAILURE(OpenDossier(QStringLiteral("A1")));
    const QString control = Base(QStringLiteral("tavctl.mdb"));
    const QString shown = platform::ShownPath(control);
    for (const QString &refused : {control, QFileInfo(control).absolutePath()}) {
        SCOPED_TRACE(refused.toStdString());
        app::CloseControlDatabase();
        testsupport::RefuseWriting(QFile::encodeName(refused));
        ASSERT_TRUE(app::OpenControlDatabase());
        const QByteArray before = Bytes(control);
        messages.clear();
        EXPECT_TRUE(app::SaveToFolder(QStringLiteral("c:\\sauv")));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(),
                  QString::fromUtf8("La base de données %1 est protégée en écriture : rien n'y a "
                                    "été enregistré.\nRendez-la accessible en écriture, puis "
                                    "quittez le logiciel et rouvrez le dossier.")
                      .arg(shown));
        EXPECT_EQ(messages.last(),
                  QString::fromUtf8("sauvegarde OK\nLe dossier de sauvegarde n'a pu être retenu "
                                    "pour la prochaine fois, rien n'ayant pu être enregistré dans "
                                    "%1 : seul ce choix est perdu, les copies de cette sauvegarde "
                                    "n'en dépendent pas.")
                      .arg(shown));
        EXPECT_EQ(Bytes(control), before);
        for (const char *copy : {"tavctl.mdb", "A1/tavcptdb.mdb"})
            EXPECT_EQ(Bytes(Saved(QLatin1String(copy))), Bytes(Base(QLatin1String(copy)))) << copy;
        testsupport::RefuseWriting({});
    }
}

}   // namespace
