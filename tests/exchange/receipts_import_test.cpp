// The receipts import: the import pass on a small dossier (numbers, totals, bank flags, all or
// nothing), the check grid and the dates the file writes for none.
#include "app/database_notices.h"
#include "exchange/receipts_grid.h"
#include "platform/db/damage_mark.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/paths.h"
#include "receipts_fixture.h"
#include "support/failing_sync.h"
#include "support/ui_driver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace {

using app::St;
using receiptstest::kToday;
using receiptstest::ReceiptsImport;

TEST_F(ReceiptsImport, PiecesTakeTheNextNumbersWithTotalsAndBankFlags)
{
    // Piece 7 and piece 9 of the file belong to 2012; piece 8 is paid in 2013 and left out.
    // Piece 9 numbers its lines from 0 and gives an invoice date but no extraction date.
    const auto check = Check(
        {Line("7", "1", "51200000", "150,00", ""), Line("7", "2", "70600000", "", "150.00"),
         Line("8", "1", "51200000", "20", "", "20130105"),
         Line("8", "2", "70600000", "", "20", "20130105"),
         Line("9", "0", "70800000", "80", "", "20120420", "Avoir", "", "20120402"),
         Line("9", "1", "51200000", "", "80", "20120420", "Avoir", "", "20120402")});
    ASSERT_TRUE(check.Passed());
    const exchange::ReceiptsImport result = exchange::ImportReceipts(check);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(result.pieces, 2);
    EXPECT_EQ(result.lines, 4);
    EXPECT_EQ(exchange::ImportMessage(result),
              "Importation terminée : 2 pièce(s), 4 ligne(s) en brouillard (pièces 42 à 43).");
    EXPECT_EQ(StoredReceiptCounter(), 43);

    const auto lines = ReceiptLines();
    ASSERT_EQ(lines.size(), 4u);
    struct Expected {
        qint64 pinum, brnum;
        const char *numcp, *ecsdc;
        qint64 cents;
        QDate ecdat, opdat, datpi;
        bool bank;
    };
    const QDate mar10(2012, 3, 10), apr20(2012, 4, 20), apr1(2012, 4, 1);
    const Expected expected[] = {
        {42, 1, "51200000", "D", 15000, mar10, apr1, mar10, true},
        {42, 2, "70600000", "C", 15000, mar10, apr1, mar10, false},
        {43, 1, "70800000", "D", 8000, apr20, kToday, QDate(2012, 4, 2), false},
        {43, 2, "51200000", "C", 8000, apr20, kToday, QDate(2012, 4, 2), true},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const Written &w = lines[i];
        const Expected &e = expected[i];
        EXPECT_EQ(w.pinum, e.pinum);
        EXPECT_EQ(w.brnum, e.brnum);
        EXPECT_EQ(w.numcp, e.numcp);
        EXPECT_EQ(w.ecsdc, e.ecsdc);
        EXPECT_EQ(w.cents, e.cents);
        EXPECT_EQ(w.ecdat, e.ecdat);
        EXPECT_EQ(w.opdat, e.opdat);
        EXPECT_EQ(w.datpi, e.datpi);
        EXPECT_EQ(w.mp, 3);
        EXPECT_FALSE(w.bval);
        EXPECT_EQ(w.bbanq, e.bank);
        if (e.bank) {
            EXPECT_EQ(w.banqd, w.ecdat);
            EXPECT_EQ(w.banqt, 0);
            EXPECT_EQ(w.numr, -1);
        }
    }
    EXPECT_EQ(lines[0].eclib, "Dupont, Jean");   // the comma of a label stays

    // The totals are the sums of the lines written.
    const std::map<QString, std::pair<qint64, qint64>> totals{
        {"51200000", {15000, 8000}}, {"70600000", {0, 15000}}, {"70800000", {8000, 0}}};
    EXPECT_EQ(Totals(), totals);

    // The piece of 2013 is imported alone once that year is the working one.
    testsupport::YearSpec y2013;
    y2013.numex = 2;
    y2013.And = y2013.anf = 2013;
    y2013.lib = "2013";
    testsupport::AddYear(*St().RsExo, y2013);
    testsupport::WorkIn(2);
    const auto again = exchange::ImportReceipts(
        Check({Line("8", "1", "51200000", "20", "", "20130105"),
               Line("8", "2", "70600000", "", "20", "20130105"),
               Line("7", "1", "51200000", "1", ""), Line("7", "2", "70600000", "", "1")}));
    EXPECT_TRUE(again.written);
    EXPECT_EQ(again.pieces, 1);
    EXPECT_EQ(again.firstPiece, 1);
}

