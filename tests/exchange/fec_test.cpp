// The FEC file and its notice: amounts, the file of a small year byte for byte, the refusals,
// and the launch from the fiscal-year list with its SIREN check.
#include "app/window_registry.h"
#include "exchange/fec_file.h"
#include "exchange/fec_window.h"
#include "exchange/register_windows.h"
#include "platform/system/codepage.h"
#include "refdata/fiscal_year_list_window.h"
#include "refdata/fiscal_years.h"
#include "support/dossier_fixture.h"
#include "support/failing_rename.h"
#include "support/failing_sync.h"
#include "support/scripted_ui.h"
#include "support/unreadable_page.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

using app::St;
using testsupport::LineSpec;

TEST(FecAmountText, WholeCentsWithADecimalComma)
{
    const std::pair<qint64, const char *> cases[] = {{125000, "1250"},
                                                     {1250, "12,5"},
                                                     {307, "3,07"},
                                                     {75, ",75"},
                                                     {0, "0"},
                                                     {-1250, "-12,5"},
                                                     {100000000000, "1000000000"},
                                                     {5, ",05"}};
    for (const auto &[cents, text] : cases)
        EXPECT_EQ(exchange::FecAmountText(cents), QLatin1String(text)) << cents;
}

// "|", CR, LF and NUL would each break the file's fields or lines: each becomes a blank.
TEST(FecFieldText, SeparatorsLineEndsAndNulBecomeBlanks)
{
    const QString text = QStringLiteral("a|b\rc\nd") + QChar(0) + QStringLiteral("e");
    EXPECT_EQ(exchange::FecFieldText(text), QStringLiteral("a b c d e"));
}

