#include "app/row_write.h"
#include "app/ui/refused_write.h"
#include "database_open_fixture.h"
#include "support/failing_reads.h"

#include <QFileInfo>
#include <limits>

namespace {

using namespace dbopen;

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

// A template's copy that the disk refuses is a disk fault, told as one with its cause: no sound
// control database is taken for a damaged one, and nothing of the copy stays to be taken for
// one at the next start, which makes the copy.
TEST_F(DatabaseOpen, ATemplateCopyTheDiskRefusesIsToldAsADiskFault)
{
    const struct {
        const char *templateFile;
        const char *database;
    } cases[] = {{"tavctlvid.mdb", "tavctl.mdb"}, {"tavcptvid.mdb", "tavcptdb.mdb"}};
    const auto systemSync = platform::hooks().syncFile;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.templateFile);
        QDir(Base()).removeRecursively();
        QDir().mkpath(Base());
        const bool control = QLatin1String(c.database) == QLatin1String("tavctl.mdb");
        if (!control)
            MakeControl({});
        CopyTemplate(c.templateFile, Base(QLatin1String(c.templateFile)));
        const QStringList files = QDir(Base()).entryList(QDir::Files);
        messages.clear();
        platform::hooks().syncFile = [](int) {
            errno = ENOSPC;
            return false;
        };
        EXPECT_FALSE(app::OpenControlDatabase());
        platform::hooks().syncFile = systemSync;
        EXPECT_EQ(messages,
                  QStringList{app::DiskFaultAtOpeningNotice(Base(QStringLiteral("tavctl.mdb")),
                                                            platform::WriteFault::DiskFull)});
        EXPECT_FALSE(St().ControlDbOpen);
        EXPECT_EQ(QDir(Base()).entryList(QDir::Files), files);

        messages.clear();
        ASSERT_TRUE(app::OpenControlDatabase());
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_FALSE(QFile::exists(Base(QLatin1String(c.templateFile))));
        app::CloseControlDatabase();
        EXPECT_TRUE(Database::Open(Base(QLatin1String(c.database)))
                        ->HasTable(QLatin1String(control ? "sauv" : "ecr")));
    }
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
    app::UpgradeHook() = [&](const QString &tpl, const QString &target, const auto &) {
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

// The repair builds the program's whole structure: a table the file lost comes back, empty.
TEST_F(DatabaseOpen, ControlDatabaseWithoutATableIsRepaired)
{
    QList<platform::db::TableDef> schema = app::ControlSchema();
    schema.removeLast();   // no sauv
    Database::Create(Base(QStringLiteral("tavctl.mdb")), schema);
    EXPECT_TRUE(app::OpenControlDatabase());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("tavctl.mdb.damaged")));
    EXPECT_EQ(St().RsSauv->RecordCount(), 1);
}

// A second running copy: the control database is busy, not damaged. The user is told the program
// is already open, nothing is repaired, and the opening fails (the start-up then ends).
TEST_F(DatabaseOpen, ControlDatabaseHeldByAnotherRunningCopyIsLeftAlone)
{
    MakeControl({QStringLiteral("A1")});
    const QStringList files = QDir(Base()).entryList(QDir::Files);
    {
        testsupport::OtherProcessLock other(Base(QStringLiteral("tavctl.mdb")));
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(app::OpenControlDatabase());
        EXPECT_EQ(messages,
                  QStringList{app::AlreadyOpenNotice(Base(QStringLiteral("tavctl.mdb")))});
        EXPECT_FALSE(St().ControlDbOpen);
    }
    EXPECT_EQ(QDir(Base()).entryList(QDir::Files), files);
    // Untouched: it opens once the other copy has let it go, with its dossier.
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_EQ(St().RsDossier->RecordCount(), 1);
}

// At start-up with a dossier template, the message names the file another copy holds: a
// dossier's database as well as the control one.
TEST_F(DatabaseOpen, TheFileHeldByAnotherRunningCopyIsNamed)
{
    for (const char *file : {"tavctl.mdb", "A1/tavcptdb.mdb"}) {
        const QString held = QLatin1String(file);
        SCOPED_TRACE(held.toStdString());
        messages.clear();
        QDir(Base()).removeRecursively();
        QDir().mkpath(Base());
        MakeControl({QStringLiteral("A1")});
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("A1/tavcptdb.mdb")));
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
        testsupport::OtherProcessLock other(Base(held));
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(app::OpenControlDatabase());
        EXPECT_EQ(messages, QStringList{app::AlreadyOpenNotice(platform::ShownPath(Base(held)))});
        EXPECT_FALSE(St().ControlDbOpen);
    }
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
    for (const char *f : {"nom", "nomc", "ad1", "ad3", "cp", "tel", "fax", "siren", "ape", "lig1",
                          "lig2", "lig3", "notva"})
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

// A file from which the repair can read nothing: the user is told so, and the file stays as it
// was for whoever can do more with it.
TEST_F(DatabaseOpen, DossierFromWhichNothingCanBeReadSaysSo)
{
    MakeDossier(QStringLiteral("D1"));
    WriteFile(Base(QStringLiteral("D1/tavcptdb.mdb")), QByteArray(8192, 'x'));
    St().FiscalYearOpen = true;
    EXPECT_FALSE(app::OpenDossierDatabase());
    EXPECT_EQ(messages,
              (QStringList{QString::fromUtf8(DossierDamaged),
                           app::RepairFailedNotice(Base(QStringLiteral("D1/tavcptdb.mdb")),
                                                   platform::db::RepairStep::NothingRecovered)}));
    EXPECT_EQ(QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files),
              QStringList{QStringLiteral("tavcptdb.mdb")});
    EXPECT_FALSE(St().DossierDbOpen);
    EXPECT_FALSE(St().FiscalYearOpen);
    EXPECT_FALSE(St().DbDossier);
    EXPECT_FALSE(St().RsEcr);
}

TEST_F(DatabaseOpen, DossierHeldByAnotherRunningCopyIsLeftAlone)
{
    MakeDossier(QStringLiteral("D1"));
    {
        testsupport::OtherProcessLock other(Base(QStringLiteral("D1/tavcptdb.mdb")));
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(app::OpenDossierDatabase());
        EXPECT_EQ(messages,
                  QStringList{app::AlreadyOpenNotice(Base(QStringLiteral("D1/tavcptdb.mdb")))});
    }
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("D1/tavcptdb.mdb.damaged"))));
    ASSERT_TRUE(app::OpenDossierDatabase());
    EXPECT_EQ(St().RsMoyenpaiement->RecordCount(), 9);
}

