// Recalculation of totals: totals and counters of every year rebuilt from the lines, in one
// transaction.
#include "app/database_open.h"
#include "app/recalc.h"
#include "app/schema.h"
#include "app/totals.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"

namespace {

using app::St;
using platform::db::Database;
using platform::db::Recordset;

struct Line {
    int year;
    const char *journal;
    int piece;
    const char *account;
    const char *side;
    qint64 cents;
};

class Recalc : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        QDir().mkpath(Base(QStringLiteral("A1")));
        Database::Create(Base(QStringLiteral("A1/tavcptdb.mdb")), app::DossierSchema());
        St().DossierCode = QStringLiteral("A1");
        St().DossierFolder = St().BaseFolder + QStringLiteral("A1\\");
        ASSERT_TRUE(app::OpenDossierDatabase());
    }

    // A year whose counts are out of step with its lines, and whose piece counters stand at
    // the last numbers it gave.
    void AddYear(int year, int pinumd = 0, int pinumr = 0)
    {
        testsupport::YearSpec y;
        y.numex = year;
        y.nbec = y.nbpiece = 99;
        y.pinumd = pinumd;
        y.pinumr = pinumr;
        testsupport::AddYear(*St().RsExo, y);
    }

    void AddLines(const QList<Line> &lines)
    {
        Recordset &ecr = *St().RsEcr;
        int n = 0;
        for (const Line &l : lines) {
            testsupport::LineSpec row;
            row.numex = l.year;
            row.jocod = QLatin1String(l.journal);
            row.pinum = l.piece;
            row.brnum = ++n;
            row.numcp = QLatin1String(l.account);
            row.ecsdc = QLatin1String(l.side);
            row.cents = l.cents;
            testsupport::AddLine(ecr, row);
        }
    }

    void AddTotal(int year, const char *account, qint64 debit, qint64 credit)
    {
        Recordset &sold = *St().RsSoldcpt;
        sold.AddNew();
        sold.SetField(QStringLiteral("numex"), year);
        sold.SetField(QStringLiteral("numcp"), QLatin1String(account));
        sold.SetCents(QStringLiteral("debit"), debit);
        sold.SetCents(QStringLiteral("credit"), credit);
        sold.Update();
    }

    // "nbec nbpiece pinumd pinumr" of a year; RsExo comes back to where it was.
    static QString Counters(int year)
    {
        Recordset &exo = *St().RsExo;
        const qint64 here = exo.Bookmark();
        exo.Seek(QStringLiteral("="), {year});
        const QString out = QStringLiteral("%1 %2 %3 %4")
                                .arg(exo.Int(QStringLiteral("nbec")))
                                .arg(exo.Int(QStringLiteral("nbpiece")))
                                .arg(exo.Int(QStringLiteral("pinumd")))
                                .arg(exo.Int(QStringLiteral("pinumr")));
        exo.SetBookmark(here);
        return out;
    }

    void WorkIn(int year)
    {
        St().RsExo->Seek(QStringLiteral("="), {year});
        St().CurrentFiscalYear = year;
        St().FiscalYearOpen = true;
    }
};

TEST_F(Recalc, DamagedTotalsAndCountersOfEveryYearAreRebuilt)
{
    AddYear(1, 1, 3);   // counters behind the lines rise to them
    AddYear(2);
    AddLines({
        {1, "DP", 1, "606100", "D", 10},
        {1, "DP", 1, "512000", "C", 10},
        {1, "DP", 2, "606100", "D", 20},
        {1, "DP", 2, "512000", "C", 20},
        {1, "DP", 3, "606100", "D", 0},   // a piece with no amount counts nowhere
        {1, "RC", 4, "706000", "C", 123456},
        {1, "RC", 4, "512000", "X", 123456},   // any side but "D" is a credit
        {2, "RC", 1, "706000", "C", 5000},
        {3, "DP", 9, "606100", "D", 700},   // a year without its exo row
    });
    // Damaged: a total changed by hand, one lost, one for an account with no line any more.
    AddTotal(1, "606100", 999, 0);
    AddTotal(1, "625000", 4200, 0);
    WorkIn(1);

    int steps = 0;
    ASSERT_EQ(app::RecalculationSteps(), 11);
    const quint64 outside = platform::db::Counters().writesOutsideTransaction;
    ASSERT_TRUE(app::RecalculateTotals([&] { ++steps; }));
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(platform::db::Counters().writesOutsideTransaction, outside);

    EXPECT_EQ(testsupport::TotalRows(),
              QStringList({"1 512000 0 123486", "1 606100 30 0", "1 706000 0 123456",
                           "2 706000 0 5000", "3 606100 700 0"}));
    EXPECT_EQ(Counters(1), QStringLiteral("6 3 2 4"));
    EXPECT_EQ(Counters(2), QStringLiteral("1 1 0 1"));
    // The working year is still the current row of RsExo.
    EXPECT_EQ(St().RsExo->Int(QStringLiteral("numex")), 1);
    EXPECT_EQ(St().CurrentFiscalYear, 1);
    EXPECT_EQ(St().RsEcr->Index(), QStringLiteral("ecr01"));
}