class Fec : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        platform::hooks().today = [] { return QDate(2013, 2, 1); };
    }

    // A validated line of year 1.
    void Line(const char *jocod, int pinum, int brnum, const char *numcp, const char *side,
              qint64 cents, const QString &label = QStringLiteral("ACHAT"),
              const QString &ref = QStringLiteral("F12"), int mp = 4)
    {
        LineSpec l;
        l.jocod = QLatin1String(jocod);
        l.pinum = pinum;
        l.brnum = brnum;
        l.numcp = QLatin1String(numcp);
        l.ecsdc = QLatin1String(side);
        l.cents = cents;
        l.eclib = label;
        l.refpi = ref;
        l.mp = mp;
        l.ecdat = QDate(2012, 3, 5);
        l.datpi = QDate(2012, 3, 1);
        l.opdat = QDate(2012, 3, 6);
        l.bval = true;
        l.datval = QDate(2012, 4, 2);
        testsupport::AddLine(*St().RsEcr, l);
    }

    // The stamp of year 1 as stored, read afresh: bfec, and the name it gives.
    static std::pair<bool, QString> StoredStamp()
    {
        auto &exo = *St().RsExo;
        exo.Seek(QStringLiteral("="), {1});
        return {exo.Bool(QStringLiteral("bfec")), exo.Text(QStringLiteral("nomfic"))};
    }

    QByteArray Read(const QString &name) const
    {
        QFile f(Base(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    const QString fec = QStringLiteral("123456789FEC20121231.csv");
    const QString rme = QStringLiteral("123456789RME20121231.txt");
};

TEST_F(Fec, FileOfASmallYearByteForByte)
{
    Line("DP", 1, 1, "606100", "D", 1250, QStringLiteral("Eau | gaz\r\nmars"), QString());
    Line("DP", 1, 2, "445660", "D", 250, QStringLiteral("Eau | gaz\r\nmars"), QString());
    Line("DP", 1, 3, "512100", "C", 1500, QStringLiteral("Eau | gaz\r\nmars"), QString());
    Line("RC", 1, 1, "512100", "D", 10075, QStringLiteral("HONORAIRES"));
    Line("RC", 1, 2, "706100", "C", 10075, QStringLiteral("HONORAIRES"));
    Line("RC", 1, 3, "706200", "C", 0, QStringLiteral("HONORAIRES"));
    // A line of another year stays out.
    LineSpec other;
    other.numex = 2;
    testsupport::AddLine(*St().RsEcr, other);

    ASSERT_EQ(exchange::GenerateFec(1, fec, rme, false), exchange::FecOutcome::Written);

    const char *tail = "|20120402|||20120305|4||";
    QString expected = exchange::FecHeader() + "\r\n";
    const QStringList lines{
        QStringLiteral("DP|DEPENSES|1|20120306|606100|EAU, GAZ, ÉLECTRICITÉ|||D 1|20120301|"
                       "Eau   gaz  mars|12,5|||"),
        QStringLiteral("DP|DEPENSES|2|20120306|445660|TVA DÉDUCTIBLE BIENS, SERVICES|||D 1|"
                       "20120301|Eau   gaz  mars|2,5|||"),
        QStringLiteral("DP|DEPENSES|3|20120306|512100|BANQUE COMPTE PROFESSIONNEL|||D 1|"
                       "20120301|Eau   gaz  mars||15||"),
        QStringLiteral("RC|RECETTES|4|20120306|512100|BANQUE COMPTE PROFESSIONNEL|||F12|"
                       "20120301|HONORAIRES|100,75|||"),
        QStringLiteral("RC|RECETTES|5|20120306|706100|HONORAIRES|||F12|20120301|HONORAIRES||"
                       "100,75||"),
        QStringLiteral("RC|RECETTES|6|20120306|706200|RÉTROCESSIONS REÇUES|||F12|20120301|"
                       "HONORAIRES||0||"),
    };
    for (const QString &line : lines)
        expected += line + QLatin1String(tail) + "\r\n";
    EXPECT_EQ(Read(fec), platform::ToAnsi(expected));

    // The notice: its fixed lines, then the payment methods between fields 20 and 21.
    const QList<QByteArray> notice = Read(rme).split('\n');
    ASSERT_GT(notice.size(), 30);
    EXPECT_EQ(notice.first(),
              platform::ToAnsi("Le fichier " + fec + " a la structure suivante :\r"));
    EXPECT_EQ(notice.at(21),
              platform::ToAnsi("   20 - mode de règlement: code - 0 non retrouvé\r"));
    EXPECT_EQ(notice.at(22), QByteArray("       1 Carte Bancaire\r"));
    EXPECT_EQ(notice.at(31), platform::ToAnsi("   21 - nature opération à blanc: champ vide\r"));
    EXPECT_TRUE(Read(rme).endsWith("champ vide\r\n"));

    auto &exo = *St().RsExo;
    exo.SetBookmark(exo.Bookmark());
    EXPECT_TRUE(exo.Bool(QStringLiteral("bfec")));
    EXPECT_EQ(exo.Date(QStringLiteral("datfic")), QDate(2013, 2, 1));
    EXPECT_EQ(exo.Text(QStringLiteral("nomfic")), fec);
    EXPECT_FALSE(exo.Bool(QStringLiteral("bclot")));
}

TEST_F(Fec, MissingDatesAreWrittenAsTheEntryDate)
{
    LineSpec l;
    l.bval = true;
    l.datpi = testsupport::NoDate();
    l.opdat = QDate(1900, 1, 1);
    l.datval = testsupport::NoDate();
    l.refpi = QStringLiteral("R1");
    testsupport::AddLine(*St().RsEcr, l);
    const QStringList lines = exchange::FecLines(1);
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = lines.first().split(QLatin1Char('|'));
    ASSERT_EQ(fields.size(), 22);
    for (int field : {3, 9, 15, 18})
        EXPECT_EQ(fields.at(field), QStringLiteral("20120305")) << field;
}

// The entry keeps the account and the reference as typed: an account stored with a trailing
// blank goes out without it (and with its label), and a reference typed as blanks gives way to
// the proposed one, as an empty reference does.
TEST_F(Fec, AccountAndReferenceGoOutWithoutTheirBlanks)
{
    Line("DP", 7, 1, "606100", "D", 1500, QStringLiteral("ACHAT"), QStringLiteral("   "));
    Line("DP", 7, 2, "512100 ", "C", 1500, QStringLiteral("ACHAT"), QStringLiteral("F7"));
    const QStringList lines = exchange::FecLines(1);
    ASSERT_EQ(lines.size(), 2);
    const QList<QStringList> expected{
        {"606100", QStringLiteral("EAU, GAZ, ÉLECTRICITÉ"), "D 7"},
        {"512100", "BANQUE COMPTE PROFESSIONNEL", "F7"},
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('|'));
        ASSERT_EQ(fields.size(), 22) << i;
        EXPECT_EQ((QStringList{fields.at(4), fields.at(5), fields.at(8)}), expected.at(i)) << i;
    }
}

TEST_F(Fec, AYearWithoutLinesWritesAndStampsNothing)
{
    QFile old(Base(fec));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    LineSpec later;
    later.numex = 2;
    later.bval = true;
    testsupport::AddLine(*St().RsEcr, later);

    EXPECT_EQ(exchange::GenerateFec(1, fec, rme, true), exchange::FecOutcome::NoLines);
    EXPECT_EQ(Read(fec), QByteArray("earlier"));
    EXPECT_FALSE(QFile::exists(Base(rme)));
    EXPECT_FALSE(St().RsExo->Bool(QStringLiteral("bfec")));
    EXPECT_FALSE(St().RsExo->Bool(QStringLiteral("bclot")));
}

TEST_F(Fec, AFolderThatCannotBeWrittenLeavesTheYearUnstamped)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    QString error;
    EXPECT_EQ(exchange::GenerateFec(1, QStringLiteral("nofolder/") + fec, rme, true, &error),
              exchange::FecOutcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(St().RsExo->Bool(QStringLiteral("bfec")));
    EXPECT_FALSE(St().RsExo->Bool(QStringLiteral("bclot")));
}

// Under a failing disk what the user is told matches what is in place: a FEC file whose sync
// fails is not written (an earlier file of that name stays); a stamp the dossier does not keep
// takes the files back (the earlier file stands again) and says why; a stamp kept although the
// last sync of its commit failed is a generation like any other.
TEST_F(Fec, UnderDiskFaultsTheOutcomeTellsWhatIsInPlace)
{
    using testsupport::SyncFailure;
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    const QString unstamped = QStringLiteral("Le FEC n'a pas été mis en place : l'exercice "
                                             "n'a pas pu être marqué dans le fichier du dossier "
                                             ": erreur d'écriture.");
    const struct {
        const char *what;
        bool fileSyncFails;
        SyncFailure dossierFailure;
        exchange::FecOutcome outcome;
        bool filesWritten;
        bool stamped;
    } cases[] = {
        {"the FEC file's sync fails", true, SyncFailure::None, exchange::FecOutcome::Failed, false,
         false},
        {"the stamp is not kept", false, SyncFailure::DatabaseFile, exchange::FecOutcome::Failed,
         false, false},
        {"the stamp is kept", false, SyncFailure::JournalAfterDatabase,
         exchange::FecOutcome::Written, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Base(rme));
        QFile earlier(Base(fec));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        const auto systemSync = platform::hooks().syncFile;
        platform::hooks().syncFile = [&c](int) { return !c.fileSyncFails; };
        QString error;
        exchange::FecOutcome outcome;
        {
            testsupport::ScopedSyncFailure failing(c.dossierFailure);
            outcome = exchange::GenerateFec(1, fec, rme, false, &error);
        }
        platform::hooks().syncFile = systemSync;
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(Read(fec) != "earlier", c.filesWritten);
        EXPECT_EQ(QFile::exists(Base(rme)), c.filesWritten);
        EXPECT_EQ(StoredStamp(), std::make_pair(c.stamped, c.stamped ? fec : QString()));
        if (c.fileSyncFails) {
            EXPECT_TRUE(error.endsWith(
                QStringLiteral("\nLe FEC n'a pas été généré et l'exercice n'a pas été marqué.")));
        } else if (c.outcome == exchange::FecOutcome::Failed) {
            EXPECT_EQ(error, unstamped);
        }
    }
}

// Temporary files of a generation cut short are removed by the next one, whether it succeeds or
// fails, and a failed one leaves none of its own; a user's files beside the FEC's stay.
TEST_F(Fec, OnlyTheProgramsOwnLeftoversAreRemoved)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    const QString own = QStringLiteral(".tavrin-tmp-");
    const QStringList leftovers{fec + own + QStringLiteral("a1B2c3"),
                                rme + own + QStringLiteral("Zz9yY8")};
    const QStringList users{fec + QStringLiteral(".backup"), rme + QStringLiteral(".ancien"),
                            fec + QStringLiteral(".bak"), fec + own + QStringLiteral("a1B2c3.old"),
                            QStringLiteral("notes.txt") + own + QStringLiteral("a1B2c3")};
    for (const bool syncFails : {false, true}) {
        SCOPED_TRACE(syncFails ? "a failed generation" : "a generation");
        for (const QString &name : leftovers + users) {
            QFile f(Base(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const auto systemSync = platform::hooks().syncFile;
        platform::hooks().syncFile = [syncFails](int) { return !syncFails; };
        const exchange::FecOutcome outcome = exchange::GenerateFec(1, fec, rme, false);
        platform::hooks().syncFile = systemSync;
        EXPECT_EQ(outcome,
                  syncFails ? exchange::FecOutcome::Failed : exchange::FecOutcome::Written);
        for (const QString &name : users)
            EXPECT_TRUE(QFile::exists(Base(name))) << name.toStdString();
        const QStringList left = QDir(Base()).entryList(
            {QStringLiteral("*") + own + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList{QStringLiteral("notes.txt") + own + QStringLiteral("a1B2c3")});
    }
}

// A failed write names the file by its full path and its cause in the program's words: a full
// disk (ENOSPC, or EDQUOT for the user's share of it) or any other write error.
TEST_F(Fec, AFailedWriteNamesItsFileAndCause)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    const struct {
        int failingSync;   // 1: the FEC file's, 2: the notice's
        int systemError;
        const QString &file;
        const char *cause;
    } cases[] = {
        {1, ENOSPC, fec, "disque plein"},   {1, EDQUOT, fec, "disque plein"},
        {1, EIO, fec, "erreur d'écriture"}, {2, ENOSPC, rme, "disque plein"},
        {2, EIO, rme, "erreur d'écriture"},
    };
    const auto systemSync = platform::hooks().syncFile;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.failingSync) + " " + std::to_string(c.systemError));
        int syncs = 0;
        platform::hooks().syncFile = [&](int) {
            if (++syncs != c.failingSync)
                return true;
            errno = c.systemError;
            return false;
        };
        QString error;
        EXPECT_EQ(exchange::GenerateFec(1, fec, rme, false, &error), exchange::FecOutcome::Failed);
        EXPECT_EQ(error, QStringLiteral("Ecriture impossible du fichier ")
                             + QDir::cleanPath(Base(c.file)) + QStringLiteral(" : ")
                             + QString::fromUtf8(c.cause)
                             + QStringLiteral(".\nLe FEC n'a pas été généré et l'exercice "
                                              "n'a pas été marqué."));
    }
    platform::hooks().syncFile = systemSync;
}

