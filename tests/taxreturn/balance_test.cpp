// The balance of accounts and the accounts of one 2035-A line, built as rows and into a grid.
#include "taxreturn_fixture.h"

#include "app/money.h"
#include "taxreturn/balance.h"

#include <limits>

namespace {

using taxreturn::BalanceRow;
using namespace taxtest;

// A row as "number D C" (cents), "-" for a separator.
QStringList Describe(const std::vector<BalanceRow> &rows)
{
    QStringList out;
    for (const BalanceRow &row : rows) {
        if (row.kind == BalanceRow::Separator)
            out << QStringLiteral("-");
        else
            out << QStringLiteral("%1%2 %3 %4")
                       .arg(row.kind == BalanceRow::Subtotal ? QStringLiteral("=") : QString(),
                            row.account)
                       .arg(row.debit)
                       .arg(row.credit);
    }
    return out;
}

class BalanceTest : public TaxFixture {
protected:
    // Summary accounts 6, 60, 61, 7, 70; 601 debit 100.00, 611 debit 50.00, 706 credit 400.00.
    void SetUp() override
    {
        TaxFixture::SetUp();
        SetAccounts({{"6", "1"},
                     {"60", "2"},
                     {"601", "9", "08BA"},
                     {"61", "2"},
                     {"611", "9"},
                     {"7", "1"},
                     {"70", "2"},
                     {"706", "9", "01AA"},
                     {"8RESULTAT", "9"}});
        SetTotals({{"601", 10000, 0}, {"611", 5000, 0}, {"706", 0, 40000}});
    }
};

TEST_F(BalanceTest, SubtotalsByLevelWithTheResultKeptOut)
{
    EXPECT_EQ(Describe(taxreturn::BuildBalance(Year)),
              QStringList({"601 10000 0", "-", "=60 10000 0", "-", "611 5000 0", "-", "=61 5000 0",
                           "=6 15000 0", "-", "706 0 40000", "8RESULTAT 15000 40000", "-",
                           "=70 0 40000", "=7 0 40000"}));

    // A class-8 heading before the result closes the class-7 groups first, and gets no
    // subtotal of the result.
    SetAccounts(
        {{"6", "1"}, {"601", "9"}, {"7", "1"}, {"706", "9"}, {"8", "1"}, {"8RESULTAT", "9"}});
    EXPECT_EQ(Describe(taxreturn::BuildBalance(Year)),
              QStringList({"601 10000 0", "-", "=6 10000 0", "-", "706 0 40000", "-", "=7 0 40000",
                           "-", "8RESULTAT 10000 40000"}));
}

TEST_F(BalanceTest, AccountsWithoutTotalsAndEmptyGroupsGetNoRow)
{
    SetTotals({{"611", 0, 0}}, Year + 1);
    EXPECT_TRUE(taxreturn::BuildBalance(Year + 1).empty());
    SetAccounts({});
    EXPECT_TRUE(taxreturn::BuildBalance(Year).empty());
}

TEST_F(BalanceTest, GridTextsAndLook)
{
    SetAccounts({{"6", "1"}, {"601", "9"}, {"602", "9"}, {"603", "9"}, {"604", "9"}});
    Clear(Sold());
    SetTotals({{"601", 90000, 20000}, {"602", 20000, 20000}, {"603", 50, 0}, {"604", 0, 7}});
    platform::FlexGrid grid;
    taxreturn::InitBalanceGrid(grid);
    EXPECT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.ColWidth(5), 0);
    EXPECT_EQ(grid.TextMatrix(0, 4), QStringLiteral("Solde D / C"));
    const auto rows = taxreturn::BuildBalance(Year);
    const std::vector<qint64> bookmarks = taxreturn::FillBalanceGrid(grid, rows);
    ASSERT_EQ(grid.Rows(), 7);   // 4 accounts, separator, subtotal
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("- - - - - - - - - 601"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("900.00"));
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("700.00") + QString(15, QLatin1Char(' ')));
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("0.00"));   // even: on the credit side
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral(".50"));
    EXPECT_EQ(grid.TextMatrix(3, 3), QStringLiteral("0.00"));
    EXPECT_EQ(grid.TextMatrix(4, 4), QStringLiteral(".07"));
    EXPECT_EQ(grid.TextMatrix(4, 5), QStringLiteral("604"));
    EXPECT_EQ(grid.RowHeight(5), 50);
    EXPECT_TRUE(taxreturn::IsSeparatorRow(grid, 5));
    EXPECT_EQ(grid.CellFormatAt(5, 0).back, grid.ForeColor());
    EXPECT_EQ(bookmarks[5], 0);
    EXPECT_EQ(grid.TextMatrix(6, 0), QStringLiteral("- 6"));
    EXPECT_EQ(grid.TextMatrix(6, 2), QStringLiteral("1100.50"));
    EXPECT_EQ(grid.CellFormatAt(6, 1).back, grid.BackColorFixed());
    EXPECT_FALSE(grid.CellFormatAt(6, 0).hasBack);
    Plan().SetBookmark(bookmarks[6]);
    EXPECT_EQ(Plan().Text(QStringLiteral("numcp")), QStringLiteral("6"));
    // The last subtotal painted is current, the whole row selected.
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.ColSel(), 5);

    // The go-to box: by the stored number's beginning; separators never match.
    EXPECT_EQ(taxreturn::FindBalanceRow(grid, QStringLiteral(" 60")), 1);
    EXPECT_EQ(taxreturn::FindBalanceRow(grid, QStringLiteral("603")), 3);
    EXPECT_EQ(taxreturn::FindBalanceRow(grid, QStringLiteral("6")), 1);
    EXPECT_EQ(taxreturn::FindBalanceRow(grid, QStringLiteral("7")), 0);
    EXPECT_EQ(taxreturn::FindBalanceRow(grid, QStringLiteral("  ")), 0);
}