// The receipts counter lags behind the books (a hand, or an older copy of the file put back):
// the pieces take the numbers above every piece of the journal, never one already given; a
// journal with fewer numbers left than pieces takes none, and says how many it can still take.
TEST_F(ReceiptsImport, PiecesAreNumberedAboveEveryPieceOfTheJournal)
{
    testsupport::PieceSpec before;
    before.jocod = "RC";
    before.pinum = 43;
    before.lines = {{"51200000", "D", 1000}, {"70600000", "C", 1000}};
    testsupport::AddPiece(before);
    const auto check = Check(
        {Line("1", "1", "51200000", "10", ""), Line("1", "2", "70600000", "", "10"),
         Line("2", "1", "51200000", "20", ""), Line("2", "2", "70600000", "", "20")});
    ASSERT_TRUE(check.Passed());
    const exchange::ReceiptsImport result = exchange::ImportReceipts(check);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(exchange::ImportMessage(result),
              "Importation terminée : 2 pièce(s), 4 ligne(s) en brouillard (pièces 44 à 45).");
    EXPECT_EQ(StoredReceiptCounter(), 45);

    const auto linesBefore = ReceiptLines().size();
    const auto totalsBefore = Totals();
    const struct Case {
        int counter;
        const char *refused;
    } cases[] = {
        {std::numeric_limits<int>::max() - 1,
         "Enregistrement impossible : le journal des Recettes ne peut plus recevoir qu'une pièce "
         "avant son dernier numéro de pièce possible (2147483647), le fichier en contient 2 !"},
        {std::numeric_limits<int>::max(),
         "Enregistrement impossible : le journal des Recettes a atteint son dernier numéro "
         "de pièce possible (2147483647) !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counter);
        SetReceiptCounter(c.counter);
        EXPECT_EQ(exchange::ImportMessage(exchange::ImportReceipts(check)),
                  QString::fromUtf8(c.refused) + "\nAucune écriture n'a été importée.");
        EXPECT_EQ(ReceiptLines().size(), linesBefore);
        EXPECT_EQ(Totals(), totalsBefore);
        EXPECT_EQ(StoredReceiptCounter(), c.counter);
    }
    // Room for three: "que 3 pièces" when the file holds more.
    const auto four = Check(
        {Line("1", "1", "51200000", "10", ""), Line("1", "2", "70600000", "", "10"),
         Line("2", "1", "51200000", "20", ""), Line("2", "2", "70600000", "", "20"),
         Line("3", "1", "51200000", "30", ""), Line("3", "2", "70600000", "", "30"),
         Line("4", "1", "51200000", "40", ""), Line("4", "2", "70600000", "", "40")});
    ASSERT_TRUE(four.Passed());
    SetReceiptCounter(std::numeric_limits<int>::max() - 3);
    EXPECT_EQ(exchange::ImportMessage(exchange::ImportReceipts(four)),
              "Enregistrement impossible : le journal des Recettes ne peut plus recevoir que 3 "
              "pièces avant son dernier numéro de pièce possible (2147483647), le fichier en "
              "contient 4 !\nAucune écriture n'a été importée.");
    EXPECT_EQ(ReceiptLines().size(), linesBefore);
    // The pieces that fit the numbers left are all written, the last at the largest.
    SetReceiptCounter(std::numeric_limits<int>::max() - 2);
    const exchange::ReceiptsImport fits = exchange::ImportReceipts(check);
    ASSERT_TRUE(fits.written) << fits.error.toStdString();
    EXPECT_EQ(fits.lastPiece, std::numeric_limits<int>::max());
}

// A line whose write is refused after a check that passed: nothing is written, the counter is
// kept, and the message names the line, the field and the cause.
TEST_F(ReceiptsImport, AFailureWritesNothingAndKeepsTheCounterAndIsNamed)
{
    const auto totalsBefore = Totals();
    const auto linesBefore = ReceiptLines().size();
    // A text longer than its field, had it reached the import, is named with the field's width;
    // the first piece, written before it, goes with the rest.
    auto check = Check({Line("1", "1", "51200000", "10", ""), Line("1", "2", "70600000", "", "10"),
                        Line("2", "1", "51200000", "20", ""),
                        Line("2", "2", "70600000", "", "20")});
    ASSERT_TRUE(check.Passed());
    check.lines[3].label = QString(31, u'x');
    EXPECT_EQ(exchange::ImportMessage(exchange::ImportReceipts(check)),
              "La ligne 2 de la pièce 2 du fichier n'a pas pu être écrite : le libellé a 31 "
              "caractères, son champ en prend 30.\nAucune écriture n'a été importée.");
    EXPECT_EQ(ReceiptLines().size(), linesBefore);
    EXPECT_EQ(Totals(), totalsBefore);
    EXPECT_EQ(StoredReceiptCounter(), 41);

    // A check that did not pass is never imported.
    const auto blocked = exchange::ImportReceipts(Check({Line("1", "1", "51200000", "10", "")}));
    EXPECT_FALSE(blocked.written);
    EXPECT_EQ(ReceiptLines().size(), linesBefore);
}

// A commit whose sync fails: the import is told as written exactly when the dossier kept it,
// and a commit not kept is named as the cause.
TEST_F(ReceiptsImport, AFailedCommitIsToldAsWhatTheDossierKept)
{
    using testsupport::SyncFailure;
    const auto check = Check(
        {Line("1", "1", "51200000", "10", ""), Line("1", "2", "70600000", "", "10")});
    ASSERT_TRUE(check.Passed());
    for (const auto &[failure, kept] : {std::pair{SyncFailure::DatabaseFile, false},
                                        std::pair{SyncFailure::JournalAfterDatabase, true}}) {
        SCOPED_TRACE(int(failure));
        const auto linesBefore = ReceiptLines().size();
        const auto counterBefore = StoredReceiptCounter();
        const auto totalsBefore = Totals();
        exchange::ReceiptsImport result;
        {
            testsupport::ScopedSyncFailure failing(failure);
            result = exchange::ImportReceipts(check);
            EXPECT_TRUE(testsupport::SyncFailed());
        }
        EXPECT_EQ(result.written, kept);
        EXPECT_EQ(ReceiptLines().size(), linesBefore + (kept ? 2 : 0));
        EXPECT_EQ(StoredReceiptCounter(), counterBefore + (kept ? 1 : 0));
        if (kept) {
            EXPECT_TRUE(exchange::ImportMessage(result).startsWith(
                QStringLiteral("Importation terminée : 1 pièce(s), 2 ligne(s)")));
        } else {
            EXPECT_EQ(Totals(), totalsBefore);
            EXPECT_EQ(exchange::ImportMessage(result),
                      QStringLiteral("Les écritures n'ont pas pu être enregistrées : erreur "
                                     "d'écriture.\nAucune écriture n'a été importée."));
        }
    }
}

// A disk that is full or fails, while the lines are written, when the counter is (the write of
// the year's row, whose page holds its file name), or at the commit's sync (ENOSPC: no room for
// what the sync was to write): the user is told the dossier could not be written and why, not
// sent to a line of the file nor to the counter, and nothing is imported.
TEST_F(ReceiptsImport, ADiskFailureIsToldAsTheDisksWhateverTheStage)
{
    using testsupport::SyncFailure;
    using testsupport::WriteFailure;
    const auto check = Check(
        {Line("1", "1", "51200000", "10", ""), Line("1", "2", "70600000", "", "10")});
    ASSERT_TRUE(check.Passed());
    auto &exo = *St().RsExo;
    exo.Edit();
    exo.SetField(QStringLiteral("nomfic"), QStringLiteral("exercice-marque"));
    exo.Update();
    const auto totalsBefore = Totals();
    const struct {
        const char *what;
        WriteFailure writes;
        QByteArray from;
        int syncError;   // 0: the syncs pass
        const char *cause;
    } cases[] = {
        {"full during the lines", WriteFailure::DiskFull, {}, 0, "disque plein"},
        {"failing during the lines", WriteFailure::IoError, {}, 0, "erreur d'écriture"},
        {"full at the counter", WriteFailure::DiskFull, "exercice-marque", 0, "disque plein"},
        {"failing at the counter", WriteFailure::IoError, "exercice-marque", 0,
         "erreur d'écriture"},
        {"full at the commit's sync", WriteFailure::None, {}, ENOSPC, "disque plein"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exchange::ReceiptsImport result;
        {
            testsupport::ScopedWriteFailure failing(c.writes, c.from);
            testsupport::ScopedSyncFailure syncs(
                c.syncError ? SyncFailure::DatabaseFile : SyncFailure::None, c.syncError);
            result = exchange::ImportReceipts(check);
            EXPECT_TRUE(testsupport::WriteFailed() || testsupport::SyncFailed());
        }
        EXPECT_FALSE(result.written);
        EXPECT_EQ(exchange::ImportMessage(result),
                  QStringLiteral("Les écritures n'ont pas pu être enregistrées : ")
                      + QString::fromUtf8(c.cause)
                      + QStringLiteral(".\nAucune écriture n'a été importée."));
        EXPECT_EQ(ReceiptLines().size(), 0u);
        EXPECT_EQ(StoredReceiptCounter(), 41);
        EXPECT_EQ(Totals(), totalsBefore);
    }
    // Once the disk writes again, the same check imports.
    EXPECT_TRUE(exchange::ImportReceipts(check).written);
    EXPECT_EQ(ReceiptLines().size(), 2u);
}

// A dossier that the check made while it is open found damaged refuses the import as it refuses
// every write: the user reads what every refused write says (damaged, nothing saved, reopen to
// repair), not that the disk failed, and nothing is imported. The dossier tells it as it refuses
// the write, and the import has nothing to add: one text, the check's news itself when it had
// not reached the user yet (and then never comes besides).
TEST_F(ReceiptsImport, ADossierFoundDamagedRefusesItAsEveryWrite)
{
    const auto check = Check(
        {Line("1", "1", "51200000", "10", ""), Line("1", "2", "70600000", "", "10")});
    ASSERT_TRUE(check.Passed());
    for (const bool newsTold : {true, false}) {
        SCOPED_TRACE(newsTold ? "news told" : "news waiting");
        const QString file = ReopenFoundDamaged(newsTold);
        const QString shown = platform::ShownPath(file);
        const QString refused =
            newsTold ? app::WriteRefusedNotice(shown, platform::db::WriteRefusal::Damaged)
                     : app::DamageFoundNotice(shown, platform::ShownPath(QFileInfo(file).path()),
                                              true, true);
        messages.clear();

        const exchange::ReceiptsImport result = exchange::ImportReceipts(check);
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(result.written);
        EXPECT_TRUE(result.refusalTold);
        EXPECT_EQ(exchange::ImportMessage(result), QString());
        EXPECT_EQ(messages, QStringList{refused});
        EXPECT_EQ(ReceiptLines().size(), 0u);
        EXPECT_EQ(StoredReceiptCounter(), 41);
        platform::db::ForgetDamage(file);
    }
}

TEST_F(ReceiptsImport, BadFilesGetTheirMessageOrCountsAndNeverAPartialImport)
{
    using exchange::ReceiptsReadStatus;
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    const QString blank;
    const QStringList balanced{Line("1", "1", "51200000", "10", ""),
                               Line("1", "2", "70600000", "", "10")};
    // 185 debits of 10^17 cents and one credit of 185 x 10^17 - 2^64 cents: a piece that
    // balances once its debits wrap round 64 bits.
    QStringList wrapping;
    for (int n = 1; n <= 185; ++n)
        wrapping << Line("1", QString::number(n), "51200000", "1000000000000000,00", "");
    wrapping << Line("1", "186", "70600000", "", "532559262904483,84");
    const auto piece = [&](const QString &debit, const QString &credit) {
        return FileBytes(
            {Line("1", "1", "51200000", debit, ""), Line("1", "2", "70600000", "", credit)});
    };
    // Counts: account, payment date, amount, payment code, unbalanced, mixed dates.
    using Counts = std::array<int, 6>;
    struct Case {
        const char *what;
        std::optional<QByteArray> bytes;   // nothing: no file at all
        ReceiptsReadStatus status;
        Counts counts;
        bool passes;
        bool imports;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, ReceiptsReadStatus::Unreadable, {}, false, false},
        {"empty file", QByteArray(), ReceiptsReadStatus::EmptyFile, {}, false, false},
        {"title lines only",
         "titre 1\r\ntitre 2\r\n",
         ReceiptsReadStatus::OnlyTitleLines,
         {},
         false,
         false},
        // Two title lines end at LF and CR; the rest is one data line of two fields.
        {"every byte value", everyByte, ReceiptsReadStatus::Read, {1, 1, 1, 1, 0, 0}, false, false},
        {"the largest amount of a line",
         piece("1000000000,00", "1000000000.00"),
         ReceiptsReadStatus::Read,
         {},
         true,
         true},
        {"one cent above it",
         piece("1000000000,01", "1000000000,01"),
         ReceiptsReadStatus::Read,
         {0, 0, 2, 0, 0, 0},
         false,
         false},
        {"18 digits",
         piece("1234567890123456,78", "1234567890123456,78"),
         ReceiptsReadStatus::Read,
         {0, 0, 2, 0, 0, 0},
         false,
         false},
        {"debits that wrap round",
         FileBytes(wrapping),
         ReceiptsReadStatus::Read,
         {0, 0, 186, 0, 1, 0},
         false,
         false},
        {"100,000 fields on one line",
         FileBytes({balanced[0] + QString(";x").repeated(100000), balanced[1]}),
         ReceiptsReadStatus::Read,
         {},
         true,
         true},
        // Cut to the label's width, as the grid shows it.
        {"a label of 1 MB",
         FileBytes({Line("1", "1", "51200000", "10", "", "20120310", QString(1 << 20, u'x')),
                    balanced[1]}),
         ReceiptsReadStatus::Read,
         {},
         true,
         true},
        {"bytes undefined in the code page, and not UTF-8",
         "t\r\nt\r\n"
             + platform::ToAnsi(balanced[0])
                   .replace("Dupont, Jean", "\x81\x8D\x8F\x90\x9D\xC3\x28\xFF")
             + "\r\n" + platform::ToAnsi(balanced[1]) + "\r\n",
         ReceiptsReadStatus::Read,
         {},
         false,
         false},
        {"amounts with letters",
         FileBytes(
             {Line("1", "1", "51200000", "abc", ""), Line("1", "2", "70600000", "", "10 EUR")}),
         ReceiptsReadStatus::Read,
         {0, 0, 1, 0, 1, 0},
         false,
         false},
        // Neither field is an amount: both lines are faulty, and neither is read as 10.
        {"signs in the middle",
         FileBytes(
             {Line("1", "1", "51200000", "10-5", ""), Line("1", "2", "70600000", "", "-+10")}),
         ReceiptsReadStatus::Read,
         {0, 0, 2, 0, 0, 0},
         false,
         false},
        {"every blocking fault at once",
         FileBytes({Line("1", "1", "99999999", "5", "5"),
                    Line("1", "2", "70600000", "", "5", "20120311"),
                    Line("2", "1", "51200000", "", ""), Line("3", "1", "51200000", "7", "", blank),
                    Line("3", "2", "70600000", "", "7", blank)}),
         ReceiptsReadStatus::Read,
         {1, 2, 2, 0, 1, 1},
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Base(QStringLiteral("bad.csv"));
        QFile::remove(path);
        if (c.bytes) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.bytes);
        }
        const auto file = exchange::ReadReceiptsFile(path, 2);
        ASSERT_EQ(file.status, c.status);
        if (c.status != ReceiptsReadStatus::Read) {
            EXPECT_FALSE(exchange::ReceiptsReadMessage(c.status).isEmpty());
            continue;
        }
        const auto check = exchange::CheckReceipts(file.lines, exchange::ReceiptsLayout{});
        EXPECT_EQ((Counts{check.badAccountCount, check.badPaymentDateCount, check.badAmountCount,
                          check.badMethodCount, check.unbalancedCount, check.mixedDateCount}),
                  c.counts);
        EXPECT_EQ(check.Passed(), c.passes);
        const auto linesBefore = ReceiptLines().size();
        const auto counterBefore = StoredReceiptCounter();
        const auto result = exchange::ImportReceipts(check);
        EXPECT_EQ(result.written, c.imports) << result.error.toStdString();
        EXPECT_EQ(ReceiptLines().size(), linesBefore + (c.imports ? check.lines.size() : 0));
        EXPECT_EQ(StoredReceiptCounter(), counterBefore + (c.imports ? 1 : 0));
    }
    // The bytes the code page leaves undefined read as replacement characters, the others as
    // the code page has them; the line that holds them blocks the import.
    const auto undefined = std::find_if(std::begin(cases), std::end(cases), [](const Case &c) {
        return std::string_view(c.what).starts_with("bytes undefined");
    });
    ASSERT_NE(undefined, std::end(cases));
    const auto file = exchange::SplitReceipts(*undefined->bytes, 2);
    const auto check = exchange::CheckReceipts(file.lines, exchange::ReceiptsLayout{});
    ASSERT_EQ(check.lines.size(), 2u);
    EXPECT_EQ(check.lines[0].label, QString(5, QChar(0xFFFD)) + QString::fromUtf8("Ã(ÿ"));
    EXPECT_EQ(check.lines[0].faults, unsigned(exchange::BadBytes));
}

