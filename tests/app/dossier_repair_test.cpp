// A dossier of two busy years damaged page by page and opened: its repair keeps every line and
// account still whole on disk, tells in the user's words what was kept and which pieces to check,
// rebuilds the totals from what was kept, and never lowers a piece counter.
#include "app/database_notices.h"
#include "app/database_open.h"
#include "app/recalc.h"
#include "app/repaired_dossier.h"
#include "app/state.h"
#include "platform/db/damage_mark.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/damaged_files.h"
#include "support/dossier_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <functional>

namespace {

using app::St;
using platform::db::Recordset;

const char *const DossierDamaged =
    "la base de données tavcptdb.mdb a été endommagée: le logiciel va essayer de la réparer";

class DossierRepair : public testsupport::AppFixture {
protected:
    static constexpr int PiecesPerYear = 240;

    // Two years, each with pieces of both journals: 960 lines, so that the lines and the chart
    // of 109 accounts each have an inner root page over their leaves.
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        for (int year = 1; year <= 2; ++year) {
            testsupport::YearSpec y;
            y.numex = year;
            y.lib = QString::number(2011 + year);
            y.And = y.anf = 2011 + year;
            testsupport::AddYear(*St().RsExo, y);
            testsupport::WorkIn(year);
            for (int n = 1; n <= PiecesPerYear; ++n) {
                testsupport::PieceSpec p;
                p.numex = year;
                p.jocod = n % 2 ? QStringLiteral("DP") : QStringLiteral("RC");
                p.ecdat = QDate(2011 + year, 1 + n % 12, 1 + n % 28);
                p.eclib = QStringLiteral("Pièce %1").arg(n);
                const qint64 cents = 1000 + 37 * n;
                p.lines = n % 2 ? QList<testsupport::PieceLine>{{"606100", "D", cents},
                                                                {"512100", "C", cents}}
                                : QList<testsupport::PieceLine>{{"512100", "D", cents},
                                                                {"706100", "C", cents}};
                testsupport::AddPiece(p);
            }
        }
        pieceOf = linePieces();
        accounts = St().RsPlancpt->RecordCount();
        counters = yearCounters();
        totals = testsupport::TotalRows();
        app::CloseDossierDatabase();
        ASSERT_EQ(pieceOf.size(), 4 * PiecesPerYear);
        ASSERT_EQ(accounts, 109);
    }

    QString file() const { return Base(QStringLiteral("D1/tavcptdb.mdb")); }

    // Each line's piece, by the line's bookmark.
    static QMap<qint64, app::PieceToCheck> linePieces()
    {
        QMap<qint64, app::PieceToCheck> out;
        Recordset &ecr = *St().RsEcr;
        for (Recordset &line : ecr.Rows())
            out.insert(line.Bookmark(),
                       {line.Int(QStringLiteral("numex")), line.Text(QStringLiteral("jocod")),
                        line.Int(QStringLiteral("pinum"))});
        return out;
    }

    static QStringList yearCounters()
    {
        QStringList out;
        Recordset &exo = *St().RsExo;
        for (Recordset &year : exo.Rows())
            out << QStringLiteral("%1: DP %2, RC %3")
                       .arg(year.Int(QStringLiteral("numex")))
                       .arg(year.Int(QStringLiteral("pinumd")))
                       .arg(year.Int(QStringLiteral("pinumr")));
        return out;
    }

    QMap<qint64, app::PieceToCheck> pieceOf;
    qint64 accounts = 0;
    QStringList counters, totals;
};