// A move the system refuses as the files are put in place (each file's earlier one set aside, or
// the new one given its name) names that file and the cause; the earlier files stand again under
// their names, no temporary file is left and the year stays unmarked.
TEST_F(Fec, ARefusedMoveNamesItsFileAndLeavesTheEarlierFiles)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    const struct {
        int rename;   // the n-th rename in the folder refused
        int systemError;
        const QString &file;
        const char *cause;
    } cases[] = {
        {1, EIO, fec, "erreur d'écriture"},   // the earlier FEC file set aside
        {2, ENOSPC, fec, "disque plein"},     // the new one given its name
        {3, ENOSPC, rme, "disque plein"},     // the earlier notice set aside
        {4, EIO, rme, "erreur d'écriture"},   // the new one given its name
    };
    const QString folder = QFileInfo(Base(fec)).absolutePath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rename);
        WriteFile(Base(fec), "earlier FEC");
        WriteFile(Base(rme), "earlier notice");
        testsupport::ArmNthRenameFailure(folder, c.rename, c.systemError);
        QString error;
        const exchange::FecOutcome outcome = exchange::GenerateFec(1, fec, rme, false, &error);
        const bool refused = testsupport::RenameFailed();
        testsupport::ArmNthRenameFailure({}, 0);
        EXPECT_TRUE(refused);
        EXPECT_EQ(outcome, exchange::FecOutcome::Failed);
        EXPECT_EQ(error, QStringLiteral("Ecriture impossible du fichier ")
                             + QDir::cleanPath(Base(c.file)) + QStringLiteral(" : ")
                             + QString::fromUtf8(c.cause)
                             + QStringLiteral(".\nLe FEC n'a pas été généré et l'exercice "
                                              "n'a pas été marqué."));
        EXPECT_EQ(Read(fec), "earlier FEC");
        EXPECT_EQ(Read(rme), "earlier notice");
        EXPECT_EQ(
            QDir(folder).entryList({QStringLiteral("*.tavrin-tmp-*")}, QDir::Files | QDir::Hidden),
            QStringList());
        EXPECT_EQ(StoredStamp(), std::make_pair(false, QString()));
    }
}

