// Fiscal years without windows: box values, periods, the checks, saving, deletion, the list's grid
// and the FEC line.
#include "fiscal_year_fixture.h"

#include "platform/grid/flexgrid.h"
#include "refdata/fiscal_year_grid.h"
#include "refdata/fiscal_years.h"
#include "support/suite_run.h"

#include <QFile>

namespace {

using refdata::CheckFiscalYear;
using refdata::FiscalYearInput;
using refdatatest::Year;

// Takes the months before the years and uses the start year as the label; FiscalYearInput's own
// order is label, start month, start year, end month, end year, closed.
FiscalYearInput Input(const QString &sm, const QString &sy, const QString &em, const QString &ey,
                      bool closed = false)
{
    return FiscalYearInput{sy, sm, sy, em, ey, closed};
}

TEST(FiscalYearValues, BoxValueAndProposedYear)
{
    // BoxValue reads the leading number of the text: leading blanks are skipped, trailing
    // characters ignored ("3abc" gives 3), a sign and a decimal point are read, and text with no
    // digit gives 0.
    const QList<std::pair<QString, double>> values{
        {"", 0},      {"abc", 0},  {"12", 12}, {"  7", 7}, {"3abc", 3},     {"-1", -1},
        {"1.5", 1.5}, {".5", 0.5}, {"+4", 4},  {"-", 0},   {"2024 ", 2024},
    };
    for (const auto &[text, value] : values)
        EXPECT_EQ(refdata::BoxValue(text), value) << text.toStdString();
    // November and December propose the next year; 31 October still proposes the current one.
    EXPECT_EQ(refdata::ProposedYear(QDate(2024, 11, 1)), 2025);
    EXPECT_EQ(refdata::ProposedYear(QDate(2024, 12, 31)), 2025);
    EXPECT_EQ(refdata::ProposedYear(QDate(2024, 10, 31)), 2024);
}

TEST(FiscalYearValues, PeriodEndsOnTheLastDayOfItsMonth)
{
    // A period runs from the first day of its start month to the last day of its end month, so
    // February ends on the 29th in 2024 and on the 28th in 2025.
    EXPECT_EQ(refdata::PeriodOf(3, 2023, 2, 2024).last, QDate(2024, 2, 29));
    EXPECT_EQ(refdata::PeriodOf(1, 2025, 2, 2025).last, QDate(2025, 2, 28));
    EXPECT_EQ(refdata::PeriodOf(7, 2024, 6, 2025).first, QDate(2024, 7, 1));
    EXPECT_EQ(refdata::PeriodOf(7, 2024, 6, 2025).last, QDate(2025, 6, 30));
    // Month 0 gives a period that is not valid.
    EXPECT_FALSE(refdata::PeriodOf(0, 2024, 12, 2024).IsValid());
}

using FiscalYears = refdatatest::FiscalYearFixture;

TEST_F(FiscalYears, EachBadPeriodIsRefusedWithItsMessage)
{
    struct Case {
        FiscalYearInput input;
        const char *message;   // nullptr: accepted
    };
    // Each refused case here fails one check and gets exactly one message. Months must be whole
    // numbers from 1 to 12, 1999 and 2051 are refused as years, January 2024 to June 2025 (18
    // months) passes while to July 2025 (19) is refused, and " 3abc" passes because BoxValue reads
    // 3.
    const Case cases[] = {
        {Input("", "2024", "12", "2024"), "mois début incorrect"},
        {Input("0", "2024", "12", "2024"), "mois début incorrect"},
        {Input("13", "2024", "12", "2024"), "mois début incorrect"},
        {Input("-1", "2024", "12", "2024"), "mois début incorrect"},
        {Input("1.5", "2024", "12", "2024"), "mois début incorrect"},
        {Input("1", "2024", "0", "2024"), "mois fin incorrect"},
        {Input("1", "2024", "-3", "2024"), "mois fin incorrect"},
        {Input("1", "2024", "11.5", "2024"), "mois fin incorrect"},
        {Input("1", "1999", "12", "2024"), "an début incorrect"},
        {Input("1", "2051", "12", "2051"), "an début incorrect"},
        {Input("1", "2024.5", "12", "2024"), "an début incorrect"},
        {Input("1", "2024", "12", "2051"), "an fin incorrect"},
        {Input("1", "2025", "12", "2024"), "an fin< an début"},
        {Input("3", "2024", "2", "2024"), " fin< début"},
        {Input("1", "2024", "7", "2025"), "exercice comptable > 18 mois"},
        {Input("1", "2024", "6", "2025"), nullptr},
        {Input("7", "2024", "6", "2025"), nullptr},
        {Input(" 3abc", "2024", "12", "2024"), nullptr},
    };
    for (const Case &c : cases) {
        // numex 0 checks a new year, so no year is left out of the overlap check.
        const QStringList got = CheckFiscalYear(c.input, 0);
        const QStringList want = c.message ? QStringList{QString::fromUtf8(c.message)}
                                           : QStringList{};
        EXPECT_EQ(got, want) << c.input.startMonth.toStdString() << "/"
                             << c.input.startYear.toStdString() << " - "
                             << c.input.endMonth.toStdString() << "/"
                             << c.input.endYear.toStdString();
    }
    // The checks write nothing.
    EXPECT_EQ(Exo().RecordCount(), 0);
}

TEST_F(FiscalYears, OverlapAndOpenYears)
{
    const QString overlap = QStringLiteral("Exercice à cheval sur un autre");
    const QString tooMany = QStringLiteral(
        "Par sécurité, vous ne pouvez avoir plus de 2 exercices ouverts simultanément!");
    AddYear({1, "2024", 1, 2024, 12, 2024});
    EXPECT_EQ(CheckFiscalYear(Input("1", "2025", "12", "2025"), 0), QStringList{});
    // December 2024 is shared with year 1 here, and January 2024 in the next case.
    EXPECT_EQ(CheckFiscalYear(Input("12", "2024", "11", "2025"), 0), QStringList{overlap});
    EXPECT_EQ(CheckFiscalYear(Input("1", "2023", "1", "2024"), 0), QStringList{overlap});
    // The year being changed does not overlap itself.
    EXPECT_EQ(CheckFiscalYear(Input("2", "2024", "1", "2025"), 1), QStringList{});

    // With years 1 and 2 open, a third open year is refused but a closed one passes, and changing
    // year 2 does not count it twice.
    AddYear({2, "2025", 1, 2025, 12, 2025});
    EXPECT_EQ(CheckFiscalYear(Input("1", "2026", "12", "2026"), 0), QStringList{tooMany});
    EXPECT_EQ(CheckFiscalYear(Input("1", "2026", "12", "2026", true), 0), QStringList{});
    EXPECT_EQ(CheckFiscalYear(Input("1", "2025", "11", "2025"), 2), QStringList{});
    // Year 3 is closed; checking it with closed false would make three open years, so it is
    // refused.
    AddYear({3, "2023", 1, 2023, 12, 2023, true});
    EXPECT_EQ(CheckFiscalYear(Input("1", "2023", "12", "2023"), 3), QStringList{tooMany});
}

TEST_F(FiscalYears, EveryEntryLineOfAChangedYearMustStayInItsPeriod)
{
    const QString outside = QStringLiteral("Des écritures ont été passées en dehors de la "
                                           "définition de l'exercice (début, fin) !");
    AddYear({1, "2024", 1, 2024, 12, 2024});
    AddYear({2, "2025", 1, 2025, 12, 2025});
    // Earliest expense and latest receipt in the middle of the year; a later expense line in
    // December is the one a shorter period leaves out.
    AddLine(1, "DP", 1, QDate(2024, 3, 1));
    AddLine(1, "DP", 2, QDate(2024, 12, 15));
    AddLine(1, "RC", 1, QDate(2024, 6, 1));
    AddLine(2, "DP", 1, QDate(2025, 12, 31));
    // Ending in November leaves out the 15 December expense; starting in March keeps the 1 March
    // one, and starting in April leaves it out. Year 2's line of 31 December 2025 plays no part in
    // year 1's check.
    EXPECT_EQ(CheckFiscalYear(Input("1", "2024", "11", "2024"), 1), QStringList{outside});
    EXPECT_EQ(CheckFiscalYear(Input("3", "2024", "12", "2024"), 1), QStringList{});
    EXPECT_EQ(CheckFiscalYear(Input("4", "2024", "12", "2024"), 1), QStringList{outside});
    // The open-years refusal of a change is followed by the entries message.
    AddYear({3, "2023", 1, 2023, 12, 2023});
    EXPECT_EQ(CheckFiscalYear(Input("1", "2024", "11", "2024"), 1),
              (QStringList{QStringLiteral("Par sécurité, vous ne pouvez avoir plus de 2 "
                                          "exercices ouverts simultanément!"),
                           outside}));
    // Shared cursors do not move.
    EXPECT_EQ(app::St().RsEcr->Index(), QStringLiteral("ecr01"));
}

TEST_F(FiscalYears, SavingNumbersNewYearsAndKeepsCountersOnAChange)
{
    // numex 0 creates a year numbered one past the highest: 1 on an empty table, then 2.
    refdata::SaveFiscalYear({QStringLiteral("Premier / exo"), "1", "2024", "12", "2024"}, 0);
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 1);
    refdata::SaveFiscalYear({QStringLiteral("2025"), "1", "2025", "12", "2025", true}, 0);
    auto &exo = Exo();
    EXPECT_EQ(exo.Int(QStringLiteral("numex")), 2);
    EXPECT_EQ(exo.Text(QStringLiteral("Lib")), QStringLiteral("2025"));
    EXPECT_EQ(exo.Int(QStringLiteral("And")), 2025);
    EXPECT_EQ(exo.Int(QStringLiteral("moisf")), 12);
    EXPECT_TRUE(exo.Bool(QStringLiteral("bclot")));
    // A new year starts with all four counters at 0.
    for (const char *counter : {"nbec", "nbpiece", "pinumd", "pinumr"})
        EXPECT_EQ(exo.Int(QLatin1String(counter)), 0) << counter;
    // Not written: the new row's defaults.
    EXPECT_FALSE(exo.Bool(QStringLiteral("bfec")));
    // datfic holds the row default, 1 January 100, since saving does not write it.
    EXPECT_EQ(exo.Date(QStringLiteral("datfic")), QDate(100, 1, 1));

