/*
 * Tests the posting of entry lines into the soldcpt totals, keyed by year and account, together
 * with the checked cents arithmetic under every sum. Each test gets dossier D1 with years 1 and 2,
 * RsExo left on year 1 and CurrentFiscalYear set to 1. AddLine writes a line into RsEcr and makes
 * it current, PostEntryToBalance adds or removes it with a sign of +1 or −1, and Balance reads
 * back the (debit, credit) row. The tests also cover refusal on overflow, sharing the caller's
 * transaction, and piece numbers kept per journal on the year's row.
 */
#include "app/database_open.h"
#include "app/money.h"
#include "app/totals.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"

#include <QMap>
#include <QRandomGenerator>

namespace {

using app::St;
using platform::db::Recordset;

class Totals : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        for (int year : {1, 2})
            AddYear(year);
        // RsExo stays on year 1, whose pinumr and pinumd fields the piece-number test edits in
        // place.
        Exo().SetIndex(QStringLiteral("exo01"));
        Exo().Seek(QStringLiteral("="), {1});
        St().CurrentFiscalYear = 1;
    }

    static Recordset &Exo() { return *St().RsExo; }
    static Recordset &Ecr() { return *St().RsEcr; }

    static void AddYear(int numex)
    {
        testsupport::YearSpec year;
        year.numex = numex;
        year.lib = QString::number(2020 + numex);
        testsupport::AddYear(Exo(), year);
    }

    // Adds a line and makes it the current row of RsEcr.
    static void AddLine(int piece, int line, const QString &account, const QString &side,
                        qint64 cents)
    {
        testsupport::LineSpec l;
        // The year comes from CurrentFiscalYear when the line is added, so setting it first puts
        // the line into that year.
        l.numex = St().CurrentFiscalYear;
        l.pinum = piece;
        l.brnum = line;
        l.numcp = account;
        l.ecsdc = side;
        l.cents = cents;
        // The bookmark of the new row is made current, so passing Ecr() posts this line.
        Ecr().SetBookmark(testsupport::AddLine(Ecr(), l));
    }

    // (debit, credit) in cents of the soldcpt row, or nothing.
    static std::optional<std::pair<qint64, qint64>> Balance(int year, const QString &account)
    {
        Recordset &s = *St().RsSoldcpt;
        s.SetIndex(QStringLiteral("soldcpt01"));
        s.Seek(QStringLiteral("="), {year, account});
        // No row gives nullopt, unlike a row left at (0, 0) after a removal.
        if (s.NoMatch())
            return std::nullopt;
        return std::pair{s.Cents(QStringLiteral("debit")), s.Cents(QStringLiteral("credit"))};
    }
};

using Pair = std::pair<qint64, qint64>;

// The year and the line posted are the ones given, whatever the shared state says.
TEST_F(Totals, PostsTheGivenLineIntoTheGivenYear)
{
    AddLine(1, 1, QStringLiteral("606100"), QStringLiteral("D"), 700);
    const qint64 first = Ecr().Bookmark();
    AddLine(1, 2, QStringLiteral("512000"), QStringLiteral("C"), 700);
    // A separate cursor on the first line, while RsEcr is on the 512000 line, shows that the
    // posting reads the cursor given and that year 2 is used although CurrentFiscalYear is 1.
    const std::unique_ptr<Recordset> line = St().DbDossier->OpenTable(QStringLiteral("ecr"));
    line->SetBookmark(first);
    St().CurrentFiscalYear = 1;
    app::PostEntryToBalance(2, *line, +1);
    app::PostToBalance(2, QStringLiteral("706000"), 0, 300);
    EXPECT_EQ(Balance(2, QStringLiteral("606100")), Pair(700, 0));
    EXPECT_EQ(Balance(2, QStringLiteral("706000")), Pair(0, 300));
    EXPECT_FALSE(Balance(1, QStringLiteral("606100")));
    EXPECT_FALSE(Balance(2, QStringLiteral("512000")));
}