// A stamp the disk refuses names the disk's fault: a full disk when a write finds no room, or
// when the commit's sync fails for want of room (ENOSPC), a write error otherwise. The files
// stay in place and the year unmarked.
TEST_F(Fec, AStampTheDiskRefusesNamesItsCause)
{
    using testsupport::SyncFailure;
    using testsupport::WriteFailure;
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    const struct {
        WriteFailure writes;
        int syncError;   // 0: the commit's sync passes
        const char *cause;
    } cases[] = {
        {WriteFailure::DiskFull, 0, "disque plein"},
        {WriteFailure::IoError, 0, "erreur d'écriture"},
        {WriteFailure::None, ENOSPC, "disque plein"},
        {WriteFailure::None, EIO, "erreur d'écriture"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.writes)) + " " + std::to_string(c.syncError));
        QString error;
        exchange::FecOutcome outcome;
        {
            testsupport::ScopedWriteFailure failing(c.writes);
            testsupport::ScopedSyncFailure syncs(
                c.syncError ? SyncFailure::DatabaseFile : SyncFailure::None, c.syncError);
            outcome = exchange::GenerateFec(1, fec, rme, false, &error);
        }
        EXPECT_EQ(outcome, exchange::FecOutcome::Failed);
        EXPECT_EQ(error, QStringLiteral("Le FEC n'a pas été mis en place : l'exercice n'a "
                                        "pas pu être marqué dans le fichier du dossier : ")
                             + QString::fromUtf8(c.cause) + QLatin1Char('.'));
        EXPECT_FALSE(QFile::exists(Base(fec)));
        EXPECT_FALSE(QFile::exists(Base(rme)));
        EXPECT_EQ(StoredStamp(), std::make_pair(false, QString()));
    }
}