    SelectYear(1);
    // pinumd is set by hand so that the change below shows counters are kept: only the label,
    // period and closed flag are rewritten, and the row count stays 2.
    exo.Edit();
    exo.SetField(QStringLiteral("pinumd"), 7);
    exo.Update();
    refdata::SaveFiscalYear({QStringLiteral("Changé"), "2", "2024", "1", "2025"}, 1);
    EXPECT_EQ(exo.Int(QStringLiteral("numex")), 1);
    EXPECT_EQ(exo.Int(QStringLiteral("pinumd")), 7);
    EXPECT_EQ(exo.Int(QStringLiteral("moisd")), 2);
    EXPECT_EQ(exo.Int(QStringLiteral("anf")), 2025);
    EXPECT_EQ(exo.Text(QStringLiteral("Lib")), QStringLiteral("Changé"));
    EXPECT_FALSE(exo.Bool(QStringLiteral("bclot")));
    EXPECT_EQ(exo.RecordCount(), 2);

    // A label longer than the field is cut to it.
    refdata::SaveFiscalYear({QString(40, QLatin1Char('x')), "1", "2026", "12", "2026"}, 0);
    EXPECT_EQ(exo.Text(QStringLiteral("Lib")).size(), refdata::FiscalYearLabelSize());
}

TEST_F(FiscalYears, DeletingAYearTakesItsRowsWithItAndItsNumberInheritsNothing)
{
    app::AppState &s = app::St();
    AddYear({1, "2024", 1, 2024, 12, 2024});
    AddYear({2, "2025", 1, 2025, 12, 2025});
    AddYearRows(1);
    AddYearRows(2);
    SelectYear(2);
    // Year 2 goes with its rows in soldcpt, crab, crabr and ajb, while year 1 keeps one row in
    // each; RsSoldcpt and RsAjb end on the soldcpt01 and ajb01 indexes.
    ASSERT_TRUE(refdata::DeleteFiscalYear());
    EXPECT_EQ(Exo().RecordCount(), 1);
    for (auto *rs : {s.RsSoldcpt.get(), s.RsCrab.get(), s.RsCrabr.get(), s.RsAjb.get()}) {
        EXPECT_EQ(YearRows(*rs, 2), 0) << rs->Definition().name.toStdString();
        EXPECT_EQ(YearRows(*rs, 1), 1) << rs->Definition().name.toStdString();
    }
    EXPECT_EQ(s.RsSoldcpt->Index(), QStringLiteral("soldcpt01"));
    EXPECT_EQ(s.RsAjb->Index(), QStringLiteral("ajb01"));

    // The next new year takes number 2 again, one past year 1, and finds no soldcpt row for it.
    refdata::SaveFiscalYear({QStringLiteral("2025"), "1", "2025", "12", "2025"}, 0);
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 2);
    s.RsSoldcpt->Seek(QStringLiteral("="), {2});
    EXPECT_TRUE(s.RsSoldcpt->NoMatch());
}