TEST_F(DossierRepair, KeepsEveryWholeRowTellsWhatWasLostAndNeverLowersACounter)
{
    struct Damage {
        const char *what;
        std::function<void(const QString &)> make;
        std::function<QSet<qint64>(const QString &)> linesHit;   // before the damage
    };
    const int pageSize = testsupport::PageSize(file());
    auto leaves = [](const QString &f) {
        QList<int> out;
        for (const testsupport::TablePage &p : testsupport::PagesOf(f, QStringLiteral("ecr")))
            if (p.type == QLatin1String("leaf"))
                out << p.page;
        return out;
    };
    auto cellsOn = [](const QString &f, int page, int from, int to) {
        QSet<qint64> hit;
        for (const testsupport::LeafCell &c : testsupport::CellsOfLeaf(f, page)) {
            if (c.from < to && from < c.to)
                hit << c.rowid;
        }
        return hit;
    };
    const Damage damages[] = {
        {"the chart's root page",
         [](const QString &f) {
             testsupport::OverwritePage(f, testsupport::RootPage(f, "plancpt"));
         },
         [](const QString &) { return QSet<qint64>(); }},
        {"the lines' root page",
         [](const QString &f) { testsupport::OverwritePage(f, testsupport::RootPage(f, "ecr")); },
         [](const QString &) { return QSet<qint64>(); }},
        {"300 bytes inside a leaf of the lines",
         [&](const QString &f) {
             testsupport::Overwrite(f, qint64(leaves(f)[5] - 1) * pageSize + 1500, 300);
         },
         [&](const QString &f) { return cellsOn(f, leaves(f)[5], 1500, 1800); }},
        {"the file's header", [](const QString &f) { testsupport::Overwrite(f, 0, 100, 0); },
         [](const QString &) { return QSet<qint64>(); }},
        {"a leaf of the list of tables",
         [](const QString &f) {
             const QList<testsupport::TablePage> list = testsupport::PagesOf(
                 f, QStringLiteral("sqlite_schema"));
             ASSERT_GE(list.size(), 3);
             testsupport::OverwritePage(f, list.last().page);
         },
         [](const QString &) { return QSet<qint64>(); }},
        // The lines of the last pieces of year 2: without them, the recalculation would give
        // their numbers again.
        {"the last leaf of the lines",
         [&](const QString &f) { testsupport::OverwritePage(f, leaves(f).last()); },
         [&](const QString &f) { return cellsOn(f, leaves(f).last(), 0, 1 << 20); }},
    };
    const QByteArray sound = [this] {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        WriteFile(file(), sound);
        const QSet<qint64> hit = d.linesHit(file());
        d.make(file());
        messages.clear();

        ASSERT_TRUE(app::OpenDossierDatabase());
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
        const QString &told = messages[1];
        SCOPED_TRACE(told.toStdString());

        // Every line not hit is kept, with its row id; a hit one is kept whole or not at all.
        const QMap<qint64, app::PieceToCheck> kept = linePieces();
        for (auto it = pieceOf.cbegin(); it != pieceOf.cend(); ++it) {
            if (!hit.contains(it.key())) {
                ASSERT_TRUE(kept.contains(it.key())) << "line " << it.key();
            }
        }
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            ASSERT_EQ(pieceOf.value(it.key()), it.value()) << "line " << it.key();
        EXPECT_EQ(St().RsPlancpt->RecordCount(), accounts);
        EXPECT_EQ(yearCounters(), counters);

        // Every piece that lost a line is named, also one that lost them all (the file's own
        // indexes witness its lines), its year by its label: the first ones, and the count of
        // the others.
        QList<app::PieceToCheck> lost;
        for (auto it = pieceOf.cbegin(); it != pieceOf.cend(); ++it) {
            if (!kept.contains(it.key()) && !lost.contains(it.value()))
                lost << it.value();
        }
        std::sort(lost.begin(), lost.end());
        constexpr int Shown = 20;
        for (const app::PieceToCheck &p : lost.first(std::min<qsizetype>(lost.size(), Shown)))
            EXPECT_TRUE(told.contains(QStringLiteral("    journal %1, exercice %2, pièce %3\n")
                                          .arg(p.jocod)
                                          .arg(2011 + p.numex)
                                          .arg(p.pinum)));
        if (lost.size() > Shown) {
            EXPECT_TRUE(
                told.contains(QString::fromUtf8("    … et %1 autres\n").arg(lost.size() - Shown)));
        }
        if (kept.size() == pieceOf.size()) {
            EXPECT_TRUE(told.contains(QString::fromUtf8("Toutes les lignes ont pu être relues.")));
            EXPECT_EQ(testsupport::TotalRows(), totals);
        } else {
            EXPECT_TRUE(told.contains(
                QString::fromUtf8("    lignes d'écritures : %1 reprises").arg(kept.size())));
        }
        // The notice speaks of the user's rows, never of the tables' names, and the totals the
        // recalculation rebuilt are not lines lost.
        EXPECT_FALSE(told.contains(QStringLiteral("ecr :")));
        EXPECT_FALSE(told.contains(QStringLiteral("soldes des comptes :")));
        EXPECT_TRUE(told.contains(QString::fromUtf8("recalculés")));
        // The user's own recalculation afterwards gives no number again either.
        ASSERT_TRUE(app::RecalculateTotals());
        EXPECT_EQ(yearCounters(), counters);
        app::CloseDossierDatabase();
    }
}

}   // namespace