// The files' renames are made safe by the sync of their folder before the year is marked: the
// folder is synced once both files stand under their names, and a folder whose sync fails is a
// failed generation, told with its cause, that takes the files back and leaves the year
// unmarked.
TEST_F(Fec, TheFolderIsSyncedBeforeTheYearIsMarked)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    const auto isFolder = [](int fd) {
        struct stat st;
        return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    };
    const struct {
        int folderError;   // 0: the folder's sync passes
        const char *cause;
    } cases[] = {{ENOSPC, "disque plein"}, {EIO, "erreur d'écriture"}, {0, nullptr}};
    const auto systemSync = platform::hooks().syncFile;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folderError);
        QFile::remove(Base(fec));
        QFile::remove(Base(rme));
        int folderSyncs = 0;
        bool filesInPlace = false;
        platform::hooks().syncFile = [&](int fd) {
            if (!isFolder(fd))
                return true;
            ++folderSyncs;
            filesInPlace = QFile::exists(Base(fec)) && QFile::exists(Base(rme));
            errno = c.folderError;
            return c.folderError == 0;
        };
        QString error;
        const exchange::FecOutcome outcome = exchange::GenerateFec(1, fec, rme, false, &error);
        platform::hooks().syncFile = systemSync;
        EXPECT_EQ(folderSyncs, 1);
        EXPECT_TRUE(filesInPlace);
        if (!c.cause) {
            EXPECT_EQ(outcome, exchange::FecOutcome::Written);
            EXPECT_EQ(StoredStamp(), std::make_pair(true, fec));
            continue;
        }
        EXPECT_EQ(outcome, exchange::FecOutcome::Failed);
        EXPECT_EQ(error, QStringLiteral("Ecriture impossible du dossier ") + QDir::cleanPath(Base())
                             + QStringLiteral(" : ") + QString::fromUtf8(c.cause)
                             + QStringLiteral(".\nLe FEC n'a pas été généré et l'exercice n'a "
                                              "pas été marqué."));
        EXPECT_FALSE(QFile::exists(Base(fec)));
        EXPECT_FALSE(QFile::exists(Base(rme)));
        EXPECT_EQ(StoredStamp(), std::make_pair(false, QString()));
    }
}