// A repaired dossier may keep lines whose year lost its row. A year created again over their
// dates takes back their number, and its counters start at the highest piece numbers they
// bear; any other new year is numbered after every year the lines bear, so that it never
// takes lines that are not its own.
TEST_F(FiscalYears, AYearCreatedAgainTakesBackTheLinesOfTheYearThatLostItsRow)
{
    // Only year 2 has a row, but lines bear years 1 and 3, so the highest number borne is 3.
    AddYear({2, "2025", 1, 2025, 12, 2025});
    AddLine(1, "DP", 41, QDate(2024, 3, 5));
    AddLine(1, "DP", 7, QDate(2024, 11, 30));
    AddLine(1, "RC", 17, QDate(2024, 6, 1));
    AddLine(3, "DP", 5, QDate(2026, 2, 2));
    auto &exo = Exo();

    // 2027 covers none of the lines, so it is numbered 4, after year 3, with pinumd 0.
    refdata::SaveFiscalYear({QStringLiteral("2027"), "1", "2027", "12", "2027"}, 0);
    EXPECT_EQ(exo.Int(QStringLiteral("numex")), 4);
    EXPECT_EQ(exo.Int(QStringLiteral("pinumd")), 0);

    // Its period holds only the last of its lines.
    refdata::SaveFiscalYear({QStringLiteral("2024"), "11", "2024", "12", "2024"}, 0);
    EXPECT_EQ(exo.Int(QStringLiteral("numex")), 1);
    EXPECT_EQ(exo.Int(QStringLiteral("pinumd")), 41);
    EXPECT_EQ(exo.Int(QStringLiteral("pinumr")), 17);
}

