// The referee's own verdicts: repairs made wrong by hand, each from a copy of the sound dossier
// altered with SQL, a report of it and a notice written out as the program prints one, that the
// referee must report, and sound ones it must pass; each verdict has a case of its own. Nothing
// here is taken from the referee's reading of the file: the damaged cells are found from the file
// format, the pieces through SQL.
#include "judged_repair.h"
#include "support/damaged_files.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// The first column of each row `sql` gives on the file at `path`, as texts.
QStringList Column(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        platform::db::RegisterCollation(db);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// A line's piece as the notice names it.
QString PieceLine(const QString &path, qint64 rowid)
{
    return Column(path, "SELECT printf('    journal %s, exercice %s, pièce %d', e.jocod, x.Lib, "
                        "e.pinum) FROM ecr e JOIN exo x ON x.numex = e.numex WHERE e.rowid = "
                            + QByteArray::number(rowid))
        .value(0);
}

QString Notice(const QStringList &pieces)
{
    if (pieces.isEmpty())
        return QString::fromUtf8("La base a été réparée.\nToutes les lignes ont pu être relues.\n");
    return QString::fromUtf8("La base a été réparée.\nDes données n'ont pas toutes pu être "
                             "relues.\nPièces à vérifier (lignes perdues ou qui ne concordent "
                             "pas avec le reste du fichier, pièce non équilibrée, compte absent "
                             "du plan comptable, date hors de l'exercice) :\n")
           + pieces.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TEST(RefereeVerdicts, EveryWrongRepairIsReportedAndASoundOneIsNot)
{
    const SoundFile &sound = CachedDossier(240);
    const QString soundPath = sound.Path();
    const int size = PageSize(soundPath);

    // The damage: the cells of one piece's two lines on a leaf of the lines written over, the
    // tree and the indexes whole.
    const TablePage leaf = [&] {
        QList<TablePage> leaves;
        for (const TablePage &p : PagesOf(soundPath, QStringLiteral("ecr"))) {
            if (p.type == QLatin1String("leaf"))
                leaves << p;
        }
        return leaves.value(3);
    }();
    const QList<LeafCell> cells = CellsOfLeaf(soundPath, leaf.page);
    qint64 hit = 0;
    for (qsizetype c = 0; c + 1 < cells.size() && hit == 0; ++c) {
        if (cells[c].rowid % 2 == 1 && cells[c + 1].rowid == cells[c].rowid + 1)
            hit = cells[c].rowid;
    }
    ASSERT_GT(hit, 0);
    const QString lost = PieceLine(soundPath, hit);
    ASSERT_EQ(PieceLine(soundPath, hit + 1), lost) << "the two lines of one piece";
    QByteArray damaged = sound.Bytes();
    for (const LeafCell &c : cells) {
        if (c.rowid == hit || c.rowid == hit + 1)
            damaged.replace(qint64(leaf.page - 1) * size + c.from, c.to - c.from,
                            QByteArray(c.to - c.from, char(0xA5)));
    }
    // A line far from the damage, whole on disk, and its piece.
    const qint64 whole = 1;
    ASSERT_FALSE(QList<qint64>({hit, hit + 1}).contains(whole));
    const QString other = PieceLine(soundPath, whole);
    ASSERT_NE(other, lost);
    const QByteArray dropLost = "DELETE FROM ecr WHERE rowid IN (" + QByteArray::number(hit) + ','
                                + QByteArray::number(hit + 1) + ");";

    struct Case {
        const char *what;
        bool damage;           // the damage above, or none
        QByteArray sql;        // what the repair made of the sound file
        QStringList named;     // the pieces the notice names; none: every line read
        QStringList reports;   // what the referee must say; nothing for a sound repair
        // What the report says of the lines otherwise than the repair found it: its count of
        // lines kept moved by `countOff`, and no line lost with `noneLost`.
        qint64 countOff = 0;
        bool noneLost = false;
    };
    const QByteArray w = QByteArray::number(whole);
    const qint64 lines = sound.Rows().value(QStringLiteral("ecr")).size();
    const SoundYear year1 = sound.Years().value(1);
    ASSERT_GT(year1.pinumd, 0);
    ASSERT_GT(year1.pinumr, 0);
    const Case cases[] = {
        {"sound: the piece's lines lost and named", true, dropLost, {lost}, {}},
        {"sound: nothing damaged, every line read", false, "", {}, {}},
        // A report that judges lines lost by their count says none.
        {"a whole row moved to a new row id: the count holds",
         false,
         "UPDATE ecr SET rowid = (SELECT max(rowid) + 1 FROM ecr) WHERE rowid = " + w,
         {other},
         {"rows whole on disk not kept", "not the sound file's",
          QStringLiteral("ecr: 1 of %1 rows lost, the report says none").arg(lines)}},
        {"the report says no line lost while a piece's two are",
         true,
         dropLost,
         {lost},
         {QStringLiteral("ecr: 2 of %1 rows lost, the report says none").arg(lines)},
         0,
         true},
        {"the report counts a line more than the file holds",
         true,
         dropLost,
         {lost},
         {QStringLiteral("ecr: the report counts %1 rows kept, the file holds %2")
              .arg(lines - 1)
              .arg(lines - 2)},
         1},
        {"the report counts a line fewer than the file holds",
         true,
         dropLost,
         {lost},
         {QStringLiteral("ecr: the report counts %1 rows kept, the file holds %2")
              .arg(lines - 3)
              .arg(lines - 2)},
         -1},
        // Only the count of the pieces the list leaves out judges a notice that cuts it short.
        {"the notice counts one piece where two must be named",
         true,
         dropLost + "DELETE FROM ecr WHERE rowid = " + w,
         {QString::fromUtf8("    … et la pièce d'une autre ligne perdue ou qui ne concorde pas "
                            "avec le reste du fichier")},
         {"1 pieces named, 2 at least must be"}},
        {"a whole row changed",
         true,
         dropLost + "UPDATE ecr SET eclib = 'Pièce revue' WHERE rowid = " + w,
         {lost, other},
         {"rows whole on disk kept with other values"}},
        {"a row invented",
         true,
         dropLost + "CREATE TEMP TABLE copied AS SELECT * FROM ecr WHERE rowid = " + w
             + "; UPDATE copied SET tavrid = NULL, pinum = 9999; INSERT INTO ecr SELECT * FROM "
               "copied",
         {lost, other},
         {"not the sound file's"}},
        {"a damaged row kept as it never read",
         true,
         "DELETE FROM ecr WHERE rowid = " + QByteArray::number(hit + 1)
             + "; UPDATE ecr SET eclib = 'Pièce revue' WHERE rowid = " + QByteArray::number(hit),
         {lost},
         {"not the sound file's"}},
        {"the notice names another piece than the one that lost its lines",
         true,
         dropLost,
         {other},
         {QString::fromUtf8("not named (line %1 lost").arg(hit)}},
        {"every line told read while pieces are dated outside their year",
         false,
         "UPDATE exo SET moisf = 6 WHERE numex = 1",
         {},
         {QString::fromUtf8("\"Toutes les lignes ont pu être relues\" told, yet")}},
        {"a year's expense counter lowered",
         false,
         "UPDATE exo SET pinumd = pinumd - 1 WHERE numex = 1",
         {},
         {QStringLiteral("year 1: counters DP %1, RC %2 went down from %3, %2")
              .arg(year1.pinumd - 1)
              .arg(year1.pinumr)
              .arg(year1.pinumd)}},
        {"a year's receipt counter lowered",
         false,
         "UPDATE exo SET pinumr = pinumr - 1 WHERE numex = 1",
         {},
         {QStringLiteral("year 1: counters DP %1, RC %2 went down from %1, %3")
              .arg(year1.pinumd)
              .arg(year1.pinumr - 1)
              .arg(year1.pinumr)}},
    };

    QTemporaryDir folder;
    const QString repaired = folder.filePath(QStringLiteral("repaired.mdb"));
    const QStringList tables = Column(soundPath, "SELECT name FROM sqlite_schema WHERE type = "
                                                 "'table' AND name NOT LIKE 'sqlite%'");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(repaired);
        ASSERT_TRUE(QFile::copy(soundPath, repaired));
        QFile(repaired).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!c.sql.isEmpty())
            WriteRaw(repaired, c.sql);
        const QByteArray bytes = c.damage ? damaged : sound.Bytes();
        // The report as the repair gives it: what the file holds, and the lines lost to the
        // damage.
        QHash<QString, ReportedTable> report;
        for (const QString &t : tables) {
            const QByteArray count = "SELECT count(*) FROM \"" + t.toUtf8() + '"';
            const qint64 after = Column(repaired, count).value(0).toLongLong();
            report.insert(t, {after, after < Column(soundPath, count).value(0).toLongLong()
                                         || (c.damage && t == QLatin1String("ecr"))});
        }
        ReportedTable &reportedLines = report[QStringLiteral("ecr")];
        reportedLines.recovered += c.countOff;
        reportedLines.rowsLost = reportedLines.rowsLost && !c.noneLost;
        const RepairedRows kept = ReadRepaired(repaired, sound);
        QStringList said = JudgeRows(sound, bytes, false, kept, report);
        said += JudgeNotice(sound, bytes, kept, repaired, Notice(c.named));
        if (c.reports.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << Said(said);
        }
        for (const QString &expected : c.reports)
            EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(expected))
                << "expected: " << expected.toStdString() << "\nsaid: " << Said(said);
    }
}

}   // namespace
