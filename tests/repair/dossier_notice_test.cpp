// The same damages to the two-year dossier, opened by the program: what it tells is judged
// against the sound file. The pieces to check are named in the user's words, "Toutes les lignes
// ont pu être relues" is said only when true, and no piece counter goes down or below a piece
// kept.
#include "app/database_open.h"
#include "judged_repair.h"
#include "platform/db/damage_mark.h"
#include "support/app_fixture.h"

#include <QDir>

namespace {

using namespace testsupport;

const char *const DossierDamaged =
    "la base de données tavcptdb.mdb a été endommagée: le logiciel va essayer de la réparer";

class DossierNotice : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
    }

    QString file() const { return Base(QStringLiteral("D1/tavcptdb.mdb")); }

    // Opens the damaged dossier and judges what it kept and told.
    QStringList openAndJudge(const SoundFile &sound, const DamageCase &damage)
    {
        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        QByteArray bytes = sound.Bytes();
        damage.make(bytes);
        WriteFile(file(), bytes);
        // As the check made while it was open leaves it: a damage the engine's reading does not
        // meet (a byte of a record, a name) is found at this opening.
        platform::db::MarkDamaged(file());
        messages.clear();
        const bool opened = app::OpenDossierDatabase();
        app::CloseDossierDatabase();
        QStringList failures;
        const bool told = messages.size() == 2 && messages[0] == QString::fromUtf8(DossierDamaged);
        if (!opened || !told)
            failures << QStringLiteral("the opening %1 and told %2 messages: %3")
                            .arg(opened ? QStringLiteral("opened the dossier")
                                        : QStringLiteral("refused the dossier"))
                            .arg(messages.size())
                            .arg(messages.join(QStringLiteral(" / ")));
        RepairedRows kept = ReadRepaired(file(), sound);
        if (told)
            failures += JudgeNotice(sound, bytes, kept, file(), messages[1]);
        // The totals are rebuilt and the counters may rise: both are judged by the notice's
        // judge alone.
        kept.rows.remove(QStringLiteral("soldcpt"));
        kept.rows.remove(QStringLiteral("exo"));
        failures += JudgeRows(sound, bytes, damage.altersRows, kept, {});
        if (!failures.isEmpty() && told)
            failures << QStringLiteral("the notice: ") + messages[1];
        return failures;
    }
};

TEST_F(DossierNotice, TellsWhatIsTrueAfterEveryDamage)
{
    const SoundFile &sound = CachedDossier(240);
    ASSERT_TRUE(BrokenPieces(sound.Path()).isEmpty()) << Said(BrokenPieces(sound.Path()));
    QList<DamageCase> cases = DossierDamages(sound, 40, 20261216);
    for (const DamageCase &d : cases) {
        SCOPED_TRACE(d.what.toStdString());
        const QStringList failures = openAndJudge(sound, d);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
    }
}

TEST_F(DossierNotice, DeletedLinesNeverComeBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deleted.mdb"));
    PutFileBytes(path, CachedDossier(240).Bytes());
    DeleteSomeLines(path);
    const SoundFile sound(path);
    ASSERT_TRUE(BrokenPieces(sound.Path()).isEmpty()) << Said(BrokenPieces(sound.Path()));
    for (const DamageCase &d : DeletionDamages(sound)) {
        SCOPED_TRACE(d.what.toStdString());
        const QStringList failures = openAndJudge(sound, d);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
    }
}

}   // namespace