TEST_F(FiscalYears, EntriesOfAYearAreFoundWithoutMovingRsEcr)
{
    AddYear({1, "2024", 1, 2024, 12, 2024});
    AddYear({2, "2025", 1, 2025, 12, 2025});
    AddLine(2, "RC", 1, QDate(2025, 5, 5));
    auto &ecr = *app::St().RsEcr;
    // The cursor is put on another index and a known row so the test can see both restored.
    ecr.SetIndex(QStringLiteral("ecr03"));
    ecr.MoveFirst();
    const qint64 at = ecr.Bookmark();
    EXPECT_FALSE(refdata::YearHasEntries(1));
    EXPECT_TRUE(refdata::YearHasEntries(2));
    EXPECT_EQ(ecr.Index(), QStringLiteral("ecr03"));
    EXPECT_EQ(ecr.Bookmark(), at);
}

TEST_F(FiscalYears, GridListsTheLastYearFirstAndSelectsTheOneAsked)
{
    platform::FlexGrid grid;
    // InitYearGrid sets seven columns with the header in row 0; column 5 is headed Clôture and
    // column 6 is 1000 wide.
    refdata::InitYearGrid(grid);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 7);
    EXPECT_EQ(grid.TextMatrix(0, 5), QStringLiteral("Clôture"));
    EXPECT_EQ(grid.ColWidth(6), 1000);

    // An empty table still leaves two rows.
    refdata::YearList empty = refdata::FillYearGrid(grid, Exo(), 0);
    EXPECT_EQ(empty.yearRowCount, 0);
    EXPECT_EQ(grid.Rows(), 2);

    AddYear({1, "2023", 1, 2023, 12, 2023, true, 12});
    AddYear({2, "2024", 1, 2024, 12, 2024});
    AddYear({3, "2025/2026", 7, 2025, 6, 2026});
    // Years are listed last first, so asking for year 2 selects grid row 2 across columns 0 to 6;
    // a closed year shows OUI, an open one non, and the last column shows nbec.
    refdata::YearList list = refdata::FillYearGrid(grid, Exo(), 2);
    EXPECT_EQ(list.yearRowCount, 3);
    EXPECT_EQ(list.openYearCount, 2);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.ColSel(), 6);
    const QStringList first{"2025/2026", "2025", "7", "2026", "6", "non", "0"};
    const QStringList last{"2023", "2023", "1", "2023", "12", "OUI", "12"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(grid.TextMatrix(1, c), first.at(c)) << c;
        EXPECT_EQ(grid.TextMatrix(3, c), last.at(c)) << c;
    }
    // The first year row is bold.
    EXPECT_TRUE(grid.CellFormatAt(1, 0).bold);
    // bookmarks is indexed from 0 for grid row 1, so bookmarks.at(2) is row 3, year 1.
    Exo().SetBookmark(list.bookmarks.at(2));
    EXPECT_EQ(Exo().Int(QStringLiteral("numex")), 1);

    // A rebuild after the years went leaves no row of before.
    for (int n : {1, 2, 3}) {
        SelectYear(n);
        Exo().Delete();
    }
    // Filling again after all three years were deleted clears row 1's text and its bold.
    list = refdata::FillYearGrid(grid, Exo(), 0);
    EXPECT_EQ(list.yearRowCount, 0);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QString());
    EXPECT_FALSE(grid.CellFormatAt(1, 0).bold);
}

