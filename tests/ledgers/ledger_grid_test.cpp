// The general ledger builds, plain and by month, and the account detail build, without a window.
#include "ledgers/account_detail_grid.h"
#include "ledgers/ledger_grid.h"
#include "ledgers_fixture.h"

namespace {

using ledgers::LedgerRows;
using platform::FlexGrid;

// The helpers read the grid each test builds, for year 1 of the fixture or for a year the test
// adds itself.
class LedgerGrid : public ledgerstest::LedgersFixture {
protected:
    // True when columns first..last of the row carry the fixed-cell colour, and no other does.
    bool Shaded(int row, int first) const
    {
        for (int c = 0; c < grid.Cols(); ++c) {
            const FlexGrid::CellFormat f = grid.CellFormatAt(row, c);
            // A cell left with no back colour counts as unshaded, so the columns before first must
            // carry none or another colour.
            if ((f.hasBack && f.back == grid.BackColorFixed()) != (c >= first))
                return false;
        }
        return true;
    }

    // The rows whose column 0 or 1 holds `text`, in order.
    QList<int> RowsWith(int col, const QString &text) const
    {
        QList<int> rows;
        // Row 0, the titles, is never searched. An empty list means that no row matched.
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, col) == text)
                rows << r;
        }
        return rows;
    }

    FlexGrid grid;
};

// A single blank, the filler some summary cells hold, unlike the empty text of cells left unset.
const QString B = QStringLiteral(" ");