// The repair builds the program's whole structure: a table the file lost comes back, empty.
TEST_F(DatabaseOpen, MissingDossierTableIsRepaired)
{
    QList<platform::db::TableDef> schema = app::DossierSchema();
    schema.removeLast();   // no fic
    QDir().mkpath(Base(QStringLiteral("D1")));
    Database::Create(Base(QStringLiteral("D1/tavcptdb.mdb")), schema);
    St().DossierFolder = St().BaseFolder + QStringLiteral("D1\\");
    EXPECT_TRUE(app::OpenDossierDatabase());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("tavcptdb.mdb.damaged")));
    EXPECT_EQ(St().RsFic->RecordCount(), 0);
    EXPECT_EQ(St().RsEntete->RecordCount(), 1);
}

// A cut dossier: only lines that read whole come back, the totals follow them, and the user is
// told what happened, what was kept and how many lines came back.
TEST_F(DatabaseOpen, CutDossierIsRepairedWithItsTotalsAndTheUserIsTold)
{
    constexpr int Lines = 2000;
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    {
        AppState &s = St();
        s.RsExo->AddNew();
        s.RsExo->SetField(QStringLiteral("numex"), 1);
        s.RsExo->Update();
        platform::db::Transaction t(*s.DbDossier);
        Recordset &ecr = *s.RsEcr;
        for (int n = 1; n <= Lines; ++n) {
            ecr.AddNew();
            ecr.SetField(QStringLiteral("numex"), 1);
            ecr.SetField(QStringLiteral("jocod"), QStringLiteral("DP"));
            ecr.SetField(QStringLiteral("pinum"), n);
            ecr.SetField(QStringLiteral("brnum"), 1);
            ecr.SetField(QStringLiteral("numcp"), QStringLiteral("606100"));
            ecr.SetField(QStringLiteral("ecsdc"), QStringLiteral("D"));
            ecr.SetField(QStringLiteral("eclib"), QStringLiteral("Fournitures %1").arg(n));
            ecr.SetCents(QStringLiteral("ecmon"), 100 * n);
            ecr.Update();
        }
        t.Commit();
        ASSERT_TRUE(app::RecalculateTotals());
        app::CloseDossierDatabase();
    }
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    testsupport::CutFile(file, QFileInfo(file).size() * 2 / 3 + 100);

    ASSERT_TRUE(app::OpenDossierDatabase());
    Recordset &ecr = *St().RsEcr;
    const qint64 kept = ecr.RecordCount();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, Lines);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
    const QString &told = messages[1];
    SCOPED_TRACE(told.toStdString());
    EXPECT_TRUE(told.contains(Base(QStringLiteral("D1/tavcptdb.mdb"))));
    EXPECT_TRUE(told.contains(QStringLiteral("tavcptdb.mdb.damaged")));
    EXPECT_TRUE(told.contains(QString::fromUtf8("    lignes d'écritures : %1 reprises").arg(kept)));
    // Each piece is of one line here: every kept one, and those lost that the file's indexes
    // still witness; the first ones named, the count of the others.
    const QString others = QString::fromUtf8("    journal DP, exercice 1, pièce 20\n    … et ");
    ASSERT_TRUE(told.contains(others));
    const qint64 named =
        told.mid(told.indexOf(others) + others.size()).section(' ', 0, 0).toLongLong() + 20;
    EXPECT_GE(named, kept);
    EXPECT_LE(named, Lines);
    EXPECT_TRUE(told.contains(QString::fromUtf8("recalculés")));
    EXPECT_TRUE(told.contains(QStringLiteral("sauvegarde")));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".damaged")));

    // Every line kept is one that was written, and the total is theirs.
    qint64 sum = 0;
    for (ecr.MoveFirst(); !ecr.Eof(); ecr.MoveNext()) {
        const qint64 n = ecr.Int(QStringLiteral("pinum"));
        ASSERT_EQ(ecr.Int(QStringLiteral("numex")), 1);
        ASSERT_EQ(ecr.Text(QStringLiteral("jocod")), QStringLiteral("DP"));
        ASSERT_EQ(ecr.Text(QStringLiteral("eclib")), QStringLiteral("Fournitures %1").arg(n));
        ASSERT_EQ(ecr.Cents(QStringLiteral("ecmon")), 100 * n);
        sum += 100 * n;
    }
    Recordset &sold = *St().RsSoldcpt;
    sold.Seek(QStringLiteral("="), {1, QStringLiteral("606100")});
    ASSERT_FALSE(sold.NoMatch());
    EXPECT_EQ(sold.Cents(QStringLiteral("debit")), sum);
    EXPECT_EQ(St().RsMoyenpaiement->RecordCount(), 9);
}

// A damaged dossier whose lines read whole opens after its repair whatever its totals, every
// line kept. Totals whose account holds a byte that is no text are rebuilt like any others.
// Lines that cannot all give their totals leave the totals as the repair read them, and the
// notice says which line stops them and what to do, never naming the disk, which did not fail.
TEST_F(DatabaseOpen, ADamagedDossierOpensAfterItsRepairWhateverItsTotals)
{
    struct Case {
        const char *what;
        QByteArray damage;   // what the damage left in the file
        const char *why;     // what the notice says of it; none: the totals are rebuilt
    };
    const Case cases[] = {
        {"totals past the largest amount",
         "UPDATE ecr SET ecmon = 4611686018427387904 WHERE numcp = '606100'",
         "avec l'écriture de la pièce 2 du journal DP de l'exercice 1 (ligne 1), le total des "
         "débits du compte 606100 de l'exercice 1 dépasse le plus grand montant que le logiciel "
         "peut tenir"},
        {"a line's account longer than the field of the totals",
         "UPDATE ecr SET numcp = '6061000000' WHERE pinum = 2 AND brnum = 1",
         "l'écriture de la pièce 2 du journal DP de l'exercice 1 (ligne 1) porte le compte "
         "« 6061000000 », trop long pour les soldes des comptes"},
        // Its stored bytes sort as "5", before 512000; read back as text, after it.
        {"an unreadable byte in the account of a totals row",
         "INSERT INTO soldcpt (numex, numcp, debit, credit) "
         "VALUES (1, CAST(X'3580' AS TEXT), 100, 0)",
         nullptr},
    };
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        app::CloseDossierDatabase();
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        MakeTwoPieces();
        app::CloseDossierDatabase();
        // A table lost besides sends the file to the repair.
        testsupport::WriteRaw(file, c.damage + "; DROP TABLE fic");
        messages.clear();

        ASSERT_TRUE(app::OpenDossierDatabase());
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
        const QString &told = messages[1];
        SCOPED_TRACE(told.toStdString());
        EXPECT_TRUE(told.contains(QStringLiteral("tavcptdb.mdb.damaged")));
        EXPECT_FALSE(told.contains(QStringLiteral("disque")));
        EXPECT_EQ(St().RsEcr->RecordCount(), 4);
        EXPECT_EQ(testsupport::TotalRows(), (QStringList{"1 512000 0 30000", "1 606100 30000 0"}));
        if (!c.why) {
            EXPECT_TRUE(told.contains(QString::fromUtf8("Les soldes des comptes ont été "
                                                        "recalculés")));
            continue;
        }
        EXPECT_TRUE(told.contains(QString::fromUtf8("Les soldes des comptes n'ont pu être "
                                                    "recalculés : %1.\n")
                                      .arg(QString::fromUtf8(c.why))));
        EXPECT_TRUE(told.contains(QString::fromUtf8("corrigez cette écriture, puis lancez "
                                                    "« Recalculer les soldes »")));
    }
}

