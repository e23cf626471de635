// The chart of accounts' list built into a grid object, and its search.
#include "chart_fixture.h"
#include "platform/grid/flexgrid.h"
#include "refdata/chart_of_accounts_grid.h"

namespace {

using charttest::ChartFixture;
using refdata::ChartOptions;

// Builds the chart into its own grid, so each test reads back exactly what LoadAccountList wrote.
class ChartGrid : public ChartFixture {
protected:
    // InitAccountGrid sets the header and column layout before loading; current names the account
    // whose row the returned list reports as selectedRow.
    refdata::ChartList Build(const ChartOptions &options, const QString &current = QString())
    {
        refdata::InitAccountGrid(grid);
        return refdata::LoadAccountList(grid, options, current);
    }

    QStringList Column(int col) const
    {
        QStringList out;
        // Row 0 is the fixed header, so data rows start at 1.
        for (int r = 1; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, col);
        return out;
    }

    platform::FlexGrid grid;
};

TEST_F(ChartGrid, ListsEveryAccountIndentedWithItsLine)
{
    const refdata::ChartList list = Build({}, QStringLiteral("606400"));
    const int n = charttest::SmallChart().size();
    // Sixteen accounts give sixteen data rows under one header row, so Rows() is 17.
    ASSERT_EQ(list.rowCount, n);
    EXPECT_EQ(grid.Rows(), n + 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 0), QString::fromUtf8("N°Compte"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("Ligne 2035"));
    EXPECT_EQ(grid.ColWidth(0), 2100);   // room for the deepest "8RESULTAT"
    EXPECT_EQ(grid.ColAlignment(0), platform::FlexGrid::AlignLeftCenter);
    EXPECT_EQ(grid.ColAlignment(2), platform::FlexGrid::AlignCenterCenter);

    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("- 4"));
    // Each level adds one "- " before the number: 4 at level 1 gets one, and 445660 at level 9
    // gets nine.
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("- - - - - - - - - 445660"));
    // 606400 is the twelfth account in SmallChart order and row 0 is the header, so its row is 12.
    EXPECT_EQ(list.selectedRow, 12);
    EXPECT_EQ(grid.TextMatrix(12, 1), QStringLiteral("FOURNITURES"));
    EXPECT_EQ(grid.TextMatrix(12, 2), QStringLiteral("27"));
    // The stored code 15BF is shown split after two characters, and column 3 carries the wording
    // of that line.
    EXPECT_EQ(grid.TextMatrix(13, 2), QStringLiteral("15 BF"));
    EXPECT_EQ(grid.TextMatrix(13, 3), QStringLiteral("Loyer et charges locatives"));
    EXPECT_EQ(grid.TextMatrix(14, 2), QString());   // no link, no line
    EXPECT_EQ(grid.TextMatrix(14, 3), QString());

    // Entry accounts are known by number, summary rows are not.
    EXPECT_EQ(list.accounts.at(3), QStringLiteral("445660"));
    // Row 2 is the summary account 445, whose slot holds an empty string.
    EXPECT_EQ(list.accounts.at(2), QString());
    // Each row's bookmark reaches its account; the number column is bold.
    for (int r = 1; r <= n; ++r) {
        // bookmarks is indexed by grid row; setting one makes that account the current row of the
        // plan recordset.
        Plan().SetBookmark(list.bookmarks.at(r));
        EXPECT_TRUE(grid.TextMatrix(r, 0).endsWith(Plan().Text(QStringLiteral("numcp")))) << r;
        EXPECT_TRUE(grid.CellFormatAt(r, 0).bold) << r;
    }
    EXPECT_EQ(Plan().Index(), QStringLiteral("plancpt01"));
}

TEST_F(ChartGrid, Options)
{
    {
        SCOPED_TRACE("entry accounts only");
        // The three flags are: entry accounts only, classes 6 and 7 only when linked, and order by
        // 2035-A line.
        const refdata::ChartList list = Build({true, false, false});
        EXPECT_EQ(Column(0), QStringList({"445660", "512100", "512200", "606100", "606400",
                                          "613200", "618100", "706100"}));
        // Without indentation the number column narrows from 2100 to 1200.
        EXPECT_EQ(grid.ColWidth(0), 1200);
        EXPECT_EQ(list.rowCount, 8);
    }
    {
        SCOPED_TRACE("class 6 and 7 only when linked");
        Build({true, true, false});
        // 618100 (class 6, no line) goes; 445660 and the banks (no line) stay.
        EXPECT_EQ(Column(0), QStringList({"445660", "512100", "512200", "606100", "606400",
                                          "613200", "706100"}));
        Build({false, true, false});
        EXPECT_FALSE(Column(0).contains(QStringLiteral("- 6")));   // summary class 6, no line
        EXPECT_TRUE(Column(0).contains(QStringLiteral("- 4")));
    }
    {
        SCOPED_TRACE("in 2035-A line order");
        Build({true, true, true});
        // The three unlinked accounts come first; the linked ones follow in line order, 01AA,
        // 15BF, 20, 27.
        EXPECT_EQ(Column(0).mid(3), QStringList({"706100", "613200", "606100", "606400"}));
        // Ordering by line leaves the plan on plancpt01, so a later seek by number and level still
        // works.
        EXPECT_EQ(Plan().Index(), QStringLiteral("plancpt01"));
        EXPECT_TRUE(FindAccount(QStringLiteral("613200")));
    }
}

TEST_F(ChartGrid, EmptyChartShowsOneEmptyRow)
{
    SetChart({});
    refdata::InitAccountGrid(grid);
    // Stale text in row 1 checks that loading an empty chart clears the row it leaves behind.
    grid.SetTextMatrix(1, 0, QStringLiteral("old"));
    const refdata::ChartList list = refdata::LoadAccountList(grid, {}, QString());
    EXPECT_EQ(list.rowCount, 0);
    // The grid keeps one blank data row under the header, and a selectedRow of 0 means nothing is
    // selected.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QString());
    EXPECT_EQ(list.selectedRow, 0);
}

TEST_F(ChartGrid, SearchFindsEntryAccountsByPrefix)
{
    const refdata::ChartList list = Build({});
    const int rows = grid.Rows();
    // FindAccountRow trims the text and returns the grid row of the first entry account whose
    // number starts with it; blank text or no match gives 0, and so does 5121000, which is longer
    // than every number.
    const std::pair<const char *, int> cases[] = {
        {"51", 7},   // 512100, not the summary account "51" above it
        {"5", 7},  {" 512 ", 7}, {"5122", 8}, {"512200", 8},  {"6064", 12},   {"7", 16},
        {"52", 0}, {"", 0},      {"   ", 0},  {"512100 ", 7}, {"5121000", 0},
    };
    for (auto [text, row] : cases)
        EXPECT_EQ(refdata::FindAccountRow(list, rows, QString::fromLatin1(text)), row) << text;
}

TEST(ChartCodeText, SplitsNumberAndRubric)
{
    EXPECT_EQ(refdata::A2035CodeText(QStringLiteral("07AG")), QStringLiteral("07 AG"));
    EXPECT_EQ(refdata::A2035CodeText(QStringLiteral("27")), QStringLiteral("27"));
    // Anything after the first two characters is set apart by a space, even a single digit.
    EXPECT_EQ(refdata::A2035CodeText(QStringLiteral("015")), QStringLiteral("01 5"));
}

}   // namespace
