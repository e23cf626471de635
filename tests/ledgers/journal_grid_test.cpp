// The journal grid's build, its periods and the amount search, without a window.
#include "app/money.h"
#include "ledgers/journal_grid.h"
#include "ledgers/journal_panels.h"
#include "ledgers_fixture.h"

namespace {

using ledgers::FillJournal;
using ledgers::JournalRows;
using platform::FlexGrid;

class JournalGrid : public ledgerstest::LedgersFixture {
protected:
    JournalRows Build(const char *journal, int month = 0, int year = 0)
    {
        ledgers::InitJournalGrid(grid);
        return FillJournal(grid, QString::fromLatin1(journal), 1, month, year);
    }

    // True when columns 3 to 9 of the row carry the fixed-cell colour, and no other cell does.
    bool Shaded(int row) const
    {
        for (int c = 0; c < grid.Cols(); ++c) {
            const FlexGrid::CellFormat f = grid.CellFormatAt(row, c);
            const bool shaded = f.hasBack && f.back == grid.BackColorFixed();
            if (shaded != (c >= 3))
                return false;
        }
        return true;
    }

    FlexGrid grid;
};

const QString B = QStringLiteral(" ");
const QString D = QStringLiteral("---- ");

TEST_F(JournalGrid, WholeYearShowsLinesSeparatorsMonthAndYearTotals)
{
    const JournalRows rows = Build("DP");
    // Zero lines (3/3, 4/3) and the 2025 lines show nowhere; 999999 shows as stored.
    const QList<QStringList> expected{
        {"Date", "N°P.", "N°L", "Compte", "Débit", "Crédit", "Libellé", "Réf.Pièce", "D.Pièce",
         "Règlement"},
        {"05/03/2024", "1", "1", "606100", "100.00", "", "EDF MARS", "F1", "03/03/2024",
         "Virement"},
        {"05/03/2024", "1", "2", "445660", "20.00", "", "EDF MARS", "F1", "03/03/2024", "Virement"},
        {"05/03/2024", "1", "3", "512100", "", "120.00", "EDF MARS", "F1", "03/03/2024",
         "Virement"},
        {"-", B, "", "", "", "", B, B, B, B},
        {"05/03/2024", "2", "1", "618100", "45.50", "", "LIVRES", "", "03/03/2024", "Chèque"},
        {"05/03/2024", "2", "2", "512100", "", "45.50", "LIVRES", "", "03/03/2024", "Chèque"},
        {"Mois 3/2024", D, D, "Tot. Mois 3", "165.50", "165.50", B, B, B, B},
        {"Mois 3/2024", D, D, "Total Ex. 3", "165.50", "165.50", B, B, B, B},
        {"12/04/2024", "3", "1", "613200", "800.00", "", "LOYER AVRIL", "", "10/04/2024",
         "Prélèvement"},
        {"12/04/2024", "3", "2", "512100", "", "800.00", "LOYER AVRIL", "", "10/04/2024",
         "Prélèvement"},
        {"-", B, "", "", "", "", B, B, B, B},
        {"20/04/2024", "4", "1", "999999", "10.00", "", "DIVERS", "", "18/04/2024", "Numéraire"},
        {"20/04/2024", "4", "2", "512100", "", "10.00", "DIVERS", "", "18/04/2024", "Numéraire"},
        {"Mois 4/2024", D, D, "Tot. Mois 4", "810.00", "810.00", B, B, B, B},
        {"Mois 4/2024", D, D, "Total Ex. 4", "975.50", "975.50", B, B, B, B},
    };
    ASSERT_EQ(grid.Rows(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(RowTexts(grid, r), expected[r]) << "row " << r;

    const std::vector<int> pieces{0, 1, 1, 1, 0, 2, 2, 0, 0, 3, 3, 0, 4, 4, 0, 0};
    const std::vector<int> lines{0, 1, 2, 3, 0, 1, 2, 0, 0, 1, 2, 0, 1, 2, 0, 0};
    for (int r = 0; r < grid.Rows(); ++r) {
        EXPECT_EQ(rows.PieceAt(r), pieces[size_t(r)]) << "row " << r;
        EXPECT_EQ(rows.LineAt(r), lines[size_t(r)]) << "row " << r;
        const bool separator = grid.TextMatrix(r, 0) == QLatin1String("-");
        const bool total = grid.TextMatrix(r, 0).startsWith(QLatin1Char('M'));
        EXPECT_EQ(grid.RowHeight(r), separator ? 50 : FlexGrid::DefaultRowHeight) << r;
        if (r > 0) {
            EXPECT_EQ(Shaded(r), separator || total) << "row " << r;
            EXPECT_EQ(grid.HasCellFormats(r), separator || total) << "row " << r;
        }
    }
    EXPECT_EQ(rows.yearDebitCents, 97550);
    EXPECT_EQ(rows.yearCreditCents, 97550);
    // The build ends on the last row, column 9, with the first rows in view.
    EXPECT_EQ(grid.Row(), 15);
    EXPECT_EQ(grid.Col(), 9);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_TRUE(grid.Redraw());
    // The piece's date and label stand once; totals and separators never merge with lines.
    EXPECT_TRUE(grid.MergesDown(1, 0));
    EXPECT_TRUE(grid.MergesDown(1, 6));
    EXPECT_FALSE(grid.MergesDown(1, 2));
    EXPECT_FALSE(grid.MergesDown(6, 6));
    EXPECT_FALSE(grid.MergesDown(3, 6));
}

TEST_F(JournalGrid, AMonthCountsEarlierMonthsInTheYearTotalOnly)
{
    const JournalRows rows = Build("DP", 4, 2024);
    ASSERT_EQ(grid.Rows(), 8);
    EXPECT_EQ(RowTexts(grid, 1).mid(0, 5),
              (QStringList{"12/04/2024", "3", "1", "613200", "800.00"}));
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_EQ(RowTexts(grid, 6).mid(3, 3), (QStringList{"Tot. Mois 4", "810.00", "810.00"}));
    EXPECT_EQ(RowTexts(grid, 7).mid(3, 3), (QStringList{"Total Ex. 4", "975.50", "975.50"}));
    EXPECT_EQ(rows.PieceAt(6), 0);
    EXPECT_EQ(rows.PieceAt(7), 0);

    // March after April: nothing of the earlier build stays, and April's lines are not counted.
    Build("DP", 3, 2024);
    ASSERT_EQ(grid.Rows(), 9);
    EXPECT_EQ(RowTexts(grid, 8).mid(3, 3), (QStringList{"Total Ex. 3", "165.50", "165.50"}));
    EXPECT_EQ(grid.RowHeight(1), FlexGrid::DefaultRowHeight);
}

TEST_F(JournalGrid, ReceiptsJournalHasItsOwnLines)
{
    const JournalRows rows = Build("RC");
    ASSERT_EQ(grid.Rows(), 9);
    EXPECT_EQ(RowTexts(grid, 1).mid(0, 6),
              (QStringList{"10/03/2024", "1", "1", "512100", "1000.00", ""}));
    // The first piece of a month follows the previous month's year total directly.
    EXPECT_EQ(grid.TextMatrix(4, 3), QStringLiteral("Total Ex. 3"));
    EXPECT_EQ(grid.TextMatrix(5, 0), QStringLiteral("15/04/2024"));
    EXPECT_EQ(rows.yearDebitCents, 125000);
}

TEST_F(JournalGrid, NothingToShowLeavesTheTitlesAndOneEmptyRow)
{
    struct Case {
        const char *journal;
        int month, year, numex;
    };
    for (const Case &c : {Case{"DP", 6, 2024, 1}, Case{"RC", 0, 0, 2}, Case{"XX", 0, 0, 1}}) {
        SelectYear(c.numex);
        ledgers::InitJournalGrid(grid);
        Build("DP");   // a full grid first
        const JournalRows rows = FillJournal(grid, QString::fromLatin1(c.journal), c.numex, c.month,
                                             c.year);
        ASSERT_EQ(grid.Rows(), 2) << c.journal << c.month;
        EXPECT_EQ(RowTexts(grid, 1), QStringList(QList<QString>(10)));
        EXPECT_FALSE(grid.HasCellFormats(1));
        EXPECT_EQ(rows.PieceAt(1), 0);
    }
}

TEST(JournalPeriods, MonthsFromTheStartToTheEndOfTheYear)
{
    struct Case {
        int startYear, startMonth, endYear, endMonth;
        int entries;
        const char *second, *last;
    };
    const Case cases[] = {
        {2023, 7, 2024, 6, 13, "7  -  2023", "6  -  2024"},
        {2023, 1, 2024, 6, 19, "1  -  2023", "6  -  2024"},
        {2024, 1, 2024, 1, 2, "1  -  2024", "1  -  2024"},
        // A year whose end is never reached stops after 20 months.
        {2024, 5, 2023, 1, 21, "5  -  2024", "12  -  2025"},
    };
    for (const Case &c : cases) {
        const auto periods = ledgers::JournalPeriods(c.startYear, c.startMonth, c.endYear,
                                                     c.endMonth);
        ASSERT_EQ(periods.size(), c.entries) << c.second;
        EXPECT_EQ(periods[0].text, QStringLiteral("Tout l'exercice"));
        EXPECT_EQ(periods[0].month, 0);
        EXPECT_EQ(periods[1].text, QString::fromLatin1(c.second));
        EXPECT_EQ(periods.last().text, QString::fromLatin1(c.last));
        EXPECT_EQ(periods[1].month, c.startMonth);
        EXPECT_EQ(periods[1].year, c.startYear);
    }
}

TEST_F(JournalGrid, AmountSearch)
{
    using ledgers::SearchSide;
    Build("DP");
    struct Case {
        const char *text;
        SearchSide side;
        int current;
        int month;
        int found;
    };
    // Rows: 1 100.00 D, 2 20.00 D, 3 120.00 C, 5 45.50 D, 6 45.50 C, 7/8 totals 165.50,
    // 9 800.00 D, 10 800.00 C, 12 10.00 D, 13 10.00 C, 14/15 totals.
    const Case cases[] = {
        {"120", SearchSide::Debit, 1, 0, 0},   // only in a credit cell
        {"120", SearchSide::Credit, 1, 0, 3},
        {"120", SearchSide::Both, 1, 0, 3},
        {"45.5", SearchSide::Both, 1, 0, 5},     // 45.5 finds a cell showing 45.50
        {"45.50", SearchSide::Both, 5, 0, 6},    // from the row after the current one
        {"45.50", SearchSide::Debit, 5, 0, 0},   // the current row is never compared
        {"800", SearchSide::Both, 15, 0, 9},     // after the last row: from row 1
        {"165.50", SearchSide::Both, 1, 0, 7},   // the whole year compares total rows
        {"165.50", SearchSide::Both, 1, 3, 0},   // a month never finds a total row
        {"10", SearchSide::Credit, 1, 4, 13},
        {"10", SearchSide::Credit, 1, 3, 0},   // the line is not in March
        {"99.99", SearchSide::Both, 4, 0, 0},
        {"0", SearchSide::Credit, 1, 0, 2},   // 0 matches an empty cell on that side
    };
    for (const Case &c : cases) {
        const int found = ledgers::FindAmountRow(
            grid, c.current, app::LeadingAmountCents(QString::fromLatin1(c.text)), c.side, c.month,
            c.month ? 2024 : 0);
        EXPECT_EQ(found, c.found) << c.text << " side " << int(c.side) << " from " << c.current
                                  << " month " << c.month;
    }
}

TEST(SearchAmount, TypedTextsInCents)
{
    const std::pair<const char *, qint64> cases[] = {
        {"12.5", 1250}, {"0.00", 0}, {"", 0}, {"-3", -300}, {".05", 5}, {"abc", 0}, {"7a", 700},
    };
    for (const auto &[text, cents] : cases)
        EXPECT_EQ(app::LeadingAmountCents(QString::fromLatin1(text)), cents) << text;
}

}   // namespace
