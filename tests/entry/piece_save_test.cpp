// Writing, rewriting and deleting pieces: the lines, the account totals, the counters and the
// bank flags, each act whole or not at all.
#include "app/database_notices.h"
#include "entry/piece_deletion.h"
#include "entry/piece_read.h"
#include "entry/piece_save.h"
#include "entry/piece_write.h"
#include "piece_fixture.h"
#include "platform/system/paths.h"
#include "support/damaged_files.h"
#include "support/failing_sync.h"
#include "support/reading_connection.h"

#include <QCoreApplication>

namespace {

using entry::PieceDeletion;
using piecetest::Credit;
using piecetest::Debit;
using piecetest::Stored;
using piecetest::Totals;

class PieceSave : public piecetest::PieceFixture {
protected:
    static void AddCrab(int numex, const char *account)
    {
        auto &crab = *app::St().RsCrab;
        crab.AddNew();
        crab.SetField(QStringLiteral("numex"), numex);
        crab.SetField(QStringLiteral("numcp"), QString::fromLatin1(account));
        crab.Update();
    }

    static platform::db::Recordset &Ecr() { return *app::St().RsEcr; }

    QString DossierFile() const { return Base(QStringLiteral("D1/tavcptdb.mdb")); }

    // Closes the dossier and opens it again, as a new start does, once its check has ended; the
    // working year is current again.
    void Reopen()
    {
        app::CloseDossierDatabase();
        messages.clear();
        ASSERT_TRUE(app::OpenDossierDatabase());
        app::St().DbDossier->WaitForCheck();
        QCoreApplication::sendPostedEvents();
        auto &exo = *app::St().RsExo;
        exo.SetIndex(QStringLiteral("exo01"));
        exo.Seek(QStringLiteral("="), {Year});
    }
};

TEST_F(PieceSave, NewPieceWritesItsPlacesTotalsCounterAndBankFlags)
{
    AddCrab(Year, "512100");
    AddCrab(2, "512200");
    // Places 1, 2 and 4 write; place 3 has an account and no amount, place 5 nothing.
    const entry::PieceBoxes boxes = Boxes({Debit("606100", "100.00"), Debit("445660", "20.00"),
                                           Debit("606300", "0.00"), Credit("512100", "70.00"),
                                           Credit("512200", "50.00")});
    const qint64 first = entry::WritePiece(boxes, 12, true);
    auto &ecr = Ecr();
    EXPECT_EQ(ecr.Index(), QStringLiteral("ecr01"));
    EXPECT_EQ(ecr.Bookmark(), first);

    EXPECT_EQ(PieceLines("DP", 12), QStringList({"1 606100 D 10000", "2 445660 D 2000",
                                                 "4 512100 C 7000", "5 512200 C 5000"}));
    EXPECT_EQ(Counter("DP"), 12);
    EXPECT_EQ(AccountTotals("606100"), (Totals{10000, 0}));
    EXPECT_EQ(AccountTotals("512100"), (Totals{0, 7000}));

    ecr.SetBookmark(first);
    EXPECT_EQ(ecr.Int(QStringLiteral("brnum")), 1);
    EXPECT_EQ(ecr.Int(QStringLiteral("ecday")), 15);
    EXPECT_EQ(ecr.Date(QStringLiteral("ecdat")), QDate(2024, 3, 15));
    EXPECT_EQ(ecr.Int(QStringLiteral("joan")), 2024);
    EXPECT_EQ(ecr.Int(QStringLiteral("jomois")), 3);
    EXPECT_EQ(ecr.Text(QStringLiteral("eclib")), QStringLiteral("ACHAT"));
    EXPECT_EQ(ecr.Text(QStringLiteral("refpi")), QStringLiteral("F123"));
    EXPECT_EQ(ecr.Int(QStringLiteral("mp")), 4);
    EXPECT_EQ(ecr.Date(QStringLiteral("datpi")), QDate(2024, 3, 15));
    EXPECT_EQ(ecr.Date(QStringLiteral("opdat")), QDate(2024, 4, 2));
    EXPECT_EQ(ecr.Date(QStringLiteral("datval")), QDate(2024, 4, 2));
    EXPECT_FALSE(ecr.Bool(QStringLiteral("bval")));
    EXPECT_FALSE(ecr.Field(QStringLiteral("bbanq")).toBool());

    SeekLine("DP", 12, 4);   // under reconciliation this year
    EXPECT_TRUE(ecr.Bool(QStringLiteral("bbanq")));
    EXPECT_EQ(ecr.Int(QStringLiteral("numr")), -1);
    EXPECT_EQ(ecr.Int(QStringLiteral("banqt")), 0);
    EXPECT_EQ(ecr.Date(QStringLiteral("banqd")), QDate(2024, 3, 15));
    SeekLine("DP", 12, 5);   // under reconciliation in another year only
    EXPECT_FALSE(ecr.Field(QStringLiteral("bbanq")).toBool());
    EXPECT_EQ(BrokenInvariants(), QStringList());
}

TEST_F(PieceSave, FirstLineWrittenIsCurrentWhenPlaceOneIsEmpty)
{
    entry::WritePiece(
        Boxes({{QString(), "0.0", "0.0"}, Debit("606100", "5.00"), Credit("512100", "5.00")}), 12,
        true);
    EXPECT_EQ(Ecr().Int(QStringLiteral("brnum")), 2);
}

// A draft is rewritten from its boxes: old lines out of the totals, new lines in, bank lines start
// their reconciliation again, the counter stays.
TEST_F(PieceSave, DraftRewriteMovesTotalsAndRestartsBankLines)
{
    AddCrab(Year, "512100");
    entry::WritePiece(
        Boxes({Debit("606100", "100.00"), Debit("606300", "30.00"), Credit("512100", "130.00")}),
        12, true);
    SeekLine("DP", 12, 3);
    Ecr().Edit();
    Ecr().SetField(QStringLiteral("banqt"), 1);
    Ecr().SetField(QStringLiteral("numr"), 4);
    Ecr().Update();
    platform::hooks().today = [] { return QDate(2024, 4, 20); };

    entry::WritePiece(
        Boxes({Debit("606100", "120.00"), Debit("606300", "0.00"), Credit("512100", "120.00")}), 12,
        false);
    EXPECT_EQ(PieceLines("DP", 12), QStringList({"1 606100 D 12000", "3 512100 C 12000"}));
    EXPECT_EQ(Counter("DP"), 12);
    EXPECT_EQ(AccountTotals("606100"), (Totals{12000, 0}));
    EXPECT_EQ(AccountTotals("606300"), (Totals{0, 0}));
    SeekLine("DP", 12, 3);
    EXPECT_EQ(Ecr().Int(QStringLiteral("banqt")), 0);
    EXPECT_EQ(Ecr().Int(QStringLiteral("numr")), -1);
    EXPECT_EQ(Ecr().Date(QStringLiteral("opdat")), QDate(2024, 4, 20));
    EXPECT_EQ(Ecr().Date(QStringLiteral("datval")), QDate(2024, 4, 20));
    EXPECT_EQ(BrokenInvariants(), QStringList());
}

// A write that fails part-way keeps nothing: no line, no total, no counter, no pending edit; the
// next write goes through.
TEST_F(PieceSave, FailedWritesKeepNothing)
{
    const auto before = [&] { return std::tuple(Counter("DP"), AccountTotals("606100")); };
    const auto snapshot = before();

    entry::PieceBoxes tooLong = Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")});
    tooLong.label = QString(31, QLatin1Char('A'));   // longer than the stored label
    EXPECT_THROW(entry::WritePiece(tooLong, 12, true), platform::db::DbError);
    EXPECT_EQ(before(), snapshot);
    EXPECT_TRUE(PieceLines("DP", 12).isEmpty());

    EXPECT_THROW(
        entry::WritePiece(Boxes({Debit("606100", "10.00"), Credit("512100", "9.00")}), 12, true),
        platform::db::DbError);
    EXPECT_THROW(entry::WritePiece(Boxes({}), 12, true), platform::db::DbError);
    EXPECT_EQ(before(), snapshot);

    // A new piece under a number that already has lines (not the journal's next) overwrites
    // nothing.
    AddStoredPiece("DP", 12, {{1, "606300", "D", 700}, {2, "512100", "C", 700}});
    EXPECT_THROW(
        entry::WritePiece(Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")}), 12, true),
        platform::db::DbError);
    EXPECT_EQ(PieceLines("DP", 12), QStringList({"1 606300 D 700", "2 512100 C 700"}));
    EXPECT_EQ(before(), snapshot);

    // A piece holding a validated line is never rewritten whole.
    AddStoredPiece("DP", 5, {{1, "606300", "D", 400, true}, {2, "512100", "C", 400}});
    EXPECT_THROW(
        entry::WritePiece(Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")}), 5, false),
        platform::db::DbError);
    EXPECT_EQ(PieceLines("DP", 5), QStringList({"1 606300 D 400", "2 512100 C 400"}));
    EXPECT_EQ(before(), snapshot);

    for (auto *rs : {&app::St().RsEcr, &app::St().RsSoldcpt, &app::St().RsExo})
        EXPECT_EQ((*rs)->GetEditMode(), platform::db::EditMode::None);
    // The next number is above those lines, and the counter rises to it.
    entry::WritePiece(Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")}), 13, true);
    EXPECT_EQ(Counter("DP"), 13);
    EXPECT_EQ(AccountTotals("606100"), (Totals{1000, 0}));
}

// A commit whose sync fails: the save is reported as failed (DbError) exactly when the dossier
// did not keep the piece, and what is stored is the whole piece or nothing of it.
TEST_F(PieceSave, AFailedCommitIsReportedAsWhatTheDossierKept)
{
    using testsupport::SyncFailure;
    for (const auto &[failure, kept] : {std::pair{SyncFailure::DatabaseFile, false},
                                        std::pair{SyncFailure::JournalAfterDatabase, true}}) {
        SCOPED_TRACE(int(failure));
        const int pinum = Counter("DP") + 1;
        const Totals totals = AccountTotals("606100");
        bool saved = true;
        {
            testsupport::ScopedSyncFailure failing(failure);
            try {
                entry::WritePiece(Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")}),
                                  pinum, true);
            } catch (const platform::db::DbError &) {
                saved = false;
            }
            EXPECT_TRUE(testsupport::SyncFailed());
        }
        EXPECT_EQ(saved, kept);
        EXPECT_EQ(PieceLines("DP", pinum).size(), kept ? 2 : 0);
        EXPECT_EQ(Counter("DP"), kept ? pinum : pinum - 1);
        EXPECT_EQ(AccountTotals("606100"),
                  kept ? (Totals{totals.debit + 1000, totals.credit}) : totals);
        EXPECT_EQ(BrokenInvariants(), QStringList());
    }
}

// The limited rewrite writes the header values the user changed to every line of the piece and
// leaves the rest of each line as it is.
TEST_F(PieceSave, HeaderRewriteKeepsWhatWasNotChanged)
{
    AddStoredPiece("DP", 9,
                   {{1, "606100", "D", 5000, true, "ACHAT"},
                    {2, "606300", "D", 1000, true, "OUTIL"},
                    {7, "512100", "C", 6000, true, "BANQUE"}});
    const entry::StoredPiece stored = entry::ReadPiece(9);
    EXPECT_TRUE(stored.validated);
    EXPECT_TRUE(stored.irregular);
    const Totals totals = AccountTotals("606100");

    entry::PieceBoxes loaded = Boxes({}, "4", "10", "08/03/2024");
    loaded.reference = QStringLiteral("D 9");
    entry::PieceBoxes changed = loaded;
    changed.reference = QStringLiteral("FAC-77");
    changed.payment = QStringLiteral("3 Virement");
    entry::WritePieceHeader(changed, loaded, 9);

    QStringList labels;
    for (int brnum : {1, 2, 7}) {
        SeekLine("DP", 9, brnum);
        auto &ecr = Ecr();
        labels << ecr.Text(QStringLiteral("eclib"));
        EXPECT_EQ(ecr.Text(QStringLiteral("refpi")), QStringLiteral("FAC-77"));
        EXPECT_EQ(ecr.Int(QStringLiteral("mp")), 3);
        EXPECT_EQ(ecr.Date(QStringLiteral("datpi")), QDate(2024, 3, 8));
        EXPECT_EQ(ecr.Date(QStringLiteral("opdat")), QDate(2024, 3, 10));
        EXPECT_EQ(ecr.Date(QStringLiteral("datval")), QDate(2024, 3, 31));
        EXPECT_TRUE(ecr.Bool(QStringLiteral("bval")));
    }
    EXPECT_EQ(labels, QStringList({"ACHAT", "OUTIL", "BANQUE"}));
    EXPECT_EQ(AccountTotals("606100"), totals);

    changed.label = QStringLiteral("FOURNITURES");
    changed.pieceDate = QStringLiteral("01/03/2024");
    entry::WritePieceHeader(changed, loaded, 9);
    SeekLine("DP", 9, 7);
    EXPECT_EQ(Ecr().Text(QStringLiteral("eclib")), QStringLiteral("FOURNITURES"));
    EXPECT_EQ(Ecr().Date(QStringLiteral("datpi")), QDate(2024, 3, 1));
}

TEST_F(PieceSave, ReadsPiecesTheSixPlacesCannotShowAsIrregular)
{
    AddStoredPiece("DP", 1, {{1, "606100", "D", 500}, {3, "512100", "C", 500}});
    AddStoredPiece("DP", 2,
                   {{1, "606100", "D", 500, false, "A"}, {2, "512100", "C", 500, false, "B"}});
    AddStoredPiece("DP", 3, {{1, "606100", "D", 0}, {2, "512100", "C", 0}});
    const entry::StoredPiece regular = entry::ReadPiece(1);
    ASSERT_EQ(regular.lines.size(), 2);
    EXPECT_EQ(regular.lines[1].brnum, 3);
    EXPECT_EQ(regular.lines[1].side, QLatin1Char('C'));
    EXPECT_FALSE(regular.irregular);
    EXPECT_FALSE(regular.validated);
    EXPECT_TRUE(entry::ReadPiece(2).irregular);
    EXPECT_TRUE(entry::ReadPiece(3).irregular);
}

// A piece the six places cannot show that does not balance takes lines added after its highest
// line number, under the header of the line it was opened on: every line it held stays as the file
// held it, and the piece is validated again when it was.
TEST_F(PieceSave, LinesAddedToAnIrregularPieceKeepEveryLineItHeld)
{
    const struct Case {
        const char *what;
        QList<Stored> lines;
        int headerLine;
        QList<entry::PlaceBoxes> added;
        QStringList expected;
        qint64 bankCents;   // added to the bank account's credit
    } cases[] = {
        {"seven validated lines, their credit short",
         {{1, "606100", "D", 1000, true, "A"},
          {2, "606100", "D", 1000, true, "A"},
          {3, "606100", "D", 1000, true, "A"},
          {4, "606100", "D", 1000, true, "A"},
          {5, "606100", "D", 1000, true, "A"},
          {6, "606100", "D", 1000, true, "A"},
          {7, "512100", "C", 4000, true, "BANQUE", 2}},
         7,
         {Credit("512100", "15.00"), Credit("606300", "5.00")},
         {"8 512100 C 1500", "9 606300 C 500"},
         1500},
        {"a draft with a line of no amount, its credit lost",
         {{1, "606100", "D", 700}, {3, "606300", "D", 0}},
         3,
         {Credit("512100", "7.00")},
         {"4 512100 C 700"},
         700},
    };
    int pinum = 9;   // the last two pieces of the journal, whose counter is 11
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++pinum;
        AddStoredPiece("DP", pinum, c.lines);
        const QStringList rows = StoredRows("DP", pinum);
        ASSERT_EQ(rows.size(), c.lines.size());
        const QStringList lines = PieceLines("DP", pinum);
        const Totals bank = AccountTotals("512100");
        ASSERT_TRUE(entry::ReadPiece(pinum).takesAddedLines());
        SeekLine("DP", pinum, c.headerLine);
        const qint64 header = Ecr().Bookmark();
        const QString label = Ecr().Text(QStringLiteral("eclib"));
        const bool validated = c.lines.first().validated;

        const qint64 first = entry::AddToPiece(Boxes(c.added), pinum, header);
        EXPECT_EQ(Ecr().Index(), QStringLiteral("ecr01"));
        EXPECT_EQ(Ecr().Bookmark(), first);
        EXPECT_EQ(PieceLines("DP", pinum), lines + c.expected);
        EXPECT_EQ(StoredRows("DP", pinum).mid(0, rows.size()), rows);
        for (qint64 row : entry::PieceLineRows(pinum).mid(lines.size())) {
            Ecr().SetBookmark(row);
            EXPECT_EQ(Ecr().Text(QStringLiteral("eclib")), label);
            EXPECT_EQ(Ecr().Text(QStringLiteral("refpi")), QStringLiteral("D %1").arg(pinum));
            EXPECT_EQ(Ecr().Int(QStringLiteral("mp")), c.lines.last().mp);
            EXPECT_EQ(Ecr().Date(QStringLiteral("datpi")), QDate(2024, 3, 8));
            EXPECT_EQ(Ecr().Date(QStringLiteral("ecdat")), QDate(2024, 3, 10));
            EXPECT_EQ(Ecr().Int(QStringLiteral("ecday")), 10);
            EXPECT_EQ(Ecr().Int(QStringLiteral("jomois")), 3);
            EXPECT_EQ(Ecr().Int(QStringLiteral("joan")), 2024);
            EXPECT_EQ(Ecr().Bool(QStringLiteral("bval")), validated);
            EXPECT_EQ(Ecr().Date(QStringLiteral("datval")), QDate(2024, 4, 2));
            EXPECT_EQ(Ecr().Date(QStringLiteral("opdat")), QDate(2024, 4, 2));
        }
        EXPECT_EQ(AccountTotals("512100").credit - bank.credit, c.bankCents);
    }
    // Every piece balances, its totals the sums of its lines.
    EXPECT_EQ(BrokenInvariants(), QStringList());
}

// Lines are added only where they make the piece balance, to a piece the places cannot show,
// under a header of its own lines; anything else is refused and nothing moves.
TEST_F(PieceSave, LinesAreAddedOnlyWhenTheyBalanceAnIrregularPiece)
{
    AddStoredPiece("DP", 4, {{1, "606100", "D", 300, true}, {8, "512100", "C", 200, true}});
    AddStoredPiece("DP", 5, {{1, "606100", "D", 300, true}, {2, "512100", "C", 200, true}});
    AddStoredPiece("DP", 6, {{1, "606100", "D", 300, true}, {8, "512100", "C", 300, true}});
    SeekLine("DP", 4, 8);
    const qint64 header4 = Ecr().Bookmark();
    const auto headerOf = [](int pinum) {
        SeekLine("DP", pinum, 1);
        return Ecr().Bookmark();
    };
    const struct Case {
        const char *what;
        int pinum;
        QList<entry::PlaceBoxes> added;
        std::function<qint64()> header;
    } cases[] = {
        {"still short", 4, {Credit("512100", "0.50")}, [=] { return header4; }},
        {"past the balance", 4, {Credit("512100", "1.50")}, [=] { return header4; }},
        {"no line added", 4, {Credit("512100", "0.00")}, [=] { return header4; }},
        {"the header of another piece", 4, {Credit("512100", "1.00")}, [=] { return headerOf(5); }},
        {"a piece the places show", 5, {Credit("512100", "1.00")}, [=] { return headerOf(5); }},
        {"a piece that balances",
         6,
         {Credit("512100", "1.00"), Debit("606100", "1.00")},
         [=] { return headerOf(6); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList rows = StoredRows("DP", c.pinum);
        ASSERT_EQ(rows.size(), 2);
        const Totals bank = AccountTotals("512100");
        const qint64 header = c.header();
        EXPECT_THROW(entry::AddToPiece(Boxes(c.added), c.pinum, header), platform::db::DbError);
        EXPECT_EQ(StoredRows("DP", c.pinum), rows);
        EXPECT_EQ(AccountTotals("512100"), bank);
    }
}

// Deleting the last piece removes every line of it, whatever its numbers, with their totals,
// and hands its number out again; an earlier or validated piece is refused.
TEST_F(PieceSave, DeletesOnlyTheLastDraftPieceWhole)
{
    auto &s = app::St();
    s.JournalCode = QStringLiteral("RC");
    AddStoredPiece("RC", 6, {{1, "706100", "C", 900}, {2, "512100", "D", 900}});
    AddStoredPiece("RC", 7,
                   {{1, "706100", "C", 1000}, {2, "706200", "C", 500}, {8, "512100", "D", 1500}});
    auto &exo = *s.RsExo;
    exo.Edit();
    exo.SetField(QStringLiteral("pinumr"), 7);
    exo.Update();

    EXPECT_EQ(entry::DeleteLastPiece(6), PieceDeletion::NotLast);
    EXPECT_EQ(PieceLines("RC", 6).size(), 2);
    EXPECT_EQ(entry::DeleteLastPiece(7), PieceDeletion::Deleted);
    EXPECT_TRUE(PieceLines("RC", 7).isEmpty());
    EXPECT_EQ(Counter("RC"), 6);
    EXPECT_EQ(AccountTotals("706100"), (Totals{0, 900}));
    EXPECT_EQ(AccountTotals("512100"), (Totals{900, 0}));
    EXPECT_EQ(BrokenInvariants(), QStringList());

    // A validated line is never deleted, in either journal.
    s.JournalCode = QStringLiteral("DP");
    AddStoredPiece("DP", 11, {{1, "606100", "D", 300, true}, {2, "512100", "C", 300, true}});
    EXPECT_EQ(entry::DeleteLastPiece(11), PieceDeletion::Validated);
    EXPECT_EQ(PieceLines("DP", 11).size(), 2);
    EXPECT_EQ(Counter("DP"), 11);
}

// A dossier whose entry index lost the entry of one line, found by the check made while it is
// open: deleting the last piece and saving a piece are each refused with the message that sends
// the user to the repair, and nothing moves (a walk on that index would have missed the line).
// The next opening repairs it: the piece whole, the books balanced.
TEST_F(PieceSave, NothingIsWrittenToADossierFoundDamagedWhileOpen)
{
    AddStoredPiece("DP", 11,
                   {{1, "606100", "D", 100},
                    {2, "606100", "D", 200},
                    {3, "606100", "D", 300},
                    {4, "606100", "D", 400},
                    {5, "512100", "C", 1000}});
    SeekLine("DP", 11, 3);
    const qint64 missed = Ecr().Bookmark();
    const QStringList lines = PieceLines("DP", 11);
    const Totals totals = AccountTotals("606100");
    const QString file = DossierFile();
    app::CloseDossierDatabase();
    testsupport::IndexLosingRow(file, QStringLiteral("ecr01"), missed);
    Reopen();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("vérification faite pendant")));

    const QString refused = app::WriteRefusedNotice(platform::ShownPath(file),
                                                    platform::db::WriteRefusal::Damaged);
    const std::pair<const char *, std::function<void()>> writes[] = {
        {"delete", [] { entry::DeleteLastPiece(11); }},
        {"save",
         [] {
             entry::WritePiece(Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")}), 12,
                               true);
         }},
    };
    for (const auto &[what, write] : writes) {
        SCOPED_TRACE(what);
        messages.clear();
        EXPECT_THROW(write(), platform::db::DbError);
        EXPECT_EQ(messages, QStringList{refused});
        EXPECT_EQ(Ecr().RecordCount(), lines.size());
        EXPECT_EQ(Counter("DP"), 11);
        EXPECT_EQ(AccountTotals("606100"), totals);
    }

    Reopen();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QString::fromUtf8("a été réparée")));
    EXPECT_EQ(PieceLines("DP", 11), lines);
    EXPECT_EQ(AccountTotals("606100"), totals);
    EXPECT_EQ(BrokenInvariants(), QStringList());
}

// A program that reads the dossier (the sqlite3 shell, say) between its opening and the first
// save holds the save back a few seconds: one that lets go within the wait lets the piece be
// saved; one that keeps reading has the save refused with a message naming it, nothing written.
TEST_F(PieceSave, TheFirstSaveWaitsForAProgramThatReadsTheDossier)
{
    const QString refused = app::WriteRefusedNotice(platform::ShownPath(DossierFile()),
                                                    platform::db::WriteRefusal::ReadElsewhere);
    for (const auto &[readMs, saved] : {std::pair{300, true}, std::pair{6000, false}}) {
        SCOPED_TRACE(readMs);
        Reopen();
        const int pinum = Counter("DP") + 1;
        bool written = true;
        {
            testsupport::ReadingConnection reader(DossierFile(), readMs);
            try {
                entry::WritePiece(Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")}),
                                  pinum, true);
            } catch (const platform::db::DbError &) {
                written = false;
            }
        }
        EXPECT_EQ(written, saved);
        EXPECT_EQ(messages, saved ? QStringList() : QStringList{refused});
        EXPECT_EQ(PieceLines("DP", pinum).size(), saved ? 2 : 0);
        EXPECT_EQ(Counter("DP"), saved ? pinum : pinum - 1);
    }
}

}   // namespace