// Journals other than "DP" share the receipts counter in piece order (journal, then number): a
// receipts piece below the highest number of a journal sorted before it does not raise it.
TEST_F(Recalc, OtherJournalsShareTheReceiptsCounterInPieceOrder)
{
    AddYear(1);
    AddLines({{1, "RC", 4, "706000", "C", 100},
              {1, "OD", 7, "471000", "D", 100},
              {1, "RC", 9, "706000", "C", 100},
              {1, "OD", 2, "471000", "C", 100}});
    WorkIn(1);
    ASSERT_TRUE(app::RecalculateTotals());
    // In piece order: OD 2, OD 7, RC 4 (below 7: not counted), RC 9.
    EXPECT_EQ(Counters(1), QStringLiteral("4 3 0 9"));
    EXPECT_EQ(testsupport::TotalRows(), QStringList({"1 471000 100 100", "1 706000 0 200"}));
}

// The lines of the last pieces of a year are gone (a repair lost them) while the year still
// holds the numbers it gave: the counts follow the lines, the counters keep those numbers, and
// the next piece of the working year takes the number after them.
TEST_F(Recalc, PieceCountersNeverFallBelowTheNumbersGiven)
{
    AddYear(1, 60, 1499);
    AddYear(2, 5, 0);
    AddLines({{1, "DP", 49, "606100", "D", 100},
              {1, "RC", 1497, "706000", "C", 100},
              {2, "DP", 5, "606100", "D", 100},
              {2, "RC", 2, "706000", "C", 100}});
    WorkIn(1);
    ASSERT_TRUE(app::RecalculateTotals());
    EXPECT_EQ(Counters(1), QStringLiteral("2 2 60 1499"));
    EXPECT_EQ(Counters(2), QStringLiteral("2 2 5 2"));
    EXPECT_EQ(St().RsExo->Int(QStringLiteral("numex")), 1);
    for (const char *journal : {"DP", "RC"}) {
        St().JournalCode = QLatin1String(journal);
        EXPECT_EQ(app::NextPieceNumber(), journal[0] == 'D' ? 61 : 1500) << journal;
    }
}

TEST_F(Recalc, AFailureLeavesTotalsAndCountersAsTheyWere)
{
    AddYear(1, 99, 99);
    AddLines({{1, "DP", 1, "606100", "D", 100}});
    // A line without an account cannot be posted.
    Recordset &ecr = *St().RsEcr;
    ecr.AddNew();
    ecr.SetField(QStringLiteral("numex"), 1);
    ecr.SetField(QStringLiteral("jocod"), QStringLiteral("DP"));
    ecr.SetField(QStringLiteral("pinum"), 2);
    ecr.SetField(QStringLiteral("brnum"), 1);
    ecr.SetField(QStringLiteral("numcp"), QVariant());
    ecr.SetCents(QStringLiteral("ecmon"), 50);
    ecr.Update();
    AddTotal(1, "606100", 999, 0);
    WorkIn(1);

    EXPECT_FALSE(app::RecalculateTotals());
    EXPECT_EQ(testsupport::TotalRows(), QStringList({"1 606100 999 0"}));
    EXPECT_EQ(Counters(1), QStringLiteral("99 99 99 99"));
    EXPECT_EQ(St().RsExo->Int(QStringLiteral("numex")), 1);
    EXPECT_EQ(St().CurrentFiscalYear, 1);
}

TEST_F(Recalc, EmptyDossier)
{
    EXPECT_EQ(app::RecalculationSteps(), 0);
    EXPECT_TRUE(app::RecalculateTotals());
    EXPECT_TRUE(testsupport::TotalRows().isEmpty());
}

}   // namespace
