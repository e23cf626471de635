// Repair of files made to harm it: sizes and counts far beyond what the file holds, statements
// that never end, lists of thousands of tables. Each is repaired or refused, told, within a
// memory the file's own size bounds.
#include "db_fixture.h"
#include "platform/repair/file_pages.h"
#include "platform/repair/repair.h"
#include "support/crafted_files.h"
#include "support/damaged_files.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace dbtest;
using testsupport::crafted::Varint;

namespace {

TableDef Notes()
{
    return TableDef{QStringLiteral("notes"), {{QStringLiteral("body"), FieldKind::Memo}}, {}};
}

// Runs `run` with the address space of the process limited to what it maps now and `room`
// bytes more, so that an allocation a file's declared size asks for fails instead of passing
// unseen; with `heapOnly`, its data (heap and stacks, not the files it maps nor the room
// reserved for threads' heaps) limited so. The address sanitizer maps far more than any limit: it
// runs unlimited there.
void WithinMemory(qint64 room, const std::function<void()> &run, bool heapOnly = false)
{
#if defined(__SANITIZE_ADDRESS__)
    (void)room;
    (void)heapOnly;
    run();
#else
    const int resource = heapOnly ? RLIMIT_DATA : RLIMIT_AS;
    rlimit old{};
    ASSERT_EQ(getrlimit(resource, &old), 0);
    // The program's size and its data, in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    const QList<QByteArray> counts = statm.readAll().split(' ');
    ASSERT_GE(counts.size(), 6);
    const qint64 mapped = counts[heapOnly ? 5 : 0].toLongLong() * sysconf(_SC_PAGESIZE);
    rlimit tight{rlim_t(mapped + room), old.rlim_max};
    ASSERT_EQ(setrlimit(resource, &tight), 0);
    try {
        run();
    } catch (...) {
        setrlimit(resource, &old);
        throw;
    }
    setrlimit(resource, &old);
#endif
}

class HostileFile : public DbTest {
protected:
    static constexpr int Page = 4096;

    // Notes "first", eight megabytes of zeros (a chain of about two thousand overflow pages),
    // and "last", on the table's one leaf.
    void SetUp() override
    {
        Database::Create(path(), {Notes()})->Close();
        testsupport::WriteRaw(path(),
                              "INSERT INTO notes (body) VALUES ('first');"
                              "INSERT INTO notes (body) VALUES (CAST(zeroblob(8000000) AS TEXT));"
                              "INSERT INTO notes (body) VALUES ('last');");
        leaf = testsupport::RootPage(path(), QStringLiteral("notes"));
        ASSERT_EQ(testsupport::PageSize(path()), Page);
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sound = f.readAll();
        ASSERT_EQ(uchar(sound[at(4)]), 3);   // three cells
        // The long row's cell: its pointer, and where its payload size, its record and its
        // overflow pointer lie.
        const int cell = (uchar(sound[at(10)]) << 8) | uchar(sound[at(11)]);
        bigCell = at(cell);
        payload = 0;
        qint64 i = bigCell;
        for (; uchar(sound[i]) & 0x80; ++i)
            payload = (payload << 7) | (uchar(sound[i]) & 0x7f);
        payload = (payload << 7) | uchar(sound[i++]);
        ASSERT_EQ(uchar(sound[i]), 2);   // its row id
        record = i + 1;
        local = 489;   // the least a cell keeps on its page at this size: its local part here
        firstOverflow = sound.mid(record + local, 4);
    }

    qint64 at(int offset) const { return qint64(leaf - 1) * Page + offset; }

    void put(qint64 offset, const QByteArray &content) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        f.write(content);
    }

    int leaf = 0;
    QByteArray sound;
    qint64 bigCell = 0, record = 0, payload = 0, local = 0;
    QByteArray firstOverflow;
};

