// A page of another table where a tree points: its inner page is not followed, though every row
// under it would fit, and an older copy of its leaf gives back no row deleted since.
#include "db_fixture.h"
#include "platform/repair/repair.h"
#include "support/damaged_files.h"
#include "support/repair_referee.h"

#include <QFile>
#include <QMap>
#include <QSet>

using namespace dbtest;

namespace {

TableDef Alike(const QString &name)
{
    return TableDef{
        name,
        {{QStringLiteral("numex"), FieldKind::Integer}, {QStringLiteral("memo"), FieldKind::Memo}},
        {}};
}

QList<TableDef> Tables()
{
    return {Alike(QStringLiteral("lines")), Alike(QStringLiteral("drafts")),
            Alike(QStringLiteral("archive"))};
}

// Years, whose rows have a shape of their own.
TableDef Years()
{
    return TableDef{QStringLiteral("years"),
                    {{QStringLiteral("numex"), FieldKind::Integer},
                     {QStringLiteral("label"), FieldKind::Text, 30},
                     {QStringLiteral("closed"), FieldKind::Integer}},
                    {}};
}

class ForeignPages : public DbTest {
protected:
    // Each row of `table`, by row id: its values as SQL quotes them.
    QMap<qint64, QString> rows(const QString &table) const
    {
        return testsupport::SelectedRows(path(),
                                         "SELECT tavrid, quote(numex) || quote("
                                             + QByteArray(table == "years" ? "label" : "memo")
                                             + ") FROM " + table.toUtf8());
    }
    // Repairs the file and compares each table's rows with `sound`: every row kept as it was,
    // and no other, but those of `lost` that may be missing.
    void repairAndCompare(const QList<TableDef> &tables,
                          const QMap<QString, QMap<qint64, QString>> &sound,
                          const QSet<qint64> &lost = {}) const
    {
        const RepairReport report = RepairDatabase(path(), tables);
        QFile::remove(report.damagedPath);
        for (const TableDef &t : tables) {
            SCOPED_TRACE(t.name.toStdString());
            const QMap<qint64, QString> before = sound[t.name], after = rows(t.name);
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                if (!lost.contains(it.key())) {
                    EXPECT_EQ(after.value(it.key()), it.value()) << "row " << it.key();
                }
            }
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                EXPECT_EQ(before.value(it.key()), it.value()) << "row " << it.key();
        }
    }
};

TEST_F(ForeignPages, AChildPointerSentToAnotherTablesInnerPageIsNotFollowed)
{
    Database::Create(path(), Tables())->Close();
    // Tables whose rows have one shape, as a journal's lines and their drafts do. Two rows a leaf: the lines' tree has three levels. The drafts' row ids lie below the
    // lines' right-most subtree, the archive's above their first.
    QByteArray sql = "BEGIN;";
    auto add = [&sql](const char *table, qint64 rowid, int n) {
        sql += QStringLiteral("INSERT INTO %1 (tavrid, numex, memo) VALUES (%2, %3, '%4');")
                   .arg(QLatin1String(table))
                   .arg(rowid)
                   .arg(n)
                   .arg(QStringLiteral("%1 %2 ").arg(QLatin1String(table)).arg(n).repeated(150))
                   .toUtf8();
    };
    for (int n = 1; n <= 1200; ++n)
        add("lines", n, n);
    for (int n = 1; n <= 40; ++n) {
        add("drafts", n, n);
        add("archive", 1000000 + n, n);
    }
    testsupport::WriteRaw(path(), sql + "COMMIT;");
    QMap<QString, QMap<qint64, QString>> sound;
    for (const TableDef &t : Tables())
        sound.insert(t.name, rows(t.name));
    int inner = 0;
    for (const testsupport::TablePage &p : testsupport::PagesOf(path(), QStringLiteral("lines")))
        inner += p.type == QLatin1String("internal");
    ASSERT_GE(inner, 3) << "a root above inner pages";
    const int root = testsupport::RootPage(path(), QStringLiteral("lines"));
    const QByteArray soundBytes = testsupport::FileBytes(path());
    const qint64 base = qint64(root - 1) * testsupport::PageSize(path());
    ASSERT_EQ(soundBytes[base], char(5)) << "an interior table page";
    const qint64 firstCell = base
                             + ((uchar(soundBytes[base + 12]) << 8) | uchar(soundBytes[base + 13]));

    struct Case {
        const char *what;
        qint64 pointerAt;
        const char *to;
    };
    for (const Case &c : {Case{"the right-most child to the drafts' root", base + 8, "drafts"},
                          Case{"the first child to the archive's root", firstCell, "archive"}}) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = soundBytes;
        const int to = testsupport::RootPage(path(), QLatin1String(c.to));
        const char child[] = {char(to >> 24), char(to >> 16), char(to >> 8), char(to)};
        damaged.replace(c.pointerAt, 4, QByteArray(child, 4));
        testsupport::PutFileBytes(path(), damaged);
        repairAndCompare(Tables(), sound);
    }
}

// The years' page as it was before a year was deleted, written over a leaf of the lines: the tree
// of the lines refuses it, and the year the years' tree no longer holds stays deleted.
TEST_F(ForeignPages, AnOlderCopyOfAnotherTablesLeafGivesBackNoRowDeletedSince)
{
    const QList<TableDef> tables{Years(), Alike(QStringLiteral("lines"))};
    Database::Create(path(), tables)->Close();
    QByteArray sql = "BEGIN; INSERT INTO years (numex, label, closed) VALUES (1, '2025', 1), "
                     "(2, '2026', 0);";
    for (int n = 1; n <= 120; ++n)
        sql += QStringLiteral("INSERT INTO lines (numex, memo) VALUES (1, '%1');")
                   .arg(QStringLiteral("ligne %1 ").arg(n).repeated(20))
                   .toUtf8();
    testsupport::WriteRaw(path(), sql + "COMMIT;");
    const int size = testsupport::PageSize(path());
    const int years = testsupport::RootPage(path(), QStringLiteral("years"));
    const QByteArray older = testsupport::FileBytes(path()).mid(qint64(years - 1) * size, size);
    testsupport::WriteRaw(path(), "DELETE FROM years WHERE numex = 2");
    const QMap<QString, QMap<qint64, QString>> sound{{"years", rows("years")},
                                                     {"lines", rows("lines")}};
    ASSERT_EQ(sound["years"].size(), 1);
    QList<int> leaves;
    for (const testsupport::TablePage &p : testsupport::PagesOf(path(), QStringLiteral("lines"))) {
        if (p.type == QLatin1String("leaf"))
            leaves << p.page;
    }
    ASSERT_GE(leaves.size(), 4);
    QSet<qint64> overwritten;
    for (const testsupport::LeafCell &c : testsupport::CellsOfLeaf(path(), leaves[2]))
        overwritten << c.rowid;

    QByteArray damaged = testsupport::FileBytes(path());
    damaged.replace(qint64(leaves[2] - 1) * size, size, older);
    testsupport::PutFileBytes(path(), damaged);
    repairAndCompare(tables, sound, overwritten);
}

}   // namespace