// A figure of the balance past the range of 64-bit cents is refused, never shown wrapped round:
// a subtotal, and the balance column of an account whose totals stand far apart.
TEST_F(BalanceTest, FiguresPastTheRangeAreRefused)
{
    const qint64 top = std::numeric_limits<qint64>::max();
    SetAccounts({{"6", "1"}, {"601", "9"}, {"602", "9"}});
    Clear(Sold());
    SetTotals({{"601", top, 0}, {"602", 1, 0}});
    EXPECT_THROW(taxreturn::BuildBalance(Year), app::CentsOverflow);

    Clear(Sold());
    SetTotals({{"601", top, -1}});
    platform::FlexGrid grid;
    taxreturn::InitBalanceGrid(grid);
    const auto rows = taxreturn::BuildBalance(Year);
    EXPECT_THROW(taxreturn::FillBalanceGrid(grid, rows), app::CentsOverflow);
    EXPECT_THROW((void)taxreturn::BalanceText(top, -1), app::CentsOverflow);
    EXPECT_THROW((void)taxreturn::BalanceText(-2, top), app::CentsOverflow);
}

TEST_F(BalanceTest, LineAccountsByLineAndByClass)
{
    SetLines({{"08BA", 8, "BA", "Achats", false},
              {"09BB", 9, "BB", "Salaires", false},
              {"98", 98, "", "Sans ligne", false, "77"}});
    SetAccounts({{"6", "1", "08BA"},   // a summary account is never listed
                 {"601", "9", "08ba"},
                 {"602", "9", "08BA"},
                 {"603", "9", "08BA"},   // no totals
                 {"604", "9", "09BB"},
                 {"605", "9", ""},
                 {"606", "9", nullptr},
                 {"607", "9", "ZZ"},
                 {"608", "9", "98"},
                 {"706", "9", ""},
                 {"8RESULTAT", "9"}});
    SetTotals({{"6", 1, 0},
               {"602", 100, 0},
               {"604", 200, 0},
               {"605", 300, 0},
               {"606", 400, 0},
               {"607", 500, 0},
               {"608", 600, 0}});
    EXPECT_EQ(Describe(taxreturn::BuildLineAccounts(Year, {false, {}, QStringLiteral("08BA")})),
              QStringList({"601 10000 0", "602 100 0"}));
    // Accounts linked to no line, by the return's own rule: none, Null, unknown, unlisted line.
    EXPECT_EQ(Describe(taxreturn::BuildLineAccounts(Year, {true, QStringLiteral("6"), {}})),
              QStringList({"605 300 0", "606 400 0", "607 500 0", "608 600 0"}));
    EXPECT_EQ(Describe(taxreturn::BuildLineAccounts(Year, {true, QStringLiteral("7"), {}})),
              QStringList({"706 0 40000"}));
    EXPECT_TRUE(taxreturn::BuildLineAccounts(Year, {false, {}, QStringLiteral("77")}).empty());
}

}   // namespace
