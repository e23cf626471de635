// The 2035-A return computed from the account totals, and its grid.
#include "taxreturn_fixture.h"

#include "taxreturn/account_totals.h"
#include "taxreturn/tax_return.h"

namespace {

using taxreturn::TaxReturnRow;
using namespace taxtest;

// A row as the test writes it: kind, code, amount in euros.
struct Want {
    TaxReturnRow::Kind kind;
    const char *code;
    qint64 euros;
};

void ExpectRows(const std::vector<TaxReturnRow> &rows, const QList<Want> &want)
{
    ASSERT_EQ(rows.size(), size_t(want.size()));
    for (int i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rows[i].kind, want[i].kind) << i;
        EXPECT_EQ(rows[i].code, QString::fromUtf8(want[i].code)) << i;
        EXPECT_EQ(rows[i].euros, want[i].euros) << i << " " << want[i].code;
    }
}

// Lines: receipts 04AD with sub-lines 01AA and 02AB, an unused receipts line 05AE; expenses 15BF,
// 22BH with its sub-line 20, a third level 99 under 20 (a receipts line, listed on its top line's
// side), and 98 whose target does not exist.
const QList<Line> &Lines()
{
    static const QList<Line> lines{
        {"01AA", 1, "AA", "Recettes", true, "04AD"},
        {"02AB", 2, "AB", "Débours", true, "04AD", true},
        {"04AD", 4, "AD", "Montant net", true},
        {"05AE", 5, "AE", "Produits financiers", true},
        {"15BF", 15, "BF", "Loyer", false},
        {"20", 20, "", "Chauffage", false, "22BH"},
        {"22BH", 22, "BH", "Total travaux", false},
        {"98", 98, "", "Sans ligne", false, "77"},
        {"99", 99, "", "Sous-sous-ligne", true, "20"},
    };
    return lines;
}

class TaxReturnTest : public TaxFixture {
protected:
    void SetUp() override
    {
        TaxFixture::SetUp();
        SetLines(Lines());
        SetAccounts({
            {"5", "1"},
            {"512000", "9"},
            {"6", "1", "22BH"},   // a summary account: never counted
            {"606100", "9", "20"},
            {"606300", "9", "99"},
            {"606400", "9", "zz"},     // a code no line bears
            {"606500", "9", "98"},     // a line the return cannot list
            {"606600", "9", "22BH"},   // no totals this year
            {"613200", "9", "15BF"},
            {"618100", "9", ""},
            {"7", "1", "04AD"},
            {"706100", "9", "01aa"},   // codes match without regard to case
            {"706200", "9", "04AD"},
            {"708000", "9", nullptr},   // Null link
            {"709100", "9", "02AB"},
        });
        SetTotals({
            {"512000", 900000, 100},
            {"6", 99900, 0},
            {"606100", 5040, 0},
            {"606300", 2000, 0},
            {"606400", 700, 0},
            {"606500", 300, 0},
            {"613200", 31000, 1000},
            {"618100", 200, 0},
            {"7", 0, 99900},
            {"706100", 0, 100050},
            {"706200", 0, 1000},
            {"708000", 0, 500},
            {"709100", 10000, 0},
        });
        SetTotals({{"706200", 0, 777700}}, Year - 1);
    }
};

TEST_F(TaxReturnTest, EveryAccountCountsInExactlyOneRow)
{
    const auto rows = taxreturn::ComputeTaxReturn(Year);
    ExpectRows(rows, {
                         {TaxReturnRow::SubLine, "01AA", 1001},   // 1000.50 rounds up
                         {TaxReturnRow::SubLine, "02AB", -100},
                         {TaxReturnRow::Line, "04AD", 911},
                         {TaxReturnRow::Line, "05AE", 0},
                         {TaxReturnRow::UnimputedReceipts, "///", 5},
                         {TaxReturnRow::ReceiptsTotal, "07AG", 916},
                         {TaxReturnRow::Line, "15BF", 300},
                         {TaxReturnRow::SubLine, "20", 50},
                         {TaxReturnRow::SubLine, "99", 20},   // the third level, in its top line
                         {TaxReturnRow::Line, "22BH", 70},
                         {TaxReturnRow::UnimputedExpenses, "//", 12},   // zz 7 + 98 3 + no link 2
                         {TaxReturnRow::ExpensesTotal, "33BR", 382},
                         {TaxReturnRow::Result, "", 534},
                     });
    // Receipts 915.50 minus expenses 382.40 is 533.10; 01AA rounds 0.50 up and 20 rounds 0.40
    // down: nothing else separates the result from the accounts.
    EXPECT_EQ(rows[0].label, QStringLiteral("Recettes"));
    EXPECT_EQ(rows[4].label, QStringLiteral("Recettes non imputées sur la 2035"));
    EXPECT_EQ(rows[10].label, QStringLiteral("Charges non imputées sur la 2035"));
    EXPECT_EQ(rows[12].label, QStringLiteral("Résultat :"));
    // Lines carry their a2035 row, the other rows none.
    A2035().SetBookmark(rows[7].bookmark);
    EXPECT_EQ(A2035().Text(QStringLiteral("code")), QStringLiteral("20"));
    EXPECT_EQ(rows[4].bookmark, 0);
    EXPECT_EQ(A2035().Index(), QStringLiteral("a203501"));
    EXPECT_EQ(Plan().Index(), QStringLiteral("plancpt01"));
}

