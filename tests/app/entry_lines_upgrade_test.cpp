// The one-time upgrade of the entry lines: the six choices and how each line is filled.
#include "app/entry_lines_upgrade.h"
#include "app/schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"

#include <memory>

namespace {

using platform::db::Database;
using platform::db::Recordset;

// One entry line to add; the label defaults to ACHAT, so only opening-balance lines name theirs.
// The year-100 default accounting date is the value the ReferenceMethod test expects to be treated
// as empty.
struct Line {
    const char *journal;
    int piece;
    QDate entryDate;
    const char *label = "ACHAT";
    QDate accountingDate = QDate(100, 1, 1);
};

class OnceUpgrade : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        // Each test starts from a fresh dossier database built from the full schema, with its ecr
        // table open for adding and walking lines.
        db_ = Database::Create(Base(QStringLiteral("d.mdb")), app::DossierSchema());
        ecr_ = db_->OpenTable(QStringLiteral("ecr"));
    }
    void TearDown() override
    {
        // The recordset is released while the database it was opened from still exists, then the
        // base fixture cleans up.
        ecr_.reset();
        db_.reset();
        testsupport::AppFixture::TearDown();
    }

    // Lines in walk order (ecr06 orders by year only, then in the order they were written).
    void Add(const QList<Line> &lines)
    {
        int n = 0;
        for (const Line &l : lines) {
            ecr_->AddNew();
            ecr_->SetField(QStringLiteral("numex"), 1);
            ecr_->SetField(QStringLiteral("jocod"), QLatin1String(l.journal));
            ecr_->SetField(QStringLiteral("pinum"), l.piece);
            // brnum counts 1, 2, 3 across the call, so no two added lines share one. numex is
            // always 1 and bval false, so every line starts as an unvalidated line of year 1.
            ecr_->SetField(QStringLiteral("brnum"), ++n);
            ecr_->SetField(QStringLiteral("ecdat"), l.entryDate);
            ecr_->SetField(QStringLiteral("eclib"), QLatin1String(l.label));
            ecr_->SetField(QStringLiteral("opdat"), l.accountingDate);
            ecr_->SetField(QStringLiteral("bval"), false);
            ecr_->Update();
        }
    }

    // Field of every line, in walk order.
    QVariantList Column(const char *field)
    {
        QVariantList out;
        // Column switches the recordset to ecr06, so reading a column leaves that index current.
        ecr_->SetIndex(QStringLiteral("ecr06"));
        for (ecr_->MoveFirst(); !ecr_->Eof(); ecr_->MoveNext())
            out << ecr_->Field(QLatin1String(field));
        return out;
    }

    static app::OnceUpgradeChoices Estimated()
    {
        // The choices are, in order, expense method, receipt method, expense delay, receipt delay,
        // estimated date and validation today. The ReferenceMethod test bears this order out: DP
        // lines get method 4 with delay 0, and RC lines get method 3 with delay 30.
        return app::OnceUpgradeChoices{4, 3, 0, 30, true, false};
    }

    std::unique_ptr<Database> db_;
    std::unique_ptr<Recordset> ecr_;
};

TEST(OnceUpgradeChoices, FirstMissingChoiceIsNamed)
{
    // A default set has every choice missing. Each pass expects the next message, then makes the
    // first missing choice. Setting expenseDelay to 0 or validateToday to false still moves on, so
    // a zero or false value counts as made and only an unset one is missing.
    app::OnceUpgradeChoices c;
    const char *const expected[] = {
        "moyen de règlement le + courant dépenses absent",
        "moyen de règlement le + courant recettes absent",
        "délai de règlement moyen dépenses absent",
        "délai de règlement moyen recettes absent",
        "choix date de saisie non fait",
        "choix date validation des écritures non fait",
    };
    for (const char *message : expected) {
        EXPECT_EQ(app::MissingChoiceMessage(c), QString::fromUtf8(message));
        if (!c.expenseMethod)
            c.expenseMethod = 1;
        else if (!c.receiptMethod)
            c.receiptMethod = 1;
        else if (!c.expenseDelay)
            c.expenseDelay = 0;
        else if (!c.receiptDelay)
            c.receiptDelay = 1;
        else if (!c.estimatedDate)
            c.estimatedDate = true;
        else
            c.validateToday = false;
    }
    EXPECT_TRUE(app::MissingChoiceMessage(c).isEmpty());
}

TEST(OnceUpgradeChoices, ListEntries)
{
    const QStringList expenses = app::DelayEntries(true);
    const QStringList receipts = app::DelayEntries(false);
    // Expense delays run from 0 to 120 days (121 entries) and receipt delays from 1 to 120. Each
    // entry puts two spaces before Jours.
    ASSERT_EQ(expenses.size(), 121);
    ASSERT_EQ(receipts.size(), 120);
    EXPECT_EQ(expenses.first(), QStringLiteral("0  Jours"));
    EXPECT_EQ(receipts.first(), QStringLiteral("1  Jours"));
    EXPECT_EQ(receipts.last(), QStringLiteral("120  Jours"));
    // The method is the number that begins the entry.
    EXPECT_EQ(app::PaymentMethodOfEntry(QString::fromUtf8("4 Chèque")), 4);
}