TEST_F(LedgerGrid, PlainLedgerRowsOfAnAccountAndTheGrandTotal)
{
    ledgers::InitLedgerGrid(grid);
    const LedgerRows rows = ledgers::BuildLedger(grid, 1);
    // Accounts with lines of an amount, in number order: no 512200 (no line), no 606400 (a
    // zero line only), no 999999 (not in the chart), nothing of 2025.
    QStringList headers;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.MergeRow(r))
            headers << grid.TextMatrix(r, 0);
    }
    EXPECT_EQ(headers, (QStringList{"445660", "512100", "606100", "613200", "618100", "706100"}));
    // Each account takes a spacer row, its header, its lines and its SOLDE Gl row. 512100 fills
    // rows 5 to 13, 606100 starts at 14 and 706100 ends at 30. Rows 31 to 33 are the grand total
    // between two spacers.
    ASSERT_EQ(grid.Rows(), 34);

    // Lines run in date order across both journals. A credit balance shows plain and a debit
    // balance through Debit(): 120.00 and 45.50 credit give 165.50, then 1000.00 debit turns it to
    // 834.50 debit.
    const QList<QStringList> bank{
        {"", "", "", "", "", "", "", "", "", "", ""},
        {"512100", "512100", "512100", "BANQUE PRO", "BANQUE PRO", "1250.00", "975.50",
         Debit("274.50"), "", "", ""},
        {"512100", "05/03/2024", "D.", "1", "EDF MARS", "", "120.00", "120.00", "F1", "03/03/2024",
         "Virement"},
        {"512100", "05/03/2024", "D.", "2", "LIVRES", "", "45.50", "165.50", "", "03/03/2024",
         "Chèque"},
        {"512100", "10/03/2024", "R.", "1", "HONORAIRES X", "1000.00", "", Debit("834.50"), "R1",
         "08/03/2024", "Chèque"},
        {"512100", "12/04/2024", "D.", "3", "LOYER AVRIL", "", "800.00", Debit("34.50"), "",
         "10/04/2024", "Prélèvement"},
        {"512100", "15/04/2024", "R.", "2", "HONORAIRES Y", "250.00", "", Debit("284.50"), "R2",
         "13/04/2024", "Virement"},
        {"512100", "20/04/2024", "D.", "4", "DIVERS", "", "10.00", Debit("274.50"), "",
         "18/04/2024", "Numéraire"},
        {"512100", "SOLDE Gl", "-", "-", "SOLDE GLOBAL EXERCICE", "1250.00", "975.50",
         Debit("274.50"), B, B, B},
    };
    for (int i = 0; i < bank.size(); ++i)
        EXPECT_EQ(RowTexts(grid, 5 + i), bank[i]) << "row " << 5 + i;
    // A credit balance has no blanks; 706100 ends its year at 1250.00 credit.
    EXPECT_EQ(RowTexts(grid, 29).mid(5, 3), (QStringList{"", "250.00", "1250.00"}));
    EXPECT_EQ(RowTexts(grid, 32),
              (QStringList{"SOLDE G.", "D. / C.", "-", "-", "SOLDE GENERAL EXERCICE", "2215.50",
                           "2225.50", "10.00", B, B, B}));
    // The grand totals leave out the 10.00 debit on 999999, which is off the chart. The two
    // journals hold 2225.50 on each side, so debit is 2215.50 and the balance is 10.00 credit.
    EXPECT_EQ(rows.totalDebitCents, 221550);
    EXPECT_EQ(rows.totalCreditCents, 222550);

    // Row kinds: heights, shading, bold headers, and a bookmark on line rows only.
    for (int r = 1; r < grid.Rows(); ++r) {
        // Line rows hold a ten-character date in column 1. Headers are told apart by MergeRow, and
        // summary rows hold shorter labels there.
        const bool line = grid.TextMatrix(r, 1).size() == 10 && !grid.MergeRow(r);
        const bool tall = grid.MergeRow(r) || grid.TextMatrix(r, 1) == QLatin1String("SOLDE Gl")
                          || r == 32;
        // Spacer rows are 50 high, except the two around the grand total, rows 31 and 33, which
        // are 60.
        const int height = grid.RowHeight(r);
        if (line)
            EXPECT_EQ(height, FlexGrid::DefaultRowHeight) << r;
        else if (tall)
            EXPECT_EQ(height, 400) << r;
        else
            EXPECT_EQ(height, r == 31 || r == 33 ? 60 : 50) << r;
        EXPECT_EQ(rows.BookmarkAt(r) != 0, line) << r;
        EXPECT_EQ(Shaded(r, 1), tall) << r;
        EXPECT_EQ(grid.CellFormatAt(r, 3).bold, grid.MergeRow(r)) << r;
    }
    // The header shows the number across columns 0 to 2 and the label across 3 and 4.
    EXPECT_TRUE(grid.MergesRight(6, 0));
    EXPECT_TRUE(grid.MergesRight(6, 3));
    EXPECT_FALSE(grid.MergesRight(6, 4));
    // The build leaves the cursor on the grand total, not on the spacer below it.
    EXPECT_EQ(grid.Row(), 32);
    EXPECT_EQ(grid.Col(), 10);
}

TEST_F(LedgerGrid, LedgerRowsPointAtTheirLines)
{
    ledgers::InitLedgerGrid(grid);
    const LedgerRows rows = ledgers::BuildLedger(grid, 1);
    auto &ecr = *app::St().RsEcr;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!rows.BookmarkAt(r))
            continue;
        // A nonzero bookmark moves ecr to the stored line, whose account and piece number must
        // equal columns 0 and 3 of the row.
        ecr.SetBookmark(rows.BookmarkAt(r));
        EXPECT_EQ(ecr.Text(QStringLiteral("numcp")), grid.TextMatrix(r, 0)) << r;
        EXPECT_EQ(QString::number(ecr.Int(QStringLiteral("pinum"))), grid.TextMatrix(r, 3));
    }
}

