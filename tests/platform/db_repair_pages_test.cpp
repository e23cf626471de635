// Repair of files damaged page by page: every row whose cell is still whole on disk comes back
// with its row id and values, whether its table's tree still reaches it or not; no row is
// doubled or invented, and no deleted row comes back.
#include "db_fixture.h"
#include "platform/db/repair.h"
#include "support/damaged_files.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <random>
#include <sqlite3.h>

using namespace dbtest;

namespace {

// Two tables deep enough to have inner pages, as a dossier's chart and lines are.
TableDef Chart()
{
    return TableDef{QStringLiteral("chart"),
                    {{QStringLiteral("numcp"), FieldKind::Text, 10},
                     {QStringLiteral("label"), FieldKind::Text, 30}},
                    {{QStringLiteral("chart01"), {QStringLiteral("numcp")}, true, true}}};
}

TableDef Lines()
{
    return TableDef{QStringLiteral("lines"),
                    {{QStringLiteral("numex"), FieldKind::Integer},
                     {QStringLiteral("jocod"), FieldKind::Text, 2},
                     {QStringLiteral("pinum"), FieldKind::Integer},
                     {QStringLiteral("ecmon"), FieldKind::Num2},
                     {QStringLiteral("eclib"), FieldKind::Text, 30},
                     {QStringLiteral("memo"), FieldKind::Memo}},
                    {{QStringLiteral("lines01"),
                      {QStringLiteral("numex"), QStringLiteral("jocod"), QStringLiteral("pinum")},
                      true,
                      true}}};
}

// Each row of a table, by row id: its values as SQL quotes them.
using Rows = QMap<qint64, QString>;

class DamagedPages : public DbTest {
protected:
    static constexpr int Accounts = 600;
    static constexpr int LineCount = 2500;
    static constexpr qint64 LongLine = 777;   // its memo runs over two more pages

    void SetUp() override
    {
        Database::Create(path(), {Chart(), Lines()})->Close();
        // Deleted rows keep their bytes, as the engine leaves them without its wiping: a repair
        // that read free space or free pages as rows would bring them back.
        QByteArray sql = "PRAGMA secure_delete=OFF; BEGIN;";
        for (int n = 1; n <= Accounts; ++n)
            sql += QStringLiteral("INSERT INTO chart (numcp, label) VALUES ('6%1', 'Compte %2');")
                       .arg(n, 5, 10, QLatin1Char('0'))
                       .arg(n)
                       .toUtf8();
        for (int n = 1; n <= LineCount; ++n)
            sql += QStringLiteral("INSERT INTO lines (numex, jocod, pinum, ecmon, eclib, memo) "
                                  "VALUES (%1, 'DP', %2, %3, 'Fournitures %2', '%4');")
                       .arg(1 + n / 1000)
                       .arg(n)
                       .arg(n * 101)
                       .arg(n == LongLine ? QString(10000, QLatin1Char('m')) : QStringLiteral("m"))
                       .toUtf8();
        sql += "COMMIT; DELETE FROM lines WHERE tavrid BETWEEN 1200 AND 1299 OR "
               "(tavrid BETWEEN 300 AND 400 AND tavrid % 7 = 0);"
               "DELETE FROM chart WHERE tavrid BETWEEN 100 AND 119;";
        testsupport::WriteRaw(path(), sql);
        chart = read(QStringLiteral("chart"));
        lines = read(QStringLiteral("lines"));
        ASSERT_EQ(chart.size(), Accounts - 20);
    }

    Rows read(const QString &table) const
    {
        const QByteArray columns = table == QLatin1String("chart")
                                       ? "quote(numcp)||quote(label)"
                                       : "quote(numex)||quote(jocod)||quote(pinum)||quote(ecmon)"
                                         "||quote(eclib)||quote(memo)";
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT tavrid, " + columns + " FROM " + table.toUtf8(), -1, &s,
                           nullptr);
        Rows rows;
        while (sqlite3_step(s) == SQLITE_ROW)
            rows.insert(
                sqlite3_column_int64(s, 0),
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }

    // The rows of `table` whose cells lie on `page` and meet the bytes [from, to) of it.
    QSet<qint64> hitOn(int page, int from = 0, int to = 1 << 20) const
    {
        QSet<qint64> hit;
        for (const testsupport::LeafCell &c : testsupport::CellsOfLeaf(path(), page)) {
            if (c.from < to && from < c.to)
                hit << c.rowid;
        }
        return hit;
    }