// An index that lost entries (a seek on it would miss rows that exist) is found at the opening
// and repaired; the user is told, and nothing was lost.
TEST_F(DatabaseOpen, ControlIndexDamageIsRepairedAndTheUserIsTold)
{
    MakeControl({QStringLiteral("A1"), QStringLiteral("B2")});
    testsupport::EmptyIndex(Base(QStringLiteral("tavctl.mdb")), QStringLiteral("dossier01"));
    ASSERT_TRUE(app::OpenControlDatabase());
    ASSERT_EQ(messages.size(), 1);
    SCOPED_TRACE(messages[0].toStdString());
    EXPECT_TRUE(messages[0].contains(Base(QStringLiteral("tavctl.mdb"))));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("tavctl.mdb.damaged")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Toutes les lignes")));
    Recordset &dossiers = *St().RsDossier;
    dossiers.Seek(QStringLiteral("="), {QStringLiteral("B2")});
    EXPECT_FALSE(dossiers.NoMatch());
    EXPECT_EQ(dossiers.RecordCount(), 2);
}

// The settings file of the installation made unwritable while the object lives: a folder takes
// its place.
class SettingsInTheWay {
public:
    SettingsInTheWay()
    {
        if (QFile::exists(file_))
            QFile::rename(file_, aside_);
        QDir().mkpath(file_);
    }
    ~SettingsInTheWay()
    {
        QDir(file_).removeRecursively();
        if (QFile::exists(aside_))
            QFile::rename(aside_, file_);
    }
    SettingsInTheWay(const SettingsInTheWay &) = delete;
    SettingsInTheWay &operator=(const SettingsInTheWay &) = delete;

private:
    const QString file_ = testsupport::UserSettings()->fileName();
    const QString aside_ = file_ + QStringLiteral(".aside");
};

class DossierDamageFoundWhileOpen : public DatabaseOpen {
protected:
    void SetUp() override
    {
        DatabaseOpen::SetUp();
        MakeDossier(QStringLiteral("D1"));
        // Opened once, so that its identity row is written.
        ASSERT_TRUE(app::OpenDossierDatabase());
        app::CloseDossierDatabase();
        testsupport::EmptyIndex(file, QStringLiteral("moyenpaiement1"));
    }
    QString notice(bool marked) const
    {
        return app::DamageFoundNotice(platform::ShownPath(file),
                                      platform::ShownPath(Base(QStringLiteral("D1"))), marked);
    }
    void expectRepaired()
    {
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
        EXPECT_TRUE(messages[1].contains(QStringLiteral("tavcptdb.mdb.damaged")));
        Recordset &payments = *St().RsMoyenpaiement;
        EXPECT_EQ(payments.RecordCount(), 9);
        payments.MoveLast();
        const QVariant last = payments.Field(QStringLiteral("nor"));
        payments.Seek(QStringLiteral("="), {last});
        EXPECT_FALSE(payments.NoMatch());
    }

    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QString mark = file + QStringLiteral(".to-repair");
};

// A dossier opens after the quick check alone; an index that lost entries is found by the full
// check that follows on a worker, told at once, and repaired at the next opening, through the
// same damage message and repair as a file that fails to open. Nothing was lost. The mark that
// sends the next opening to the repair lies beside the dossier's file: a settings file that
// cannot be written changes nothing.
TEST_F(DossierDamageFoundWhileOpen, IsToldAndRepairedAtTheNextOpening)
{
    for (const bool settingsWritable : {true, false}) {
        SCOPED_TRACE(settingsWritable ? "settings writable" : "settings unwritable");
        std::optional<SettingsInTheWay> blocked;
        if (!settingsWritable) {
            blocked.emplace();
            const auto probe = testsupport::UserSettings();
            probe->setValue(QStringLiteral("probe"), 1);
            probe->sync();
            ASSERT_NE(probe->status(), QSettings::NoError) << "the settings are still writable";
            app::CloseDossierDatabase();
            testsupport::EmptyIndex(file, QStringLiteral("moyenpaiement1"));
        }
        openAndCheck();
        EXPECT_EQ(messages, QStringList{notice(true)});
        EXPECT_TRUE(QFile::exists(mark));

        openAndCheck();
        expectRepaired();
        EXPECT_FALSE(QFile::exists(mark));

        openAndCheck();
        EXPECT_EQ(messages, QStringList());
    }
}

// A mark that cannot be written beside the file (a folder that refuses writing) is said so, with
// what to do: once the folder takes writing, the next opening finds the damage again and marks
// it, and the one after repairs it.
TEST_F(DossierDamageFoundWhileOpen, ThatCannotBeMarkedIsSaidWithWhatToDo)
{
    ASSERT_TRUE(QDir().mkpath(mark));   // in the mark's way
    openAndCheck();
    ASSERT_EQ(messages, QStringList{notice(false)});
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("Rendez-le accessible en écriture")));

    ASSERT_TRUE(QDir(mark).removeRecursively());
    openAndCheck();
    EXPECT_EQ(messages, QStringList{notice(true)});
    openAndCheck();
    expectRepaired();
}