// A payload declared far larger than its chain (the cell the pointer left is found again whole),
// and a record header as long as its eight megabytes (the row is not kept): the repair never
// takes more memory than the file is large.
TEST_F(HostileFile, DeclaredSizesNeverTakeMoreMemoryThanTheFileHolds)
{
    ASSERT_GT(payload, 8000000);
    struct Case {
        const char *what;
        std::function<void()> make;
        qint64 kept;
    };
    const Case cases[] = {
        {"a payload of two gigabytes",
         [this] {
             // A payload whose cell keeps the least on its page, leading to the real chain.
             const qint64 claimed = 2147482088;
             put(at(1000),
                 Varint(claimed) + Varint(2) + QByteArray(int(local), 'x') + firstOverflow);
             put(at(10), QByteArray("\x03\xe8", 2));
         },
         3},
        {"a record header as long as its payload",
         [this] {
             QByteArray header = Varint(quint64(payload)).rightJustified(4, char(0x80));
             header[3] = char(header[3] & 0x7f);
             put(record, header + QByteArray(int(local) - 4, '\0'));
         },
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        c.make();
        WithinMemory(256LL << 20, [this, &c] {
            try {
                const RepairReport report = RepairDatabase(path(), {Notes()});
                ASSERT_EQ(report.tables.size(), 1);
                EXPECT_EQ(report.tables[0].recovered, c.kept);
                EXPECT_EQ(report.RowsLost(), c.kept < 3);
                QFile::remove(report.damagedPath);
            } catch (const RepairFailure &failure) {
                ADD_FAILURE() << "refused: " << failure.what();
            }
        });
        auto db = Database::Open(path());
        auto rs = db->OpenTable(QStringLiteral("notes"));
        QStringList bodies;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            bodies << rs->Text(QStringLiteral("body")).left(5);
        EXPECT_EQ(bodies.first(), QStringLiteral("first"));
        EXPECT_EQ(bodies.last(), QStringLiteral("last"));
        EXPECT_EQ(bodies.size(), c.kept);
    }
}

// A list of thousands of tables the program does not have: their pages are looked at once each,
// their rows set aside, and the program's own table comes back whole.
TEST_F(HostileFile, AListOfThousandsOfTablesIsReadOnce)
{
    QByteArray sql = "BEGIN;";
    for (int i = 0; i < 3000; ++i)
        sql += "CREATE TABLE stranger" + QByteArray::number(i) + " (a INTEGER);"
               + "INSERT INTO stranger" + QByteArray::number(i) + " VALUES (1);";
    sql += "COMMIT;";
    testsupport::WriteRaw(path(), sql);
    WithinMemory(256LL << 20, [this] {
        const RepairReport report = RepairDatabase(path(), {Notes()});
        ASSERT_EQ(report.tables.size(), 1);
        EXPECT_EQ(report.tables[0].recovered, 3);
        EXPECT_FALSE(report.tables[0].RowsLost());
        EXPECT_EQ(report.unplaced, 3000);
    });
}

// Thousands of cells, on leaves no tree reaches, that all lead to one long overflow chain: the
// chain is walked a few times, not once per cell, and the repair ends in time linear in the
// file's size (walked once per cell, it would copy some thirty gigabytes).
TEST_F(HostileFile, CellsSharingAChainWalkItAFewTimes)
{
    constexpr int Chain = 1000;
    constexpr int Leaves = 1000;
    const qint64 first = sound.size() / Page + 1;   // the chain's first page
    QByteArray tail;
    tail.reserve(qint64(Chain + Leaves) * Page);
    for (int i = 0; i < Chain; ++i) {
        QByteArray page(Page, '\0');
        const quint32 next = i + 1 < Chain ? quint32(first + i + 1) : 0;
        page.replace(0, 4,
                     QByteArray::fromHex(QByteArray::number(next, 16).rightJustified(8, '0')));
        tail += page;
    }
    // A cell whose payload needs the whole chain, and keeps the least on its page.
    const QByteArray chainStart = QByteArray::fromHex(
        QByteArray::number(quint32(first), 16).rightJustified(8, '0'));
    const QByteArray cell = Varint(489 + qint64(Chain) * (Page - 4)) + Varint(1)
                            + QByteArray(489, '\0') + chainStart;
    for (int i = 0; i < Leaves; ++i) {
        // A leaf of one cell whose pointer is lost: its whole area is looked through.
        QByteArray page = QByteArray::fromHex("0d00000001000a000000") + QByteArray(Page - 10, '\0');
        for (int at = 10; at + cell.size() <= Page; at += int(cell.size()))
            page.replace(at, cell.size(), cell);
        tail += page;
    }
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(tail);
    }
    WithinMemory(256LL << 20, [this] {
        const RepairReport report = RepairDatabase(path(), {Notes()});
        ASSERT_EQ(report.tables.size(), 1);
        EXPECT_EQ(report.tables[0].recovered, 3);
        EXPECT_FALSE(report.tables[0].RowsLost());
    });
}

}   // namespace