TEST(OnceUpgradeChoices, EstimatedDateIsAMondayAtLeastThirtyDaysLater)
{
    // The date is at least thirty days on, moved forward to a Monday. 2012-03-01 plus 30 is
    // Saturday 2012-03-31, giving Monday 2012-04-02. 2012-03-05 plus 30 is Wednesday 2012-04-04,
    // giving 2012-04-09.
    EXPECT_EQ(app::EstimatedAccountingDate(QDate(2012, 3, 1)), QDate(2012, 4, 2));
    EXPECT_EQ(app::EstimatedAccountingDate(QDate(2012, 3, 5)), QDate(2012, 4, 9));
    EXPECT_EQ(app::EstimatedAccountingDate(QDate(1899, 12, 30)), QDate(1900, 1, 29));
}

TEST_F(OnceUpgrade, EstimatedDatesKeepEachJournalInOrder)
{
    // On its own, DP piece 3 would get 2012-04-02, and the 2011 opening balance of DP piece 4
    // would get an earlier date still. Yet both get 2012-04-09, like pieces 1 and 2. RC piece 1
    // (2012-01-02 plus 30 is Wednesday 2012-02-01) gets Monday 2012-02-06.
    Add({{"DP", 2, QDate(2012, 3, 5)},
         {"RC", 1, QDate(2012, 1, 2)},
         {"DP", 3, QDate(2012, 3, 1)},
         {"DP", 1, QDate(2012, 3, 5)},
         {"DP", 4, QDate(2011, 1, 1), "SOLDE INITIAL 2012"}});
    app::FillEntryLines(*ecr_, Estimated(), QDate(2020, 6, 1));

    EXPECT_EQ(Column("opdat"),
              QVariantList({QDate(2012, 4, 9), QDate(2012, 2, 6), QDate(2012, 4, 9),
                            QDate(2012, 4, 9), QDate(2012, 4, 9)}));
    // Validation date = the accounting date; every line validated.
    EXPECT_EQ(Column("datval"), Column("opdat"));
    EXPECT_EQ(Column("bval"), QVariantList(5, true));
    EXPECT_EQ(ecr_->Index(), QStringLiteral("ecr06"));
}

TEST_F(OnceUpgrade, OpeningBalanceBeforeExpensePieceOneStartsFromTheZeroDate)
{
    // An RC opening balance written before DP piece 1 is estimated from 1899-12-30, not from its
    // 2011 entry date. It gets 1900-01-29, as in the third EstimatedAccountingDate check.
    Add({{"RC", 1, QDate(2011, 1, 1), "SOLDE INITIAL"}, {"DP", 1, QDate(2012, 3, 5)}});
    app::FillEntryLines(*ecr_, Estimated(), QDate(2020, 6, 1));
    EXPECT_EQ(Column("opdat"), QVariantList({QDate(1900, 1, 29), QDate(2012, 4, 9)}));
}

TEST_F(OnceUpgrade, ReferenceMethodPieceDateAndToday)
{
    Add({{"RC", 12, QDate(2012, 4, 15), "HONORAIRES", QDate(2012, 4, 20)},
         {"DP", 7, QDate(2012, 4, 15), "LOYER"}});
    // Same methods and delays as Estimated(), but with the estimated date off and validation dated
    // today.
    app::OnceUpgradeChoices c{4, 3, 0, 30, false, true};
    app::FillEntryLines(*ecr_, c, QDate(2020, 6, 1));

    // For these RC and DP lines, the reference is R or D, a space, then the piece number.
    EXPECT_EQ(Column("refpi"), QVariantList({QString("R 12"), QString("D 7")}));
    EXPECT_EQ(Column("mp"), QVariantList({qint64(3), qint64(4)}));
    // The piece date is the entry date less the journal's delay. 2012-04-15 minus 30 days gives
    // 2012-03-16 for RC, and minus 0 it stays 2012-04-15 for DP.
    EXPECT_EQ(Column("datpi"), QVariantList({QDate(2012, 3, 16), QDate(2012, 4, 15)}));
    // "Date réelle": the stored date stays, an empty one takes the journal's date.
    EXPECT_EQ(Column("opdat"), QVariantList({QDate(2012, 4, 20), QDate(1900, 1, 1)}));
    // Validating today stamps every line with the date passed in.
    EXPECT_EQ(Column("datval"), QVariantList(2, QDate(2020, 6, 1)));
}

TEST_F(OnceUpgrade, NoLinesNothingToDo)
{
    // On an empty table the fill adds nothing and leaves the recordset at its end.
    app::FillEntryLines(*ecr_, Estimated(), QDate(2020, 6, 1));
    EXPECT_EQ(ecr_->RecordCount(), 0);
    EXPECT_TRUE(ecr_->Eof());
}

}   // namespace