TEST_F(Totals, PostingAndRemovingALine)
{
    AddLine(1, 1, QStringLiteral("606100"), QStringLiteral("D"), 1234);
    app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1);
    EXPECT_EQ(Balance(1, QStringLiteral("606100")), Pair(1234, 0));
    // Left on the row written; the line stays current.
    EXPECT_EQ(St().RsSoldcpt->Text(QStringLiteral("numcp")), QStringLiteral("606100"));
    EXPECT_EQ(Ecr().Int(QStringLiteral("pinum")), 1);
    app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), -1);
    // A removal with −1 leaves the row at zero instead of deleting it.
    EXPECT_EQ(Balance(1, QStringLiteral("606100")), Pair(0, 0));

    // "C", and any side other than "D", is a credit.
    int line = 0;
    for (const char *side : {"C", "d", ""}) {
        // Three lines of 100 with sides "C", "d" and "" are all credits, 300 in total; only an
        // upper-case "D" is a debit.
        AddLine(2, ++line, QStringLiteral("512000"), QLatin1String(side), 100);
        app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1);
    }
    EXPECT_EQ(Balance(1, QStringLiteral("512000")), Pair(0, 300));

    // Removing a line from an account without a row makes a negative total.
    St().CurrentFiscalYear = 2;
    AddLine(1, 1, QStringLiteral("706000"), QStringLiteral("C"), 5000);
    // −1 on an account with no row makes one holding a credit of −5000, in year 2 only.
    app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), -1);
    EXPECT_EQ(Balance(2, QStringLiteral("706000")), Pair(0, -5000));
    EXPECT_FALSE(Balance(1, QStringLiteral("706000")));
}

TEST_F(Totals, TotalsBeyondThirtyTwoBits)
{
    for (int i = 1; i <= 3; ++i) {
        AddLine(i, 1, QStringLiteral("706000"), QStringLiteral("C"), 99999999);   // 999,999.99
        app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1);
    }
    // The third line stays current, so 3 + 30 = 33 posts of 99,999,999 give 3,299,999,967 cents,
    // beyond the 2,147,483,647 of 32 bits.
    for (int i = 1; i <= 30; ++i)
        app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1);
    EXPECT_EQ(Balance(1, QStringLiteral("706000")), Pair(0, 33 * qint64(99999999)));
}

// A total that would leave the range of 64-bit cents is refused, never wrapped round: the
// stored total stays as it was. The helper every sum goes through, at the edges of the range.
TEST_F(Totals, TotalsPastTheRangeAreRefused)
{
    const qint64 top = std::numeric_limits<qint64>::max();
    const qint64 bottom = std::numeric_limits<qint64>::min();
    // SignedCents(−1, bottom) would be top + 1, and DiffCents(0, bottom) would be −bottom, which
    // is also top + 1; both throw.
    EXPECT_EQ(app::SumCents(top - 1, 1), top);
    EXPECT_EQ(app::DiffCents(bottom + 1, 1), bottom);
    EXPECT_EQ(app::SignedCents(-1, top), -top);
    EXPECT_THROW((void)app::SumCents(top, 1), app::CentsOverflow);
    EXPECT_THROW((void)app::SumCents(bottom, -1), app::CentsOverflow);
    EXPECT_THROW((void)app::DiffCents(0, bottom), app::CentsOverflow);
    EXPECT_THROW((void)app::SignedCents(-1, bottom), app::CentsOverflow);

    // A debit of top − 10 plus a line of 11 would be top + 1; the throw leaves RsSoldcpt out of
    // edit mode and the row unchanged.
    app::PostToBalance(St().CurrentFiscalYear, QStringLiteral("512100"), top - 10, 0);
    AddLine(1, 1, QStringLiteral("512100"), QStringLiteral("D"), 11);
    EXPECT_THROW(app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1), app::CentsOverflow);
    EXPECT_EQ(St().RsSoldcpt->GetEditMode(), platform::db::EditMode::None);
    EXPECT_EQ(Balance(1, QStringLiteral("512100")), Pair(top - 10, 0));
}