// Files made to cost the repair as much as they can for their size: each is repaired or refused
// for want of rows, within a memory its size bounds, never for want of memory.
class CraftedFile : public DbTest {
protected:
    // Lines with a unique key on their first four fields and an index on the year alone, and
    // the years.
    static QList<TableDef> Schema()
    {
        const QString numex = QStringLiteral("numex"), jocod = QStringLiteral("jocod"),
                      pinum = QStringLiteral("pinum"), brnum = QStringLiteral("brnum");
        return {TableDef{QStringLiteral("lines"),
                         {{numex, FieldKind::Integer},
                          {jocod, FieldKind::Text, 2},
                          {pinum, FieldKind::Integer},
                          {brnum, FieldKind::Integer},
                          {QStringLiteral("ecdat"), FieldKind::Date},
                          {QStringLiteral("eclib"), FieldKind::Text, 30},
                          {QStringLiteral("ecmon"), FieldKind::Num2}},
                         {{QStringLiteral("lines01"), {numex, jocod, pinum, brnum}, true},
                          {QStringLiteral("lines02"), {numex}}}},
                TableDef{QStringLiteral("years"),
                         {{numex, FieldKind::Integer}, {QStringLiteral("start"), FieldKind::Date}},
                         {{QStringLiteral("years01"), {numex}, true}}}};
    }

    // The repair's report, or none when it was refused for want of rows.
    std::optional<RepairReport> repairWithin(qint64 room, bool heapOnly = false)
    {
        std::optional<RepairReport> report;
        WithinMemory(
            room,
            [&] {
                try {
                    report = RepairDatabase(path(), Schema());
                } catch (const RepairFailure &failure) {
                    EXPECT_EQ(failure.step, RepairStep::NothingRecovered) << failure.what();
                }
            },
            heapOnly);
        return report;
    }

    // The lines as a repair that must not be refused told them.
    RepairedTable repairedLines()
    {
        const std::optional<RepairReport> report = repairWithin(300LL << 20);
        EXPECT_TRUE(report) << "refused";
        return report ? report->tables[0] : RepairedTable{};
    }
};

// Trees whose interior pages point to themselves thousands of times, one table's or every
// table's: each page is read a few times, not once per pointer per level.
TEST_F(CraftedFile, TreesPointingToThemselvesAreReadOnce)
{
    for (const auto &[what, write] :
         {std::pair{"the lines' tree", &testsupport::crafted::WriteSelfPointingTree},
          std::pair{"every tree", &testsupport::crafted::WriteEveryTreeSelfPointing}}) {
        SCOPED_TRACE(what);
        write(path(), 3LL << 20, Schema());
        const std::optional<RepairReport> report = repairWithin(300LL << 20);
        if (report) {
            EXPECT_EQ(report->tables[0].recovered, 0);
            EXPECT_TRUE(report->RowsLost());
            QFile::remove(report->damagedPath);
        }
    }
}

