// The damaged file's own indexes as witnesses of what the repair kept: a row whose record a damage
// changed, and rows lost with their page, are told with what the index entries still say of them,
// also when an index lost pages of its own; a sound file has nothing to tell.
#include "db_fixture.h"
#include "platform/db/collation.h"
#include "platform/repair/repair.h"
#include "support/damaged_files.h"
#include "support/engine_leaving_deleted.h"

#include <QFile>
#include <QSet>
#include <sqlite3.h>

using namespace dbtest;

namespace {

// A chart and lines with the shape of a dossier's: indexes on their key fields.
TableDef Chart()
{
    return TableDef{QStringLiteral("chart"),
                    {{QStringLiteral("numcp"), FieldKind::Text, 10},
                     {QStringLiteral("pcniv"), FieldKind::Text, 1},
                     {QStringLiteral("label"), FieldKind::Text, 30}},
                    {{QStringLiteral("chart01"),
                      {QStringLiteral("numcp"), QStringLiteral("pcniv")},
                      true,
                      true}}};
}

TableDef Lines()
{
    return TableDef{QStringLiteral("lines"),
                    {{QStringLiteral("numex"), FieldKind::Integer},
                     {QStringLiteral("jocod"), FieldKind::Text, 2},
                     {QStringLiteral("pinum"), FieldKind::Integer},
                     {QStringLiteral("ecdat"), FieldKind::Date},
                     {QStringLiteral("numcp"), FieldKind::Text, 10},
                     {QStringLiteral("eclib"), FieldKind::Text, 30}},
                    {{QStringLiteral("lines01"),
                      {QStringLiteral("numex"), QStringLiteral("jocod"), QStringLiteral("pinum")},
                      true,
                      true},
                     {QStringLiteral("lines02"),
                      {QStringLiteral("numcp"), QStringLiteral("numex"), QStringLiteral("ecdat")}},
                     {QStringLiteral("lines03"), {QStringLiteral("numex")}}}};
}

// The row ids of the entries of the index page `page`, read from its bytes as the file format lays
// them out: each cell's record ends with its row id.
QSet<qint64> RowsOnIndexPage(const QString &file, int page)
{
    const QByteArray bytes = testsupport::PageBytes(file, page);
    if (bytes.size() < testsupport::PageSize(file))
        return {};
    auto at = [&bytes](int i) { return uchar(bytes[i]); };
    auto varint = [&bytes](int &i) { return testsupport::Varint(bytes, i); };
    const bool leaf = at(0) == 10;
    const int cells = (at(3) << 8) | at(4);
    QSet<qint64> out;
    for (int c = 0; c < cells; ++c) {
        const int pointer = (leaf ? 8 : 12) + 2 * c;
        int i = ((at(pointer) << 8) | at(pointer + 1)) + (leaf ? 0 : 4);
        varint(i);
        const int record = i;
        const int headerEnd = record + int(varint(i));
        // The serial types: the last is the row id's, the body's sizes before it skipped.
        static constexpr int Sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        int body = headerEnd, type = 0;
        QList<int> types;
        while (i < headerEnd)
            types << int(varint(i));
        for (int k = 0; k + 1 < types.size(); ++k) {
            type = types[k];
            body += type < 10 ? Sizes[type] : (type - 12) / 2;
        }
        qint64 rowid = types.last() == 9 ? 1 : (at(body) & 0x80) && types.last() < 8 ? -1 : 0;
        for (int k = 0; k < Sizes[types.last()]; ++k)
            rowid = (rowid << 8) | at(body + k);
        out << rowid;
    }
    return out;
}

// The key fields the indexes give of each row, by row id, as the witnesses tell them.
using Keys = QMap<qint64, QMap<QString, QVariant>>;

class RepairWitnessTest : public DbTest {
protected:
    static constexpr int Accounts = 300;
    static constexpr int LineCount = 2000;
    // Piece numbers whose stored form is four bytes, found in a record by their bytes alone.
    static constexpr qint64 FirstPiece = 20260000;

