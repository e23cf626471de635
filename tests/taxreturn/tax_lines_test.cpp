// The 2035-A lines: codes, levels, use, checks and writes, without a window.
#include "taxreturn_fixture.h"

#include "taxreturn/tax_line_grid.h"
#include "taxreturn/tax_lines.h"

namespace {

using namespace taxtest;

// 04AD and 12 are top-level lines, 07 is an expenses line with no target, and 07AG is a sub-line
// of 04AD with its flag set; the summary account 6 feeds 12, and 606100 feeds 07.
class TaxLinesTest : public TaxFixture {
protected:
    void SetUp() override
    {
        TaxFixture::SetUp();
        SetLines({{"04AD", 4, "AD", "Montant net", true},
                  {"07", 7, "", "Sept", false},
                  {"07AG", 7, "AG", "Sous-ligne", true, "04AD", true},
                  {"12", 12, "", "Douze", false}});
        SetAccounts({{"6", "1", "12"}, {"606100", "9", "07"}});
    }
};

// Each case gives the number, the rubric, and the code, nol and ref expected; spaces are trimmed
// and a one-digit number is padded, so " 5" with "AE " gives 05AE.
TEST(TaxLineKeys, CodeFromNumberAndRubric)
{
    const struct {
        const char *number, *rubric, *code;
        int nol;
        const char *ref;
    } cases[] = {{"7", "AG", "07AG", 7, "AG"},
                 {"12", "", "12", 12, ""},
                 {" 5", "AE ", "05AE", 5, "AE"},
                 {"05", "AE", "05AE", 5, "AE"}};
    for (const auto &c : cases) {
        const taxreturn::LineKey key = taxreturn::ComposeLineKey(QString::fromLatin1(c.number),
                                                                 QString::fromLatin1(c.rubric));
        EXPECT_EQ(key.code, QString::fromLatin1(c.code)) << c.number;
        EXPECT_EQ(key.nol, c.nol) << c.number;
        EXPECT_EQ(key.ref, QString::fromLatin1(c.ref)) << c.number;
    }
}

TEST_F(TaxLinesTest, NewLinesAreCheckedThenWritten)
{
    using taxreturn::CheckNewLine;
    // An empty number or -1 both count as no line, whatever the rubric.
    EXPECT_EQ(CheckNewLine(QString(), QStringLiteral("AG")), QStringLiteral("Ligne obligatoire!"));
    EXPECT_EQ(CheckNewLine(QStringLiteral("-1"), QString()), QStringLiteral("Ligne obligatoire!"));
    EXPECT_EQ(CheckNewLine(QStringLiteral("7"), QStringLiteral("AG")),
              QStringLiteral("Code existant ligne+ rubrique!"));
    // The check for an existing code ignores case: "ag" clashes with the existing 07AG.
    EXPECT_EQ(CheckNewLine(QStringLiteral("7"), QStringLiteral("ag")),
              QStringLiteral("Code existant ligne+ rubrique!"));
    // An empty result means the line may be written.
    EXPECT_EQ(CheckNewLine(QStringLiteral("7"), QStringLiteral("AH")), QString());

    // Fields: number, rubric, label, target line, receipts side, flag; the code is composed from
    // the first two, as in ComposeLineKey.
    taxreturn::SaveTaxLine(true, {QStringLiteral("5"), QStringLiteral("AE"),
                                  QStringLiteral("Produits"), QStringLiteral("04AD"), true, true});
    EXPECT_EQ(A2035().Text(QStringLiteral("code")), QStringLiteral("05AE"));
    EXPECT_EQ(A2035().Int(QStringLiteral("nol")), 5);
    EXPECT_EQ(A2035().Text(QStringLiteral("ref")), QStringLiteral("AE"));
    EXPECT_EQ(A2035().Text(QStringLiteral("soustot")), QStringLiteral("04AD"));
    EXPECT_TRUE(A2035().Bool(QStringLiteral("badeduire")));
    // "05" with "AE" now finds the line just written, so numbers compare after padding.
    EXPECT_EQ(CheckNewLine(QStringLiteral("05"), QStringLiteral("AE")),
              QStringLiteral("Code existant ligne+ rubrique!"));

    // Modifying rewrites label, target, side and flag only.
    taxreturn::SaveTaxLine(false, {QStringLiteral("9"), QStringLiteral("ZZ"),
                                   QStringLiteral("Autre"), QString(), false, false});
    // The number and rubric given, 9 and ZZ, are ignored: the code stays 05AE.
    EXPECT_EQ(A2035().Text(QStringLiteral("code")), QStringLiteral("05AE"));
    EXPECT_EQ(A2035().Text(QStringLiteral("Lib")), QStringLiteral("Autre"));
    EXPECT_EQ(A2035().Text(QStringLiteral("soustot")), QString());
    EXPECT_FALSE(A2035().Bool(QStringLiteral("brec")));
    // The four lines of SetUp plus the one added; the modification added none.
    EXPECT_EQ(A2035().RecordCount(), 5);
}

TEST_F(TaxLinesTest, UseAndTargets)
{
    using taxreturn::LineInUse;
    EXPECT_TRUE(LineInUse(QStringLiteral("04AD")));   // a sub-line totals into it
    EXPECT_TRUE(LineInUse(QStringLiteral("07")));     // an account feeds it
    EXPECT_TRUE(LineInUse(QStringLiteral("12")));     // a summary account feeds it
    // No sub-line totals into 07AG and no account links to it.
    EXPECT_FALSE(LineInUse(QStringLiteral("07AG")));
    // The use checks leave both tables on the plancpt01 and a203501 indexes.
    EXPECT_EQ(Plan().Index(), QStringLiteral("plancpt01"));
    EXPECT_EQ(A2035().Index(), QStringLiteral("a203501"));

    // A line with sub-lines of its own takes no target; others do.
    EXPECT_FALSE(taxreturn::CheckTarget(QStringLiteral("04AD"), QStringLiteral("12")).isEmpty());
    EXPECT_TRUE(taxreturn::CheckTarget(QStringLiteral("04AD"), QString()).isEmpty());
    EXPECT_TRUE(taxreturn::CheckTarget(QStringLiteral("07"), QStringLiteral("12")).isEmpty());

    // Targets offered: top-level lines, not the line itself.
    A2035().Seek(QStringLiteral("="), {QStringLiteral("07")});
    QStringList texts;
    for (const auto &c : taxreturn::TargetChoices(A2035().Bookmark()))
        texts << c.text + QLatin1Char('=') + c.code;
    // "pas de totalisation" comes first with an empty code; 07 is left out as the line itself, and
    // 07AG as a sub-line.
    EXPECT_EQ(texts,
              QStringList({"    pas de totalisation=", "4 AD Montant net=04AD", "12  Douze=12"}));
}

// Only a line nothing uses goes.
TEST_F(TaxLinesTest, DeletionOfUnusedLinesOnly)
{
    // Each pair gives a line code and whether deletion must succeed: 04AD, 07 and 12 are in use
    // and stay.
    for (const auto &[code, deleted] : {std::pair{"04AD", false}, std::pair{"07", false},
                                        std::pair{"12", false}, std::pair{"07AG", true}}) {
        A2035().SetIndex(QStringLiteral("a203501"));
        A2035().Seek(QStringLiteral("="), {QString::fromLatin1(code)});
        ASSERT_FALSE(A2035().NoMatch()) << code;
        EXPECT_EQ(taxreturn::DeleteTaxLine(A2035().Bookmark()), deleted) << code;
        A2035().Seek(QStringLiteral("="), {QString::fromLatin1(code)});
        EXPECT_EQ(A2035().NoMatch(), deleted) << code;
    }
    // Four lines less the deleted 07AG.
    EXPECT_EQ(A2035().RecordCount(), 3);
}

TEST_F(TaxLinesTest, ThirdLevelsAndLoopsEndInTheRightPlace)
{
    // 01 ← 02 ← 03 is a three-level chain, 04 and 05 target each other, and 06 targets the missing
    // 99.
    SetLines({{"01", 1, "", "Haut", true},
              {"02", 2, "", "Sous", true, "01"},
              {"03", 3, "", "Sous-sous", true, "02"},
              {"04", 4, "", "Boucle A", true, "05"},
              {"05", 5, "", "Boucle B", true, "04"},
              {"06", 6, "", "Orpheline", true, "99"}});
    const taxreturn::TaxLineSet set = taxreturn::TaxLineSet::Read();
    ASSERT_TRUE(set.TopLine(QStringLiteral("03")));
    EXPECT_EQ(set.TopLine(QStringLiteral("03"))->code, QStringLiteral("01"));
    // A loop or a missing target gives no top line, rather than walking forever or reaching an
    // unknown line.
    EXPECT_EQ(set.TopLine(QStringLiteral("04")), nullptr);
    EXPECT_EQ(set.TopLine(QStringLiteral("06")), nullptr);
    EXPECT_EQ(set.CountingLine(QVariant()), nullptr);
    EXPECT_EQ(set.CountingLine(QStringLiteral("05")), nullptr);
    // A line caught in a loop counts for nothing, while the third level 03 counts as itself.
    EXPECT_EQ(set.CountingLine(QStringLiteral("03"))->code, QStringLiteral("03"));
    QStringList under;
    for (const taxreturn::TaxLine *line : set.LinesUnder(*set.Find(QStringLiteral("01"))))
        under << line->code;
    // Both the direct sub-line and the third level under it are listed under 01.
    EXPECT_EQ(under, QStringList({"02", "03"}));
}

TEST_F(TaxLinesTest, ListGridInCodeOrder)
{
    platform::FlexGrid grid;
    taxreturn::InitTaxLineGrid(grid);
    EXPECT_EQ(grid.ColAlignment(2), platform::FlexGrid::AlignCenterCenter);
    // The lower-case "07ag" still selects 07AG, at grid row 3, since row 0 is the header.
    const taxreturn::TaxLineList list = taxreturn::LoadTaxLineList(grid, QStringLiteral("07ag"));
    EXPECT_EQ(list.lineCount, 4);
    EXPECT_EQ(list.selectRow, 3);
    // Column 0 is the number, a space and the rubric, in code order rather than by number.
    EXPECT_EQ(Column(grid, 0), QStringList({"4 AD", "7 ", "7 AG", "12 "}));
    EXPECT_EQ(Column(grid, 1), QStringList({"Rec.", "DEP.", "Rec.", "DEP."}));
    EXPECT_EQ(Column(grid, 3), QStringList({" ", " ", "04 AD", " "}));
    EXPECT_EQ(Column(grid, 4), QStringList({"", "", "oui", ""}));
    EXPECT_TRUE(grid.CellFormatAt(2, 0).bold);
    A2035().SetBookmark(list.bookmarks[4]);
    EXPECT_EQ(A2035().Text(QStringLiteral("code")), QStringLiteral("12"));

    // With no lines the grid keeps one blank row under the header, so Rows() is 2 and lineCount 0.
    SetLines({});
    const taxreturn::TaxLineList empty = taxreturn::LoadTaxLineList(grid, QString());
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QString());
}

}   // namespace
