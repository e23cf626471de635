// Piece numbers after the file lost writes: the years' page found as it was before the last
// expense pieces, alone or with the lines of those pieces lost too, and a counter at its largest.
// Each dossier is opened by the program, a piece saved, the totals recalculated and a piece saved
// again: each number is above every number the dossier gave, or the save is refused.
#include "app/database_open.h"
#include "app/recalc.h"
#include "app/state.h"
#include "app/totals.h"
#include "entry/piece_save.h"
#include "judged_repair.h"
#include "older_pages.h"
#include "platform/db/damage_mark.h"
#include "refdata/fiscal_years.h"
#include "support/act_faults.h"
#include "support/app_fixture.h"

#include <QDir>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {

using namespace testsupport;

constexpr int Pieces = 240;   // a year: 120 expense pieces, then 5 more in year 2 (the act)

class PieceNumbers : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        platform::hooks().today = [] { return QDate(2013, 12, 20); };
    }

    QString file() const { return Base(QStringLiteral("D1/tavcptdb.mdb")); }

    // A piece of two lines of `journal` in December of year 2, saved as the voucher entry saves
    // it; its number, or none when the save was refused.
    std::optional<int> savePiece(const QString &journal = QStringLiteral("DP"))
    {
        app::AppState &s = app::St();
        s.RsExo->SetIndex(QStringLiteral("exo01"));
        s.RsExo->Seek(QStringLiteral("="), {2});
        s.CurrentFiscalYear = 2;
        s.JournalCode = journal;
        s.EntryMonth = 12;
        s.EntryYear = 2013;
        entry::PieceBoxes boxes;
        boxes.day = QStringLiteral("20");
        boxes.label = QStringLiteral("ACHAT");
        boxes.payment = QStringLiteral("1");
        boxes.places[0] = {QStringLiteral("606100"), QStringLiteral("12.00"), QStringLiteral("0")};
        boxes.places[1] = {QStringLiteral("512100"), QStringLiteral("0"), QStringLiteral("12.00")};
        const std::optional<int> number = app::NextPieceNumber();
        if (!number)
            return std::nullopt;
        entry::WritePiece(boxes, *number, true);
        return number;
    }
};

// The last number of `journal` in year 2 the dossier `path` gave: its counter, or its lines'
// highest.
qint64 GivenNumbers(const QString &path, const QByteArray &journal)
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    platform::db::RegisterCollation(db);
    sqlite3_stmt *query = nullptr;
    const QByteArray counter = journal == "DP" ? "pinumd" : "pinumr";
    sqlite3_prepare_v2(db,
                       "SELECT max((SELECT " + counter
                           + " FROM exo WHERE numex = 2), (SELECT max(pinum) FROM ecr WHERE "
                             "numex = 2 AND jocod = '"
                           + journal + "'))",
                       -1, &query, nullptr);
    const qint64 given = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return given;
}

TEST_F(PieceNumbers, ANewPieceTakesANumberAboveEveryNumberGiven)
{
    const SoundFile &older = CachedDossier(Pieces);
    QTemporaryDir folder;
    const QString actedPath = folder.filePath(QStringLiteral("acted.mdb"));
    // The last act: five expense pieces saved in year 2, numbered 121 to 125.
    ASSERT_NO_FATAL_FAILURE(MakeActed(older, DossierActs(Pieces / 2).last(), actedPath));
    const SoundFile acted(actedPath);
    const int given = GivenNumbers(actedPath, "DP");
    ASSERT_EQ(given, Pieces / 2 + 5);

    const int size = acted.PageSize();
    const qint64 yearsAt = qint64(acted.Root(QStringLiteral("exo")) - 1) * size;
    const QByteArray olderYears = older.Bytes().mid(yearsAt, size);
    ASSERT_NE(olderYears, acted.Bytes().mid(yearsAt, size));
    const QList<DamageCase> olderLines = OlderLeaves(older, acted);
    ASSERT_FALSE(olderLines.isEmpty());
    // The lines' leaves the act wrote, which hold the new pieces.
    QList<int> newLeaves;
    for (const int page : acted.PagesOf(QStringLiteral("ecr"), PageRole::TableLeaf)) {
        const qint64 at = qint64(page - 1) * size;
        if (older.Bytes().mid(at, size) != acted.Bytes().mid(at, size))
            newLeaves << page;
    }

    struct Case {
        QString what;
        std::function<void(QByteArray &)> make;
        bool repaired;              // the engine's checks find it damaged
        std::optional<int> first;   // the first piece's number; none: refused
    };
    const auto olderYearsPage = [=](QByteArray &b) { b.replace(yearsAt, size, olderYears); };
    QList<Case> cases{
        {QStringLiteral("the years' page as it was before"), olderYearsPage, false, given + 1}};
    for (const DamageCase &lines : olderLines)
        cases << Case{QStringLiteral("the years' page and %1").arg(lines.what),
                      [=](QByteArray &b) {
                          olderYearsPage(b);
                          lines.make(b);
                      },
                      true, given + 1};
    // The lines' leaves of the new pieces unreadable, their index entries whole.
    for (const int page : newLeaves)
        cases << Case{
            QStringLiteral("the years' page as it was before, lines leaf %1 lost").arg(page),
            [=](QByteArray &b) {
                olderYearsPage(b);
                b.replace(qint64(page - 1) * size, size, QByteArray(size, char(0xA5)));
            },
            true, given + 1};
    // A hand raised the counter to its largest.
    const int largest = std::numeric_limits<int>::max();
    cases << Case{QStringLiteral("the expense counter at its largest"), {}, false, std::nullopt};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        QByteArray bytes = acted.Bytes();
        if (c.make)
            c.make(bytes);
        WriteFile(file(), bytes);
        if (!c.make)
            WriteRaw(file(),
                     "UPDATE exo SET pinumd = " + QByteArray::number(largest) + " WHERE numex = 2");
        // As the check made while it was open leaves a damaged file.
        if (c.repaired)
            platform::db::MarkDamaged(file());
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(messages.size(), c.repaired ? 2 : 0)
            << messages.join(QLatin1Char('\n')).toStdString();

        if (!c.first) {
            EXPECT_EQ(savePiece(), std::nullopt);
            EXPECT_TRUE(app::RecalculateTotals());
            EXPECT_EQ(savePiece(), std::nullopt);
            EXPECT_EQ(app::St().RsExo->Int(QStringLiteral("pinumd")), largest);
            app::CloseDossierDatabase();
            continue;
        }
        EXPECT_EQ(savePiece(), c.first);
        EXPECT_TRUE(app::RecalculateTotals());
        EXPECT_EQ(savePiece(), *c.first + 1);
        EXPECT_EQ(app::St().RsExo->Int(QStringLiteral("pinumd")), *c.first + 1);
        app::CloseDossierDatabase();
        EXPECT_EQ(GivenNumbers(file(), "DP"), *c.first + 1);
        // A lost leaf leaves pieces short of a line, which the repair names.
        if (!c.repaired) {
            EXPECT_EQ(BookFaults(file()), QStringList());
        }
    }
}