TEST_F(ReceiptsImport, TheCheckGridShowsEveryLineAndItsFaultyCells)
{
    testsupport::CreateGenLib();
    platform::FlexGrid grid;
    exchange::InitImportGrid(grid);
    EXPECT_EQ(grid.Cols(), 14);
    EXPECT_EQ(grid.FixedCols(), 5);
    EXPECT_EQ(grid.TextMatrix(0, 3), "Date Règl.");
    EXPECT_EQ(grid.ColWidth(13), 0);
    const auto check = Check({Line("1", "1", "51200000", "100.00", ""),
                              Line("1", "2", "70600000", "", "99.99", "20120310", "L", ""),
                              Line("2", "1", "99999999", "5", "", "2012031")});
    exchange::FillImportGrid(grid, check, exchange::ReceiptsLayout{});
    ASSERT_EQ(grid.Rows(), 5);   // titles, two lines, the separator, one line
    EXPECT_EQ(grid.RowHeight(3), 60);
    EXPECT_EQ(grid.TextMatrix(3, 1), "");
    EXPECT_EQ(grid.TextMatrix(1, 0), "RC");
    EXPECT_EQ(grid.TextMatrix(1, 3), "10/03/2012");
    EXPECT_EQ(grid.TextMatrix(1, 5), "100.00");
    EXPECT_EQ(grid.TextMatrix(2, 6), "99.99");
    EXPECT_EQ(grid.TextMatrix(1, 9), "10/03/2012");    // no invoice date: the payment date
    EXPECT_EQ(grid.TextMatrix(2, 13), "15/06/2012");   // no extraction date: today
    EXPECT_EQ(grid.TextMatrix(1, 11), "3/");
    EXPECT_EQ(grid.TextMatrix(4, 3), "01/01/1900");
    const auto red = [&](int row, int col) {
        return grid.CellFormatAt(row, col).hasFore
               && grid.CellFormatAt(row, col).fore == exchange::kReceiptsErrorColour;
    };
    EXPECT_TRUE(red(1, 1) && red(2, 2));   // the unbalanced piece
    EXPECT_TRUE(red(4, 4));                // unknown account
    EXPECT_TRUE(red(4, 3));                // payment date absent
    EXPECT_FALSE(red(1, 4) || red(1, 3) || red(1, 5));

    // A new check starts from clean rows.
    exchange::FillImportGrid(
        grid, Check({Line("1", "1", "51200000", "5", ""), Line("1", "2", "70600000", "", "5")}),
        exchange::ReceiptsLayout{});
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_FALSE(red(1, 1) || red(2, 2));

    // Numbers too large and amounts that are no amounts are shown as written, in red, in
    // pieces that balance otherwise.
    exchange::FillImportGrid(grid,
                             Check({Line("1", "999999999999", "51200000", "12,50", ""),
                                    Line("1", "2", "70600000", "", "12,50"),
                                    Line("4294967297", "1", "51200000", "5", ""),
                                    Line("4294967297", "2", "70600000", "", "5"),
                                    Line("3", "1", "51200000", "12a,50", ""),
                                    Line("3", "2", "70600000", "", "1.250,00")}),
                             exchange::ReceiptsLayout{});
    ASSERT_EQ(grid.Rows(), 9);
    EXPECT_EQ(grid.TextMatrix(1, 2), "999999999999");
    EXPECT_TRUE(red(1, 2) && red(4, 1) && red(5, 1));
    EXPECT_FALSE(red(1, 1) || red(2, 2) || red(4, 2) || red(5, 2));
    EXPECT_EQ(grid.TextMatrix(7, 5), "12a,50");
    EXPECT_EQ(grid.TextMatrix(8, 6), "1.250,00");
    EXPECT_TRUE(red(7, 5) && red(8, 6));
    EXPECT_FALSE(red(7, 1));
}