    void SetUp() override
    {
        Database::Create(path(), {Chart(), Lines()})->Close();
        QByteArray sql = "BEGIN;";
        for (int n = 1; n <= Accounts; ++n)
            sql += QStringLiteral("INSERT INTO chart (numcp, pcniv, label) VALUES "
                                  "('6%1', '%2', 'Compte %1');")
                       .arg(n, 5, 10, QLatin1Char('0'))
                       .arg(n % 9 + 1)
                       .toUtf8();
        for (int n = 1; n <= LineCount; ++n)
            sql += QStringLiteral("INSERT INTO lines (numex, jocod, pinum, ecdat, numcp, eclib) "
                                  "VALUES (%1, '%2', %3, '2026-%4-%5', '6%6', 'Fournitures');")
                       .arg(1 + n / 1000)
                       .arg(n % 2 ? QStringLiteral("DP") : QStringLiteral("RC"))
                       .arg(FirstPiece + n)
                       .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                       .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                       .arg(1 + n % Accounts, 5, 10, QLatin1Char('0'))
                       .toUtf8();
        sql += "COMMIT;";
        testsupport::WriteRaw(path(), sql);
        chart = keys(QStringLiteral("chart"), {QStringLiteral("numcp"), QStringLiteral("pcniv")});
        lines = keys(QStringLiteral("lines"),
                     {QStringLiteral("numex"), QStringLiteral("jocod"), QStringLiteral("pinum"),
                      QStringLiteral("ecdat"), QStringLiteral("numcp")});
        ASSERT_EQ(lines.size(), LineCount);
    }

    Keys keys(const QString &table, const QStringList &fields) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, ("SELECT tavrid, " + fields.join(',') + " FROM " + table).toUtf8(),
                           -1, &s, nullptr);
        Keys out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QMap<QString, QVariant> row;
            for (int i = 0; i < fields.size(); ++i) {
                row.insert(fields[i],
                           sqlite3_column_type(s, i + 1) == SQLITE_INTEGER
                               ? QVariant(qint64(sqlite3_column_int64(s, i + 1)))
                               : QVariant(QString::fromUtf8(
                                   reinterpret_cast<const char *>(sqlite3_column_text(s, i + 1)))));
            }
            out.insert(sqlite3_column_int64(s, 0), row);
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    QList<int> leaves(const QString &table) const
    {
        QList<int> out;
        for (const testsupport::TablePage &p : testsupport::PagesOf(path(), table)) {
            if (p.type == QLatin1String("leaf"))
                out << p.page;
        }
        return out;
    }

    QSet<qint64> rowsOn(int leaf) const
    {
        QSet<qint64> out;
        for (const testsupport::LeafCell &c : testsupport::CellsOfLeaf(path(), leaf))
            out << c.rowid;
        return out;
    }

    RepairReport repair() const
    {
        const RepairReport report = RepairDatabase(path(), {Chart(), Lines()});
        EXPECT_EQ(report.tables.size(), 2);
        QFile::remove(report.damagedPath);
        return report;
    }

    // Writes `to` over the piece number of line `rowid` in its record, its entries left as they
    // were.
    void changePiece(qint64 rowid, qint64 to) const
    {
        auto bytesOf = [](qint64 value) {
            QByteArray b(4, 0);
            for (int i = 0; i < 4; ++i)
                b[3 - i] = char((value >> (8 * i)) & 0xff);
            return b;
        };
        int page = 0;
        testsupport::LeafCell cell{};
        for (const int leaf : leaves(QStringLiteral("lines"))) {
            for (const testsupport::LeafCell &c : testsupport::CellsOfLeaf(path(), leaf)) {
                if (c.rowid == rowid) {
                    page = leaf;
                    cell = c;
                }
            }
        }
        ASSERT_NE(page, 0);
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 start = qint64(page - 1) * testsupport::PageSize(path()) + cell.from;
        f.seek(start);
        const QByteArray record = f.read(cell.to - cell.from);
        const QByteArray was = bytesOf(lines[rowid].value(QStringLiteral("pinum")).toLongLong());
        const qsizetype at = record.indexOf(was);
        ASSERT_GE(at, 0);
        ASSERT_EQ(record.indexOf(was, at + 1), -1);
        f.seek(start + at);
        f.write(bytesOf(to));
    }