// A line's amount changed in its record leaves a file SQLite finds sound: the check made while the
// dossier is open sums every piece and names each that does not balance, as the repair names
// pieces, with what to do; it marks nothing for repair. An amount another program wrote (euros
// with decimals, or past what a line may carry) is read as the program reads it; one that is no
// number (emptied, a text) names its piece « montant illisible », even when every amount of the
// piece is one and they read 0 against 0.
TEST_F(DatabaseOpen, AnUnbalancedPieceIsNamedWhileOpenAndNothingMarked)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QString mark = file + QStringLiteral(".to-repair");
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    MakeTwoPieces();
    app::CloseDossierDatabase();
    const QByteArray pristine = Bytes(file);
    const QString head = QString::fromUtf8(
                             "La vérification faite pendant votre travail a trouvé dans la base "
                             "de données %1 ")
                             .arg(platform::ShownPath(file));
    const QString piece1 = QString::fromUtf8("    journal DP, exercice 2012, pièce 1\n");
    const QString piece2 = QString::fromUtf8("    journal DP, exercice 2012, pièce 2\n");
    const QString one = head
                        + QString::fromUtf8("une pièce qui n'est pas équilibrée, ses débits et "
                                            "ses crédits diffèrent :\n");
    const QString unreadable = head
                               + QString::fromUtf8("une pièce dont un montant est illisible, ses "
                                                   "débits et ses crédits ne peuvent être "
                                                   "comparés :\n")
                               + QString::fromUtf8("    journal DP, exercice 2012, pièce 2 "
                                                   "(montant illisible)\n");
    const QString oneAdvice = QString::fromUtf8(
        "Un de ses montants a pu être modifié hors du logiciel. Ouvrez-la en modification depuis "
        "la saisie de son mois (menu Saisie, cochez « Visualiser les écritures validées », puis "
        "« modifier ») et corrigez-la d'après vos justificatifs, ou restaurez votre dernière "
        "sauvegarde : tant "
        "qu'elle n'est pas équilibrée, son mois ne peut être arrêté, ni son exercice clôturé, ni "
        "son FEC généré.");
    const QString manyAdvice = QString::fromUtf8(
        "Des montants ont pu y être modifiés hors du logiciel. Ouvrez ces pièces en modification "
        "depuis la saisie de leur mois (menu Saisie, cochez « Visualiser les écritures "
        "validées », puis « modifier ») et corrigez-les d'après vos justificatifs, ou restaurez "
        "votre dernière sauvegarde : tant qu'elles ne sont pas équilibrées, leurs mois ne "
        "peuvent être arrêtés, ni leurs exercices clôturés, ni leurs FEC générés.");
    const struct Case {
        const char *change;
        QStringList told;
    } cases[] = {
        {"UPDATE ecr SET ecmon = 19000 WHERE pinum = 2 AND ecsdc = 'D'",
         {one + piece2 + oneAdvice}},
        // An amount emptied, or made a text, is no number: its piece cannot be known to balance.
        {"UPDATE ecr SET ecmon = NULL WHERE pinum = 2 AND ecsdc = 'D'", {unreadable + oneAdvice}},
        {"UPDATE ecr SET ecmon = 'douze' WHERE pinum = 2 AND ecsdc = 'D'",
         {unreadable + oneAdvice}},
        // Every amount of the piece so: both read 0, and the piece is named all the same.
        {"UPDATE ecr SET ecmon = '3011,98' WHERE pinum = 2", {unreadable + oneAdvice}},
        {"UPDATE ecr SET ecmon = NULL WHERE pinum = 2", {unreadable + oneAdvice}},
        {"UPDATE ecr SET ecmon = 1e300 WHERE pinum = 2", {unreadable + oneAdvice}},
        {"UPDATE ecr SET ecmon = 19000 WHERE pinum = 1 AND ecsdc = 'D';"
         "UPDATE ecr SET ecmon = '3011,98' WHERE pinum = 2",
         {head
          + QString::fromUtf8("des pièces qui ne sont pas équilibrées ou dont un montant est "
                              "illisible :\n")
          + piece1
          + QString::fromUtf8("    journal DP, exercice 2012, pièce 2 (montant illisible)\n")
          + manyAdvice}},
        // A closed year's months are out of the entry's reach: it is opened again first.
        {"UPDATE exo SET bclot = 1; UPDATE ecr SET ecmon = 19000 WHERE pinum = 2 AND ecsdc = 'D'",
         {one + piece2 + oneAdvice
          + QString::fromUtf8(" Un exercice clôturé se rouvre d'abord (« Choix de l'exercice », "
                              "« Modifier », décochez « Clôturé »).")}},
        {"UPDATE ecr SET ecmon = 100.004 WHERE pinum = 1 AND ecsdc = 'D'", {}},
        {"UPDATE ecr SET ecmon = 100.5 WHERE pinum = 1 AND ecsdc = 'D'",
         {one + piece1 + oneAdvice}},
        {"UPDATE ecr SET ecmon = 9223372036854775807 WHERE pinum = 1 AND ecsdc = 'D';"
         "UPDATE ecr SET ecmon = -1 WHERE pinum = 1 AND ecsdc = 'C'",
         {one + piece1 + oneAdvice}},
        {"UPDATE ecr SET ecsdc = 'C' WHERE pinum = 1; "
         "UPDATE ecr SET ecmon = 1 WHERE pinum = 2 AND brnum = 1",
         {head
          + QString::fromUtf8("des pièces qui ne sont pas équilibrées, leurs débits et leurs "
                              "crédits diffèrent :\n")
          + piece1 + piece2 + manyAdvice}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        app::CloseDossierDatabase();
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pristine);
        }
        testsupport::WriteRaw(file, c.change);
        openAndCheck();
        EXPECT_EQ(messages, c.told);
        EXPECT_FALSE(QFile::exists(mark));
        // The file was not repaired: it opens again as it is, and is told again.
        openAndCheck();
        EXPECT_EQ(messages, c.told);
    }
}