TEST_F(FiscalYears, FecLineTellsWhetherTheFileIsStillThere)
{
    // FecLine needs the GenLib object, and a build without it skips or fails here.
    try {
        app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    } catch (const platform::CannotCreateObject &) {
        SKIP_OR_FAIL("the library component is not built");
    }
    AddYear({1, "2024", 1, 2024, 12, 2024});
    SelectYear(1);
    auto &exo = Exo();
    // With bfec unset the line says no FEC was generated.
    EXPECT_EQ(refdata::FecLine(exo),
              QStringLiteral("Cet exercice n'a pas fait l'objet d'une génération de FEC"));
    exo.Edit();
    exo.SetField(QStringLiteral("bfec"), true);
    exo.SetField(QStringLiteral("datfic"), QDate(2025, 3, 4));
    exo.SetField(QStringLiteral("nomfic"), QStringLiteral("123456789FEC20241231.csv"));
    exo.Update();
    // With bfec set and the file absent, the line names the file, datfic as dd/MM/yyyy, and the
    // cleaned base folder where the file was looked for.
    EXPECT_EQ(refdata::FecLine(exo), QStringLiteral("Fichier: 123456789FEC20241231.csv du "
                                                    "04/03/2025\n (non retrouvé dans ")
                                         + QDir::cleanPath(Base()) + QLatin1Char(')'));
    // Once the file exists in the base folder, the line takes its other form.
    WriteFile(Base(QStringLiteral("123456789FEC20241231.csv")), "x");
    EXPECT_EQ(refdata::FecLine(exo),
              QStringLiteral("Fichier : 123456789FEC20241231.csv\n en date du 04/03/2025"));
}

}   // namespace