TEST_F(TaxReturnTest, WithoutLinesEverythingIsNotImputedAndTheResultHolds)
{
    SetLines({});
    ExpectRows(taxreturn::ComputeTaxReturn(Year), {
                                                      {TaxReturnRow::UnimputedReceipts, "///",
                                                       916},   // 1000.50 + 10 + 5 - 100 = 915.50
                                                      {TaxReturnRow::ReceiptsTotal, "07AG", 916},
                                                      {TaxReturnRow::UnimputedExpenses, "//", 382},
                                                      {TaxReturnRow::ExpensesTotal, "33BR", 382},
                                                      {TaxReturnRow::Result, "", 534},
                                                  });
}

TEST_F(TaxReturnTest, AYearWithoutTotalsGivesZeros)
{
    const auto rows = taxreturn::ComputeTaxReturn(Year + 1);
    ASSERT_EQ(rows.size(), 11u);   // every line and sub-line, the two totals, the result
    for (const TaxReturnRow &row : rows)
        EXPECT_EQ(row.euros, 0) << row.code.toStdString();

    SetLines({});
    SetAccounts({});
    ExpectRows(taxreturn::ComputeTaxReturn(Year), {
                                                      {TaxReturnRow::ReceiptsTotal, "07AG", 0},
                                                      {TaxReturnRow::ExpensesTotal, "33BR", 0},
                                                      {TaxReturnRow::Result, "", 0},
                                                  });
}

TEST_F(TaxReturnTest, SignFollowsTheAccountAndRowsRoundOnTheirOwn)
{
    SetLines({{"10", 10, "", "Ligne", false}, {"11", 11, "", "Sous-ligne", true, "10"}});
    SetAccounts({{"606000", "9", "10"}, {"607000", "9", "11"}, {"706000", "9", "10"}});
    // A receipts account on an expenses line still brings its credit minus its debit.
    SetTotals({{"606000", 50, 0}, {"607000", 50, 0}, {"706000", 0, 250}});
    const auto rows = taxreturn::ComputeTaxReturn(Year);
    ExpectRows(rows, {
                         {TaxReturnRow::ReceiptsTotal, "07AG", 0},
                         {TaxReturnRow::SubLine, "11", 1},
                         {TaxReturnRow::Line, "10",
                          4},   // own 0.50 + 2.50 = 3, plus the sub-line's 0.50 -> 1
                         {TaxReturnRow::ExpensesTotal, "33BR", 4},
                         {TaxReturnRow::Result, "", -4},
                     });
}

TEST(TaxReturnAmounts, RoundingAndText)
{
    const struct {
        qint64 cents, euros;
        const char *text;
    } cases[] = {{123450, 1235, " 1235"}, {-250, -2, "-2"}, {-251, -3, "-3"}, {49, 0, " 0"},
                 {250, 3, " 3"},          {-50, 0, " 0"},   {-150, -1, "-1"}, {0, 0, " 0"}};
    for (const auto &c : cases) {
        EXPECT_EQ(taxreturn::RoundToEuros(c.cents), c.euros) << c.cents;
        EXPECT_EQ(taxreturn::EurosText(c.euros), QString::fromLatin1(c.text)) << c.cents;
    }
    // 64-bit cents: far beyond the 21,474,836.47 of a 32-bit sum.
    EXPECT_EQ(taxreturn::RoundToEuros(qint64(5'000'000'000'00)), qint64(5'000'000'000));
}

TEST_F(TaxReturnTest, GridShowsRowsWithTheirLook)
{
    platform::FlexGrid grid;
    taxreturn::InitTaxReturnGrid(grid);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.ColWidth(4), 0);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Lig/Rub"));
    const auto rows = taxreturn::ComputeTaxReturn(Year);
    const quint32 red = 0x0000C0;
    const std::vector<qint64> bookmarks = taxreturn::FillTaxReturnGrid(grid, rows, red);
    ASSERT_EQ(grid.Rows(), int(rows.size()) + 1);
    EXPECT_EQ(Column(grid, 0).join(QLatin1Char('|')),
              QStringLiteral("01AA|02AB|04AD|05AE|///|07AG|15BF|20|99|22BH|//|33BR|"));
    // A sub-line's amount stands in column 2, every other amount in column 3.
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral(" 1001"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
    EXPECT_EQ(grid.TextMatrix(3, 3), QStringLiteral(" 911"));
    EXPECT_EQ(grid.TextMatrix(13, 3), QStringLiteral(" 534"));
    EXPECT_EQ(grid.RowHeight(1), platform::FlexGrid::DefaultRowHeight);
    EXPECT_EQ(grid.RowHeight(3), 375);
    EXPECT_EQ(grid.RowHeight(5), 375);
    EXPECT_EQ(grid.RowHeight(11), 400);
    EXPECT_TRUE(grid.CellFormatAt(3, 0).bold);
    EXPECT_EQ(grid.CellFormatAt(3, 1).alignment, platform::FlexGrid::AlignRightCenter);
    EXPECT_FALSE(grid.CellFormatAt(1, 1).bold);
    EXPECT_EQ(grid.CellFormatAt(5, 1).fore, red);
    EXPECT_EQ(grid.CellFormatAt(5, 3).back, grid.BackColorFixed());
    EXPECT_FALSE(grid.CellFormatAt(6, 0).hasBack);
    EXPECT_TRUE(grid.CellFormatAt(6, 4).bold);
    EXPECT_EQ(bookmarks[3], rows[2].bookmark);
    EXPECT_EQ(bookmarks[5], 0);
    // The result row is current and selected whole.
    EXPECT_EQ(grid.Row(), 13);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.ColSel(), 4);
}

}   // namespace
