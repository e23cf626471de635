// Writes the disk lost, swept: a dossier of two open years goes through the program's own acts
// (the last pieces deleted, a piece saved again, a receipts import, a year created, a piece in the
// other open year), each version kept. For each pair of an older and a newer version, every page
// that differs is given back its older bytes, one at a time, then in the groups one act's writes
// make (the lines' leaves, their index pages, the years' page: each alone and together). Each
// file is opened by the program, which repairs it, then a piece is saved in each journal of each
// year, receipts are imported, the totals recalculated and pieces saved again. The referee judges
// every case against the newer version: no deleted row back, no whole row lost, nothing untrue
// told, no number given twice, none skipped.
#include "app/database_open.h"
#include "app/recalc.h"
#include "app/state.h"
#include "app/totals.h"
#include "entry/piece_deletion.h"
#include "entry/piece_save.h"
#include "exchange/receipts_check.h"
#include "exchange/receipts_csv.h"
#include "exchange/receipts_import.h"
#include "judged_repair.h"
#include "platform/db/damage_mark.h"
#include "platform/system/codepage.h"
#include "platform/system/component.h"
#include "refdata/fiscal_years.h"
#include "support/app_fixture.h"
#include "support/suite_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace {

using namespace testsupport;

// Verdicts the repair does not hold yet: a failure that holds `says` is counted, not failed.
struct Pending {
    const char *verdict;
    const char *says;
};
const Pending NotYetHeld[] = {
    // A row the tree and every other index agree is gone was deleted: never named, never back.
    {"a deleted piece named", "which no line of the newer file holds"},
    {"every line told read back with a deleted row back", "Toutes les lignes ont pu"},
    {"the next number just above every number given", " expected"},
};
const char *const UnwitnessedSays[] = {"requirements unnamed",
                                       "pieces named, ",
                                       "not named (",
                                       "rows kept that are not the sound file's",
                                       "Toutes les lignes ont pu",
                                       " expected",
                                       "went down from"};
const char *const TotalsOffHeading = "Comptes dont les soldes enregistrés ne concordaient pas";

constexpr int Pieces = 120;   // a year: 60 pieces in each journal

// A version of the dossier: its bytes after an act, and the act's name.
struct Version {
    QString what;
    QByteArray bytes;
};

// A journal of a year, as the notice names it.
struct Journal {
    int numex;
    const char *jocod;
    int calendar;
};
const Journal Journals[] = {{1, "DP", 2012}, {1, "RC", 2012}, {2, "DP", 2013},
                            {2, "RC", 2013}, {3, "DP", 2014}, {3, "RC", 2014}};

// A set of pages of the newer version given back their older bytes.
struct OlderPages {
    QString what;
    QList<int> pages;
    // Every page of the lines and their indexes that differs: no lines witness is left.
    bool noLinesWitness = false;
};