    // `bytes` written over page `page`.
    void putPage(int page, const QByteArray &bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(page - 1) * testsupport::PageSize(path())));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void putFile(const QByteArray &bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // The engine's own check of the file: each index holds every row of its table, as the row
    // now reads, and nothing else.
    void expectChecksWhole() const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        platform::db::RegisterCollation(db);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
        QStringList said;
        while (sqlite3_step(s) == SQLITE_ROW)
            said << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
        EXPECT_EQ(said, QStringList{QStringLiteral("ok")});
    }

    // The rows `table` lists as witnessed, by row id, with whether they were kept.
    static QMap<qint64, WitnessedRow> witnessed(const RepairedTable &table)
    {
        QMap<qint64, WitnessedRow> out;
        qint64 previous = std::numeric_limits<qint64>::min();
        for (const WitnessedRow &w : table.witnessed) {
            EXPECT_GT(w.rowid, previous) << "in row id order, once each";
            previous = w.rowid;
            out.insert(w.rowid, w);
        }
        return out;
    }

    Keys chart, lines;
};

TEST_F(RepairWitnessTest, SoundFileHasNothingWitnessed)
{
    const RepairReport report = repair();
    for (const RepairedTable &t : report.tables) {
        EXPECT_TRUE(t.witnessed.isEmpty()) << t.name.toStdString();
        EXPECT_FALSE(t.RowsLost()) << t.name.toStdString();
    }
}

// A piece number changed in one line's record only: told with the number its index entries
// still give. Where two entries or more give it alike the line takes it back; where one entry
// alone gives it, the line is kept as its record holds it.
TEST_F(RepairWitnessTest, RecordChangedAloneIsToldWithItsEntriesValues)
{
    const qint64 changed = 1234;
    const qint64 piece = FirstPiece + changed;
    const QByteArray sound = fileBytes();
    struct Case {
        const char *what;
        QStringList pieceIndexes;   // the indexes that hold the piece number besides lines01
        qint64 keptAs;
    };
    for (const Case &c : {Case{"one entry gives the number", {}, piece + 500000},
                          Case{"two entries give it alike", {"lines04"}, piece}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(putFile(sound));
        for (const QString &index : c.pieceIndexes)
            testsupport::WriteRaw(path(), "CREATE INDEX " + index.toUtf8() + " ON lines (pinum)");
        ASSERT_NO_FATAL_FAILURE(changePiece(changed, piece + 500000));

        TableDef withIndexes = Lines();
        for (const QString &index : c.pieceIndexes)
            withIndexes.indexes << IndexDef{index, {QStringLiteral("pinum")}, false, false};
        const RepairReport report = RepairDatabase(path(), {Chart(), withIndexes});
        QFile::remove(report.damagedPath);
        EXPECT_TRUE(report.tables[0].witnessed.isEmpty());
        const QMap<qint64, WitnessedRow> told = witnessed(report.tables[1]);
        ASSERT_EQ(told.keys(), QList<qint64>{changed});
        EXPECT_TRUE(told[changed].kept);
        EXPECT_EQ(told[changed].mended, c.keptAs == piece);
        // One entry against its record decides nothing: the number is disputed, and given
        // by neither.
        QMap<QString, QVariant> judged = lines[changed];
        if (c.keptAs != piece)
            judged.remove(QStringLiteral("pinum"));
        EXPECT_EQ(told[changed].fields, judged);
        EXPECT_EQ(told[changed].disputed,
                  c.keptAs == piece ? QStringList() : QStringList{QStringLiteral("pinum")});
        EXPECT_EQ(keys(QStringLiteral("lines"), {QStringLiteral("pinum")})[changed].value(
                      QStringLiteral("pinum")),
                  QVariant(c.keptAs));
        EXPECT_EQ(report.tables[1].recovered, LineCount);
        expectChecksWhole();
    }
}

// An account number changed in one account's record only, the chart's one index whole: its one
// entry contradicts it, and it is told, kept, its number disputed (one witness against one);
// whether it is one of the first accounts or the last.
TEST_F(RepairWitnessTest, ARowItsOnlyIndexContradictsIsTold)
{
    const QByteArray sound = [this] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const qint64 changed : {qint64(2), qint64(Accounts / 2), qint64(Accounts)}) {
        SCOPED_TRACE(changed);
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        // The record's columns: the row id's place first, then the fields as declared.
        const testsupport::ValuePlace numcp = testsupport::PlaceOfValue(
            path(), QStringLiteral("chart"), changed, 1);
        ASSERT_EQ(numcp.size, 6);
        testsupport::Overwrite(path(), numcp.offset + 5, 1, 'X');

        const RepairReport report = repair();
        EXPECT_EQ(report.tables[0].recovered, Accounts);
        EXPECT_TRUE(report.tables[1].witnessed.isEmpty());
        const QMap<qint64, WitnessedRow> told = witnessed(report.tables[0]);
        ASSERT_EQ(told.keys(), QList<qint64>{changed});
        EXPECT_TRUE(told[changed].kept);
        QMap<QString, QVariant> judged = chart[changed];
        judged.remove(QStringLiteral("numcp"));
        EXPECT_EQ(told[changed].fields, judged);
        EXPECT_EQ(told[changed].disputed, QStringList{QStringLiteral("numcp")});
    }
}

