// The damages a disk really makes (a bit of a pointer, a byte of a name or a count, a sector
// written in the wrong place) to a dossier of two years, judged by a referee that read the sound
// file itself: every row still whole on disk is kept as it was, no row is brought in from
// another table, from free space or from nowhere, and the report counts what the file holds.
#include "judged_repair.h"
#include "support/damaged_files.h"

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

// A line whose record now meets another line's key, while its three index entries agree on its
// own, free key: it is kept as it was, under that key, not set aside as a double.
TEST(DossierDamages, ALineMeetingAnotherKeyIsKeptUnderItsEntriesKey)
{
    const SoundFile &sound = CachedDossier(240);
    const QList<KeyMeeting> lines = KeyMeetingLines(sound);
    ASSERT_EQ(lines.size(), 7);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tavcptdb.mdb"));
    for (const KeyMeeting &line : lines) {
        SCOPED_TRACE(line.damage.what.toStdString());
        QByteArray bytes = sound.Bytes();
        line.damage.make(bytes);
        PutFileBytes(path, bytes);
        const platform::db::RepairReport report = platform::db::RepairDatabase(
            path, app::DossierSchema());
        QFile::remove(report.damagedPath);
        const RepairedRows kept = ReadRepaired(path, sound);
        const QString ecr = QStringLiteral("ecr");
        EXPECT_EQ(kept.rows.value(ecr).value(line.rowid).toStdString(),
                  sound.Rows().value(ecr).value(line.rowid).toStdString());
        EXPECT_EQ(kept.rows.value(ecr).size(), sound.Rows().value(ecr).size());
        for (const platform::db::RepairedTable &t : report.tables) {
            if (!t.Is(QLatin1String("ecr")))
                continue;
            EXPECT_EQ(t.duplicates, 0);
            const bool told = std::any_of(t.witnessed.cbegin(), t.witnessed.cend(),
                                          [&](const platform::db::WitnessedRow &w) {
                                              return w.rowid == line.rowid && w.kept && w.mended;
                                          });
            EXPECT_TRUE(told) << "the line is not told as mended";
        }
    }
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

// A leaf's older self written over another leaf of the lines, their root lost: the rows of the
// leaf as it is now are kept, and the older ones read later never take their row ids.
TEST(DossierDamages, AnOlderCopyOfALeafNeverReplacesItsRows)
{
    const SoundFile &before = CachedDossier(240);
    const QList<int> leaves = before.PagesOf(QStringLiteral("ecr"), PageRole::TableLeaf);
    const int current = leaves[3], older = leaves[10];
    QStringList ids;
    for (const SoundCell &c : before.Cells().value(QStringLiteral("ecr"))) {
        if (c.page == current)
            ids << QString::number(c.rowid);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("revised.mdb"));
    PutFileBytes(path, before.Bytes());
    WriteRaw(path,
             "UPDATE ecr SET eclib = 'Revue' WHERE rowid IN (" + ids.join(',').toUtf8() + ')');
    const SoundFile sound(path);
    for (const QString &id : std::as_const(ids))
        ASSERT_EQ(sound.CellOf(QStringLiteral("ecr"), id.toLongLong())->page, current);
    const int size = sound.PageSize();
    const QByteArray stale = before.Bytes().mid(qint64(current - 1) * size, size);
    const DamageCase damage{QStringLiteral("an older copy of a leaf, the lines' root lost"),
                            [&](QByteArray &b) {
                                b.replace(qint64(older - 1) * size, size, stale);
                                b.replace(qint64(sound.Root(QStringLiteral("ecr")) - 1) * size,
                                          size, QByteArray(size, char(0xA5)));
                            }};
    const QStringList failures = RepairAndJudgeRows(
        sound, folder.filePath(QStringLiteral("tavcptdb.mdb")), damage);
    EXPECT_TRUE(failures.isEmpty()) << Said(failures);
}

// The years' page as it was before a year was deleted, written over a leaf of the lines: the
// years' tree is whole, and the year it no longer holds does not come back from that copy.
TEST(DossierDamages, AnOlderCopyOfTheYearsNeverBringsBackAYear)
{
    const SoundFile &before = CachedDossier(240);
    const int size = before.PageSize();
    const int years = before.Root(QStringLiteral("exo"));
    const QByteArray stale = before.Bytes().mid(qint64(years - 1) * size, size);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("one-year.mdb"));
    PutFileBytes(path, before.Bytes());
    WriteRaw(path, "DELETE FROM exo WHERE numex = 2");
    const SoundFile sound(path);
    ASSERT_EQ(sound.Root(QStringLiteral("exo")), years);
    const int leaf = sound.PagesOf(QStringLiteral("ecr"), PageRole::TableLeaf)[5];
    const DamageCase damage{
        QStringLiteral("an older copy of the years over a leaf of the lines"),
        [&](QByteArray &b) { b.replace(qint64(leaf - 1) * size, size, stale); }};
    const QStringList failures = RepairAndJudgeRows(
        sound, folder.filePath(QStringLiteral("tavcptdb.mdb")), damage);
    EXPECT_TRUE(failures.isEmpty()) << Said(failures);
}

}   // namespace