namespace {

// A repaired file that cannot be written for a cause that is not the disk's (its place is taken
// by a folder) stops the repair with the files as they were, and the notice does not blame the
// disk.
TEST_F(DossierRepair, ARebuildRefusedWithoutADiskCauseDoesNotBlameTheDisk)
{
    testsupport::OverwritePage(file(), testsupport::RootPage(file(), "ecr"));
    QDir().mkpath(file() + QStringLiteral(".repair/in-the-way"));
    messages.clear();
    EXPECT_FALSE(app::OpenDossierDatabase());
    EXPECT_EQ(messages,
              (QStringList{QString::fromUtf8(DossierDamaged),
                           app::RepairFailedNotice(file(), platform::db::RepairStep::Rebuild)}));
    EXPECT_FALSE(messages.last().contains(QStringLiteral("disque")));
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".damaged")));
}

}   // namespace

namespace {

// Each line's every value, by its bookmark.
QMap<qint64, QString> LineValues()
{
    const char *const names[] = {"numex", "jocod", "pinum",  "brnum", "numcp", "ecdat",
                                 "ecday", "joan",  "jomois", "eclib", "ecmon", "ecsdc",
                                 "refpi", "mp",    "datpi",  "opdat", "bval",  "datval",
                                 "bbanq", "banqd", "banqt",  "numr"};
    QMap<qint64, QString> out;
    for (Recordset &line : St().RsEcr->Rows()) {
        QStringList values;
        for (const char *name : names)
            values << line.Field(QLatin1String(name)).toString();
        out.insert(line.Bookmark(), values.join(QLatin1Char('|')));
    }
    return out;
}

// Bytes of a leaf overwritten with text: the cell whose end they cover still has its header,
// and its body reads as values of the right kinds. Its dates are no dates: it is not kept with
// values it never had.
TEST_F(DossierRepair, ALineWhoseBodyWasOverwrittenIsNotKeptWithOtherValues)
{
    ASSERT_TRUE(app::OpenDossierDatabase());
    const QMap<qint64, QString> before = LineValues();
    app::CloseDossierDatabase();
    QList<int> leaves;
    for (const testsupport::TablePage &p : testsupport::PagesOf(file(), QStringLiteral("ecr")))
        if (p.type == QLatin1String("leaf"))
            leaves << p.page;
    testsupport::Overwrite(file(), qint64(leaves[5] - 1) * testsupport::PageSize(file()) + 1500,
                           300, 'x');
    messages.clear();
    ASSERT_TRUE(app::OpenDossierDatabase());
    const QMap<qint64, QString> after = LineValues();
    EXPECT_LT(after.size(), before.size());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_EQ(it.value(), before.value(it.key())) << "line " << it.key();
}

}   // namespace

