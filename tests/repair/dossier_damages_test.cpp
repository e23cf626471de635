// The damages a disk really makes (a bit of a pointer, a byte of a name or a count, a sector
// written in the wrong place) to a dossier of two years, judged by a referee that read the sound
// file itself: every row still whole on disk is kept as it was, no row is brought in from
// another table, from free space or from nowhere, and the report counts what the file holds.
#include "judged_repair.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

void JudgeEveryCase(const SoundFile &sound, const QString &folder)
{
    ASSERT_TRUE(ReaderDisagreements(sound).isEmpty()) << Said(ReaderDisagreements(sound));
    const QList<DamageCase> cases = DossierDamages(sound, 40, 20261216);
    for (const DamageCase &d : cases) {
        SCOPED_TRACE(d.what.toStdString());
        const QStringList failures = RepairAndJudgeRows(sound, folder + "/tavcptdb.mdb", d);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
    }
}

// 24,000 lines: the lines' tree has three levels, as a few years of a busy practice give.
TEST(DossierDamages, ALargeDossierKeepsEveryWholeRow)
{
    const SoundFile &sound = CachedDossier(6000);
    ASSERT_EQ(sound.Rows().value(QStringLiteral("ecr")).size(), 24000);
    const int root = sound.Root(QStringLiteral("ecr"));
    ASSERT_EQ(sound.Pages()[sound.Pages()[root].children[0]].role, PageRole::TableInterior)
        << "the lines' tree has two levels only";
    QTemporaryDir folder;
    JudgeEveryCase(sound, folder.path());
}

// 960 lines and the delivered chart of 109 accounts: two levels each.
TEST(DossierDamages, ATwoYearDossierKeepsEveryWholeRow)
{
    QTemporaryDir folder;
    JudgeEveryCase(CachedDossier(240), folder.path());
}

// Deleted lines whose bytes stayed on their pages and on free pages never come back when the
// header and the lines' root are lost, whatever the engine's build did with deleted content.
TEST(DossierDamages, DeletedLinesNeverComeBack)
{
    for (int pieces : {240, 6000}) {
        SCOPED_TRACE(pieces);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("deleted.mdb"));
        PutFileBytes(path, CachedDossier(pieces).Bytes());
        DeleteSomeLines(path);
        const SoundFile sound(path);
        ASSERT_TRUE(ReaderDisagreements(sound).isEmpty()) << Said(ReaderDisagreements(sound));
        ASSERT_GT(sound.Bytes().mid(32, 4).toHex().toInt(nullptr, 16), 0) << "no free page";
        for (const DamageCase &d : DeletionDamages(sound)) {
            SCOPED_TRACE(d.what.toStdString());
            const QStringList failures = RepairAndJudgeRows(
                sound, folder.filePath(QStringLiteral("tavcptdb.mdb")), d);
            EXPECT_TRUE(failures.isEmpty()) << Said(failures);
        }
    }
}

}   // namespace