TEST_F(Totals, TotalsFollowTheLines)
{
    // Random posts and removals over two years; each soldcpt row must equal the sum of its lines.
    QRandomGenerator random(20240607);
    const QStringList accounts{"512000", "606100", "706000", "625110"};
    QList<qint64> lines;   // bookmarks of lines still present
    int piece = 0;
    platform::db::Transaction batch(*St().DbDossier);   // one disk write for the whole run
    for (int step = 0; step < 300; ++step) {
        St().CurrentFiscalYear = 1 + int(random.bounded(2));
        if (!lines.isEmpty() && random.bounded(3) == 0) {
            const int at = int(random.bounded(lines.size()));
            Ecr().SetBookmark(lines.takeAt(at));
            // The year is taken from the removed line, since the random year chosen for the step
            // may differ, and the removal must hit that year's row.
            St().CurrentFiscalYear = int(Ecr().Int(QStringLiteral("numex")));
            app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), -1);
            Ecr().Delete();
        } else {
            AddLine(++piece, 1, accounts[int(random.bounded(accounts.size()))],
                    random.bounded(2) ? QStringLiteral("D") : QStringLiteral("C"),
                    1 + random.bounded(10000000));
            app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1);
            lines << Ecr().Bookmark();
        }
    }
    batch.Commit();
    QMap<std::pair<int, QString>, Pair> expected;
    for (Ecr().MoveFirst(); !Ecr().Eof(); Ecr().MoveNext()) {
        Pair &p = expected[{int(Ecr().Int(QStringLiteral("numex"))),
                            Ecr().Text(QStringLiteral("numcp"))}];
        (Ecr().Text(QStringLiteral("ecsdc")) == QLatin1String("D") ? p.first : p.second) +=
            Ecr().Cents(QStringLiteral("ecmon"));
    }
    Recordset &s = *St().RsSoldcpt;
    int matched = 0;   // rows of (year, account) that still hold lines
    for (s.MoveFirst(); !s.Eof(); s.MoveNext()) {
        const std::pair<int, QString> key{int(s.Int(QStringLiteral("numex"))),
                                          s.Text(QStringLiteral("numcp"))};
        // Rows whose lines were all removed must read (0, 0); matched counts the keys that still
        // have lines and must equal their number, so each of them has a row.
        matched += expected.contains(key) ? 1 : 0;
        EXPECT_EQ(Pair(s.Cents(QStringLiteral("debit")), s.Cents(QStringLiteral("credit"))),
                  expected.value(key, Pair(0, 0)))
            << key.first << " " << key.second.toStdString();
    }
    EXPECT_EQ(matched, expected.size());
}

TEST_F(Totals, LineAndPostingShareTheCallersTransaction)
{
    {
        platform::db::Transaction t(*St().DbDossier);
        AddLine(1, 1, QStringLiteral("606100"), QStringLiteral("D"), 500);
        app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1);
        app::TakePieceNumber(1);
    }   // not committed
    EXPECT_EQ(Ecr().RecordCount(), 0);
    EXPECT_FALSE(Balance(1, QStringLiteral("606100")));
    {
        platform::db::Transaction t(*St().DbDossier);
        AddLine(1, 1, QStringLiteral("606100"), QStringLiteral("D"), 500);
        app::PostEntryToBalance(St().CurrentFiscalYear, Ecr(), +1);
        t.Commit();
    }
    EXPECT_EQ(Balance(1, QStringLiteral("606100")), Pair(500, 0));
}

TEST_F(Totals, PieceNumbersPerJournal)
{
    Exo().Edit();
    // pinumr counts the receipts and pinumd counts the "DP" journal; the next number is the stored
    // one plus one, and taking a number stores it without touching the other counter.
    Exo().SetField(QStringLiteral("pinumr"), 41);
    Exo().SetField(QStringLiteral("pinumd"), 40000);   // no 16-bit ceiling
    Exo().Update();
    St().JournalCode = QStringLiteral("RC");
    EXPECT_EQ(app::NextPieceNumber(), 42);
    app::TakePieceNumber(42);
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumr")), 42);
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumd")), 40000);
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 1);
    St().JournalCode = QStringLiteral("DP");
    EXPECT_EQ(app::NextPieceNumber(), 40001);
    app::TakePieceNumber(40001);
    EXPECT_EQ(app::NextPieceNumber(), 40002);
    // Any journal other than "DP" counts as receipts.
    St().JournalCode = QStringLiteral("XX");
    // "XX" reads pinumr, which is 42, giving 43.
    EXPECT_EQ(app::NextPieceNumber(), 43);
}

}   // namespace