// The file writes 1 January 1900 for a date it does not give: a payment date so written is
// absent and blocks the import; any date of that year stands for today as the extraction date
// and for the payment date as the invoice date.
TEST_F(ReceiptsImport, DatesOfTheYear1900AreTheFilesNoDateMark)
{
    testsupport::CreateGenLib();
    const auto unpaid = Check({Line("1", "1", "51200000", "10", "", "19000101"),
                               Line("1", "2", "70600000", "", "10", "19000101")});
    EXPECT_EQ(unpaid.badPaymentDateCount, 2);
    EXPECT_FALSE(unpaid.otherYears);
    EXPECT_FALSE(unpaid.Passed());

    const auto check = Check(
        {Line("1", "1", "51200000", "10", "", "20120310", "L", "19000101", "19000315"),
         Line("1", "2", "70600000", "", "10", "20120310", "L", "19001231", "19000101")});
    ASSERT_TRUE(check.Passed());
    platform::FlexGrid grid;
    exchange::InitImportGrid(grid);
    exchange::FillImportGrid(grid, check, exchange::ReceiptsLayout{});
    for (int row : {1, 2}) {
        EXPECT_EQ(grid.TextMatrix(row, 9), "10/03/2012") << row;
        EXPECT_EQ(grid.TextMatrix(row, 13), "15/06/2012") << row;
    }
    ASSERT_TRUE(exchange::ImportReceipts(check).written);
    const auto lines = ReceiptLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const Written &w : lines) {
        EXPECT_EQ(w.opdat, kToday);
        EXPECT_EQ(w.datpi, QDate(2012, 3, 10));
    }
}

}   // namespace
