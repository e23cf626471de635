// The cells of a leaf whose pointers were lost are looked for in its cell area, where deleted rows
// may also lie whole: a row is taken back only where a lost pointer stood (between the row ids of
// the cells still pointed to around it) and no more rows than pointers were lost.
#include "db_fixture.h"
#include "platform/repair/repair.h"
#include "support/damaged_files.h"
#include "support/repair_referee.h"

#include <QFile>
#include <QMap>

using namespace dbtest;

namespace {

TableDef Lines()
{
    return TableDef{QStringLiteral("lines"),
                    {{QStringLiteral("numex"), FieldKind::Integer},
                     {QStringLiteral("label"), FieldKind::Text, 40}},
                    {}};
}

// Each row of the table, by row id: its values as SQL quotes them.
QMap<qint64, QString> Rows(const QString &file)
{
    return testsupport::SelectedRows(file,
                                     "SELECT tavrid, quote(numex) || quote(label) FROM lines");
}

QByteArray Label(qint64 n)
{
    return QStringLiteral("Ligne %1.").arg(n).leftJustified(30, QLatin1Char('-')).toUtf8();
}

using LostCells = DbTest;

TEST_F(LostCells, SoughtOnlyWhereAndAsManyAsPointersWereLost)
{
    Database::Create(path(), {Lines()})->Close();
    QByteArray sql = "BEGIN;";
    for (int n = 1; n <= 400; ++n)
        sql += "INSERT INTO lines (numex, label) VALUES (1, '" + Label(n) + "');";
    testsupport::WriteRaw(path(), sql + "COMMIT;");
    int leaf = 0;
    for (const testsupport::TablePage &p : testsupport::PagesOf(path(), QStringLiteral("lines"))) {
        if (p.type == QLatin1String("leaf") && leaf == 0)
            leaf = p.page;
    }
    ASSERT_NE(leaf, 0);
    const QList<testsupport::LeafCell> before = testsupport::CellsOfLeaf(path(), leaf);
    ASSERT_GT(before.size(), 40);
    // Two lines deleted, the later one first: the earlier one's cell then lies whole in the free
    // block that grew over it, below the row ids of the cells after it.
    const qint64 deleted = before[10].rowid;
    ASSERT_EQ(before[30].rowid, deleted + 20);
    testsupport::WriteRaw(path(), "PRAGMA secure_delete=OFF; DELETE FROM lines WHERE tavrid = "
                                      + QByteArray::number(deleted + 1)
                                      + "; DELETE FROM lines WHERE tavrid = "
                                      + QByteArray::number(deleted) + ';');
    ASSERT_TRUE(testsupport::PageBytes(path(), leaf).contains(Label(deleted)));
    const QMap<qint64, QString> sound = Rows(path());
    ASSERT_EQ(sound.size(), 398);
    const QList<testsupport::LeafCell> cells = testsupport::CellsOfLeaf(path(), leaf);
    const QByteArray soundBytes = testsupport::FileBytes(path());
    const qint64 base = qint64(leaf - 1) * testsupport::PageSize(path());

    struct Case {
        const char *what;
        qint64 lost;        // the row whose pointer is lost
        bool cellWritten;   // its cell written over as well: the row may be lost with it
    };
    // Just above the deleted lines, the pointer lost leaves room for one row that two could
    // fill; further up, the room it leaves is open to a deleted row below it.
    for (const Case &c : {Case{"the next line's pointer", deleted + 2, false},
                          Case{"a later line's pointer and cell", deleted + 12, true}}) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = soundBytes;
        // The head of the leaf's free blocks lost: the deleted cells are no longer known free.
        bytes[base + 1] = bytes[base + 2] = 0;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (cells[i].rowid != c.lost)
                continue;
            bytes.replace(base + 8 + 2 * i, 2, QByteArray(2, char(0xA5)));
            if (c.cellWritten)
                bytes.replace(base + cells[i].from, cells[i].to - cells[i].from,
                              QByteArray(cells[i].to - cells[i].from, char(0xA5)));
        }
        testsupport::PutFileBytes(path(), bytes);

        const RepairReport report = RepairDatabase(path(), {Lines()});
        QFile::remove(report.damagedPath);
        const QMap<qint64, QString> after = Rows(path());
        for (auto it = sound.cbegin(); it != sound.cend(); ++it) {
            if (!(c.cellWritten && it.key() == c.lost)) {
                EXPECT_EQ(after.value(it.key()), it.value()) << "row " << it.key();
            }
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            EXPECT_EQ(sound.value(it.key()), it.value()) << "row " << it.key();
    }
}

}   // namespace
