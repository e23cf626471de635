// Tables whose rows have one shape, as a journal's lines and their drafts do: a tree's child
// pointer sent to the inner page of another such table is not followed, though every row under
// that page would fit, since the row ids its keys give lie outside the ones the pointer leads to.
#include "db_fixture.h"
#include "platform/db/repair.h"
#include "support/damaged_files.h"

#include <QFile>
#include <QMap>

using namespace dbtest;

namespace {

TableDef Alike(const QString &name)
{
    return TableDef{
        name,
        {{QStringLiteral("numex"), FieldKind::Integer}, {QStringLiteral("memo"), FieldKind::Memo}}};
}

QList<TableDef> Tables()
{
    return {Alike(QStringLiteral("lines")), Alike(QStringLiteral("drafts")),
            Alike(QStringLiteral("archive"))};
}

// Each row of `table`, by row id: its values as SQL quotes them.
QMap<qint64, QString> Rows(const QString &file, const QString &table)
{
    return testsupport::SelectedRows(file, "SELECT tavrid, quote(numex) || quote(memo) FROM "
                                               + table.toUtf8());
}

using AlikeTables = DbTest;

TEST_F(AlikeTables, AChildPointerSentToAnotherTablesInnerPageIsNotFollowed)
{
    Database::Create(path(), Tables())->Close();
    // Two rows a leaf: the lines' tree has three levels. The drafts' row ids lie below the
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
        sound.insert(t.name, Rows(path(), t.name));
    int inner = 0;
    for (const testsupport::TablePage &p : testsupport::PagesOf(path(), QStringLiteral("lines")))
        inner += p.type == QLatin1String("internal");
    ASSERT_GE(inner, 3) << "a root above inner pages";
    const int root = testsupport::RootPage(path(), QStringLiteral("lines"));
    const int size = testsupport::PageSize(path());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray soundBytes = f.readAll();
    f.close();
    const qint64 base = qint64(root - 1) * size;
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
        QByteArray bytes = soundBytes;
        const int to = testsupport::RootPage(path(), QLatin1String(c.to));
        const char child[] = {char(to >> 24), char(to >> 16), char(to >> 8), char(to)};
        bytes.replace(c.pointerAt, 4, QByteArray(child, 4));
        QFile damaged(path());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(bytes);
        damaged.close();

        const RepairReport report = RepairDatabase(path(), Tables());
        QFile::remove(report.damagedPath);
        for (const TableDef &t : Tables()) {
            SCOPED_TRACE(t.name.toStdString());
            const QMap<qint64, QString> after = Rows(path(), t.name);
            EXPECT_EQ(after.size(), sound[t.name].size());
            for (auto it = sound[t.name].cbegin(); it != sound[t.name].cend(); ++it)
                EXPECT_EQ(after.value(it.key()), it.value()) << "row " << it.key();
        }
    }
}

}   // namespace