// A piece number changed in one line's record to that of another line of its year and journal:
// the two meet on their unique key. Whichever comes first, the line its entries vouch for keeps
// the key, and the changed one, whose record the meeting contradicts, is kept under the key its
// entries give, which is free: told as mended, nothing set aside; the counts hold.
TEST_F(RepairWitnessTest, OfTwoRowsOnOneKeyTheWitnessedOneIsKept)
{
    const QByteArray sound = [this] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    struct Case {
        const char *what;
        qint64 changed, genuine;
    };
    for (const Case &c :
         {Case{"the changed line first", 1235, 1237}, Case{"the changed line last", 1237, 1235}}) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        const qint64 taken = lines[c.genuine].value(QStringLiteral("pinum")).toLongLong();
        ASSERT_NO_FATAL_FAILURE(changePiece(c.changed, taken));

        const RepairReport report = repair();
        const RepairedTable &done = report.tables[1];
        EXPECT_EQ(done.recovered, LineCount);
        EXPECT_EQ(done.duplicates, 0);
        const QMap<qint64, WitnessedRow> told = witnessed(done);
        ASSERT_EQ(told.keys(), QList<qint64>{c.changed});
        EXPECT_TRUE(told[c.changed].kept);
        EXPECT_TRUE(told[c.changed].mended);
        EXPECT_EQ(told[c.changed].fields, lines[c.changed]);
        const Keys kept = keys(QStringLiteral("lines"), {QStringLiteral("pinum")});
        EXPECT_EQ(kept.size(), LineCount);
        EXPECT_EQ(kept[c.changed].value(QStringLiteral("pinum")),
                  lines[c.changed].value(QStringLiteral("pinum")));
        EXPECT_EQ(kept[c.genuine].value(QStringLiteral("pinum")), QVariant(taken));
        expectChecksWhole();
    }
}

// The line that gives its key to the one its entries vouch for is deleted from the repaired file
// by the repair itself, and written again under the key its entries give: its first copy's bytes
// are gone from the disk, even with an engine built to leave them, and one copy remains.
TEST_F(RepairWitnessTest, TheLineThatGivesWayLeavesNoBytesBehind)
{
    const qint64 changed = 1235, genuine = 1237;
    testsupport::WriteRaw(path(), "UPDATE lines SET eclib = 'Ecartee' WHERE tavrid = "
                                      + QByteArray::number(changed));
    ASSERT_NO_FATAL_FAILURE(
        changePiece(changed, lines[genuine].value(QStringLiteral("pinum")).toLongLong()));

    testsupport::EngineLeavingDeletedContent engine;
    const RepairReport report = repair();
    ASSERT_EQ(report.tables[1].duplicates, 0);
    EXPECT_TRUE(keys(QStringLiteral("lines"), {QStringLiteral("pinum")}).contains(changed));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("Ecartee"), 1);
}