namespace {

// A line's value changed in its record only, by a stray write: its index entries, which all
// still give the old one, give it back to the line. Its piece is named, its year by its label,
// and the counter does not move for a number no witness vouches for.
TEST_F(DossierRepair, ALineChangedInItsRecordOnlyHasItsPiecesNamed)
{
    constexpr int Year = 2, Piece = 110, Raised = 125;   // both held in one byte of the record
    qint64 line = 0;
    for (auto it = pieceOf.cbegin(); it != pieceOf.cend() && line == 0; ++it) {
        if (it.value() == app::PieceToCheck{Year, QStringLiteral("DP"), Piece})
            line = it.key();
    }
    ASSERT_NE(line, 0);
    const QByteArray sound = [this] {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    struct Case {
        const char *what;
        int column;   // in the record: after the row id, the year, the journal, the piece...
    };
    const Case cases[] = {
        {"its piece number", 3},
        // Still a day of its year: only the indexes can tell.
        {"the last digit of its date", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &f : QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files))
            QFile::remove(Base(QStringLiteral("D1/")) + f);
        WriteFile(file(), sound);
        const testsupport::ValuePlace place = testsupport::PlaceOfValue(
            file(), QStringLiteral("ecr"), line, c.column);
        ASSERT_GT(place.size, 0);
        const char was = sound.at(place.offset + place.size - 1);
        const char now = c.column == 3 ? char(Raised) : was <= '1' ? char(was + 1) : char(was - 1);
        testsupport::Overwrite(file(), place.offset + place.size - 1, 1, now);
        ASSERT_TRUE(platform::db::MarkDamaged(file()));
        messages.clear();

        ASSERT_TRUE(app::OpenDossierDatabase());
        ASSERT_EQ(messages.size(), 2);
        const QString &told = messages[1];
        SCOPED_TRACE(told.toStdString());
        EXPECT_FALSE(told.contains(QString::fromUtf8("Toutes les lignes")));
        EXPECT_TRUE(told.contains(QString::fromUtf8("    journal DP, exercice %1, pièce %2\n")
                                      .arg(2011 + Year)
                                      .arg(Piece)));
        EXPECT_EQ(told.count(QStringLiteral("    journal ")), 1);
        EXPECT_EQ(linePieces(), pieceOf);
        // The 110th expense piece is the year's 219th.
        St().RsEcr->SetBookmark(line);
        EXPECT_EQ(St().RsEcr->Field(QStringLiteral("ecdat")).toDate(),
                  QDate(2011 + Year, 1 + 219 % 12, 1 + 219 % 28));
        EXPECT_EQ(yearCounters(), counters);
        EXPECT_EQ(testsupport::TotalRows(), totals);
        app::CloseDossierDatabase();
    }
}

// A leaf of the chart lost: the accounts lost are named by their numbers, in the order the
// chart held them.
TEST_F(DossierRepair, AccountsLostAreNamedByTheirNumbers)
{
    ASSERT_TRUE(app::OpenDossierDatabase());
    QMap<qint64, QString> numbers;
    for (Recordset &a : St().RsPlancpt->Rows())
        numbers.insert(a.Bookmark(), a.Text(QStringLiteral("numcp")));
    app::CloseDossierDatabase();
    QList<int> leaves;
    for (const testsupport::TablePage &p : testsupport::PagesOf(file(), QStringLiteral("plancpt")))
        if (p.type == QLatin1String("leaf"))
            leaves << p.page;
    ASSERT_GE(leaves.size(), 2);
    QStringList lost;
    for (const testsupport::LeafCell &c : testsupport::CellsOfLeaf(file(), leaves.first()))
        lost << numbers.value(c.rowid);
    testsupport::OverwritePage(file(), leaves.first());
    messages.clear();

    ASSERT_TRUE(app::OpenDossierDatabase());
    ASSERT_EQ(messages.size(), 2);
    const QString &told = messages[1];
    SCOPED_TRACE(told.toStdString());
    EXPECT_EQ(St().RsPlancpt->RecordCount(), accounts - lost.size());
    QString listed = QString::fromUtf8("Comptes du plan comptable perdus :\n");
    for (const QString &n : lost.first(std::min<qsizetype>(lost.size(), 20)))
        listed += QStringLiteral("    ") + n + QLatin1Char('\n');
    EXPECT_TRUE(told.contains(listed));
}

// A line and another holding the same place in its piece (its index lost the first one's entry,
// so that nothing stopped the second): one is kept, the other told as set aside for being a
// double, not as unreadable.
// A file an earlier check found damaged that its full check finds sound opens as it is while its
// stored totals agree with its lines. Where they do not (every write of an act lost but the
// totals', the lines an older copy), it goes through the repair, whose notice names the
// accounts to check. A file no check found damaged is not weighed at its opening.
TEST_F(DossierRepair, AMarkedSoundFileIsRepairedOnlyWhereItsTotalsDisagreeWithItsLines)
{
    struct Case {
        const char *what;
        bool marked, linesGone, repaired;
    };
    const Case cases[] = {
        {"marked, the totals agreeing", true, false, false},
        {"marked, a piece's lines gone and the totals left", true, true, true},
        {"not marked, a piece's lines gone and the totals left", false, true, false},
    };
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sound = f.readAll();
    f.close();
    const QString folder = Base(QStringLiteral("D1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + name);
        WriteFile(file(), sound);
        if (c.linesGone)
            testsupport::WriteRaw(
                file(), "DELETE FROM ecr WHERE numex = 2 AND jocod = 'DP' AND pinum = 120");
        if (c.marked)
            ASSERT_TRUE(platform::db::MarkDamaged(file()));
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        app::CloseDossierDatabase();
        EXPECT_EQ(QFileInfo::exists(file() + QStringLiteral(".damaged")), c.repaired);
        if (!c.repaired) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0], QString::fromUtf8(DossierDamaged));
        EXPECT_TRUE(messages[1].contains(
            QString::fromUtf8("Comptes dont les soldes enregistrés ne concordaient pas avec les "
                              "écritures conservées (ces écritures peuvent être une copie "
                              "ancienne, à vérifier) :\n    512100, exercice 2013\n    606100, "
                              "exercice 2013\n")))
            << messages[1].toStdString();
    }
}