// A dossier the system does not let the program write (its file, or its folder) opens, and the
// user is told so at once; each save then says why nothing was saved, never a bare refusal, and
// the file stays as it was. Once it may be written again, it opens with nothing said.
TEST_F(DatabaseOpen, ADossierThatMayNotBeWrittenIsToldAtItsOpeningAndAtEachSave)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    MakeTwoPieces();
    app::CloseDossierDatabase();
    const QByteArray before = Bytes(file);
    const QString shown = platform::ShownPath(file);
    const QString atOpening =
        QString::fromUtf8("La base de données %1 est protégée en écriture (fichier en lecture "
                          "seule, dossier protégé ou disque monté en lecture seule) : vous pouvez "
                          "la consulter, mais rien de ce que vous y saisirez ne pourra être "
                          "enregistré.\nRendez-la accessible en écriture, puis quittez le "
                          "logiciel et rouvrez le dossier.")
            .arg(shown);
    const QString atSave = QString::fromUtf8(
                               "La base de données %1 est protégée en écriture : rien n'y a été "
                               "enregistré.\nRendez-la accessible en écriture, puis quittez le "
                               "logiciel et rouvrez le dossier.")
                               .arg(shown);
    const auto save = [] {
        return app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), [] {
            Recordset &ecr = *St().RsEcr;
            app::WriteRow(*St().DbDossier, ecr, [&ecr] {
                ecr.MoveFirst();
                ecr.Edit();
                ecr.SetField(QStringLiteral("eclib"), QStringLiteral("CHANGE"));
                ecr.Update();
            });
        });
    };
    for (const QString &refused : {file, QFileInfo(file).absolutePath()}) {
        SCOPED_TRACE(refused.toStdString());
        testsupport::RefuseWriting(QFile::encodeName(refused));
        openAndCheck();
        EXPECT_EQ(messages, QStringList{atOpening});
        for (int attempt = 1; attempt <= 2; ++attempt) {
            messages.clear();
            EXPECT_FALSE(save());
            EXPECT_EQ(messages, QStringList{atSave}) << attempt;
        }
        app::CloseDossierDatabase();
        testsupport::RefuseWriting({});
        EXPECT_EQ(Bytes(file), before);
        openAndCheck();
        EXPECT_TRUE(messages.isEmpty());
    }
    EXPECT_TRUE(save());
    EXPECT_TRUE(messages.isEmpty());
}

// A piece the repair's notice named is not named again by the check that follows the reopening
// of the repaired dossier: one notice tells it.
TEST_F(DatabaseOpen, APieceTheRepairNamedIsNotNamedAgainWhileOpen)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    MakeTwoPieces();
    app::CloseDossierDatabase();
    testsupport::WriteRaw(file, "UPDATE ecr SET ecmon = 19000 WHERE pinum = 2 AND ecsdc = 'D';"
                                "DROP TABLE fic");
    openAndCheck();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
    EXPECT_TRUE(messages[1].contains(QString::fromUtf8("journal DP, exercice 2012, pièce 2\n")));
}

// A template that does not hold the program's whole structure (what a failed copy leaves) is
// never used: the databases keep every index, the template stays where it is, and the user is
// told once which file is the cause, not at every start nor once per dossier.
TEST_F(DatabaseOpen, IncompleteTemplatesAreRefusedOnceAndLeftInPlace)
{
    using Schema = QList<platform::db::TableDef>;
    struct Case {
        const char *what;
        std::function<void(const QString &, Schema)> make;
    };
    const Case cases[] = {
        {"empty file", [this](const QString &p, const Schema &) { WriteFile(p, {}); }},
        {"one index missing",
         [](const QString &p, Schema schema) {
             schema.first().indexes.removeFirst();
             Database::Create(p, schema);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        app::CloseControlDatabase();
        messages.clear();
        QDir(Base()).removeRecursively();
        QDir().mkpath(Base());
        MakeControl({QStringLiteral("A1"), QStringLiteral("B2")});
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptdb.mdb")));
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("A1/tavcptdb.mdb")));
        CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("B2/tavcptdb.mdb")));
        c.make(Base(QStringLiteral("tavctlvid.mdb")), app::ControlSchema());
        c.make(Base(QStringLiteral("tavcptvid.mdb")), app::DossierSchema());

        for (int start = 1; start <= 2; ++start) {
            ASSERT_TRUE(app::OpenControlDatabase());
            if (start == 1) {
                ASSERT_EQ(messages.size(), 2);
                EXPECT_TRUE(messages[0].contains(Base(QStringLiteral("tavctlvid.mdb"))));
                EXPECT_TRUE(messages[1].contains(Base(QStringLiteral("tavcptvid.mdb"))));
            } else {
                EXPECT_EQ(messages.size(), 2) << "told again at the next start";
            }
            app::CloseControlDatabase();
        }
        EXPECT_TRUE(QFile::exists(Base(QStringLiteral("tavctlvid.mdb"))));
        EXPECT_TRUE(QFile::exists(Base(QStringLiteral("tavcptvid.mdb"))));
        EXPECT_EQ(QDir(Base()).entryList({QStringLiteral("*.damaged*")}, QDir::Files),
                  QStringList());
        auto control = Database::Open(Base(QStringLiteral("tavctl.mdb")));
        EXPECT_EQ(control->Table(QStringLiteral("dossier")).indexes.size(), 1);
        control.reset();
        for (const char *file : {"tavcptdb.mdb", "A1/tavcptdb.mdb", "B2/tavcptdb.mdb"}) {
            auto db = Database::Open(Base(QLatin1String(file)));
            for (const platform::db::TableDef &t : app::DossierSchema())
                EXPECT_EQ(db->Table(t.name).indexes.size(), t.indexes.size()) << file;
        }
    }
}

// A code read from the control database becomes a folder name only when it is one: "../X" would
// have the upgrade rewrite a database outside the base folder.
TEST_F(DatabaseOpen, UpgradePassesOverStoredCodesThatAreNoFolderNames)
{
    MakeControl({QStringLiteral("../X"), QStringLiteral("A1")});
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptdb.mdb")));
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("A1/tavcptdb.mdb")));
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("../X/tavcptdb.mdb")));
    CopyTemplate("tavcptvid.mdb", Base(QStringLiteral("tavcptvid.mdb")));
    QStringList upgraded;
    app::UpgradeHook() = [&](const QString &, const QString &target, const auto &) {
        upgraded << QDir(Base()).relativeFilePath(target);
        return true;
    };
    ASSERT_TRUE(app::OpenControlDatabase());
    EXPECT_EQ(upgraded,
              (QStringList{QStringLiteral("tavcptdb.mdb"), QStringLiteral("A1/tavcptdb.mdb")}));
    EXPECT_EQ(messages, QStringList{app::InvalidDossierCodeMessage(QStringLiteral("../X"))});
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("tavcptvid.mdb"))));
}