// Rows lost with a leaf of their table are told, each with the key fields its entries give; when
// an index lost its root, its entries are still found on its leaves that no tree reaches.
TEST_F(RepairWitnessTest, LostRowsAreToldWithTheirKeyFields)
{
    struct Case {
        const char *what;
        QStringList indexRootsLost;
    };
    const QByteArray sound = [this] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Case &c :
         {Case{"the indexes whole", {}}, Case{"the indexes' roots lost",
                                              {QStringLiteral("lines01"), QStringLiteral("lines02"),
                                               QStringLiteral("chart01")}}}) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        const int lineLeaf = leaves(QStringLiteral("lines"))[4];
        const int chartLeaf = leaves(QStringLiteral("chart"))[1];
        const QSet<qint64> linesLost = rowsOn(lineLeaf), chartLost = rowsOn(chartLeaf);
        ASSERT_GT(linesLost.size(), 10);
        ASSERT_GT(chartLost.size(), 10);
        // The chart's one index loses the entries its root held: the rows they were of are
        // witnessed no more.
        QSet<qint64> chartUnwitnessed;
        for (const QString &index : c.indexRootsLost) {
            const int root = testsupport::RootPage(path(), index);
            ASSERT_GT(testsupport::PagesOf(path(), index).size(), 2) << "a root above leaves";
            if (index == QLatin1String("chart01"))
                chartUnwitnessed = RowsOnIndexPage(path(), root);
            testsupport::OverwritePage(path(), root);
        }
        testsupport::OverwritePage(path(), lineLeaf);
        testsupport::OverwritePage(path(), chartLeaf);

        const RepairReport report = repair();
        for (const auto &[t, before, lost, witnessFields] :
             {std::tuple{0, chart, chartLost - chartUnwitnessed, QStringList{"numcp", "pcniv"}},
              std::tuple{1, lines, linesLost,
                         QStringList{"numex", "jocod", "pinum", "ecdat", "numcp"}}}) {
            SCOPED_TRACE(report.tables[t].name.toStdString());
            const QMap<qint64, WitnessedRow> told = witnessed(report.tables[t]);
            EXPECT_EQ(QSet<qint64>(told.keyBegin(), told.keyEnd()), lost);
            for (const WitnessedRow &w : told) {
                EXPECT_FALSE(w.kept) << "row " << w.rowid;
                // An entry held by a root that was lost is lost with it; another index still
                // gives the row, with fewer fields.
                for (const QString &field : w.fields.keys())
                    EXPECT_EQ(w.fields[field], before[w.rowid][field]) << "row " << w.rowid;
                if (c.indexRootsLost.isEmpty()) {
                    QStringList all = witnessFields;
                    all.sort();
                    EXPECT_EQ(w.fields.keys(), all) << "row " << w.rowid;
                }
            }
        }
    }
}

// More lines lost than the report holds, the last pieces of each journal and year among them:
// the highest number of each, as their entries give it, is told all the same, and no number of
// a line kept.
TEST_F(RepairWitnessTest, TheHighestNumbersLostAreToldHoweverManyLinesAre)
{
    const QList<int> all = leaves(QStringLiteral("lines"));
    QSet<qint64> lost;
    for (qsizetype i = all.size() * 2 / 5; i < all.size(); ++i) {
        lost += rowsOn(all[i]);
        testsupport::OverwritePage(path(), all[i]);
    }
    ASSERT_GT(lost.size(), WitnessedKept + 100);
    QMap<QPair<qint64, QString>, qint64> expected;
    for (const qint64 rowid : lost) {
        const QMap<QString, QVariant> &line = lines[rowid];
        qint64 &highest = expected[{line.value(QStringLiteral("numex")).toLongLong(),
                                    line.value(QStringLiteral("jocod")).toString()}];
        highest = std::max(highest, line.value(QStringLiteral("pinum")).toLongLong());
    }
    const NumberSeries pieces{{QStringLiteral("numex"), QStringLiteral("jocod")},
                              QStringLiteral("pinum")};
    const RepairReport report = RepairDatabase(path(), {Chart(), Lines()}, {}, {},
                                               RowRules{{{QStringLiteral("lines"), pieces}}, {}});
    QFile::remove(report.damagedPath);
    const RepairedTable &done = report.tables[1];
    EXPECT_EQ(done.witnessed.size(), WitnessedKept);
    EXPECT_EQ(done.witnessedCount, lost.size());
    QMap<QPair<qint64, QString>, qint64> told;
    for (const HighestNumber &h : done.highest) {
        ASSERT_EQ(h.group.size(), 2);
        told.insert({h.group[0].toLongLong(), h.group[1].toString()}, h.number);
    }
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(report.tables[0].highest.isEmpty());
}