TEST_F(DossierRepair, ALineSetAsideAsADoubleIsToldSo)
{
    const qint64 first = pieceOf.firstKey();
    testsupport::IndexLosingRow(file(), QStringLiteral("ecr01"), first);
    testsupport::WriteRaw(file(), QByteArrayLiteral("INSERT INTO ecr (numex, jocod, pinum, brnum, "
                                                    "numcp, ecmon, ecsdc) SELECT numex, jocod, "
                                                    "pinum, brnum, numcp, ecmon, ecsdc FROM ecr "
                                                    "WHERE tavrid = ")
                                      + QByteArray::number(first));
    ASSERT_TRUE(platform::db::MarkDamaged(file()));
    messages.clear();

    ASSERT_TRUE(app::OpenDossierDatabase());
    ASSERT_EQ(messages.size(), 2);
    const QString &told = messages[1];
    SCOPED_TRACE(told.toStdString());
    EXPECT_EQ(linePieces(), pieceOf);
    EXPECT_TRUE(told.contains(QString::fromUtf8("    lignes d'écritures : %1 reprises, 1 relue en "
                                                "double sur le disque et écartée\n")
                                  .arg(pieceOf.size())));
    EXPECT_FALSE(told.contains(QStringLiteral("illisible")));
    EXPECT_FALSE(told.contains(QString::fromUtf8("Toutes les lignes")));
}