    QList<int> pages(const QString &table, const char *type) const
    {
        QList<int> out;
        for (const testsupport::TablePage &p : testsupport::PagesOf(path(), table)) {
            if (p.type == QLatin1String(type))
                out << p.page;
        }
        return out;
    }

    Rows chart, lines;
};

// Each damage on a fresh copy: every row it did not touch comes back as it was, a row it touched
// either comes back as it was or not at all, no row comes back that was not there, and the
// report counts what came back.
TEST_F(DamagedPages, EveryWholeRowComesBackWhateverPageIsDamaged)
{
    struct Damage {
        QString what;
        std::function<void()> make;
        QSet<qint64> chartHit, linesHit;
    };
    const int page = testsupport::PageSize(path());
    const QString file = path();
    const QList<int> lineLeaves = pages(QStringLiteral("lines"), "leaf");
    const QList<int> overflow = pages(QStringLiteral("lines"), "overflow");
    ASSERT_GE(lineLeaves.size(), 20);
    ASSERT_EQ(overflow.size(), 2);
    ASSERT_EQ(pages(QStringLiteral("chart"), "internal").size(), 1);
    const int leaf = lineLeaves[3];
    // A leaf that lost rows to the deletions: its free blocks hold their bytes.
    int holed = 0;
    for (int l : lineLeaves) {
        if (hitOn(l).contains(301) || hitOn(l).contains(302))
            holed = l;
    }
    ASSERT_NE(holed, 0);

    QList<Damage> damages = {
        {"the chart's root page",
         [&] { testsupport::OverwritePage(file, testsupport::RootPage(file, "chart")); },
         {},
         {}},
        {"the lines' root page",
         [&] { testsupport::OverwritePage(file, testsupport::RootPage(file, "lines")); },
         {},
         {}},
        {"300 bytes inside a leaf of the lines",
         [&] { testsupport::Overwrite(file, qint64(leaf - 1) * page + 2000, 300); },
         {},
         hitOn(leaf, 2000, 2300)},
        {"six cell pointers of a leaf",
         [&] { testsupport::Overwrite(file, qint64(leaf - 1) * page + 8 + 2 * 3, 12); },
         {},
         {}},
        {"the cell pointers of a leaf with free blocks",
         [&] { testsupport::Overwrite(file, qint64(holed - 1) * page + 8, 40); },
         {},
         {}},
        {"an overflow page of a long row",
         [&] { testsupport::OverwritePage(file, overflow[1]); },
         {},
         {LongLine}},
        {"the file's header", [&] { testsupport::Overwrite(file, 0, 100, 0); }, {}, {}},
    };
    // Three pages drawn at random, always the same: the rows of those that are leaves are hit.
    std::mt19937 draw(20261216);
    const int count = int(QFileInfo(file).size() / page);
    QList<int> drawn;
    Damage random{"three random pages", {}, {}, {}};
    for (int i = 0; i < 3; ++i) {
        const int p = 2 + int(draw() % quint32(count - 1));
        drawn << p;
        random.chartHit += hitOn(p);
        random.linesHit += hitOn(p);
        if (overflow.contains(p))
            random.linesHit << LongLine;
    }
    random.make = [drawn, file] {
        for (int p : drawn)
            testsupport::OverwritePage(file, p);
    };
    damages << random;

    const QByteArray sound = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what.toStdString());
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        d.make();
        const RepairReport report = RepairDatabase(file, {Chart(), Lines()});
        QFile::remove(report.damagedPath);

        for (const auto &[table, before, hit] :
             {std::tuple{QStringLiteral("chart"), chart, d.chartHit},
              std::tuple{QStringLiteral("lines"), lines, d.linesHit}}) {
            SCOPED_TRACE(table.toStdString());
            const Rows after = read(table);
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                if (!hit.contains(it.key())) {
                    EXPECT_EQ(after.value(it.key()), it.value()) << "row " << it.key();
                }
            }
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                EXPECT_EQ(before.value(it.key()), it.value()) << "row " << it.key();
            const int t = table == QLatin1String("chart") ? 0 : 1;
            ASSERT_EQ(report.tables[t].name, table);
            EXPECT_EQ(report.tables[t].recovered, after.size());
            EXPECT_EQ(report.tables[t].unreadable > 0 || report.tables[t].pagesLost,
                      after.size() < before.size())
                << report.tables[t].unreadable << " unreadable, pages lost "
                << report.tables[t].pagesLost;
        }
        EXPECT_EQ(report.unplaced, 0);
    }
}

}   // namespace