TEST_F(LedgerGrid, MonthlyLedgerMonthAndCumulativeRowsAroundAZeroLine)
{
    ledgers::InitLedgerGrid(grid);
    const LedgerRows rows = ledgers::BuildMonthlyLedger(grid, 1);
    // 606100: a March line, then an April line of amount 0, which opens April.
    const QList<int> headers = RowsWith(3, QStringLiteral("EAU GAZ"));
    ASSERT_EQ(headers.size(), 1);
    const int h = headers[0];
    // The zero line is never listed, yet it opens an April whose SOLDE du MOIS row is empty. S.
    // rows sit only between two months, so April, the last, goes straight to SOLDE Gl.
    const QList<QStringList> expected{
        {"606100", "606100", "606100", "EAU GAZ", "EAU GAZ", "100.00", "", Debit("100.00"), B, B,
         B},
        {"606100", "05/03/2024", "D.", "1", "EDF MARS", "100.00", "", Debit("100.00"), "F1",
         "03/03/2024", "Virement"},
        {"606100", "M. 3/2024", "-", "-", "SOLDE du MOIS", "100.00", "", Debit("100.00"), "", "",
         ""},
        {"606100", "S. 3/2024", "-", "-", "SOLDE GLOBAL FIN MOIS", "100.00", "", Debit("100.00"), B,
         B, B},
        {"606100", "M. 4/2024", "-", "-", "SOLDE du MOIS", "", "", "", B, B, B},
        {"606100", "SOLDE Gl", "-", "-", "SOLDE GLOBAL EXERCICE", "100.00", "", Debit("100.00"), "",
         "", ""},
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(RowTexts(grid, h + i), expected[i]) << "row " << h + i;
    for (int r = h + 2; r < h + 6; ++r) {
        EXPECT_EQ(grid.RowHeight(r), 400) << r;
        EXPECT_TRUE(Shaded(r, 1)) << r;
        EXPECT_EQ(rows.BookmarkAt(r), 0) << r;
    }

    // 512100: the balance of a line runs from the start of its month.
    const int bank = RowsWith(3, QStringLiteral("BANQUE PRO"))[0];
    // In April the balance starts afresh. 800.00 credit, then 250.00 debit leaves 550.00 credit,
    // then 10.00 credit makes 560.00, which is the month row's 810.00 less 250.00.
    const QStringList balances{"120.00", "165.50", Debit("834.50"), "M. 3/2024", "S. 3/2024",
                               "800.00", "550.00", "560.00",        "M. 4/2024", "SOLDE Gl"};
    for (int i = 0; i < balances.size(); ++i) {
        const QString &b = balances[i];
        const int r = bank + 1 + i;
        if (b.startsWith(QLatin1Char('M')) || b.startsWith(QLatin1Char('S')))
            EXPECT_EQ(grid.TextMatrix(r, 1), b) << r;
        else
            EXPECT_EQ(grid.TextMatrix(r, 7), b) << r;
    }
    EXPECT_EQ(RowTexts(grid, bank + 4).mid(5, 3),
              (QStringList{"1000.00", "165.50", Debit("834.50")}));
    EXPECT_EQ(RowTexts(grid, bank + 9).mid(5, 3), (QStringList{"250.00", "810.00", "560.00"}));
    EXPECT_EQ(RowTexts(grid, bank + 10).mid(5, 3),
              (QStringList{"1250.00", "975.50", Debit("274.50")}));
    EXPECT_EQ(rows.totalDebitCents, 221550);
    // The grand total sits above the last spacer and matches the plain ledger's.
    EXPECT_EQ(RowTexts(grid, grid.Rows() - 2).mid(4, 7),
              (QStringList{"SOLDE GENERAL EXERCICE", "2215.50", "2225.50", "10.00", B, B, B}));
}

TEST_F(LedgerGrid, EmptyYearShowsTheGrandTotalAlone)
{
    for (bool monthly : {false, true}) {
        ledgers::InitLedgerGrid(grid);
        const LedgerRows rows = monthly ? ledgers::BuildMonthlyLedger(grid, 9)
                                        : ledgers::BuildLedger(grid, 9);
        // With no line in year 9, four rows remain: the titles, the two 60-high spacers and,
        // between them, the grand total with empty figures.
        ASSERT_EQ(grid.Rows(), 4) << monthly;
        EXPECT_EQ(grid.RowHeight(1), 60);
        EXPECT_EQ(RowTexts(grid, 2), (QStringList{"SOLDE G.", "D. / C.", "-", "-",
                                                  "SOLDE GENERAL EXERCICE", "", "", "", B, B, B}));
        EXPECT_EQ(grid.RowHeight(3), 60);
        EXPECT_EQ(rows.BookmarkAt(2), 0);
    }
}

TEST_F(LedgerGrid, GoToFindsTheFirstAccountBeginningWithTheDigits)
{
    ledgers::InitLedgerGrid(grid);
    ledgers::BuildLedger(grid, 1);
    // Rows 15, 19 and 27 are the headers of 606100, 613200 and 706100. The typed digits are
    // trimmed, and empty text or digits that no account begins with give 0.
    EXPECT_EQ(ledgers::FindLedgerRow(grid, QStringLiteral("6")), 15);
    EXPECT_TRUE(grid.MergeRow(15));   // the account's header
    EXPECT_EQ(ledgers::FindLedgerRow(grid, QStringLiteral("61")), 19);
    EXPECT_EQ(ledgers::FindLedgerRow(grid, QStringLiteral(" 70 ")), 27);
    EXPECT_EQ(ledgers::FindLedgerRow(grid, QStringLiteral("")), 0);
    EXPECT_EQ(ledgers::FindLedgerRow(grid, QStringLiteral("3")), 0);
}

TEST_F(LedgerGrid, AccountDetailMonthsCumulativesAndYearTotal)
{
    ledgers::InitDetailGrid(grid, false);
    LedgerRows rows = ledgers::BuildAccountDetail(grid, 1, QStringLiteral("512100"));
    // Unlike the ledger, the detail has no header or spacer rows, and its balance starts afresh
    // each month. March's 834.50 debit closes under M. and is carried by S., then April starts
    // from the 800.00 credit.
    const QList<QStringList> expected{
        {"Date", "N°P.", "N°l", "J.", "Débit", "Crédit", "Solde D./C.", "Libellé"},
        {"05/03/2024", "1", "3", "D.", "", "120.00", "120.00", "EDF MARS"},
        {"05/03/2024", "2", "2", "D.", "", "45.50", "165.50", "LIVRES"},
        {"10/03/2024", "1", "1", "R.", "1000.00", "", Debit("834.50"), "HONORAIRES X"},
        {"M. 3/2024", " - ", "-", "-", "1000.00", "165.50", Debit("834.50"), "SOLDE du MOIS"},
        {"S. 3/2024", " - ", "-", "-", "1000.00", "165.50", Debit("834.50"),
         "SOLDE GLOBAL FIN MOIS"},
        {"12/04/2024", "3", "2", "D.", "", "800.00", "800.00", "LOYER AVRIL"},
        {"15/04/2024", "2", "1", "R.", "250.00", "", "550.00", "HONORAIRES Y"},
        {"20/04/2024", "4", "2", "D.", "", "10.00", "560.00", "DIVERS"},
        {"M. 4/2024", " - ", "-", "-", "250.00", "810.00", "560.00", "SOLDE du MOIS"},
        {"SOLDE Gl", " - ", "-", "-", "1250.00", "975.50", Debit("274.50"),
         "SOLDE GLOBAL EXERCICE"},
    };
    ASSERT_EQ(grid.Rows(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(RowTexts(grid, r), expected[r]) << "row " << r;
        if (r == 0)
            continue;
        const bool line = grid.TextMatrix(r, 0).contains(QLatin1Char('/'))
                          && grid.TextMatrix(r, 0).size() == 10;
        EXPECT_EQ(grid.RowHeight(r), line ? FlexGrid::DefaultRowHeight : 400) << r;
        // Summary rows are shaded from column 4, the debit column, onwards.
        EXPECT_EQ(Shaded(r, 4), !line) << r;
        EXPECT_EQ(rows.BookmarkAt(r) != 0, line) << r;
    }
    // The cursor ends on the last row and the last column.
    EXPECT_EQ(grid.Row(), 10);
    EXPECT_EQ(grid.Col(), 7);
    // Two lines of one date show the date once.
    EXPECT_TRUE(grid.MergesDown(1, 0));
    EXPECT_FALSE(grid.MergesDown(1, 1));

    // A zero line in the last month still gets that month's subtotal, with empty figures.
    rows = ledgers::BuildAccountDetail(grid, 1, QStringLiteral("606100"));
    // Built into the same grid without calling InitDetailGrid again, so the rows of 512100 go.
    // 606100 gives the titles, its March line, M. 3, S. 3, the empty April row and SOLDE Gl.
    ASSERT_EQ(grid.Rows(), 6);
    EXPECT_EQ(RowTexts(grid, 4),
              (QStringList{"M. 4/2024", " - ", "-", "-", "", "", "", "SOLDE du MOIS"}));
    EXPECT_EQ(RowTexts(grid, 5).mid(4, 3), (QStringList{"100.00", "", Debit("100.00")}));
}

TEST_F(LedgerGrid, AccountDetailWithoutLinesAndOffTheChart)
{
    struct Case {
        const char *account;
        int rows;
        const char *debit;
    };
    // 999999 has left the chart but its line is still shown; 606400 has a zero line only.
    for (const Case &c : {Case{"512200", 2, ""}, Case{"606400", 2, ""}, Case{"", 2, ""},
                          Case{"999999", 4, "10.00"}}) {
        ledgers::InitDetailGrid(grid, true);
        ledgers::BuildAccountDetail(grid, 1, QString::fromLatin1(c.account));
        // 999999 gives the titles, its April line, M. 4 and SOLDE Gl. Every other case gives only
        // the titles and SOLDE Gl, the zero line of 606400 included.
        ASSERT_EQ(grid.Rows(), c.rows) << c.account;
        EXPECT_EQ(RowTexts(grid, c.rows - 1),
                  (QStringList{"SOLDE Gl", " - ", "-", "-", c.debit, "",
                               *c.debit ? Debit(c.debit) : QString(), "SOLDE GLOBAL EXERCICE"}))
            << c.account;
    }
    EXPECT_EQ(grid.ColWidth(1), 600);   // the wide layout: its piece number column
}

TEST_F(LedgerGrid, AnAccountStoredWithTrailingBlanksShowsInTheLedgersOnly)
{
    // A line whose account is kept as "512100 " sorts after every line of "512100" in the year's
    // index: the ledgers, which compare the stored account trimmed, show it at the end of
    // 512100; the account detail, which compares it as stored, stops before it.
    AddLine({"DP", 5, 1, "512100 ", {2024, 3, 1}, 700, 'C', "BLANCS"});
    for (bool monthly : {false, true}) {
        ledgers::InitLedgerGrid(grid);
        const LedgerRows rows = monthly ? ledgers::BuildMonthlyLedger(grid, 1)
                                        : ledgers::BuildLedger(grid, 1);
        const QList<int> padded = RowsWith(4, QStringLiteral("BLANCS"));
        ASSERT_EQ(padded.size(), 1) << monthly;
        const int r = padded[0];
        EXPECT_EQ(RowTexts(grid, r).mid(0, 2), (QStringList{"512100", "01/03/2024"})) << monthly;
        EXPECT_TRUE(rows.BookmarkAt(r) != 0) << monthly;
        // The plain ledger's line follows April's last; the month ledger's reopens March.
        EXPECT_EQ(grid.TextMatrix(r - 1, 4),
                  monthly ? QStringLiteral("SOLDE GLOBAL FIN MOIS") : QStringLiteral("DIVERS"))
            << monthly;
        // In the month ledger, April gets an S. row because the padded line opens a further month,
        // here March again. That month's M. row follows the line, just before SOLDE Gl.
        const int yearTotal = r + (monthly ? 2 : 1);
        if (monthly) {
            EXPECT_EQ(RowTexts(grid, r + 1).mid(1, 7),
                      (QStringList{"M. 3/2024", "-", "-", "SOLDE du MOIS", "", "7.00", "7.00"}));
        }
        // The credit of 512100 rises from 975.50 to 982.50, leaving 1250.00 less 982.50, which is
        // 267.50 debit. The grand credit grows by the same 7.00.
        EXPECT_EQ(RowTexts(grid, yearTotal).mid(1, 7),
                  (QStringList{"SOLDE Gl", "-", "-", "SOLDE GLOBAL EXERCICE", "1250.00", "982.50",
                               Debit("267.50")}))
            << monthly;
        EXPECT_EQ(rows.totalCreditCents, 222550 + 700) << monthly;
    }
    ledgers::InitDetailGrid(grid, true);
    // The detail stops before the padded line: 11 rows and 975.50 credit, as without it.
    const LedgerRows rows = ledgers::BuildAccountDetail(grid, 1, QStringLiteral("512100"));
    EXPECT_EQ(grid.Rows(), 11);
    EXPECT_TRUE(RowsWith(7, QStringLiteral("BLANCS")).isEmpty());
    EXPECT_EQ(rows.totalCreditCents, 97550);
}

TEST_F(LedgerGrid, LongFiscalYearKeepsAMonthOfEachYearApart)
{
    // A first fiscal year may run up to 18 months: March 2026 and March 2027 are two months, each
    // with its own rows, and the line of March 2027 starts its month's balance afresh.
    AddYear(3, QStringLiteral("2026-2027"), 2026, 1, 2027, 6);
    AddLine({"DP", 1, 1, "606100", {2026, 3, 5}, 1000, 'D', "MARS 26", "", 3, 3});
    AddLine({"DP", 1, 2, "512100", {2026, 3, 5}, 1000, 'C', "MARS 26", "", 3, 3});
    AddLine({"DP", 2, 1, "606100", {2027, 3, 8}, 2500, 'D', "MARS 27", "", 3, 3});
    AddLine({"DP", 2, 2, "512100", {2027, 3, 8}, 2500, 'C', "MARS 27", "", 3, 3});
    struct Case {
        const char *build;
        int labelCol, debitCol, balanceCol;
    };
    for (const Case &c : {Case{"ledger by month", 1, 5, 7}, Case{"account detail", 0, 4, 6}}) {
        const bool ledger = c.labelCol == 1;
        if (ledger) {
            ledgers::InitLedgerGrid(grid);
            ledgers::BuildMonthlyLedger(grid, 3);
        } else {
            ledgers::InitDetailGrid(grid, false);
            ledgers::BuildAccountDetail(grid, 3, QStringLiteral("606100"));
        }
        // The rows of 606100 from its first line to its year total: label, debit, balance.
        QList<QStringList> rows;
        for (int r = 1; r < grid.Rows(); ++r) {
            // In the ledger, the header of 606100 is skipped, and so are the rows of other
            // accounts. The detail holds 606100 alone, so every row past the titles counts.
            if (ledger && (grid.TextMatrix(r, 0) != QLatin1String("606100") || grid.MergeRow(r)))
                continue;
            rows << QStringList{grid.TextMatrix(r, c.labelCol), grid.TextMatrix(r, c.debitCol),
                                grid.TextMatrix(r, c.balanceCol)};
        }
        // Each March balance stands alone: 10.00, then 25.00 for March 2027 and not 35.00, while
        // the year total sums both. No S. row follows March 2027, since the year total comes next.
        const QList<QStringList> want{
            {"05/03/2026", "10.00", Debit("10.00")},
            {"M. 3/2026", "10.00", Debit("10.00")},   // March 2026 closes
            {"S. 3/2026", "10.00", Debit("10.00")},
            {"08/03/2027", "25.00", Debit("25.00")},   // March 2027's balance starts afresh
            {"M. 3/2027", "25.00", Debit("25.00")},
            {"SOLDE Gl", "35.00", Debit("35.00")},
        };
        EXPECT_EQ(rows, want) << c.build;
    }
}

}   // namespace