// A damaged dossier whose opening must write (its identity row) has that write refused: it goes
// to the repair there and then, and the damage the check found is not told again afterwards.
TEST_F(DatabaseOpen, ADamagedDossierWhoseOpeningWritesIsRepairedAtOnce)
{
    MakeDossier(QStringLiteral("D1"));
    testsupport::EmptyIndex(Base(QStringLiteral("D1/tavcptdb.mdb")),
                            QStringLiteral("moyenpaiement1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    St().DbDossier->WaitForCheck();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("tavcptdb.mdb.damaged")));
    EXPECT_EQ(St().RsEntete->RecordCount(), 1);
}

// A dossier or control file of one byte or none holds nothing: the user is told so plainly, to
// restore the last backup, and the file keeps the bytes it had (the engine would have written an
// empty database into it at the opening, and the repair would have kept that one aside).
TEST_F(DatabaseOpen, AFileOfOneByteOrNoneIsToldAsHoldingNothingAndKept)
{
    const QString dossier = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QString control = Base(QStringLiteral("tavctl.mdb"));
    for (const QByteArray &held : {QByteArray(), QByteArray("x")}) {
        SCOPED_TRACE(held.size());
        QDir(Base()).removeRecursively();
        MakeDossier(QStringLiteral("D1"));
        WriteFile(dossier, held);
        messages.clear();
        EXPECT_FALSE(app::OpenDossierDatabase());
        EXPECT_EQ(messages, (QStringList{QString::fromUtf8(DossierDamaged),
                                         QString::fromUtf8(
                                             "La réparation de la base de données %1 n'a pu "
                                             "aboutir : aucune donnée n'a pu y être relue.\nLes "
                                             "fichiers sont restés en l'état.\nRestaurez votre "
                                             "dernière sauvegarde.")
                                             .arg(dossier)}));
        EXPECT_EQ(Bytes(dossier), held);
        EXPECT_EQ(DossierFiles(), QStringList{"tavcptdb.mdb"});

        WriteFile(control, held);
        messages.clear();
        EXPECT_FALSE(app::OpenControlDatabase());
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(ControlUnreadable)});
        EXPECT_EQ(Bytes(control), held);
        EXPECT_EQ(QDir(Base()).entryList({QStringLiteral("tavctl*")}, QDir::Files),
                  QStringList{"tavctl.mdb"});
    }
}

// From now on the disk refuses the sync of every folder, with the system's error `systemError`;
// a file's sync goes on as before.
// Every sync of a folder refused with `systemError`, but the first `passing` ones.
void RefuseFolderSyncs(int systemError, int passing = 0)
{
    const auto systemSync = platform::hooks().syncFile;
    platform::hooks().syncFile = [systemSync, systemError, passing](int fd) mutable {
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && passing-- <= 0) {
            errno = systemError;
            return false;
        }
        return systemSync(fd);
    };
}

// A repair the disk refuses (no inode left for the repaired file, its writes refused, the sync
// of the folder once it has its name) is told with the disk's cause, and leaves the files as
// they were: the damaged file at its name with its bytes, nothing of the repair beside it.
TEST_F(DatabaseOpen, ARepairTheDiskRefusesIsToldWithItsCauseAndLeavesTheFiles)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const auto systemSync = platform::hooks().syncFile;
    struct Case {
        const char *what;
        std::function<void()> arm;
        const char *told;
    };
    const Case cases[] = {
        {"no inode left for the repaired file", [] { testsupport::RefuseDatabaseCreation(ENOSPC); },
         "la base réparée n'a pu être écrite : disque plein."},
        {"the repaired file's writes refused",
         [] { testsupport::ArmWriteFailure(testsupport::WriteFailure::IoError); },
         "la base réparée n'a pu être écrite : erreur d'écriture."},
        // The first sync of the folder is the mark's, before the moves.
        {"the folder's sync refused once the repaired file has its name",
         [] { RefuseFolderSyncs(ENOSPC, 1); },
         "la base réparée n'a pu prendre sa place : disque plein."},
        {"the folder's sync refused for the mark of a repair not yet told",
         [] { RefuseFolderSyncs(ENOSPC); }, "la base réparée n'a pu être écrite : disque plein."},
        // Without its mark, a repair cut short after its moves would go untold.
        {"the mark of a repair not yet told refused",
         [&file] { QDir().mkpath(file + QStringLiteral(".untold-repair")); },
         "la base réparée n'a pu être écrite : erreur d'écriture."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        const QByteArray damaged = MakeDamagedDossier();
        const QStringList files = DossierFiles();
        messages.clear();
        c.arm();
        EXPECT_FALSE(app::OpenDossierDatabase());
        QDir().rmdir(file + QStringLiteral(".untold-repair"));
        testsupport::RefuseDatabaseCreation(0);
        testsupport::ArmWriteFailure(testsupport::WriteFailure::None);
        platform::hooks().syncFile = systemSync;
        EXPECT_EQ(messages, (QStringList{QString::fromUtf8(DossierDamaged),
                                         QString::fromUtf8("La réparation de la base de données "
                                                           "%1 n'a pu aboutir : %2\nLes fichiers "
                                                           "sont restés en l'état.")
                                             .arg(file, QString::fromUtf8(c.told))}));
        EXPECT_EQ(DossierFiles(), files);
        EXPECT_EQ(Bytes(file), damaged);
    }

    // Each write, sync and truncate of the repaired file and its journal refused in turn.
    QDir(Base(QStringLiteral("D1"))).removeRecursively();
    const QByteArray damaged = MakeDamagedDossier();
    const QStringList files = DossierFiles();
    testsupport::ArmNthFailure(0);
    ASSERT_TRUE(app::OpenDossierDatabase());
    const int positions = testsupport::PositionsCounted();
    app::CloseDossierDatabase();
    for (int position = 1; position <= positions; ++position) {
        const bool full = position % 2 == 1;
        SCOPED_TRACE(
            QStringLiteral("position %1 of %2").arg(position).arg(positions).toStdString());
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        WriteFile(file, damaged);
        messages.clear();
        testsupport::ArmNthFailure(position, full ? testsupport::DiskFault::Full
                                                  : testsupport::DiskFault::IoError);
        const bool opened = app::OpenDossierDatabase();
        const bool failed = testsupport::NthFailed();
        testsupport::ArmNthFailure(0);
        app::CloseDossierDatabase();
        if (!failed || opened)
            continue;   // reached after the repair, or a failure the repair does not meet
        EXPECT_EQ(messages.value(1),
                  QString::fromUtf8("La réparation de la base de données %1 n'a pu aboutir : la "
                                    "base réparée n'a pu être écrite : %2.\nLes fichiers sont "
                                    "restés en l'état.")
                      .arg(file, full ? QStringLiteral("disque plein")
                                      : QString::fromUtf8("erreur d'écriture")));
        EXPECT_EQ(DossierFiles(), files);
        EXPECT_EQ(Bytes(file), damaged);
    }
}