// The page of the years lost: every line is kept, each year is named by its lines' dates and
// the user is told to create it again.
TEST_F(DossierRepair, YearsThatLostTheirRowsAreNamedByTheirLinesDates)
{
    ASSERT_TRUE(app::OpenDossierDatabase());
    QMap<qint64, std::pair<QDate, QDate>> spans;
    for (Recordset &l : St().RsEcr->Rows()) {
        const QDate d = l.Date(QStringLiteral("ecdat"));
        auto &[first, last] = spans[l.Int(QStringLiteral("numex"))];
        first = first.isValid() ? std::min(first, d) : d;
        last = last.isValid() ? std::max(last, d) : d;
    }
    app::CloseDossierDatabase();
    testsupport::OverwritePage(file(), testsupport::RootPage(file(), "exo"));
    messages.clear();

    ASSERT_TRUE(app::OpenDossierDatabase());
    ASSERT_EQ(messages.size(), 2);
    const QString &told = messages[1];
    SCOPED_TRACE(told.toStdString());
    EXPECT_EQ(St().RsEcr->RecordCount(), pieceOf.size());
    EXPECT_EQ(St().RsExo->RecordCount(), 0);
    EXPECT_FALSE(told.contains(QString::fromUtf8("Toutes les lignes")));
    EXPECT_TRUE(told.contains(QString::fromUtf8("Créez-les de nouveau")));
    ASSERT_EQ(spans.size(), 2);
    for (auto it = spans.cbegin(); it != spans.cend(); ++it) {
        const QString year = QString::fromUtf8("perdu (écritures du %1 au %2)")
                                 .arg(it->first.toString(QStringLiteral("dd/MM/yyyy")),
                                      it->second.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(told.contains(QStringLiteral("    exercice %1\n").arg(year)));
        if (it.key() == 1) {
            EXPECT_TRUE(told.contains(
                QString::fromUtf8("    journal DP, exercice %1, pièce 1\n").arg(year)));
        }
    }
}

// What the notice says of a report, in the user's words: numbers agreed, rows set aside as
// doubles told apart from unreadable ones, and a loss of every line or account told plainly.
TEST(RepairedNoticeWords, SaysWhatWasKeptAndLostInTheUsersWords)
{
    using platform::db::RepairedTable;
    using platform::db::RepairReport;
    auto table = [](const char *name, qint64 recovered, qint64 unreadable = 0,
                    qint64 duplicates = 0, bool pagesLost = false) {
        RepairedTable t;
        t.name = QLatin1String(name);
        t.recovered = recovered;
        t.unreadable = unreadable;
        t.duplicates = duplicates;
        t.pagesLost = pagesLost;
        return t;
    };
    auto report = [](QList<RepairedTable> tables, qint64 unplaced = 0) {
        RepairReport r;
        r.damagedPath = QStringLiteral("/d/tavcptdb.mdb.damaged");
        r.tables = std::move(tables);
        r.unplaced = unplaced;
        return r;
    };
    app::DossierFindings piece;
    piece.pieces << app::PieceToCheck{3, QStringLiteral("RC"), 12};
    piece.years.insert(3, QStringLiteral("2026"));
    app::DossierFindings pieceOfAClosedYear = piece;
    pieceOfAClosedYear.closedYears.insert(3);
    const char *const Reopen = "complétez-la. Un exercice clôturé se rouvre d'abord (« Choix de "
                               "l'exercice », « Modifier », décochez « Clôturé »). Ou restaurez";
    app::DossierFindings lostYear;
    lostYear.lostYears << app::LostYear{4, QDate(2024, 3, 5), QDate(2024, 11, 30)};
    app::DossierFindings lostAccount;
    lostAccount.accountsLost << QStringLiteral("606300");
    const char *const AllRead = "Toutes les lignes ont pu être relues.";
    const char *const Restore = "Restaurez votre dernière sauvegarde";
    struct Case {
        const char *what;
        RepairReport report;
        app::DossierFindings findings;
        QList<const char *> said, notSaid;
    };
    const Case cases[] = {
        {"nothing lost",
         report({table("ecr", 960), table("plancpt", 109)}),
         {},
         {AllRead},
         {Restore, "n'ont pas toutes"}},
        {"rows of no table",
         report({table("ecr", 960)}, 15),
         {},
         {"Des données n'ont pas toutes pu être relues.",
          "    15 enregistrements relus sur le disque n'ont pu être rattachés à aucune table et "
          "ont été écartés\n"},
         {AllRead}},
        {"one row of no table",
         report({table("ecr", 960)}, 1),
         {},
         {"    1 enregistrement relu sur le disque n'a pu être rattaché à aucune table et a été "
          "écarté\n"},
         {AllRead}},
        {"doubles set aside",
         report({table("ecr", 958, 0, 1), table("plancpt", 106, 2, 3)}),
         {},
         {"    lignes d'écritures : 958 reprises, 1 relue en double sur le disque et écartée\n",
          "    comptes du plan comptable : 106 repris, 2 relus sur le disque mais illisibles, 3 "
          "relus en double sur le disque et écartés\n"},
         {AllRead, "lignes d'écritures : 958 reprises, 1 relue sur le disque mais illisible"}},
        {"a piece the books do not vouch for",
         report({table("ecr", 960)}),
         piece,
         {"    journal RC, exercice 2026, pièce 12\n",
          "Vérifiez ces pièces avec vos justificatifs : ouvrez celle qui n'est plus équilibrée en "
          "modification depuis la saisie de son mois (menu Saisie, cochez « Visualiser les "
          "écritures validées », puis « modifier ») et complétez-la."},
         {AllRead, Reopen}},
        {"a piece of a closed year", report({table("ecr", 960)}), pieceOfAClosedYear, {Reopen}, {}},
        {"a year lost",
         report({table("ecr", 960)}),
         lostYear,
         {"    exercice perdu (écritures du 05/03/2024 au 30/11/2024)\n"},
         {AllRead}},
        {"an account lost",
         report({table("ecr", 960), table("plancpt", 108)}),
         lostAccount,
         {"Comptes du plan comptable perdus :\n    606300\n"},
         {AllRead}},
        {"every line lost",
         report({table("ecr", 0, 0, 0, true), table("plancpt", 109)}),
         {},
         {"Aucune ligne d'écritures n'a pu être reprise : elles sont toutes perdues.", Restore},
         {AllRead}},
        {"every line an older copy, set aside",
         [&] {
             RepairReport r = report({table("ecr", 0), table("plancpt", 109)});
             r.tables[0].stale << platform::db::WitnessedRow{1, {}, false};
             return r;
         }(),
         {},
         {"lignes d'écritures : 0 reprise, 1 relue sur le disque mais inconnue du reste du "
          "fichier (copie ancienne ?) et écartée"},
         {"toutes perdues", AllRead}},
        {"every account lost",
         report({table("ecr", 960), table("plancpt", 0, 4)}),
         {},
         {"Aucun compte du plan comptable n'a pu être repris : ils sont tous perdus.", Restore},
         {AllRead}},
        {"nothing kept",
         report({table("ecr", 0), table("plancpt", 0), table("exo", 0)}),
         {},
         {"Rien n'a pu être repris du fichier : toutes ses données sont perdues.", Restore},
         {AllRead}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString told = app::RepairedNotice(
            QStringLiteral("/d/tavcptdb.mdb"), c.report,
            app::TotalsAfterRepair{app::TotalsAfterRepair::Recalculated, {}}, true, c.findings);
        SCOPED_TRACE(told.toStdString());
        for (const char *text : c.said)
            EXPECT_TRUE(told.contains(QString::fromUtf8(text))) << text;
        for (const char *text : c.notSaid)
            EXPECT_FALSE(told.contains(QString::fromUtf8(text))) << text;
    }
}

}   // namespace

namespace {

// The repair holds the first rows its witnesses tell of each table and counts the others: the
// notice says how many more there are, never fewer than were told. Lines name no piece past
// those held, so their count is said instead.
TEST(RepairedNoticeWords, RowsToldPastThoseHeldAreCounted)
{
    using platform::db::RepairedTable;
    using platform::db::WitnessedRow;
    // `held` rows lost, told by the witnesses of `count` in all: lines of ten pieces, accounts
    // or payment means of their own numbers.
    auto told = [](const char *name, qint64 held, qint64 count) {
        RepairedTable t;
        t.name = QLatin1String(name);
        t.recovered = 10;
        t.witnessedCount = count;
        for (qint64 n = 1; n <= held; ++n) {
            WitnessedRow row{n, {}, false};
            if (t.Is(QLatin1String("ecr")))
                row.fields = {{QStringLiteral("numex"), 1},
                              {QStringLiteral("jocod"), QStringLiteral("DP")},
                              {QStringLiteral("pinum"), n % 10 + 1}};
            else if (t.Is(QLatin1String("plancpt")))
                row.fields = {{QStringLiteral("numcp"), QString::number(600000 + n)}};
            else
                row.fields = {{QStringLiteral("nor"), n}};
            t.witnessed << row;
        }
        return t;
    };
    const char *const LinesPast = "    … et les pièces de %1 autres lignes perdues ou qui ne "
                                  "concordent pas avec le reste du fichier\n";
    const char *const AccountsPast = "    … et %1 autres comptes perdus ou qui ne concordent pas "
                                     "avec le reste du fichier\n";
    const struct {
        const char *what;
        RepairedTable table;
        QString said;   // empty: nothing said past the list
        QString notSaid;
    } cases[] = {
        {"lines, all held", told("ecr", 1000, 1000), {}, QString::fromUtf8("… et")},
        {"lines, 500 past those held",
         told("ecr", 1000, 1500),
         QString::fromUtf8(LinesPast).arg(500),
         {}},
        {"lines, one past those held",
         told("ecr", 1000, 1001),
         QString::fromUtf8("    … et la pièce d'une autre ligne perdue ou qui ne concorde pas "
                           "avec le reste du fichier\n"),
         {}},
        {"lines of a report that counts none",
         told("ecr", 30, 0),
         {},
         QStringLiteral("autres lignes")},
        {"accounts, all held", told("plancpt", 1000, 1000),
         QString::fromUtf8("    … et 980 autres\n"), QStringLiteral("autres comptes")},
        {"accounts, 500 past those held",
         told("plancpt", 1000, 1500),
         QString::fromUtf8("    … et 980 autres\n") + QString::fromUtf8(AccountsPast).arg(500),
         {}},
        {"payment means, all held",
         told("Moyenpaiement", 1000, 1000),
         QString::fromUtf8("    … et 980 autres\n"),
         {}},
        {"payment means, 500 past those held",
         told("Moyenpaiement", 1000, 1500),
         QString::fromUtf8("    … et 1480 autres\n"),
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::db::RepairReport report;
        report.damagedPath = QStringLiteral("/d/tavcptdb.mdb.damaged");
        report.tables << c.table;
        app::DossierFindings findings;
        app::AddWitnessed(report, findings);
        const QString notice = app::RepairedNotice(
            QStringLiteral("/d/tavcptdb.mdb"), report,
            app::TotalsAfterRepair{app::TotalsAfterRepair::Recalculated, {}}, true, findings);
        SCOPED_TRACE(notice.toStdString());
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(notice.contains(c.said));
        }
        if (!c.notSaid.isEmpty()) {
            EXPECT_FALSE(notice.contains(c.notSaid));
        }
        EXPECT_FALSE(notice.contains(QString::fromUtf8("Toutes les lignes ont pu être relues")));
    }
}

// An account whole on disk that no entry of the chart's indexes names is set aside as an older
// copy; it may be one the user added since the indexes' last write: it is named.
TEST(RepairedNoticeWords, AccountsSetAsideAreNamed)
{
    platform::db::RepairedTable chart;
    chart.name = QStringLiteral("plancpt");
    chart.recovered = 108;
    chart.stale << platform::db::WitnessedRow{
        110, {{QStringLiteral("numcp"), QStringLiteral("606150")}}};
    platform::db::RepairReport report;
    report.damagedPath = QStringLiteral("/d/tavcptdb.mdb.damaged");
    report.tables << chart;
    app::DossierFindings findings;
    app::AddWitnessed(report, findings);
    EXPECT_EQ(findings.accountsSetAside, QStringList{QStringLiteral("606150")});
    EXPECT_TRUE(findings.accountsLost.isEmpty());
    const QString notice = app::RepairedNotice(
        QStringLiteral("/d/tavcptdb.mdb"), report,
        app::TotalsAfterRepair{app::TotalsAfterRepair::Recalculated, {}}, true, findings);
    EXPECT_TRUE(notice.contains(QString::fromUtf8(
        "Comptes du plan comptable relus sur le disque mais inconnus du reste du fichier (copie "
        "ancienne ?) et écartés :\n    606150\n")))
        << notice.toStdString();
}

// Values a file written past the program's rules made megabytes long, in lists of thousands:
// each is quoted at its field's length, each list names its first items and counts the others,
// and the whole notice stays short enough to show at once.
TEST(RepairedNoticeWords, HugeValuesAndListsAreCut)
{
    const QString huge(1 << 20, QLatin1Char('X'));
    platform::db::RepairedTable lines;
    lines.name = QStringLiteral("ecr");
    lines.recovered = 10;
    platform::db::RepairReport report;
    report.damagedPath = QStringLiteral("/d/tavcptdb.mdb.damaged");
    report.tables << lines;
    app::DossierFindings findings;
    // The lists share one copy of the value.
    for (int i = 0; i < 1000; ++i)
        findings.pieces << app::PieceToCheck{1, huge, i + 1};
    findings.years.insert(1, app::YearAsKnown(1, huge, 1, 2024, 12, 2024));
    findings.accountsLost = QStringList(1000, huge);
    findings.accountsChanged = QStringList(1000, huge);
    findings.rowsToCheck << app::DossierFindings::RowsToCheck{QStringLiteral("typecr"),
                                                              QStringList(1000, huge), 5};
    const QString notice = app::RepairedNotice(
        QStringLiteral("/d/tavcptdb.mdb"), report,
        app::TotalsAfterRepair{app::TotalsAfterRepair::Recalculated, {}}, true, findings);
    EXPECT_LT(notice.size(), 30000) << notice.left(2000).toStdString();
    EXPECT_TRUE(notice.contains(QString::fromUtf8("journal XX…, exercice ") + QString(30, 'X')
                                + QString::fromUtf8("…, pièce 1\n")))
        << notice.left(2000).toStdString();
    EXPECT_TRUE(notice.contains(QString::fromUtf8("    XXXXXXXXX…\n")));
    EXPECT_TRUE(notice.contains(QString::fromUtf8("    … et 980 autres\n")));
    EXPECT_TRUE(notice.contains(QString::fromUtf8("    … et 985 autres\n")));
}

}   // namespace
