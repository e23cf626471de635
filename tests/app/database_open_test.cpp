#include "app/database_open.h"
#include "app/schema.h"
#include "support/app_fixture.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace {

using app::St;
using platform::db::Database;

const char *const ControlUnreadable =
    "Pb base de données tavtcl.mdb - illisible - procèder à une restauration";
const char *const DossierDamaged =
    "la base de données tavcptdb.mdb a été endommagée: le logiciel va essayer de la réparer";

class DatabaseOpen : public testsupport::AppFixture {
protected:
    static qint64 Rows(const QString &path, const char *table)
    {
        auto db = Database::Open(path);
        return db->OpenTable(QLatin1String(table))->RecordCount();
    }
};

TEST_F(DatabaseOpen, ControlTemplateBecomesTheControlDatabase)
{
    CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctlvid.mdb")));
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("tavctl.mdb"))));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavctlvid.mdb"))));
    EXPECT_TRUE(St().ControlDbOpen);
    ASSERT_TRUE(St().RsAgent && St().RsDossier && St().RsSauv);
    EXPECT_EQ(St().RsDossier->Index(), QStringLiteral("dossier01"));
    // sauv receives exactly one row, with an empty (not Null) folder.
    ASSERT_EQ(St().RsSauv->RecordCount(), 1);
    St().RsSauv->MoveFirst();
    EXPECT_EQ(St().RsSauv->Field(QStringLiteral("chemin")), QVariant(QString("")));
    app::CloseControlDatabase();
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_EQ(St().RsSauv->RecordCount(), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DatabaseOpen, DossierTemplateBecomesTheRootCopy)
{
    MakeControl({});
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavcptvid.mdb"))));
    EXPECT_EQ(Rows(Base(QStringLiteral("tavcptdb.mdb")), "Moyenpaiement"), 9);
}

TEST_F(DatabaseOpen, UnreadableDossierTemplateNeverBecomesTheRootCopy)
{
    MakeControl({});
    QFile garbage(Base(QStringLiteral("tavcptvid.mdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavcptdb.mdb"))));
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("tavcptvid.mdb"))));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("est illisible")));
}

TEST_F(DatabaseOpen, TemplatesBesideDatabasesWaitForAnUpgrade)
{
    MakeControl({QStringLiteral("B2"), QStringLiteral("A1")});
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptdb.mdb")));
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("A1/tavcptdb.mdb")));
    CopyTemplate("tavctlvid.mdb", Base(QStringLiteral("tavctlvid.mdb")));
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));

    // No upgrade available: both templates stay for a later start, the opening goes on.
    app::UpgradeHook() = {};
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("tavctlvid.mdb"))));
    EXPECT_TRUE(QFile::exists(Base(QStringLiteral("tavcptvid.mdb"))));
    app::CloseControlDatabase();

    // With one: control, root, then the listed dossiers that have a database, in code order.
    struct Call {
        QString target;
        bool dossier;
    };
    QList<Call> calls;
    app::UpgradeHook() = [&](const QString &tpl, const QString &target) {
        EXPECT_TRUE(QFile::exists(tpl));
        calls.append({QDir(Base()).relativeFilePath(target), St().UpgradingDossier});
        return true;
    };
    ASSERT_TRUE(app::OpenControlDatabase());
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].target, QStringLiteral("tavctl.mdb"));
    EXPECT_EQ(calls[1].target, QStringLiteral("tavcptdb.mdb"));
    EXPECT_FALSE(calls[1].dossier);
    EXPECT_EQ(calls[2].target, QStringLiteral("A1/tavcptdb.mdb"));
    EXPECT_TRUE(calls[2].dossier);
    EXPECT_EQ(St().DossierFolder, St().BaseFolder);
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavctlvid.mdb"))));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavcptvid.mdb"))));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DatabaseOpen, UnreadableControlDatabaseIsReported)
{
    WriteFile(Base(QStringLiteral("tavctl.mdb")), QByteArray(8192, 'x'));
    EXPECT_FALSE(app::OpenControlDatabase());
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(ControlUnreadable)});
    EXPECT_FALSE(St().ControlDbOpen);
    EXPECT_FALSE(St().RsAgent);
}