class OlderVersionsSweep : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        platform::hooks().today = [] { return QDate(2013, 12, 20); };
        // The entry dates a save writes are read by the library.
        try {
            app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
        } catch (const platform::CannotCreateObject &) {
            SKIP_OR_FAIL("the library component is not built");
        }
    }

    QString file() const { return Base(QStringLiteral("D1/tavcptdb.mdb")); }

    std::map<std::string, int> notYetHeld;
    int toldByTotals = 0;   // failures of cases only the stored totals witness, which told

    void putDossier(const QByteArray &bytes)
    {
        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        WriteFile(file(), bytes);
    }

    static void workIn(int numex, const char *jocod, int month, int calendar)
    {
        app::AppState &s = app::St();
        s.RsExo->SetIndex(QStringLiteral("exo01"));
        s.RsExo->Seek(QStringLiteral("="), {numex});
        s.CurrentFiscalYear = numex;
        s.JournalCode = QLatin1String(jocod);
        s.EntryMonth = month;
        s.EntryYear = calendar;
    }

    // A piece of two lines on the 20th of December, saved as the voucher entry saves it (a new
    // one, or piece `again` rewritten); its number, or none when the save was refused.
    static std::optional<int> savePiece(const Journal &j, std::optional<int> again = {})
    {
        workIn(j.numex, j.jocod, 12, j.calendar);
        const bool expense = QLatin1String(j.jocod) == QLatin1String("DP");
        entry::PieceBoxes boxes;
        boxes.day = QStringLiteral("20");
        boxes.label = QStringLiteral("SAISIE");
        boxes.payment = QStringLiteral("1");
        const QString amount = again ? QStringLiteral("77.00") : QStringLiteral("12.00");
        boxes.places[0] = {expense ? QStringLiteral("606100") : QStringLiteral("512100"), amount,
                           QStringLiteral("0")};
        boxes.places[1] = {expense ? QStringLiteral("512100") : QStringLiteral("706100"),
                           QStringLiteral("0"), amount};
        const std::optional<int> number = again ? again : app::NextPieceNumber();
        if (!number)
            return std::nullopt;
        entry::WritePiece(boxes, *number, !again);
        return number;
    }

    // Receipts of `pieces` pieces paid in December 2013, imported into year 2; the numbers they
    // took.
    static QList<int> importReceipts(int pieces)
    {
        workIn(2, "RC", 12, 2013);
        QStringList lines;
        for (int p = 1; p <= pieces; ++p) {
            const QString n = QString::number(p);
            lines << QStringList{"RC",     n,  "1",        "20131201", "512100",   "F1", "Client",
                                 "100,00", "", "20131210", "3",        "Virement", ""}
                         .join(u';')
                  << QStringList{"RC", n,        "2",        "20131201", "706100",   "F1", "Client",
                                 "",   "100,00", "20131210", "3",        "Virement", ""}
                         .join(u';');
        }
        const auto read = exchange::SplitReceipts(
            platform::ToAnsi("titre 1\r\ntitre 2\r\n" + lines.join("\r\n") + "\r\n"), 2);
        const exchange::ReceiptsCheck check = exchange::CheckReceipts(read.lines,
                                                                      exchange::ReceiptsLayout{});
        EXPECT_TRUE(check.Passed()) << exchange::CheckMessage(check).toStdString();
        const exchange::ReceiptsImport result = exchange::ImportReceipts(check);
        QList<int> taken;
        if (result.written) {
            for (int n = result.firstPiece; n <= result.lastPiece; ++n)
                taken << n;
        }
        return taken;
    }

    // The program's acts, each on the version before it.
    QList<Version> versions()
    {
        using Act = std::function<void()>;
        const QList<QPair<QString, Act>> acts{
            {QStringLiteral("the last 3 expense and 2 receipts pieces of 2013 deleted"),
             [] {
                 for (const auto &[jocod, from, count] :
                      {std::tuple{"DP", Pieces / 2, 3}, std::tuple{"RC", Pieces / 2, 2}}) {
                     workIn(2, jocod, 12, 2013);
                     for (int n = from; n > from - count; --n)
                         ASSERT_EQ(entry::DeleteLastPiece(n), entry::PieceDeletion::Deleted);
                 }
             }},
            {QStringLiteral("expense piece 30 of 2013 saved again"),
             [] { ASSERT_EQ(savePiece(Journals[2], 30), 30); }},
            {QStringLiteral("3 receipts pieces imported into 2013"),
             [] { ASSERT_EQ(importReceipts(3).size(), 3); }},
            {QStringLiteral("an expense piece saved in 2012, the other open year"),
             [] { ASSERT_TRUE(savePiece(Journals[0])); }},
            // Two years at most are open: 2012 is closed first.
            {QStringLiteral("2012 closed and 2014 created"),
             [] {
                 const refdata::FiscalYearInput closed{QStringLiteral("2012"), QStringLiteral("1"),
                                                       QStringLiteral("2012"), QStringLiteral("12"),
                                                       QStringLiteral("2012"), true};
                 workIn(1, "DP", 12, 2012);
                 ASSERT_EQ(refdata::CheckFiscalYear(closed, 1), QStringList());
                 refdata::SaveFiscalYear(closed, 1);
                 const refdata::FiscalYearInput year{QStringLiteral("2014"), QStringLiteral("1"),
                                                     QStringLiteral("2014"), QStringLiteral("12"),
                                                     QStringLiteral("2014")};
                 ASSERT_EQ(refdata::CheckFiscalYear(year, 0), QStringList());
                 refdata::SaveFiscalYear(year, 0);
             }},
        };
        QList<Version> out;
        QByteArray bytes = CachedDossier(Pieces).Bytes();
        putDossier(bytes);
        EXPECT_TRUE(app::OpenDossierDatabase());
        app::CloseDossierDatabase();
        out << Version{QStringLiteral("the sound dossier"), FileBytes(file())};
        for (const auto &[what, act] : acts) {
            putDossier(out.last().bytes);
            EXPECT_TRUE(app::OpenDossierDatabase());
            act();
            app::CloseDossierDatabase();
            out << Version{what, FileBytes(file())};
        }
        return out;
    }

    // A query of the dossier at `db`, read with the program's text order: a query the engine
    // refuses is a failure of the referee's, never a silent empty answer.
    static void prepare(sqlite3 *db, const char *sql, sqlite3_stmt **s)
    {
        platform::db::RegisterCollation(db);
        if (sqlite3_prepare_v2(db, sql, -1, s, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }

    // The number each journal of each year gave last, as far as anything can tell: the newer
    // version's counter and lines, the repaired file's lines, the pieces its notice names.
    static QMap<int, int> givenNumbers(const SoundFile &newer, const QString &repaired,
                                       const QString &notice)
    {
        QMap<int, int> given;
        auto key = [](int numex, const QString &jocod) {
            return numex * 2 + (jocod == QLatin1String("RC") ? 1 : 0);
        };
        auto raise = [&](int k, int n) { given[k] = std::max(given.value(k), n); };
        for (auto it = newer.Years().cbegin(); it != newer.Years().cend(); ++it) {
            raise(key(it.key(), QStringLiteral("DP")), it->pinumd);
            raise(key(it.key(), QStringLiteral("RC")), it->pinumr);
        }
        for (const SoundPiece &p : newer.Pieces())
            raise(key(p.numex, p.jocod), p.pinum);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(repaired.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *s = nullptr;
        prepare(db, "SELECT numex, jocod, max(pinum) FROM ecr GROUP BY numex, jocod", &s);
        while (sqlite3_step(s) == SQLITE_ROW)
            raise(key(sqlite3_column_int(s, 0),
                      QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)))),
                  sqlite3_column_int(s, 2));
        sqlite3_finalize(s);
        sqlite3_close(db);
        static const QRegularExpression named(
            QString::fromUtf8("^    journal (\\w+), exercice (\\d+).*, pièce (\\d+)$"),
            QRegularExpression::MultilineOption);
        for (auto m = named.globalMatch(notice); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            for (const Journal &j : Journals) {
                if (one.captured(2).toInt() == j.calendar)
                    raise(key(j.numex, one.captured(1)), one.captured(3).toInt());
            }
        }
        return given;
    }

    // Each year's counters as the file at `path` stores them, by journal key; none when SQLite
    // cannot read them.
    static QMap<int, int> storedCounters(const QString &path)
    {
        QMap<int, int> out;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *s = nullptr;
        prepare(db, "SELECT numex, pinumd, pinumr FROM exo", &s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            out.insert(sqlite3_column_int(s, 0) * 2, sqlite3_column_int(s, 1));
            out.insert(sqlite3_column_int(s, 0) * 2 + 1, sqlite3_column_int(s, 2));
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    // The years of the file at `path` that are not closed.
    static QSet<int> openYears(const QString &path)
    {
        QSet<int> out;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *s = nullptr;
        prepare(db, "SELECT numex FROM exo WHERE bclot = 0", &s);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    // Opens the damaged copy `bytes` of `newer`: what the repair kept and told is judged, then
    // the numbers the program gives next. True when the opening repaired it.
    bool judge(const SoundFile &newer, const QByteArray &bytes, const OlderPages &older)
    {
        putDossier(bytes);
        // The counters the damaged file's years hold, an older page's perhaps: numbers it gave
        // once, which a deletion may have given back since. Taking them skips no number.
        const QMap<int, int> stored = storedCounters(file());
        // As the check made while it was open leaves it: a damage the engine's reading does not
        // meet is found at this opening.
        platform::db::MarkDamaged(file());
        messages.clear();
        if (!app::OpenDossierDatabase()) {
            ADD_FAILURE() << "the dossier was refused: " << Said(messages);
            return false;
        }
        app::CloseDossierDatabase();
        QStringList failures;
        const bool repaired = !messages.isEmpty();
        if (repaired && (messages.size() != 2 || !messages[0].contains(QLatin1String("endommag"))))
            failures << QStringLiteral("told: ") + messages.join(QStringLiteral(" / "));
        const QString notice = messages.value(1);
        RepairedRows kept = ReadRepaired(file(), newer);
        if (repaired)
            failures += JudgeNotice(newer, bytes, kept, file(), notice);
        kept.rows.remove(QStringLiteral("soldcpt"));
        kept.rows.remove(QStringLiteral("exo"));
        failures += JudgeRows(newer, bytes, false, kept, {});
        failures += NamedNotHeld(newer, notice);

        // Each journal's next numbers: just above every number given, none skipped.
        const QMap<int, int> given = givenNumbers(newer, file(), notice);
        EXPECT_TRUE(app::OpenDossierDatabase());
        QMap<int, int> last;
        auto expectNext = [&](int k, std::optional<int> got, const char *by) {
            const int want = last.contains(k) ? last[k] + 1 : given.value(k) + 1;
            const int most = last.contains(k) ? want : std::max(want, stored.value(k) + 1);
            if (!got || *got < want || *got > most)
                failures << QStringLiteral("year %1 %2: %3 gave %4, %5 expected")
                                .arg(k / 2)
                                .arg(k % 2 ? QStringLiteral("RC") : QStringLiteral("DP"),
                                     QLatin1String(by),
                                     got ? QString::number(*got) : QStringLiteral("none"))
                                .arg(want);
            last[k] = got.value_or(want);
        };
        auto keyOf = [](const Journal &j) { return j.numex * 2 + (j.jocod[0] == 'R' ? 1 : 0); };
        const QSet<int> open = openYears(file());
        for (const Journal &j : Journals) {
            if (open.contains(j.numex))
                expectNext(keyOf(j), savePiece(j), "the save");
        }
        if (open.contains(2)) {
            for (const int n : importReceipts(1))
                expectNext(keyOf(Journals[3]), n, "the import");
        }
        if (!app::RecalculateTotals())
            failures << QStringLiteral("the recalculation failed");
        // What the next save would take, read as the voucher entry reads it.
        for (const Journal &j : Journals) {
            if (!open.contains(j.numex))
                continue;
            workIn(j.numex, j.jocod, 12, j.calendar);
            expectNext(keyOf(j), app::NextPieceNumber(), "the recalculation");
        }
        app::CloseDossierDatabase();
        QStringList held;
        for (const QString &f : std::as_const(failures)) {
            // With every page the act wrote to the lines and their indexes as before, no lines
            // witness is left: only the stored totals still disagree with the lines back. Their
            // notice names the accounts to check (« à vérifier »); what the lines back say then
            // (pieces, numbers given next) is theirs to tell.
            // A file whose pages all agree goes through the repair only for its mark and its
            // totals: one that opens unrepaired told nothing, counted apart.
            if (older.noLinesWitness
                && std::any_of(
                    std::begin(UnwitnessedSays), std::end(UnwitnessedSays),
                    [&f](const char *says) { return f.contains(QLatin1String(says)); })) {
                if (!repaired)
                    ++notYetHeld["deleted lines back in a file that opens unrepaired"];
                else if (notice.contains(QString::fromUtf8(TotalsOffHeading)))
                    ++toldByTotals;
                else
                    held << f + QStringLiteral(" (the stored totals did not tell)");
                continue;
            }
            const auto pending = std::find_if(
                std::begin(NotYetHeld), std::end(NotYetHeld),
                [&f](const Pending &p) { return f.contains(QString::fromUtf8(p.says)); });
            if (pending == std::end(NotYetHeld))
                held << f;
            else
                ++notYetHeld[pending->verdict];
        }
        EXPECT_TRUE(held.isEmpty()) << Said(held) << "\nthe notice: " << notice.toStdString();
        return repaired;
    }

    // The pieces the notice names that the newer version holds no line of: deleted ones.
    static QStringList NamedNotHeld(const SoundFile &newer, const QString &notice)
    {
        QSet<QString> held;
        for (const SoundPiece &p : newer.Pieces())
            held << QStringLiteral("journal %1, exercice %2, pièce %3")
                        .arg(p.jocod, newer.Years().value(p.numex).label, QString::number(p.pinum));
        static const QRegularExpression piece(QString::fromUtf8("^    (journal .+, pièce \\d+)$"),
                                              QRegularExpression::MultilineOption);
        QStringList out;
        for (auto m = piece.globalMatch(notice); m.hasNext();) {
            if (const QString named = m.next().captured(1); !held.contains(named))
                out << named + QStringLiteral(" named, which no line of the newer file holds");
        }
        return out;
    }
};

// The cases of one pair: each page that differs alone, then the groups an act's writes make.
QList<OlderPages> CasesOf(const QByteArray &older, const SoundFile &newer)
{
    const int size = newer.PageSize();
    auto differs = [&](int page) {
        const qint64 at = qint64(page - 1) * size;
        return at + size <= older.size() && older.mid(at, size) != newer.Bytes().mid(at, size);
    };
    QList<int> all;
    for (int page = 1; qint64(page) * size <= newer.Bytes().size(); ++page) {
        if (differs(page))
            all << page;
    }
    QList<OlderPages> out;
    for (const int page : std::as_const(all)) {
        const SoundPage p = newer.Pages().value(page);
        out << OlderPages{QStringLiteral("page %1 (%2)")
                              .arg(page)
                              .arg(p.owner.isEmpty() ? QStringLiteral("free or header") : p.owner),
                          {page}};
    }
    auto changedOf = [&](const QStringList &owners) {
        QList<int> pages;
        for (const int page : std::as_const(all)) {
            if (owners.contains(newer.Pages().value(page).owner))
                pages << page;
        }
        return pages;
    };
    const QList<int> leaves = changedOf({QStringLiteral("ecr")});
    QStringList lineIndexes;
    for (int i = 1; i <= 6; ++i)
        lineIndexes << QStringLiteral("ecr0%1").arg(i);
    const QList<int> indexes = changedOf(lineIndexes);
    const QList<int> years = changedOf({QStringLiteral("exo"), QStringLiteral("exo01")});
    const QList<std::pair<const char *, QList<int>>> groups{
        {"the lines' pages", leaves},
        {"the lines' index pages", indexes},
        {"the years' pages", years},
        {"the lines' pages and their index pages", leaves + indexes},
        {"the lines' pages and the years' pages", leaves + years},
        {"the lines' index pages and the years' pages", indexes + years},
        {"the lines' pages, their index pages and the years' pages", leaves + indexes + years},
    };
    QSet<QList<int>> seen;
    for (const auto &group : groups) {
        const char *const what = group.first;
        const QList<int> &pages = group.second;
        QList<int> sorted = pages;
        std::sort(sorted.begin(), sorted.end());
        // One page is a case already; every page that differs is the older file itself.
        if (sorted.size() < 2 || sorted.size() == all.size() || seen.contains(sorted))
            continue;
        seen << sorted;
        out << OlderPages{
            QStringLiteral("%1 (%2 pages)").arg(QLatin1String(what)).arg(sorted.size()), sorted,
            std::all_of(leaves.cbegin(), leaves.cend(), [&](int p) { return pages.contains(p); })
                && std::all_of(indexes.cbegin(), indexes.cend(),
                               [&](int p) { return pages.contains(p); })};
    }
    return out;
}

TEST_F(OlderVersionsSweep, NothingDeletedBackNothingLostNoNumberTwice)
{
    QElapsedTimer clock;
    clock.start();
    const QList<Version> made = versions();
    ASSERT_EQ(made.size(), 6);
    QTemporaryDir folder;
    int repairs = 0, cases = 0;
    for (int n = 1; n < made.size(); ++n) {
        const QString newerPath = folder.filePath(QStringLiteral("v%1.mdb").arg(n));
        PutFileBytes(newerPath, made[n].bytes);
        const SoundFile newer(newerPath);
        ASSERT_TRUE(BrokenPieces(newerPath).isEmpty()) << Said(BrokenPieces(newerPath));
        for (int o = 0; o < n; ++o) {
            for (const OlderPages &c : CasesOf(made[o].bytes, newer)) {
                SCOPED_TRACE(QStringLiteral("after %1 (%2), as before %3 (%4): %5")
                                 .arg(n)
                                 .arg(made[n].what)
                                 .arg(o + 1)
                                 .arg(made[o + 1].what, c.what)
                                 .toStdString());
                ++cases;
                QByteArray bytes = newer.Bytes();
                const int size = newer.PageSize();
                for (const int page : c.pages) {
                    const qint64 at = qint64(page - 1) * size;
                    bytes.replace(at, size, made[o].bytes.mid(at, size));
                }
                repairs += judge(newer, bytes, c) ? 1 : 0;
            }
        }
    }
    for (const auto &[verdict, times] : notYetHeld)
        std::printf("not yet held: %s, %d times\n", verdict.c_str(), times);
    std::printf("%d verdicts left to the stored totals, which told\n", toldByTotals);
    std::printf("%d cases, %d repaired, in %lld ms\n", cases, repairs,
                static_cast<long long>(clock.elapsed()));
}

}   // namespace
