// Repair of files damaged page by page: every row whose cell is still whole on disk comes back
// with its row id and values, whether its table's tree still reaches it or not; no row is
// doubled or invented, and no deleted row comes back.
#include "db_fixture.h"
#include "platform/repair/repair.h"
#include "support/damaged_files.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <random>
#include <sqlite3.h>
#include <string_view>

using namespace dbtest;

namespace {

// Two tables deep enough to have inner pages, as a dossier's chart and lines are: the lines'
// tree has three levels.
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
                       .arg(QString(n == LongLine ? 10000 : 900, QLatin1Char('m')))
                       .toUtf8();
        sql += "COMMIT; DELETE FROM lines WHERE tavrid BETWEEN 1200 AND 1299 OR "
               "(tavrid BETWEEN 300 AND 400 AND tavrid % 7 = 0);"
               "DELETE FROM chart WHERE tavrid BETWEEN 100 AND 119;"
               // Whole leaves freed: the free pages keep their deleted rows.
               "DELETE FROM lines WHERE tavrid BETWEEN 2001 AND 2400;";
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

    // A damage made on a fresh copy of the sound file, and the rows of each table whose cells it
    // touched. `listLost`: the report says the list of tables lost the lines.
    struct Damage {
        QString what;
        std::function<void()> make;
        QSet<qint64> chartHit, linesHit;
        bool listLost = false;
    };

    // Each damage on a fresh copy: every row it did not touch comes back as it was, a row it
    // touched either comes back as it was or not at all, no row comes back that was not there
    // (nor a deleted one), and the report counts what came back and says when rows were lost,
    // and when the list of tables lost a table.
    void repairEach(const QList<Damage> &damages)
    {
        const QString file = path();
        const QByteArray sound = bytes();
        for (const Damage &d : damages) {
            SCOPED_TRACE(d.what.toStdString());
            write(sound);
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
                EXPECT_EQ(report.tables[t].RowsLost(), after.size() < before.size())
                    << report.tables[t].unreadable << " unreadable, pages lost "
                    << report.tables[t].pagesLost;
                EXPECT_EQ(report.tables[t].listLost, d.listLost && table == QLatin1String("lines"));
            }
            EXPECT_EQ(report.unplaced, 0);
        }
        write(sound);
    }

    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QByteArray &content) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Puts `content` at `offset` of the file.
    void put(qint64 offset, const QByteArray &content) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        f.write(content);
    }

    Rows chart, lines;
};

quint32 Be32(const QByteArray &b, qint64 at)
{
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16)
           | (quint32(uchar(b[at + 2])) << 8) | quint32(uchar(b[at + 3]));
}

int Be16(const QByteArray &b, qint64 at)
{
    return (uchar(b[at]) << 8) | uchar(b[at + 1]);
}