// Interior pages whose every pointer leads to one of a few leaves, whose rows none of those
// pointers allow, at the program's pages and at the largest: each page is read a few times for
// each tree, not once for each pointer.
TEST_F(CraftedFile, LeavesManyPointersLeadToAreReadOncePerTree)
{
    // Pages asked for, by page of the file: each tree's walk, the leaves placed, the witnesses.
    constexpr qint64 MostAsked = 8;
    for (const int page : {4096, 65536}) {
        SCOPED_TRACE(page);
        testsupport::crafted::WriteFanInTree(path(), 2LL << 20, Schema(), page);
        const qint64 pages = QFileInfo(path()).size() / page;
        const qint64 asked = qint64(pages::Image::PagesRead());
        const std::optional<RepairReport> report = repairWithin(300LL << 20);
        EXPECT_LE(qint64(pages::Image::PagesRead()) - asked, MostAsked * pages);
        if (report) {
            EXPECT_EQ(report->tables[0].recovered, 0);
            QFile::remove(report->damagedPath);
        }
    }
}

// Leaves of tiny rows that all hold one unique key: one is written, every other one counted as
// set aside, none held with all its fields. The file's indexes, whole and empty, name no row:
// the one written is set aside in its turn, as a row of no line the file last held.
TEST_F(CraftedFile, RowsMeetingOneKeyAreCountedNotHeld)
{
    const qint64 rows = testsupport::crafted::WriteTinyRowLeaves(path(), 4LL << 20, Schema());
    ASSERT_GT(rows, 200000);
    const RepairedTable lines = repairedLines();
    EXPECT_EQ(lines.recovered, 0);
    EXPECT_EQ(lines.stale.size(), 1);
    EXPECT_EQ(lines.duplicates, rows - 1);
    EXPECT_TRUE(lines.RowsLost());
}

// The rows set aside for a key they meet are held in no more memory than the file is large:
// held past it, the repair runs out of the heap it is given, the file's size and the engine's
// working room. (The rows are packed about as small as the file stores them: a room of twice
// the file would hold them all, bound or no bound.)
TEST_F(CraftedFile, RowsSetAsideWeighNoMoreThanTheFile)
{
    constexpr qint64 Bytes = 16LL << 20;
    const qint64 rows = testsupport::crafted::WriteTinyRowLeaves(path(), Bytes, Schema());
    ASSERT_GT(rows, 900000);
    const std::optional<RepairReport> report = repairWithin(Bytes + (24LL << 20), true);
    ASSERT_TRUE(report) << "refused";
    EXPECT_EQ(report->tables[0].duplicates, rows - 1);
}

// Index pages no tree reaches, of entries of rows no page holds: every row is counted as told,
// the rows told kept in memory are few. Where every page gives the same rows, each row told has
// an entry on every page: its entries are read back in the file's order, one for each index,
// so that the file is read through a few times, not once per row.
TEST_F(CraftedFile, EntriesOfRowsNoPageHoldsAreCounted)
{
    struct Case {
        const char *what;
        qint64 (*write)(const QString &, qint64, const QList<TableDef> &);
        qint64 leastEntries;
        qint64 told;   // 0: one for each entry; else the row ids of a page
    };
    const Case cases[] = {
        {"entries of distinct rows", &testsupport::crafted::WriteOrphanIndexPages, 300000, 0},
        {"the same rows on every page", &testsupport::crafted::WriteOrphanLeavesOfSameRows, 300000,
         468},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 entries = c.write(path(), 4LL << 20, Schema());
        ASSERT_GT(entries, c.leastEntries);
        const qint64 filePages = QFileInfo(path()).size() / 4096;
        const qint64 readBefore = qint64(pages::Image::PagesRead());
        const RepairedTable lines = repairedLines();
        const qint64 read = qint64(pages::Image::PagesRead()) - readBefore;
        EXPECT_EQ(lines.recovered, 0);
        EXPECT_EQ(lines.witnessedCount, c.told ? c.told : entries);
        EXPECT_LE(lines.witnessed.size(), WitnessedKept);
        EXPECT_LE(read, 8 * filePages) << filePages << " pages";
    }
}