// A repair killed at any step of its moves (a power cut, the program ended from outside)
// leaves a dossier that the next opening opens, with every line the repair keeps, whichever of
// the two files then holds the name; the user's bytes are kept beside it, and nothing of the
// killed repair is left. The repair runs in a child process that ends at once at the step.
TEST_F(DatabaseOpen, ARepairKilledAtAnyStepOfItsMovesLeavesADossierThatOpens)
{
    using platform::db::RepairMove;
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QByteArray damaged = MakeDamagedDossier();
    ASSERT_TRUE(app::OpenDossierDatabase());
    const QStringList kept = Lines();
    ASSERT_EQ(kept.size(), 4);
    for (const RepairMove step :
         {RepairMove::Start, RepairMove::DamagedAside, RepairMove::JournalsAside,
          RepairMove::LastLook, RepairMove::InPlace, RepairMove::FolderSynced}) {
        SCOPED_TRACE(int(step));
        app::CloseDossierDatabase();
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        WriteFile(file, damaged);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::db::RepairMoveWatch() = [step](RepairMove reached) {
                if (reached == step)
                    ::_exit(0);
            };
            app::OpenDossierDatabase();
            ::_exit(3);   // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(Lines(), kept);
        // The repair is told, made again or as the killed one made it.
        ASSERT_FALSE(messages.isEmpty());
        if (step == RepairMove::InPlace || step == RepairMove::FolderSynced)
            EXPECT_EQ(messages, QStringList{app::UntoldRepairNotice(file)});
        else
            EXPECT_TRUE(messages.last().startsWith(
                QString::fromUtf8("La base de données %1 était endommagée : elle a été réparée.")
                    .arg(file)))
                << messages.last().toStdString();
        const QStringList files = DossierFiles();
        EXPECT_TRUE(files.filter(QStringLiteral("repair")).isEmpty())
            << files.join(' ').toStdString();
        bool bytesKept = false;
        for (const QString &aside : files.filter(QStringLiteral(".damaged")))
            bytesKept = bytesKept || Bytes(Base(QStringLiteral("D1/") + aside)) == damaged;
        EXPECT_TRUE(bytesKept) << files.join(' ').toStdString();
    }

    // Killed once its file had the name, then a backup put back by hand before the next
    // opening: that file was not repaired, and nothing is told of the repair.
    app::CloseDossierDatabase();
    QByteArray backup = Bytes(file);
    backup.replace(68, 4, QByteArray(4, '\0'));   // a file no repair stamped
    QDir(Base(QStringLiteral("D1"))).removeRecursively();
    WriteFile(file, damaged);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::db::RepairMoveWatch() = [](RepairMove reached) {
            if (reached == RepairMove::FolderSynced)
                ::_exit(0);
        };
        app::OpenDossierDatabase();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral(".untold-repair")));
    WriteFile(file, backup);
    QFile::remove(file + QStringLiteral("-journal"));
    messages.clear();
    ASSERT_TRUE(app::OpenDossierDatabase());
    EXPECT_EQ(Lines(), kept);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".untold-repair")));
}

// A sound database the disk could not read once at its opening (a page read with an I/O error,
// read short, or read wrong, or the file's opening refused): the opening reads it again and
// opens it, nothing repaired and nothing told. A fault that stays is told « erreur de lecture »
// with the file's name, and nothing is repaired or set aside either.
TEST_F(DatabaseOpen, AReadFaultIsToldAsOneAndNoSoundFileIsRepaired)
{
    using testsupport::ReadFault;
    testsupport::InstallFailingSync();
    MakeControl({QStringLiteral("ZQ7X")});
    ASSERT_TRUE(app::OpenControlDatabase());
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    MakeTwoPieces();   // lines labelled "LIBELLE"
    app::CloseDossierDatabase();
    app::CloseControlDatabase();
    const struct {
        const char *what;
        QString file;
        QByteArray holding;
        std::function<bool()> open;
    } databases[] = {
        {"dossier", Base(QStringLiteral("D1/tavcptdb.mdb")), "LIBELLE", app::OpenDossierDatabase},
        {"control", Base(QStringLiteral("tavctl.mdb")), "ZQ7X", app::OpenControlDatabase},
    };
    const struct {
        const char *what;
        int times;   // reads that fail, 0: every one
        ReadFault fault;
        int openingsRefused;   // instead of reads
        bool stays;
    } faults[] = {
        {"an I/O error once", 1, ReadFault::IoError, 0, false},
        {"a short read of the file system once", 1, ReadFault::CorruptFs, 0, false},
        {"bytes read wrong once", 1, ReadFault::Garbled, 0, false},
        {"the opening refused once", 0, ReadFault::IoError, 1, false},
        {"an I/O error at every read", 0, ReadFault::IoError, 0, true},
        {"every opening refused", 0, ReadFault::IoError, 100, true},
    };
    for (const auto &d : databases) {
        for (const auto &f : faults) {
            SCOPED_TRACE(std::string(d.what) + ", " + f.what);
            messages.clear();
            if (f.openingsRefused > 0)
                testsupport::RefuseDatabaseOpening(EIO, f.openingsRefused);
            else
                testsupport::ArmReadFailure(d.holding, f.times, f.fault);
            const bool opened = d.open();
            testsupport::ArmReadFailure({});
            testsupport::RefuseDatabaseOpening(0);
            app::CloseDossierDatabase();
            app::CloseControlDatabase();
            EXPECT_EQ(opened, !f.stays);
            if (f.stays) {
                ASSERT_EQ(messages.size(), 1);
                EXPECT_TRUE(messages[0].startsWith(
                    QString::fromUtf8("La base de données %1 n'a pu être lue : erreur de "
                                      "lecture.\nRien n'y a été modifié et elle n'a pas été "
                                      "réparée")
                        .arg(d.file)))
                    << messages[0].toStdString();
            } else {
                EXPECT_EQ(messages, QStringList());
            }
            QDirIterator aside(Base(), {QStringLiteral("*.damaged*")}, QDir::Files,
                               QDirIterator::Subdirectories);
            EXPECT_FALSE(aside.hasNext());
        }
    }
}