QByteArray AsBe32(quint32 v)
{
    const char b[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

QByteArray AsBe16(int v)
{
    const char b[] = {char(v >> 8), char(v)};
    return QByteArray(b, 2);
}

// Where the child pointers of the interior table page `page` lie in the file, the right-most
// one last, read from its bytes as the file format lays them out.
QList<qint64> ChildPointers(const QByteArray &file, int pageSize, int page)
{
    const qint64 base = qint64(page - 1) * pageSize;
    const qint64 header = base + (page == 1 ? 100 : 0);
    QList<qint64> out;
    for (int i = 0; i < Be16(file, header + 3); ++i)
        out << base + Be16(file, header + 12 + 2 * i);
    out << header + 8;
    return out;
}

// Each damage on a fresh copy: every row it did not touch comes back as it was, a row it touched
// either comes back as it was or not at all, no row comes back that was not there, and the
// report counts what came back.
TEST_F(DamagedPages, EveryWholeRowComesBackWhateverPageIsDamaged)
{
    const int page = testsupport::PageSize(path());
    const QString file = path();
    const QList<int> lineLeaves = pages(QStringLiteral("lines"), "leaf");
    const QList<int> overflow = pages(QStringLiteral("lines"), "overflow");
    ASSERT_GE(lineLeaves.size(), 20);
    ASSERT_EQ(overflow.size(), 2);
    ASSERT_EQ(pages(QStringLiteral("chart"), "internal").size(), 1);
    // An inner page of the lines under their root: its leaves are found off the tree, and it
    // held no rows of its own, so that nothing is lost with it.
    const int linesRoot = testsupport::RootPage(file, "lines");
    int innerPage = 0;
    for (const int p : pages(QStringLiteral("lines"), "internal"))
        innerPage = p != linesRoot ? p : innerPage;
    ASSERT_NE(innerPage, 0);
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
        {"an inner page of the lines",
         [&] { testsupport::OverwritePage(file, innerPage); },
         {},
         {}},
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
    Damage random{"three random pages", {}, {}, {}, false};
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

    repairEach(damages);
}

// Damages that make the file say something untrue of itself: a child pointer sent elsewhere, a
// leaf written over another, a name or a count changed, the page size, a header lost over free
// pages that still hold deleted rows. A tree is followed only where it vouches for its pages,
// so that every row whole on disk comes back to its own table, and no deleted row does.
TEST_F(DamagedPages, WhatTheFileSaysOfItselfIsCheckedAgainstItsPages)
{
    const QString file = path();
    const QByteArray sound = bytes();
    const int size = testsupport::PageSize(file);
    const int linesRoot = testsupport::RootPage(file, QStringLiteral("lines"));
    const int chartRoot = testsupport::RootPage(file, QStringLiteral("chart"));
    const QList<int> lineLeaves = pages(QStringLiteral("lines"), "leaf");
    const QList<int> chartLeaves = pages(QStringLiteral("chart"), "leaf");
    // The root's pointers, then those of the inner pages under it.
    QList<qint64> linesChildren = ChildPointers(sound, size, linesRoot);
    const QList<qint64> rootChildren = linesChildren;
    for (const int inner : pages(QStringLiteral("lines"), "internal")) {
        if (inner != linesRoot)
            linesChildren += ChildPointers(sound, size, inner);
    }
    const QList<qint64> chartChildren = ChildPointers(sound, size, chartRoot);
    ASSERT_GE(rootChildren.size(), 2);
    ASSERT_GE(linesChildren.size(), 400);
    ASSERT_GE(chartChildren.size(), 4);
    // A leaf that lost rows to the deletions: its free blocks and the tail of its pointers hold
    // what they were.
    int holed = 0;
    for (int l : lineLeaves) {
        if (hitOn(l).contains(301) || hitOn(l).contains(302))
            holed = l;
    }
    ASSERT_NE(holed, 0);

    QList<Damage> damages;
    // One bit of child pointers, always the same ones, right-most pointers among them.
    std::mt19937 draw(51);
    for (const auto &[children, name] :
         {std::pair{linesChildren, "lines"}, std::pair{chartChildren, "chart"}}) {
        QList<qint64> flipped{children.last(), children.first()};
        if (std::string_view(name) == "lines")
            flipped << rootChildren.last();
        for (int i = 0; i < 10; ++i)
            flipped << children[qsizetype(draw() % quint32(children.size()))];
        for (const qint64 at : flipped) {
            const int bit = int(draw() % 32);
            damages << Damage{QStringLiteral("bit %1 of a child pointer of the %2 at %3")
                                  .arg(bit)
                                  .arg(QLatin1String(name))
                                  .arg(at),
                              [this, at, bit, sound] {
                                  const quint32 child = Be32(sound, at) ^ (1u << (31 - bit));
                                  put(at, AsBe32(child));
                              },
                              {},
                              {},
                              false};
        }
    }
    auto sendTo = [this](qint64 at, int page) {
        return [this, at, page] { put(at, AsBe32(page)); };
    };
    damages << Damage{"a child of the lines sent to a leaf of the chart",
                      sendTo(linesChildren[5], chartLeaves[2]),
                      {},
                      {},
                      false}
            << Damage{"the right-most child of the chart sent to a leaf of the lines",
                      sendTo(chartChildren.last(), lineLeaves[4]),
                      {},
                      {},
                      false}
            << Damage{"a child of the lines sent to another of its leaves",
                      sendTo(linesChildren[3], lineLeaves[10]),
                      {},
                      {},
                      false}
            << Damage{"a child of the lines sent to its own root",
                      sendTo(linesChildren[7], linesRoot),
                      {},
                      {},
                      false};

    auto copyOver = [this, size, sound](int from, int to) {
        return [this, size, sound, from, to] {
            put(qint64(to - 1) * size, sound.mid(qint64(from - 1) * size, size));
        };
    };
    QSet<qint64> overwritten;
    for (const testsupport::LeafCell &c : testsupport::CellsOfLeaf(file, lineLeaves[6]))
        overwritten << c.rowid;
    damages << Damage{"a leaf of the lines over another",
                      copyOver(lineLeaves[2], lineLeaves[6]),
                      {},
                      overwritten,
                      false}
            << Damage{"a leaf of the chart over a leaf of the lines",
                      copyOver(chartLeaves[1], lineLeaves[6]),
                      {},
                      overwritten,
                      false};

    // The list of tables: the lines' name, and a column's name in the chart's statement.
    const QByteArray first = sound.left(size);
    const qint64 name = first.indexOf("tablelineslines");
    const qint64 column = first.indexOf("label");
    ASSERT_GT(name, 0);
    ASSERT_GT(column, 0);
    damages << Damage{"a byte of the lines' name in the list of tables",
                      [this, name] { put(name + 9, "r"); },
                      {},
                      {},
                      true}
            << Damage{"a byte of a column's name in the chart's statement",
                      [this, column] { put(column + 2, "c"); },
                      {},
                      {},
                      false};

    // The count of cells of a leaf: beyond what the page holds, one less, two more where the
    // pointers past the count still lead to deleted rows.
    auto count = [this, size, sound](int leaf, int change) {
        return [this, size, sound, leaf, change] {
            const qint64 at = qint64(leaf - 1) * size + 3;
            const int cells = Be16(sound, at) + change;
            put(at, AsBe16(cells));
        };
    };
    damages << Damage{"a leaf's count of cells beyond its page",
                      count(lineLeaves[8], 0x4000),
                      {},
                      {},
                      false}
            << Damage{"a leaf's count of cells one less", count(lineLeaves[8], -1), {}, {}, false}
            << Damage{"a holed leaf's count of cells two more", count(holed, 2), {}, {}, false};

    // The page size the header gives, at each other power of two.
    for (const int declared : {512, 1024, 2048, 8192, 16384, 32768, 65536}) {
        const int field = declared == 65536 ? 1 : declared;
        damages << Damage{QStringLiteral("a page size of %1").arg(declared),
                          [this, field] { put(16, AsBe16(field)); },
                          {},
                          {},
                          false};
    }
    // The header no longer the engine's while the free pages hold deleted rows, and the lines'
    // root lost: the free pages are not read as rows.
    damages << Damage{"the header's magic and the lines' root",
                      [file, linesRoot] {
                          testsupport::Overwrite(file, 0, 16);
                          testsupport::OverwritePage(file, linesRoot);
                      },
                      {},
                      {},
                      false};

    repairEach(damages);
}

}   // namespace