TEST_F(DatabaseOpen, ControlDatabaseWithoutATableIsReported)
{
    QList<platform::db::TableDef> schema = app::ControlSchema();
    schema.removeLast();   // no sauv
    Database::Create(Base(QStringLiteral("tavctl.mdb")), schema);
    EXPECT_FALSE(app::OpenControlDatabase());
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(ControlUnreadable)});
}

TEST_F(DatabaseOpen, ControlDatabaseHeldByAnotherCopyIsLeftAlone)
{
    MakeControl({QStringLiteral("A1")});
    {
        auto other = Database::Open(Base(QStringLiteral("tavctl.mdb")));
        EXPECT_FALSE(app::OpenControlDatabase());
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(ControlUnreadable)});
    }
    // Untouched: it opens once the other copy has let it go, with its dossier.
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_EQ(St().RsDossier->RecordCount(), 1);
}

TEST_F(DatabaseOpen, DossierGetsItsIdentityRowOnce)
{
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    EXPECT_TRUE(St().DossierDbOpen);
    EXPECT_FALSE(St().FiscalYearOpen);
    EXPECT_EQ(St().RsEcr->Index(), QStringLiteral("ecr01"));
    EXPECT_EQ(St().RsPlancpt->Index(), QStringLiteral("plancpt01"));
    auto &entete = *St().RsEntete;
    ASSERT_EQ(entete.RecordCount(), 1);
    EXPECT_EQ(entete.Int(QStringLiteral("enr")), 1);
    for (const char *f : {"nom", "nomc", "ad1", "ad3", "cp", "tel", "fax", "siren", "ape",
                          "lig1", "lig2", "lig3", "notva"})
        EXPECT_EQ(entete.Field(QLatin1String(f)), QVariant(QString(""))) << f;
    app::CloseDossierDatabase();
    EXPECT_FALSE(St().RsEntete);
    ASSERT_TRUE(app::OpenDossierDatabase());
    EXPECT_EQ(St().RsEntete->RecordCount(), 1);
    EXPECT_EQ(St().RsEntete->Int(QStringLiteral("enr")), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DatabaseOpen, OpeningAgainReplacesWhatIsOpen)
{
    MakeControl({QStringLiteral("D1")});
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenControlDatabase());
    ASSERT_TRUE(app::OpenDossierDatabase());
    // Without closing first: the handles still open must not lock the new opening out.
    ASSERT_TRUE(app::OpenControlDatabase());
    ASSERT_TRUE(app::OpenDossierDatabase());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavctl.mdb.damaged"))));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("D1/tavcptdb.mdb.damaged"))));
    EXPECT_EQ(St().RsDossier->RecordCount(), 1);
    EXPECT_EQ(St().RsEntete->RecordCount(), 1);
}

TEST_F(DatabaseOpen, DamagedDossierIsReportedOnceAndFails)
{
    MakeDossier(QStringLiteral("D1"));
    WriteFile(Base(QStringLiteral("D1/tavcptdb.mdb")), QByteArray(8192, 'x'));
    St().FiscalYearOpen = true;
    EXPECT_FALSE(app::OpenDossierDatabase());
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(DossierDamaged)});
    EXPECT_FALSE(St().DossierDbOpen);
    EXPECT_FALSE(St().FiscalYearOpen);
    EXPECT_FALSE(St().DbDossier);
    EXPECT_FALSE(St().RsEcr);
}

TEST_F(DatabaseOpen, DossierHeldByAnotherCopyIsLeftAlone)
{
    MakeDossier(QStringLiteral("D1"));
    {
        auto other = Database::Open(Base(QStringLiteral("D1/tavcptdb.mdb")));
        EXPECT_FALSE(app::OpenDossierDatabase());
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(DossierDamaged)});
    }
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("D1/tavcptdb.mdb.damaged"))));
    ASSERT_TRUE(app::OpenDossierDatabase());
    EXPECT_EQ(St().RsMoyenpaiement->RecordCount(), 9);
}

TEST_F(DatabaseOpen, MissingDossierTableIsReportedAndFails)
{
    QList<platform::db::TableDef> schema = app::DossierSchema();
    schema.removeLast();   // no fic
    QDir().mkpath(Base(QStringLiteral("D1")));
    Database::Create(Base(QStringLiteral("D1/tavcptdb.mdb")), schema);
    St().DossierFolder = St().BaseFolder + QStringLiteral("D1\\");
    EXPECT_FALSE(app::OpenDossierDatabase());
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(DossierDamaged)});
}

} // namespace