TEST_F(Fec, SirenAndFileNames)
{
    const std::pair<const char *, bool> sirens[] = {{"123456789", true},   {"12345678", false},
                                                    {"1234567890", false}, {"12345678A", false},
                                                    {"../../abc", false},  {"", false}};
    for (const auto &[siren, valid] : sirens)
        EXPECT_EQ(refdata::IsValidSiren(QLatin1String(siren)), valid) << siren;

    const std::pair<int, const char *> ends[] = {{2024, "123456789FEC20240229.csv"},
                                                 {2025, "123456789FEC20250228.csv"}};
    for (const auto &[year, name] : ends) {
        testsupport::YearSpec y;
        y.numex = year;
        y.moisd = 3;
        y.And = year - 1;
        y.moisf = 2;
        y.anf = year;
        testsupport::AddYear(*St().RsExo, y);
        testsupport::WorkIn(year);
        EXPECT_EQ(refdata::FecFileNameFor(QStringLiteral("123456789"), *St().RsExo),
                  QLatin1String(name));
    }
    EXPECT_EQ(refdata::NoticeFileNameFor(QStringLiteral("123456789"), *St().RsExo),
              QStringLiteral("123456789RME20250228.txt"));
}

class FecWindows : public Fec {
protected:
    void SetUp() override
    {
        Fec::SetUp();
        exchange::RegisterWindows();
        testsupport::SetSiren(QStringLiteral("123 456 789"));
    }
    void TearDown() override
    {
        app::UnregisterWindow(QStringLiteral("Fecgen"));
        Fec::TearDown();
    }
};

// A year with drafts is refused, in the same words, whether the window's first tick tells it
// or a click handled before that tick (a loaded machine) asks for the file: the generation
// itself refuses. No file is written and the year is not marked.
TEST_F(FecWindows, DraftsInTheYearAreRefusedAtTheTickOrBeforeIt)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    LineSpec draft;
    draft.pinum = 2;
    testsupport::AddLine(*St().RsEcr, draft);
    St().FecFiscalYear = 1;
    St().FecFileName = fec;
    St().RmeFileName = rme;
    for (const bool beforeTheTick : {false, true}) {
        SCOPED_TRACE(beforeTheTick ? "clicked before the tick" : "at the tick");
        testsupport::ScriptedUi ui;
        {
            exchange::Fecgen window;
            window.Show(platform::Form::Modeless);
            if (beforeTheTick)   // no event handled between the showing and the click
                window.Command1->SetValue(true);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, 2000));
        }
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("Des écritures non validées figurent encore dans "
                                             "les brouillards de saisie:\nVeuillez les valider "
                                             "préalablement.")});
        EXPECT_FALSE(St().DialogResult);
        EXPECT_FALSE(QFile::exists(Base(fec)));
        EXPECT_FALSE(QFile::exists(Base(rme)));
        EXPECT_FALSE(StoredStamp().first);
    }
}