// One index entry of a line, its piece number changed by one bit (60 read as 124), while the
// line's record and its other entries say 60: that entry alone is the damaged witness. The
// counter is not raised, the notice names no piece 124, and the next piece takes the number
// after the journal's last; whichever of the three indexes that hold the number lost it.
TEST_F(PieceNumbers, OneContradictedEntryRaisesNoCounterAndNamesNoPiece)
{
    const SoundFile &sound = CachedDossier(Pieces);
    const int given = int(GivenNumbers(sound.Path(), "DP"));
    ASSERT_EQ(given, Pieces / 2);
    const QMap<qint64, QString> line = SelectedRows(
        sound.Path(), "SELECT rowid, pinum FROM ecr WHERE numex = 2 AND hex(jocod) = '4450' "
                      "AND pinum = 60 AND brnum = 1");
    ASSERT_EQ(line.size(), 1);
    const qint64 rowid = line.firstKey();
    struct Case {
        QString index;
        int pinumAt;   // the number's place among the entry's values
    };
    for (const Case &c : {Case{QStringLiteral("ecr01"), 2}, Case{QStringLiteral("ecr02"), 3},
                          Case{QStringLiteral("ecr03"), 4}}) {
        SCOPED_TRACE(c.index.toStdString());
        QByteArray bytes = sound.Bytes();
        const QList<SoundCell> &entries = sound.Cells().value(c.index);
        const auto entry = std::find_if(entries.cbegin(), entries.cend(),
                                        [rowid](const SoundCell &e) { return e.rowid == rowid; });
        ASSERT_NE(entry, entries.cend());
        const ByteSpan number = entry->values.value(c.pinumAt);
        ASSERT_EQ(number.to - number.from, 1);
        ASSERT_EQ(bytes[number.from], char(60));
        bytes[number.from] = char(124);

        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        WriteFile(file(), bytes);
        platform::db::MarkDamaged(file());
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        for (const QString &m : std::as_const(messages))
            EXPECT_FALSE(m.contains(QStringLiteral("124"))) << m.toStdString();
        EXPECT_EQ(app::St().RsExo->Int(QStringLiteral("pinumd")), given);
        EXPECT_EQ(savePiece(), given + 1);
        EXPECT_TRUE(app::RecalculateTotals());
        EXPECT_EQ(savePiece(), given + 2);
        app::CloseDossierDatabase();
    }
}