// The check made while the dossier is open meets a page the disk cannot read, even read again:
// the user is told « erreur de lecture » with the file's name, never that the file is damaged;
// nothing is marked for repair, and the next opening, the disk whole again, tells nothing. A
// fault that reading again clears tells nothing either.
TEST_F(DatabaseOpen, AReadFaultOfTheCheckWhileOpenIsToldAsOne)
{
    using testsupport::ReadFault;
    using testsupport::ReadsOf;
    testsupport::InstallFailingSync();
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    MakeDossier(QStringLiteral("D1"));
    ASSERT_TRUE(app::OpenDossierDatabase());
    MakeTwoPieces();   // lines labelled "LIBELLE"
    app::CloseDossierDatabase();
    const QString told = QString::fromUtf8("La vérification faite pendant votre travail n'a pu "
                                           "relire en entier la base de données %1 : erreur de "
                                           "lecture.\nElle n'a pas été réparée")
                             .arg(platform::ShownPath(file));
    for (const int times : {1, 0}) {
        SCOPED_TRACE(times == 0 ? "every read of the check" : "one read");
        // The opening's own reads pass: only the worker's check meets the fault.
        testsupport::ArmReadFailure("LIBELLE", times, ReadFault::IoError, ReadsOf::OtherThreads);
        openAndCheck();
        const int failed = testsupport::ReadsFailed();
        testsupport::ArmReadFailure({});
        EXPECT_GT(failed, 0);
        if (times == 0) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith(told)) << messages[0].toStdString();
            EXPECT_FALSE(messages[0].contains(QString::fromUtf8("endommagée")));
        } else {
            EXPECT_EQ(messages, QStringList());
        }
        EXPECT_FALSE(platform::db::IsMarkedDamaged(file));
    }
    openAndCheck();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(Lines().size(), 4);
    EXPECT_TRUE(DossierFiles().filter(QStringLiteral(".damaged")).isEmpty());
}

// The disk refuses to open the damaged dossier when its repair begins, or to read one of its
// pages (every page past the first) while the repair reads them: told with its cause, the files
// as they were, and never as a file from which nothing could be read; the next opening repairs
// it.
TEST_F(DatabaseOpen, ADamagedFileTheDiskRefusesToReadIsToldWithItsCause)
{
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    struct Refusal {
        const char *what;
        std::function<void(std::optional<testsupport::FailingReads> &)> arm;
    };
    const Refusal refusals[] = {
        {"its opening",
         [](std::optional<testsupport::FailingReads> &) {
             testsupport::RefuseDatabaseOpening(EIO, 1);
         }},
        {"a page's read",
         [&file](std::optional<testsupport::FailingReads> &reads) {
             reads.emplace(testsupport::PageSize(file), std::numeric_limits<qint64>::max());
         }},
    };
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        const QByteArray damaged = MakeDamagedDossier();
        const auto tell = platform::hooks().messageBox;
        std::optional<testsupport::FailingReads> reads;
        // The refusal comes once the opening has found the file damaged.
        platform::hooks().messageBox = [&](const QString &text, platform::MsgButtons buttons,
                                           const QString &title) {
            if (text == QString::fromUtf8(DossierDamaged))
                refusal.arm(reads);
            return tell(text, buttons, title);
        };
        messages.clear();
        EXPECT_FALSE(app::OpenDossierDatabase());
        testsupport::RefuseDatabaseOpening(0);
        reads.reset();
        platform::hooks().messageBox = tell;
        EXPECT_EQ(messages,
                  (QStringList{QString::fromUtf8(DossierDamaged),
                               QString::fromUtf8("La réparation de la base de données %1 n'a pu "
                                                 "aboutir : le fichier n'a pu être lu : erreur de "
                                                 "lecture.\nLes fichiers sont restés en l'état.\n"
                                                 "Vérifiez le disque, puis rouvrez le dossier.")
                                   .arg(file)}));
        EXPECT_EQ(Bytes(file), damaged);
        EXPECT_EQ(DossierFiles(), QStringList{"tavcptdb.mdb"});

        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(Lines().size(), 4);
        app::CloseDossierDatabase();
    }
}

// Another running copy of the program opens the same damaged dossier while this one is about to
// take its hold for the repair: the other repairs it, opens it and saves pieces, before or while
// this one goes on. This one then repairs nothing: every piece the other saved is in the dossier
// at its name afterwards, and nothing of it is set aside. The copy held before its hold runs in
// a child process; the pieces are saved by this one.
TEST_F(DatabaseOpen, ASecondRunningCopyNeverUndoesWhatTheOtherSaved)
{
    using platform::db::RepairMove;
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    const QByteArray damaged = MakeDamagedDossier();
    // A piece saved as one act.
    auto savePiece = [](int pinum) {
        platform::db::Transaction act(*St().DbDossier);
        AddPiece(pinum, 1000);
        act.Commit();
    };
    struct Case {
        const char *what;
        bool otherStillOpen;   // when the held copy goes on
    };
    for (const Case c : {Case{"the other closed the dossier", false},
                         Case{"the other still has the dossier open", true}}) {
        SCOPED_TRACE(c.what);
        app::CloseDossierDatabase();
        QDir(Base(QStringLiteral("D1"))).removeRecursively();
        WriteFile(file, damaged);
        HeldCopy other(RepairMove::Holding);
        int saved = 0;
        if (other.Reached() && app::OpenDossierDatabase()) {
            for (; saved < 5; ++saved)
                savePiece(3 + saved);
            if (!c.otherStillOpen)
                app::CloseDossierDatabase();
        }
        const int status = other.Release();
        ASSERT_TRUE(other.Reached());
        ASSERT_EQ(saved, 5);
        // It opens the dossier the other repaired, or finds it held by the other.
        EXPECT_EQ(status, c.otherStillOpen ? 1 : 0);
        if (c.otherStillOpen) {
            for (; saved < 10; ++saved)
                savePiece(3 + saved);
        }
        app::CloseDossierDatabase();
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(messages, QStringList());
        EXPECT_EQ(St().RsEcr->RecordCount(), 4 + 2 * saved);
        EXPECT_EQ(DossierFiles(), (QStringList{"tavcptdb.mdb", "tavcptdb.mdb.damaged"}));
    }
}

// The other copy reaches the dossier the moment the repaired file takes its name, and the disk
// then refuses the sync of the folder, so that the repair undoes its moves and gives the name
// back to the damaged file: the other copy finds the repaired file held meanwhile, and saves
// nothing into the file the name is taken from.
TEST_F(DatabaseOpen, ARepairsUndoneMovesTakeNothingAnotherCopySaved)
{
    using platform::db::RepairMove;
    MakeDamagedDossier();
    app::CloseDossierDatabase();
    // The other copy refused the sync of its folder.
    HeldCopy other(RepairMove::InPlace, [] { RefuseFolderSyncs(EIO, 1); });
    int saved = 0;
    if (other.Reached() && app::OpenDossierDatabase()) {
        for (; saved < 5; ++saved) {
            platform::db::Transaction act(*St().DbDossier);
            AddPiece(3 + saved, 1000);
            act.Commit();
        }
        app::CloseDossierDatabase();
    }
    ASSERT_TRUE(other.Reached());
    EXPECT_EQ(other.Release(), 1);   // its moves undone
    EXPECT_EQ(saved, 0);
    ASSERT_TRUE(app::OpenDossierDatabase());
    EXPECT_EQ(St().RsEcr->RecordCount(), 4 + 2 * saved);
}

}   // namespace