TEST_F(FecWindows, TheWindowNamesTheFolderTheFilesGoTo)
{
    St().FecFiscalYear = 1;
    St().FecFileName = fec;
    St().RmeFileName = rme;
    exchange::Fecgen window;
    window.Show(platform::Form::Modeless);
    EXPECT_EQ(window.Label3->Caption(),
              QStringLiteral("Ces fichiers seront dans ") + QDir::cleanPath(Base())
                  + QStringLiteral(".\nIl vous appartient d'en faire les sauvegardes ad hoc."));
    window.Hide();
}

TEST_F(FecWindows, TheFiscalYearListLaunchesTheGenerationAndShowsItsLine)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Fecgen"), [](QWidget *w) {
        auto *window = static_cast<exchange::Fecgen *>(w);
        QTest::qWait(20);   // past the draft check
        window->Check1->SetValue(1);
        window->Command1->SetValue(true);
    });
    ui.expectMessage(QStringLiteral("Fichiers générés Ok"));
    refdata::Lexo list;
    list.Show(platform::Form::Modeless);
    list.Mg->SetRow(1);
    ASSERT_TRUE(list.Command6->isEnabled());
    list.Command6->SetValue(true);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(St().FecFileName, fec);
    EXPECT_TRUE(QFile::exists(Base(fec)));
    EXPECT_TRUE(QFile::exists(Base(rme)));
    EXPECT_TRUE(list.Label8->Caption().startsWith(QStringLiteral("Fichier : ") + fec));
    EXPECT_TRUE(list.Label16->isVisibleTo(&list));
    list.Hide();
}

TEST_F(FecWindows, ABaseFolderThatCannotBeWrittenIsToldAndStampsNothing)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    // The base folder's place is held by a plain file: nothing can be written under it.
    QFile blocker(Base(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString base = St().BaseFolder;
    St().BaseFolder = base + QStringLiteral("blocker\\");
    St().FecFiscalYear = 1;
    St().FecFileName = fec;
    St().RmeFileName = rme;
    testsupport::ScriptedUi ui;
    exchange::Fecgen window;
    window.Show(platform::Form::Modeless);
    QTest::qWait(20);   // past the draft check
    window.Check1->SetValue(1);
    window.Command1->SetValue(true);
    St().BaseFolder = base;
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().first().endsWith(
        QStringLiteral("\nLe FEC n'a pas été généré et l'exercice n'a pas été marqué.")));
    EXPECT_FALSE(St().DialogResult);
    EXPECT_FALSE(St().RsExo->Bool(QStringLiteral("bfec")));
    EXPECT_FALSE(St().RsExo->Bool(QStringLiteral("bclot")));
    EXPECT_FALSE(QFile::exists(Base(fec)));
}

// A stamp that fails: the files are taken back, the generation says why, the panel shows what
// is stored (no FEC for the year), and a new generation writes the files and stamps.
TEST_F(FecWindows, AStampThatFailsIsToldAtTheGenerationAndANewOneStamps)
{
    Line("DP", 1, 1, "606100", "D", 100);
    Line("DP", 1, 2, "512100", "C", 100);
    testsupport::ScriptedUi ui;
    bool stampFails = true;
    ui.onShow(QStringLiteral("Fecgen"), [&stampFails](QWidget *w) {
        auto *window = static_cast<exchange::Fecgen *>(w);
        QTest::qWait(20);   // past the draft check
        testsupport::ScopedSyncFailure failing(stampFails ? testsupport::SyncFailure::DatabaseFile
                                                          : testsupport::SyncFailure::None);
        window->Command1->SetValue(true);
    });
    refdata::Lexo list;
    list.Show(platform::Form::Modeless);
    list.Mg->SetRow(1);
    list.Command6->SetValue(true);
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().first().startsWith(
        QStringLiteral("Le FEC n'a pas été mis en place : l'exercice n'a pas pu être "
                       "marqué dans le fichier du dossier : ")));
    EXPECT_FALSE(QFile::exists(Base(fec)));
    EXPECT_FALSE(St().DialogResult);
    EXPECT_EQ(StoredStamp(), std::make_pair(false, QString()));
    EXPECT_EQ(list.Label8->Caption(),
              QStringLiteral("Cet exercice n'a pas fait l'objet d'une génération de FEC"));

    stampFails = false;
    ui.expectMessage(QStringLiteral("Fichiers générés Ok"));
    list.Command6->SetValue(true);
    EXPECT_TRUE(St().DialogResult);
    EXPECT_EQ(StoredStamp(), std::make_pair(true, fec));
    EXPECT_TRUE(list.Label8->Caption().startsWith(QStringLiteral("Fichier : ") + fec));
    list.Hide();
}