// Receipts written after the years' page and the lines' index pages were last written: their
// lines, whole on disk but named by no entry, are set aside as an older copy and their pieces
// named; their numbers are never given again, by the next receipts piece, after the totals are
// recalculated, or by the one after.
TEST_F(PieceNumbers, ReceiptsSetAsideKeepTheirNumbers)
{
    const SoundFile &older = CachedDossier(Pieces);
    const int before = int(GivenNumbers(older.Path(), "RC"));
    QTemporaryDir folder;
    const QString actedPath = folder.filePath(QStringLiteral("acted.mdb"));
    const QByteArray next = QByteArray::number(before + 1);
    const DossierAct imported{
        "three receipts pieces",
        "INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, jomois, eclib, "
        "ecmon, ecsdc, refpi, mp, datpi, opdat, bval, datval, bbanq, banqd, banqt, numr) SELECT "
        "numex, jocod, pinum + "
            + next
            + " - 1, brnum, numcp, ecdat, ecday, joan, jomois, "
              "'Importée', ecmon, ecsdc, refpi, mp, datpi, opdat, bval, datval, bbanq, banqd, "
              "banqt, "
              "numr FROM ecr WHERE numex = 2 AND jocod = 'RC' AND pinum <= 3; UPDATE exo SET "
              "pinumr = "
              "pinumr + 3 WHERE numex = 2"};
    ASSERT_NO_FATAL_FAILURE(MakeActed(older, imported, actedPath));
    const SoundFile acted(actedPath);
    const int given = int(GivenNumbers(actedPath, "RC"));
    ASSERT_EQ(given, before + 3);

    const int size = acted.PageSize();
    const qint64 yearsAt = qint64(acted.Root(QStringLiteral("exo")) - 1) * size;
    const QByteArray olderYears = older.Bytes().mid(yearsAt, size);
    const DamageCase olderIndexes = OlderIndexPages(
        older, acted, QStringLiteral("ecr"),
        {QStringLiteral("ecr01"), QStringLiteral("ecr02"), QStringLiteral("ecr03"),
         QStringLiteral("ecr04"), QStringLiteral("ecr05"), QStringLiteral("ecr06")});
    struct Case {
        QString what;
        bool olderYears;
    };
    for (const Case &c : {Case{olderIndexes.what, false},
                          Case{QStringLiteral("the years' page and ") + olderIndexes.what, true}}) {
        SCOPED_TRACE(c.what.toStdString());
        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        QByteArray bytes = acted.Bytes();
        olderIndexes.make(bytes);
        if (c.olderYears)
            bytes.replace(yearsAt, size, olderYears);
        WriteFile(file(), bytes);
        platform::db::MarkDamaged(file());
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        EXPECT_EQ(savePiece(QStringLiteral("RC")), given + 1);
        EXPECT_TRUE(app::RecalculateTotals());
        EXPECT_EQ(savePiece(QStringLiteral("RC")), given + 2);
        EXPECT_EQ(app::St().RsExo->Int(QStringLiteral("pinumr")), given + 2);
        app::CloseDossierDatabase();
    }
}

// Year 2's row lost with the lines of its last expense pieces, their index entries whole: the
// year is told lost, and once created again its counter starts above the numbers its lost lines
// bore, which the repaired file alone no longer holds.
TEST_F(PieceNumbers, AYearCreatedAgainStartsAboveItsLostLinesNumbers)
{
    const SoundFile &sound = CachedDossier(Pieces);
    const int given = int(GivenNumbers(sound.Path(), "DP"));
    ASSERT_EQ(given, Pieces / 2);
    QByteArray bytes = sound.Bytes();
    const auto unreadable = [&bytes](const SoundCell &cell) {
        for (const ByteSpan &span : cell.spans)
            bytes.replace(span.from, span.to - span.from, QByteArray(span.to - span.from, '\0'));
    };
    const QMap<qint64, QString> year = SelectedRows(sound.Path(), "SELECT rowid, numex FROM exo "
                                                                  "WHERE numex = 2");
    const QMap<qint64, QString> last = SelectedRows(
        sound.Path(), "SELECT rowid, pinum FROM ecr WHERE numex = 2 AND hex(jocod) = '4450' "
                      "AND pinum > "
                          + QByteArray::number(given - 10));
    ASSERT_EQ(year.size(), 1);
    ASSERT_EQ(last.size(), 20);
    for (const SoundCell &cell : sound.Cells().value(QStringLiteral("exo")))
        if (year.contains(cell.rowid))
            unreadable(cell);
    for (const SoundCell &cell : sound.Cells().value(QStringLiteral("ecr")))
        if (last.contains(cell.rowid))
            unreadable(cell);
    WriteFile(file(), bytes);
    platform::db::MarkDamaged(file());
    ASSERT_TRUE(app::OpenDossierDatabase());
    app::St().RsExo->SetIndex(QStringLiteral("exo01"));
    app::St().RsExo->Seek(QStringLiteral("="), {2});
    ASSERT_TRUE(app::St().RsExo->NoMatch());

    refdata::FiscalYearInput again;
    again.label = QStringLiteral("2013");
    again.startMonth = again.endMonth = QStringLiteral("1");
    again.endMonth = QStringLiteral("12");
    again.startYear = again.endYear = QStringLiteral("2013");
    ASSERT_TRUE(refdata::CheckFiscalYear(again, 0).isEmpty());
    refdata::SaveFiscalYear(again, 0);
    EXPECT_EQ(savePiece(), given + 1);
    EXPECT_TRUE(app::RecalculateTotals());
    EXPECT_EQ(savePiece(), given + 2);
    app::CloseDossierDatabase();
    // The numbers kept beside the file have served.
    EXPECT_FALSE(QFileInfo::exists(file() + QStringLiteral(".numeros-exercices-perdus")));
}

}   // namespace