// A child pointer of an index sent to a leaf of another index whose entries hold as many values
// (its first, then its right-most, which no key of the page bounds from above), or back to the
// index's own root: that page is not read as the child (a leaf of the other index would belie
// every row it names), and the child it lost is found among the pages no tree reaches.
TEST_F(RepairWitnessTest, ChildPointerSentElsewhereIsNotFollowed)
{
    const int root = testsupport::RootPage(path(), QStringLiteral("lines01"));
    int other = 0;
    for (const testsupport::TablePage &p :
         testsupport::PagesOf(path(), QStringLiteral("lines02"))) {
        if (p.type == QLatin1String("leaf") && other == 0)
            other = p.page;
    }
    ASSERT_NE(other, 0);
    const QByteArray sound = [this] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    struct Case {
        const char *what;
        bool rightMost;
        int to;
    };
    for (const Case &c : {Case{"first child to another index's leaf", false, other},
                          Case{"right-most child to another index's leaf", true, other},
                          Case{"first child to its own root", false, root}}) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            f.write(sound);
            const qint64 start = qint64(root - 1) * testsupport::PageSize(path());
            f.seek(start);
            const QByteArray header = f.read(14);
            ASSERT_EQ(header[0], char(2)) << "an interior index page";
            const int cell = (uchar(header[12]) << 8) | uchar(header[13]);
            f.seek(start + (c.rightMost ? 8 : cell));
            const char child[] = {char(c.to >> 24), char(c.to >> 16), char(c.to >> 8), char(c.to)};
            f.write(child, 4);
        }

        const RepairReport report = repair();
        EXPECT_EQ(report.tables[1].recovered, LineCount);
        EXPECT_TRUE(report.tables[0].witnessed.isEmpty());
        EXPECT_TRUE(report.tables[1].witnessed.isEmpty())
            << report.tables[1].witnessed.size() << " lines witnessed";
    }
}
// A leaf of the lines found as it was before the lines' last writes (a write lost): its rows that
// no index entry names any more, the indexes whole, are set aside as older copies, and the rows
// written since on the same keys are kept, whichever row id came first.
TEST_F(RepairWitnessTest, AnOlderCopyOfALeafBringsNothingBack)
{
    const int leaf = leaves(QStringLiteral("lines"))[6];
    QList<qint64> onLeaf = rowsOn(leaf).values();
    std::sort(onLeaf.begin(), onLeaf.end());
    const QList<qint64> changed = onLeaf.mid(10, 4);
    QStringList ids;
    for (const qint64 id : changed)
        ids << QString::number(id);
    const QByteArray older = testsupport::PageBytes(path(), leaf);
    const QByteArray sound = fileBytes();
    const QByteArray in = "(" + ids.join(',').toUtf8() + ")";
    struct Case {
        const char *what;
        QByteArray since;
        bool savedAgain;
    };
    for (const Case &c :
         {Case{"lines deleted since", "DELETE FROM lines WHERE tavrid IN " + in, false},
          Case{"lines saved again since",
               "BEGIN; CREATE TEMP TABLE again AS SELECT * FROM lines WHERE tavrid IN " + in
                   + "; DELETE FROM lines WHERE tavrid IN " + in
                   + "; INSERT INTO lines (numex, jocod, pinum, ecdat, numcp, eclib) SELECT "
                     "numex, jocod, pinum, ecdat, numcp, 'Revue' FROM again; COMMIT",
               true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(putFile(sound));
        testsupport::WriteRaw(path(), c.since);
        const Keys current = keys(QStringLiteral("lines"),
                                  {QStringLiteral("numex"), QStringLiteral("jocod"),
                                   QStringLiteral("pinum"), QStringLiteral("eclib")});
        ASSERT_EQ(leaves(QStringLiteral("lines"))[6], leaf);
        ASSERT_NO_FATAL_FAILURE(putPage(leaf, older));

        const RepairReport report = repair();
        const RepairedTable &done = report.tables[1];
        EXPECT_EQ(keys(QStringLiteral("lines"), {QStringLiteral("numex"), QStringLiteral("jocod"),
                                                 QStringLiteral("pinum"), QStringLiteral("eclib")}),
                  current);
        EXPECT_EQ(done.recovered, current.size());
        EXPECT_EQ(done.duplicates, 0);
        EXPECT_TRUE(done.witnessed.isEmpty());
        QList<qint64> stale;
        for (const WitnessedRow &w : done.stale) {
            stale << w.rowid;
            EXPECT_EQ(w.fields.value(QStringLiteral("pinum")),
                      lines[w.rowid].value(QStringLiteral("pinum")));
        }
        EXPECT_EQ(stale, changed);
        EXPECT_TRUE(done.RowsLost());
        expectChecksWhole();
    }
}

// Every line deleted since an older copy of their one leaf was left on disk: the indexes, whole
// and empty, name none of its rows, which are set aside rather than brought back.
TEST_F(RepairWitnessTest, AnOlderCopyOfALeafBringsNothingBackOnceEveryLineIsDeleted)
{
    QFile::remove(path());
    Database::Create(path(), {Chart(), Lines()})->Close();
    testsupport::WriteRaw(path(),
                          "INSERT INTO lines (numex, jocod, pinum, ecdat, numcp, eclib) VALUES "
                          "(1, 'RC', 1, '2026-11-05', '512100', 'Honoraires'), "
                          "(1, 'RC', 2, '2026-11-05', '706100', 'Honoraires'), "
                          "(1, 'RC', 3, '2026-11-05', '706200', 'Honoraires')");
    const int root = testsupport::RootPage(path(), QStringLiteral("lines"));
    const QByteArray older = testsupport::PageBytes(path(), root);
    testsupport::WriteRaw(path(), "DELETE FROM lines");
    ASSERT_NO_FATAL_FAILURE(putPage(root, older));

    const RepairReport report = repair();
    const RepairedTable &done = report.tables[1];
    EXPECT_EQ(done.recovered, 0);
    EXPECT_EQ(done.stale.size(), 3);
    EXPECT_TRUE(done.RowsLost());
    EXPECT_TRUE(keys(QStringLiteral("lines"), {QStringLiteral("pinum")}).isEmpty());
    expectChecksWhole();
}

// The pieces of a leaf's lines renumbered in place, and the leaf's older self and its current
// self both on disk, one where the leaf lies and the other over another leaf: the rows the
// entries vouch for are kept whichever copy the tree reaches, and the other leaf's rows, lost,
// are told.
TEST_F(RepairWitnessTest, OfTwoCopiesOfALeafTheWitnessedOneIsKept)
{
    const QList<int> all = leaves(QStringLiteral("lines"));
    const int leaf = all[3], other = all[9];
    const QByteArray older = testsupport::PageBytes(path(), leaf);
    QStringList ids;
    for (const qint64 id : rowsOn(leaf))
        ids << QString::number(id);
    testsupport::WriteRaw(path(), "UPDATE lines SET pinum = pinum + 1000000 WHERE tavrid IN ("
                                      + ids.join(',').toUtf8() + ")");
    ASSERT_EQ(leaves(QStringLiteral("lines")), all) << "renumbered in place";
    const QByteArray current = testsupport::PageBytes(path(), leaf);
    const QByteArray sound = fileBytes();
    const Keys renumbered = keys(QStringLiteral("lines"), {QStringLiteral("pinum")});
    const QSet<qint64> lost = rowsOn(other);
    struct Case {
        const char *what;
        QByteArray atLeaf, atOther;
    };
    for (const Case &c : {Case{"the current copy where the leaf lies", current, older},
                          Case{"the older copy where the leaf lies", older, current}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(putFile(sound));
        ASSERT_NO_FATAL_FAILURE(putPage(leaf, c.atLeaf));
        ASSERT_NO_FATAL_FAILURE(putPage(other, c.atOther));

        const RepairReport report = repair();
        Keys expected = renumbered;
        for (const qint64 id : lost)
            expected.remove(id);
        EXPECT_EQ(keys(QStringLiteral("lines"), {QStringLiteral("pinum")}), expected);
        EXPECT_EQ(report.tables[1].recovered, expected.size());
        const QMap<qint64, WitnessedRow> told = witnessed(report.tables[1]);
        EXPECT_EQ(QSet<qint64>(told.keyBegin(), told.keyEnd()), lost);
    }
}

// A row whose entry one index lost, the index still reading whole: the chart's only index may
// have lost that one entry, the lines' other indexes still name the row. Neither is set aside.
TEST_F(RepairWitnessTest, ARowAnIndexLostIsKept)
{
    const QByteArray sound = fileBytes();
    for (const auto &[index, t, rowid] :
         {std::tuple{"chart01", 0, 150}, std::tuple{"lines01", 1, 1500}}) {
        SCOPED_TRACE(index);
        ASSERT_NO_FATAL_FAILURE(putFile(sound));
        testsupport::IndexLosingRow(path(), QLatin1String(index), rowid);

        const RepairReport report = repair();
        EXPECT_TRUE(report.tables[t].stale.isEmpty());
        EXPECT_EQ(report.tables[0].recovered, Accounts);
        EXPECT_EQ(report.tables[1].recovered, LineCount);
        EXPECT_EQ(keys(QStringLiteral("lines"), {QStringLiteral("pinum")}).size(), LineCount);
    }
}

}   // namespace
