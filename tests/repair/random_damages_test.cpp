// Damages drawn at random, always the same ones: bits flipped, bytes written at random, whole
// pages lost or written in the wrong place, each judged by the referee on a small dossier. Which
// damage a row survives is not for the repair to choose: every row whole on disk is kept.
#include "judged_repair.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

TEST(RandomDamages, EveryWholeRowIsKeptAndNothingElse)
{
    const SoundFile &sound = CachedDossier(120);
    ASSERT_TRUE(ReaderDisagreements(sound).isEmpty()) << Said(ReaderDisagreements(sound));
    const qint64 length = sound.Bytes().size();
    const int size = sound.PageSize();
    const int pages = int(length / size);
    // The fixed seed makes every run draw the same 320 damages (120 bit flips, 100 byte runs, 100
    // page cases), so a failure seen once can be repeated by its trace name.
    std::mt19937 draw(51);
    // Gives 0 to n - 1 by remainder, so n must be above zero; below(3) gives 0, 1 or 2.
    auto below = [&draw](qint64 n) { return qint64(draw() % quint64(n)); };
    QList<DamageCase> cases;
    for (int n = 0; n < 120; ++n) {
        // One to three bits per case; bit b is bit b % 8 of byte b / 8, so bit 8195 is bit 3 of
        // byte 1024.
        const int flips = 1 + int(below(3));
        QList<qint64> bits;
        for (int f = 0; f < flips; ++f)
            bits << below(length * 8);
        cases << DamageCase{QStringLiteral("bits %1 flipped").arg([&] {
                                QStringList s;
                                for (qint64 b : bits)
                                    s << QString::number(b);
                                return s.join(QStringLiteral(", "));
                            }()),
                            [bits](QByteArray &b) {
                                // XOR flips each bit in place, so a bit drawn twice in one case
                                // ends as it was.
                                for (qint64 bit : bits)
                                    b[bit / 8] = char(b[bit / 8] ^ (1 << (bit % 8)));
                            },
                            true};
    }
    for (int n = 0; n < 100; ++n) {
        const qint64 count = 1 + below(64);
        // Drawing below length - count keeps the run inside the file: the last byte written is at
        // most length - 2.
        const qint64 at = below(length - count);
        QByteArray written(count, '\0');
        for (char &c : written)
            c = char(draw());
        cases << DamageCase{
            QStringLiteral("%1 random bytes at %2").arg(count).arg(at),
            [at, written](QByteArray &b) { b.replace(at, written.size(), written); }, true};
    }
    for (int n = 0; n < 100; ++n) {
        const int page = 1 + int(below(pages));
        // 0 zeroes the page, 1 fills it from the draw and 2 copies page `from` over it; the 0xA5
        // fill is overwritten when how is 1 and unused when how is 2.
        const int how = int(below(3));
        const int from = 1 + int(below(pages));
        QByteArray written(size, how == 0 ? '\0' : char(0xA5));
        if (how == 1) {
            for (char &c : written)
                c = char(draw());
        }
        cases << DamageCase{how == 2
                                ? QStringLiteral("page %1 copied over page %2").arg(from).arg(page)
                                : QStringLiteral("page %1 %2")
                                      .arg(page)
                                      .arg(how == 0 ? "zeroed" : "written at random"),
                            [how, page, from, size, written](QByteArray &b) {
                                if (how == 2)
                                    CopyPage(b, size, from, page);
                                else
                                    b.replace(qint64(page - 1) * size, size, written);
                            },
                            how == 1};
    }
    QTemporaryDir folder;
    int failed = 0;
    for (const DamageCase &d : cases) {
        SCOPED_TRACE(d.what.toStdString());
        // Every case writes its repair to the same path in one folder.
        const QStringList failures = RepairAndJudgeRows(
            sound, folder.filePath(QStringLiteral("tavcptdb.mdb")), d);
        EXPECT_TRUE(failures.isEmpty()) << Said(failures);
        // Counts cases, not failure lines, so the final check says how many of the damages failed.
        failed += failures.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(failed, 0) << "of " << cases.size() << " damages";
}

}   // namespace