// The base folder is every dossier's: files of this year's names found there, another
// dossier's or old ones, say nothing about this year, and nothing offers to stamp it with them.
TEST_F(FecWindows, FilesOfAnUnstampedYearsNamesAreNotClaimed)
{
    for (const QString &name : {fec, rme}) {
        QFile f(Base(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("another dossier's");
    }
    refdata::Lexo list;
    list.Show(platform::Form::Modeless);
    list.Mg->SetRow(1);
    EXPECT_EQ(list.Label8->Caption(),
              QStringLiteral("Cet exercice n'a pas fait l'objet d'une génération de FEC"));
    const QStringList buttons = [&list] {
        QStringList texts;
        for (const auto *button : list.Frame3->findChildren<QAbstractButton *>())
            texts << button->text();
        return texts;
    }();
    EXPECT_EQ(buttons, QStringList{list.Command6->text()});
    list.Hide();
}

TEST_F(FecWindows, AnInvalidSirenAsksForTheIdentityThenGivesUp)
{
    testsupport::SetSiren(QStringLiteral("12345678"));
    testsupport::ScriptedUi ui;
    bool identityShown = false;
    app::RegisterWindow(QStringLiteral("Frs"), [&] { identityShown = true; });
    ui.expectMessage(QStringLiteral("Vous devez saisir votre SIREN 9 caractères"));
    ui.expectMessage(QStringLiteral("SIREN toujours invalide"));
    refdata::Lexo list;
    list.Show(platform::Form::Modeless);
    list.Mg->SetRow(1);
    list.Command6->SetValue(true);
    EXPECT_TRUE(identityShown);
    EXPECT_FALSE(QFile::exists(Base(fec)));
    app::UnregisterWindow(QStringLiteral("Frs"));
    list.Hide();
}

// The dossier's pages refused by the disk while the FEC is made (the engine reading them again,
// its cache too small to keep them): the generation tells « erreur de lecture », writes no file
// and marks nothing, and the window's first look at the year tells it the same way.
TEST_F(Fec, APageTheDiskRefusesIsToldAsAReadFault)
{
    for (int pinum = 1; pinum <= 40; ++pinum) {
        Line("DP", pinum, 1, "606100", "D", 1000 + pinum);
        Line("DP", pinum, 2, "512100", "C", 1000 + pinum);
    }
    const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
    St().DbDossier->Select(QStringLiteral("PRAGMA cache_size=1"), {}, [](const QVariantList &) {});
    St().DbDossier->Select(QStringLiteral("PRAGMA shrink_memory"), {}, [](const QVariantList &) {});
    const QString told = QString::fromUtf8("Le FEC n'a pas été généré et l'exercice n'a pas été "
                                           "marqué : le dossier n'a pu être lu : erreur de "
                                           "lecture.");
    QString error;
    {
        const testsupport::UnreadablePage unreadable(file, 2, testsupport::ReadsOf::EveryThread,
                                                     1 << 20);
        EXPECT_EQ(exchange::GenerateFec(1, fec, rme, false, &error), exchange::FecOutcome::Failed);
        EXPECT_GT(unreadable.PagesRefused(), 0);
    }
    EXPECT_EQ(error, told);
    EXPECT_EQ(Read(fec), QByteArray("<missing>"));
    EXPECT_EQ(Read(rme), QByteArray("<missing>"));
    EXPECT_EQ(StoredStamp(), (std::pair<bool, QString>{false, QString()}));
}

}   // namespace
